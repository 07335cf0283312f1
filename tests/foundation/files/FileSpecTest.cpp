/*
 * Pins down the behaviour of CFileSpec, from splitting a path into root, directory, name and
 * extension to the file system calls made with it. The parsing, comparison and binary tests need
 * no disk; the fixture tests work in a temporary folder and read errors back from the queue of
 * user messages. That queue and the armed file system faults are shared state, so the fixture
 * empties the queue before and after a test and clears the faults afterwards.
 */
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "foundation/files/FileSpec.h"
#include "foundation/messages/UserMessage.h"
#include "platform/os/files/FileSystemFault.h"
#include "platform/resources/Resources.h"

namespace stdfs = std::filesystem;

namespace {

std::string SpecU8(const CStr& s) { return s.ToUtf8(); }

// A folder of its own for each test, removed afterwards.
class FileSpecFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    // A short text of the test's own lets the expected messages be compared whole; the placeholder
    // receives the quoted path.
    platform::resources::SetString(2719, u"File error %1%");
  }
  void TearDown() override {
    // A fault that was armed but not used up would otherwise strike in the next test.
    platform::fsfault::ClearAll();
    ResetUserMessagesForTest();
  }
  // An empty rel leaves a closing slash after the folder, so Spec("") names the folder itself with
  // no file name.
  CFileSpec Spec(const std::string& rel) const { return CFileSpec(CStr::FromUtf8((dir / rel).string())); }
  // The time is in seconds since 1970 and is converted to the file system's own clock, so tests
  // can compare with plain numbers such as 5000.
  void Touch(const std::string& rel, int64_t time) const {
    std::ofstream(dir / rel) << "x";
    stdfs::last_write_time(
        dir / rel, stdfs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(time))));
  }
  // Returns the queued texts and checks on the way that each message is meant for the log only and
  // has severity 2.
  static std::vector<std::string> Logged() {
    std::vector<std::string> out;
    for (const auto& item : GetQueuedMessages()) {
      EXPECT_EQ(item.kind, kMessageLogOnly);
      EXPECT_EQ(item.severity, 2);
      out.push_back(item.text.ToUtf8());
    }
    return out;
  }
  testsupport::TempFolder tmp{"filespec-"};
  stdfs::path dir = tmp.Path();
};

// One input with the parts expected from it. The folder is root and directory joined, "//server"
// and "/share/" giving "//server/share/"; a plain "/" root is not doubled. The flag is 1 for the
// inputs that begin with two or more separators.
struct SParts {
  const char16_t* input;
  const char* root;
  const char* directory;
  const char* name;
  const char* extension;
  const char* folder;
  const char* fullPath;
  int flag;
};

// Backslashes become slashes, blanks around the path are trimmed and doubled inner slashes merge.
// The extension starts at the last dot, so archive.tar.gz gives ".gz"; trailing dots are dropped
// first, so a.b... gives "a" and ".b", but a name made of dots alone stays.
TEST(FileSpecParts, DecomposesPaths) {
  const SParts cases[] = {
      {u"/Data/Sample.SMP", "/", "/Data/", "Sample", ".SMP", "/Data/", "/Data/Sample.SMP", 0},
      {u"\\Data\\Sample.SMP", "/", "/Data/", "Sample", ".SMP", "/Data/", "/Data/Sample.SMP", 0},
      {u"  /data//x.smp \t", "/", "/data/", "x", ".smp", "/data/", "/data/x.smp", 0},
      {u"\\\\server\\share\\a.txt", "//server", "/share/", "a", ".txt", "//server/share/", "//server/share/a.txt", 1},
      {u"\\\\\\a\\b.c", "//", "/a/", "b", ".c", "///a/", "///a/b.c", 1},
      {u"/Data/", "/", "/Data/", "", "", "/Data/", "/Data/", 0},
      {u"/x.smp", "/", "/", "x", ".smp", "/", "/x.smp", 0},
      {u"/", "/", "/", "", "", "/", "/", 0},
      {u"archive.tar.gz", "", "", "archive.tar", ".gz", "", "archive.tar.gz", 0},
      {u"data\\x.smp", "", "data/", "x", ".smp", "data/", "data/x.smp", 0},
      {u"a/b/", "", "a/b/", "", "", "a/b/", "a/b/", 0},
      {u"/Data/*.SMP", "/", "/Data/", "*", ".SMP", "/Data/", "/Data/*.SMP", 0},
      {u"/p/name.", "/", "/p/", "name", "", "/p/", "/p/name", 0},
      {u"/p/a.b...", "/", "/p/", "a", ".b", "/p/", "/p/a.b", 0},
      {u"/p/....", "/", "/p/", "....", "", "/p/", "/p/....", 0},
      {u"", "", "", "", "", "", "", 0},
  };
  for (const auto& c : cases) {
    CFileSpec f{CStr(c.input)};
    SCOPED_TRACE(CStr(c.input).ToUtf8());
    EXPECT_EQ(SpecU8(f.GetRoot()), c.root);
    EXPECT_EQ(SpecU8(f.GetDirectory()), c.directory);
    EXPECT_EQ(SpecU8(f.GetName()), c.name);
    EXPECT_EQ(SpecU8(f.GetExtension()), c.extension);
    EXPECT_EQ(SpecU8(f.GetFolder()), c.folder);
    EXPECT_EQ(SpecU8(f.GetFullPath()), c.fullPath);
    EXPECT_EQ(SpecU8(f.GetFileName()), std::string(c.name) + c.extension);
    EXPECT_EQ(f.GetNetworkPathFlag(), c.flag);
    // The full path parses back to the same value.
    EXPECT_EQ(SpecU8(CFileSpec(f).GetFullPath()), c.fullPath);
  }
  // A null pointer and a text of blanks both give the empty value.
  EXPECT_TRUE(CFileSpec(static_cast<const char16_t*>(nullptr)).IsEmpty());
  EXPECT_TRUE(EmptyFileSpec.IsEmpty());
  EXPECT_TRUE(CFileSpec(u"  ").IsEqualToDefault());
}

TEST(FileSpecParts, SettersKeepTheOtherParts) {
  // The same value is changed step by step, so each expectation builds on the setters before it
  // and the order of the lines matters.
  CFileSpec f(u"/p/splash");
  f.SetExtension(u"wav");
  EXPECT_EQ(SpecU8(f.GetFullPath()), "/p/splash.wav");
  // The setter accepts a bare extension, a compound one or a pattern and keeps what follows the
  // last dot, adding the dot where it is missing: "wav" gives ".wav" and "*.OX" gives ".OX".
  f.SetExtension(u"tar.gz");
  EXPECT_EQ(SpecU8(f.GetExtension()), ".gz");
  f.SetExtension(u"*.OX");
  EXPECT_EQ(SpecU8(f.GetExtension()), ".OX");
  f.SetExtension(u"");
  EXPECT_EQ(SpecU8(f.GetFullPath()), "/p/splash");

  f.SetName(u"splash.*");
  EXPECT_EQ(SpecU8(f.GetName()), "splash");
  f.SetNameAndExtension(u"x", u"gif");
  EXPECT_EQ(SpecU8(f.GetFullPath()), "/p/x.gif");

  // A last component with a wildcard is a file pattern and is dropped. One without, such as
  // file.txt below, is taken as a folder name although it looks like a file, and gets a closing
  // slash.
  f.SetFolder(u"\\data\\*.SMP");
  EXPECT_EQ(SpecU8(f.GetFullPath()), "/data/x.gif");
  f.SetFolder(u"/data/file.txt");
  EXPECT_EQ(SpecU8(f.GetDirectory()), "/data/file.txt/");
  f.SetFolder(u"\\\\srv\\vol\\");
  EXPECT_EQ(SpecU8(f.GetFullPath()), "//srv/vol/x.gif");
  EXPECT_EQ(f.GetNetworkPathFlag(), 1);

  f.SetFileName(u"archive.tar.gz");
  EXPECT_EQ(SpecU8(f.GetName()), "archive.tar");
  EXPECT_EQ(SpecU8(f.GetExtension()), ".gz");
  // SetFileNameFromPath replaces name and extension. SetNameFromPath puts the whole "b.c" into the
  // name and leaves the extension ".smp" alone, which is why the full path then ends in "b.c.smp".
  EXPECT_EQ(SpecU8(f.SetFileNameFromPath(u"C:\\x\\y\\z.smp")), "z.smp");
  EXPECT_EQ(SpecU8(f.SetNameFromPath(u"/a/b.c")), "b.c");
  EXPECT_EQ(SpecU8(f.GetFullPath()), "//srv/vol/b.c.smp");
  EXPECT_EQ(f.GetNetworkPathFlag(), 1);  // the root did not change
  EXPECT_EQ(SpecU8(f.GetExtensionWithoutDot()), "smp");
  f.Clear();
  EXPECT_TRUE(f.IsEmpty());
  EXPECT_EQ(f.GetNetworkPathFlag(), 0);
}

// Every part of a value, to compare two values whole.
std::vector<std::string> AllParts(const CFileSpec& f) {
  return {SpecU8(f.GetFullPath()),  SpecU8(f.GetRoot()),
          SpecU8(f.GetDirectory()), SpecU8(f.GetName()),
          SpecU8(f.GetExtension()), SpecU8(f.GetFolder()),
          SpecU8(f.GetFileName()),  std::to_string(f.GetNetworkPathFlag())};
}

// A copy or a move keeps the parts it is given; they equal a fresh parse of the full path, also where a part
// setter left parts that the full path does not parse to.
TEST(FileSpecParts, CopiesAndMovesEqualAFreshParse) {
  std::vector<CFileSpec> values;
  values.reserve(32);  // the setters' values below are kept as made, not copied
  for (const char16_t* path : {u"/Data/Sample.SMP", u"  /data//x.smp \t", u"\\\\server\\share\\a.txt", u"\\\\\\a\\b.c",
                               u"//", u"///", u"/p/a.b...", u"/p/....", u"/p/ .smp", u"/a*/b.smp", u"/Data/*.SMP",
                               u"data\\x.smp", u"a/b/", u"/a/./b/../c.d", u"/x/\xD800y.smp", u"  ", u""})
    values.emplace_back(CStr(path));
  // The reference stays valid only because the reserve above covers the 19 values added; a
  // reallocation would leave it dangling and would also copy or move the values that must stay as
  // the setters made them.
  CFileSpec& named = values.emplace_back(u"/p/x");
  named.SetNameFromPath(u"/a/b.c");  // name "b.c", no extension: "/p/b.c" parses to name "b", extension ".c"
  values.emplace_back(u"/p/x.smp").SetFolder(u"\\\\srv\\vol\\");
  for (const CFileSpec& value : values) {
    SCOPED_TRACE(SpecU8(value.GetFullPath()));
    // A fresh parse of the full path is the yardstick for the copies and moves below.
    const std::vector<std::string> parsed = AllParts(CFileSpec(value.GetFullPath()));
    const CFileSpec copy(value);
    EXPECT_EQ(AllParts(copy), parsed);
    // The target starts with another path, so any part that the assignment failed to replace would
    // show up.
    CFileSpec assigned(u"/other/o.txt");
    assigned = value;
    EXPECT_EQ(AllParts(assigned), parsed);
    CFileSpec source(value);
    const CFileSpec moved(std::move(source));
    EXPECT_EQ(AllParts(moved), parsed);
    EXPECT_TRUE(source.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from value is empty
    CFileSpec again(value);
    assigned = std::move(again);
    EXPECT_EQ(AllParts(assigned), parsed);
    // A copy of the copy is the same again.
    EXPECT_EQ(AllParts(CFileSpec(copy)), parsed);
  }
  // Copying did not touch the original, whose name is still "b.c"; a copy has the name "b", as a
  // parse of "/p/b.c" gives.
  EXPECT_EQ(SpecU8(named.GetName()), "b.c");
  EXPECT_EQ(SpecU8(CFileSpec(named).GetName()), "b");
}

TEST(FileSpecParts, ResolvesRelativePaths) {
  // The base contributes its folder and not its file name, so x.smp against /base/y.mth becomes
  // /base/x.smp. A step upwards removes one folder: ../../x.smp against /a/b/c/ gives /a/x.smp. An
  // empty path takes over the whole base.
  const struct {
    const char16_t* path;
    const char16_t* base;
    const char* expected;
  } cases[] = {
      {u"data\\x.smp", u"/base/", "/base/data/x.smp"},
      {u"x.smp", u"/base/y.mth", "/base/x.smp"},
      {u"..\\x.smp", u"/a/b/", "/a/x.smp"},
      {u"../../x.smp", u"/a/b/c/", "/a/x.smp"},
      {u"../../x.smp", u"/a/", "/../x.smp"},  // steps beyond the base stay
      {u".\\x.smp", u"/a/", "/a/x.smp"},
      {u"./../x.smp", u"/a/b/", "/a/x.smp"},
      {u"x.smp", u"//srv/vol/", "//srv/vol/x.smp"},
      {u"", u"/a/b.c", "/a/b.c"},
      // Folder names that hold dots are names, not steps.
      {u"v1./x.smp", u"/a/", "/a/v1./x.smp"},
      {u"a..b/x.smp", u"/base/", "/base/a..b/x.smp"},
  };
  for (const auto& c : cases) {
    CFileSpec f{CStr(c.path)};
    SCOPED_TRACE(CStr(c.path).ToUtf8());
    EXPECT_FALSE(f.IsCompletePath());
    f.ResolveRelative(CFileSpec(c.base));
    EXPECT_EQ(SpecU8(f.GetFullPath()), c.expected);
  }
  CFileSpec f(u"data/x.smp");
  f.CompleteFrom(CFileSpec(u"/base/"));
  EXPECT_TRUE(f.IsCompletePath());
}

// Covers three kinds of comparison: whole paths, where case counts; extensions, where it does not;
// and patterns, where wildcards take part.
TEST(FileSpecQueries, ComparesAndMatches) {
  CFileSpec a(u"/x/y.smp"), b(u"/X/Y.SMP");
  // Two names that differ in case are two files; extensions match without regard to case.
  EXPECT_FALSE(a.IsSamePath(b));
  EXPECT_TRUE(a.IsOtherPath(b));
  EXPECT_TRUE(a.IsSamePath(CFileSpec(u"\\x\\y.smp")));
  EXPECT_TRUE(a.IsSameExtension(b));
  EXPECT_LT(CFileSpec(u"/a.smp").Compare(CFileSpec(u"/b.smp")), 0);
  EXPECT_EQ(a.Compare(CFileSpec(u"/x/y.smp")), 0);
  // The entries of the list are patterns whose extension is what counts, and one match is enough.
  EXPECT_TRUE(a.HasExtensionIn({CFileSpec(u"*.MTH"), CFileSpec(u"*.SMP")}));
  EXPECT_FALSE(a.HasExtensionIn({CFileSpec(u"*.MTH")}));

  CFileSpec pattern(u"/Data/*.SMP");
  EXPECT_TRUE(pattern.HasWildcards());
  EXPECT_FALSE(pattern.FileExists());
  EXPECT_TRUE(a.MatchesPattern(pattern));
  EXPECT_FALSE(CFileSpec(u"/x/y.mth").MatchesPattern(pattern));
  EXPECT_TRUE(CFileSpec(u"/x/sample1.smp").MatchesPattern(CFileSpec(u"SAM*.*")));
  EXPECT_FALSE(CFileSpec(u"/x/other.smp").MatchesPattern(CFileSpec(u"SAM*.*")));
  EXPECT_TRUE(CFileSpec(u"/x/a?.smp").HasWildcards());

  // Letters match without regard to case, and an empty side matches. The star accepts what
  // follows, and a text that ends before the star is reached also matches, as "a" does with "ab*".
  // A question mark is compared as an ordinary character here, so "a?c" does not match "abc".
  const struct {
    const char16_t* text;
    const char16_t* pattern;
    bool match;
  } wild[] = {
      {u"", u"abc", true},     {u"abc", u"", true},    {u"abc", u"ABC", true}, {u"abc", u"abd", false},
      {u"abc", u"*", true},    {u"abc", u"a**", true}, {u"a", u"ab*", true},   {u"xbc", u"ab*", false},
      {u"abc", u"a?c", false}, {u"a?c", u"A?C", true},
  };
  for (const auto& w : wild) EXPECT_EQ(WildcardMatch(w.text, w.pattern), w.match) << CStr(w.pattern).ToUtf8();
}

// A complete path needs a root, a name and an extension, and no wildcard; leaving out any of these
// makes it incomplete.
TEST(FileSpecQueries, CompletePathsAndCompaction) {
  EXPECT_TRUE(CFileSpec(u"/data/x.smp").IsCompletePath());
  EXPECT_TRUE(CFileSpec(u"//srv/vol/x.smp").IsCompletePath());
  EXPECT_FALSE(CFileSpec(u"/data/x").IsCompletePath());
  EXPECT_FALSE(CFileSpec(u"/data/").IsCompletePath());
  EXPECT_FALSE(CFileSpec(u"/data/*.smp").IsCompletePath());

  CFileSpec f(u"/data/samples/2024/run.smp");
  EXPECT_EQ(SpecU8(f.GetCompactPath(100)), "/data/samples/2024/run.smp");
  // The limit counts the dots too: "/data/s" has 7 characters, "..." 3 and "/run.smp" 8, together
  // 18. Where even the name does not fit, the folder goes and the name is cut, 7 characters plus
  // the dots for a limit of 10.
  EXPECT_EQ(SpecU8(f.GetCompactPath(18)), "/data/s.../run.smp");
  EXPECT_EQ(SpecU8(CFileSpec(u"/averyveryverylongname.smp").GetCompactPath(10)), "averyve...");
}

std::string Written(const CFileSpec& f) {
  std::ostringstream out;
  EXPECT_TRUE(f.Write(out));
  return out.str();
}

TEST(FileSpecBinary, WritesAndReadsBothLayouts) {
  EXPECT_EQ(Written(EmptyFileSpec), std::string("\xE0\x01\x00\xE0\x01\x00\x00\x00\x00\x00", 10));
  CFileSpec f(u"/data/x.smp");
  std::string bytes = Written(f);
  // The path has 11 characters, stored as two bytes each; the other 12 bytes are the framing of
  // the record.
  EXPECT_EQ(bytes.size(), 2 * 11 + 12u);
  std::istringstream in(bytes);
  CFileSpec read;
  EXPECT_TRUE(read.Load(in));
  EXPECT_EQ(SpecU8(read.GetFullPath()), "/data/x.smp");

  // An older record: 80 bytes of narrow text, all consumed.
  std::string old(80, '\0');
  // Replaces ten bytes with ten, so the record keeps its length of 80 and the rest stays zero.
  old.replace(0, 10, "/rel/a.smp");
  // A marker right behind the record: reading it next shows that Load took exactly 80 bytes,
  // though the path itself is much shorter.
  old += "Z";
  std::istringstream oldIn(old);
  EXPECT_TRUE(read.Load(oldIn));
  EXPECT_EQ(SpecU8(read.GetFullPath()), "/rel/a.smp");
  EXPECT_EQ(oldIn.get(), 'Z');

  // A cut record clears the value.
  std::istringstream cut(bytes.substr(0, 12));
  // The value still holds /rel/a.smp from the read before, so being empty afterwards shows that
  // the failed load cleared it.
  EXPECT_FALSE(read.Load(cut));
  EXPECT_TRUE(read.IsEmpty());
}

TEST_F(FileSpecFolder, ExistenceAndFolders) {
  Touch("a.smp", 1000);
  Touch("README", 1000);
  Touch(".profile", 1000);
  stdfs::create_directory(dir / "plain");
  EXPECT_TRUE(Spec("a.smp").FileExists());
  EXPECT_FALSE(Spec("b.smp").FileExists());
  // Existence does not depend on the name: a file without an extension, a dot file, a folder.
  EXPECT_TRUE(Spec("README").FileExists());
  EXPECT_TRUE(Spec(".profile").FileExists());
  EXPECT_TRUE(Spec("plain").FileExists());
  EXPECT_FALSE(Spec("MISSING").FileExists());
  EXPECT_FALSE(Spec("").FileExists());  // the folder itself names no file
  // A missing extension is enough to fail this test, while FileExists above accepts the same name.
  EXPECT_FALSE(Spec("README").HasEveryComponent());
  EXPECT_TRUE(Spec("a.smp").HasEveryComponent());
  EXPECT_FALSE(Spec("*.smp").FileExists());
  EXPECT_FALSE(CFileSpec(u"a.smp").FileExists());  // no root
  // Folder and root are taken from the path's own parts, so a path to a file can be asked about
  // the folder it lies in.
  EXPECT_TRUE(Spec("a.smp").FolderExists());
  EXPECT_TRUE(Spec("a.smp").RootExists());
  // A network root counts as existing whatever the server is called; a relative path has no root
  // and fails.
  EXPECT_TRUE(CFileSpec(u"//nowhere/vol/x.smp").RootExists());
  EXPECT_FALSE(CFileSpec(u"x.smp").RootExists());

  // The closing slash makes "sub" part of the folder; without it, it would be parsed as a file
  // name.
  CFileSpec sub = Spec("sub/");
  EXPECT_FALSE(sub.FolderExists());
  EXPECT_TRUE(sub.CreateFolder());
  EXPECT_TRUE(sub.FolderExists());
  // Creating a folder that is already there counts as success.
  EXPECT_TRUE(sub.CreateFolder());
  EXPECT_FALSE(Spec("no/deeper/").CreateFolder());  // one level only

  CFileSpec a = Spec("a.smp");
  EXPECT_TRUE(a.DeleteFile());
  EXPECT_FALSE(stdfs::exists(dir / "a.smp"));
  // Deleting a file that is already gone fails but leaves no message, as the check of the log
  // below confirms.
  EXPECT_FALSE(a.DeleteFile());
  // Only the refused creation was logged.
  EXPECT_EQ(Logged(), std::vector<std::string>{"File error \"" + dir.string() + "/no/deeper/\""});
}

// Covers a missing folder, a new file, an existing one, read-only ones and a folder whose name
// looks like a file name.
TEST_F(FileSpecFolder, CanWrite) {
  Touch("a.smp", 1000);
  Touch("ro.smp", 1000);
  stdfs::permissions(dir / "ro.smp", stdfs::perms::owner_read | stdfs::perms::group_read);
  EXPECT_FALSE(Spec("missing/a.smp").CanWrite(true));
  EXPECT_TRUE(Spec("new.smp").CanWrite(true));
  // The question about a new file must leave nothing behind on disk.
  EXPECT_FALSE(stdfs::exists(dir / "new.smp"));
  EXPECT_TRUE(Spec("a.smp").CanWrite(true));
  EXPECT_FALSE(Spec("ro.smp").CanWrite(false));
  stdfs::create_directory(dir / "sub.d");
  EXPECT_FALSE(Spec("sub.d").CanWrite(true));  // a folder cannot be opened for appending
  // A read-only file without an extension is a file like any other.
  Touch("RO", 1000);
  stdfs::permissions(dir / "RO", stdfs::perms::owner_read);
  EXPECT_FALSE(Spec("RO").CanWrite(false));
}

// For a name that does not exist, the newest time among the folder's files with an extension is
// the answer. Here a.smp has 5000 and b.mth 7000, NEWEST with 9000 is passed over, and the result
// is 7000.
TEST_F(FileSpecFolder, WriteTimes) {
  Touch("a.smp", 5000);
  Touch("b.mth", 7000);
  Touch("NEWEST", 9000);  // has no extension: the scan takes only names with one
  stdfs::create_directory(dir / "sub");
  std::ofstream(dir / "sub" / "c.smp") << "x";  // inside a sub-folder: not looked at
  // Set after c.smp was written, because creating a file inside changes the folder's own time.
  stdfs::last_write_time(dir / "sub",
                         stdfs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(3000))));
  // Comes last for the same reason: each entry created above has changed the time of the main
  // folder.
  stdfs::last_write_time(dir,
                         stdfs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(4000))));

  EXPECT_EQ(Spec("a.smp").GetNewestWriteTime(), 5000);
  EXPECT_EQ(Spec("NEWEST").GetNewestWriteTime(), 9000);  // an existing file answers its own time
  EXPECT_EQ(Spec("missing.smp").GetNewestWriteTime(), 7000);
  EXPECT_EQ(Spec("").GetFolderLastWriteTime(), 4000);
  EXPECT_EQ(Spec("").GetLastWriteTime(), 4000);
  // A folder that does not exist gives 0 and counts as an ordinary answer, so nothing is logged.
  EXPECT_EQ(Spec("gone/").GetNewestWriteTime(), 0);
  EXPECT_EQ(Spec("gone/").GetFolderLastWriteTime(), 0);
  EXPECT_TRUE(Logged().empty());
}

// Success replaces the old path completely and creates an empty file on disk; of the prefix the
// first three characters are used, so "prefix" gives a name beginning with "pre".
TEST_F(FileSpecFolder, MakesTempFiles) {
  CFileSpec temp(u"/keep/me.txt");
  ASSERT_TRUE(temp.MakeTempFile(CStr::FromUtf8(dir.string()), u"prefix"));
  EXPECT_TRUE(temp.FileExists());
  EXPECT_EQ(SpecU8(temp.GetFolder()), dir.string() + "/");
  EXPECT_EQ(SpecU8(temp.GetName()).substr(0, 3), "pre");
  EXPECT_EQ(SpecU8(temp.GetExtension()), ".TMP");
  EXPECT_EQ(stdfs::file_size(SpecU8(temp.GetFullPath())), 0u);

  CFileSpec other;
  ASSERT_TRUE(other.MakeTempFile(CStr::FromUtf8(dir.string()), u""));
  EXPECT_EQ(SpecU8(other.GetName()).substr(0, 3), "hvl");
  EXPECT_TRUE(other.IsOtherPath(temp));

  CFileSpec kept(u"/keep/me.txt");
  // On failure the value keeps the path it had, so a caller can go on using it.
  EXPECT_FALSE(kept.MakeTempFile(CStr::FromUtf8((dir / "missing").string()), u"x"));
  EXPECT_EQ(SpecU8(kept.GetFullPath()), "/keep/me.txt");
  // A prefix with a path separator in it is refused, which keeps the new file inside the given
  // folder.
  EXPECT_FALSE(kept.MakeTempFile(CStr::FromUtf8(dir.string()), u"../x"));
}

TEST_F(FileSpecFolder, FileSystemErrorsAreLogged) {
  // A name longer than the file system allows makes the existence check fail.
  std::string longName(300, 'n');
  // The quote and the ampersand test the escaping in the message: the quote becomes &" and the
  // ampersand is doubled, so q"& appears as q&"&&.
  CFileSpec tooLong = Spec("q\"&" + longName + ".smp");
  EXPECT_FALSE(tooLong.FileExists());
  EXPECT_FALSE(tooLong.DeleteFile());
  auto logged = Logged();
  // One message from the existence check and one from the deletion; unlike a file that is simply
  // missing, a name the system rejects is an error.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0], "File error \"" + dir.string() + "/q&\"&&" + longName + ".smp\"");

  // Empties the queue so that the count at the end covers only the folder calls below.
  ResetUserMessagesForTest();
  CFileSpec tooLongFolder = Spec(longName + "/x.smp");
  EXPECT_FALSE(tooLongFolder.FolderExists());
  EXPECT_EQ(tooLongFolder.GetNewestWriteTime(), 0);
  EXPECT_EQ(tooLongFolder.GetFolderLastWriteTime(), 0);
  EXPECT_FALSE(tooLongFolder.CreateFolder());
  // Four calls failed and are expected to log at least one message each in sum; the exact number
  // is left open.
  EXPECT_GE(Logged().size(), 4u);
}

TEST_F(FileSpecFolder, FolderListingErrorsAreLogged) {
  Touch("a.smp", 5000);
  // The fault is tied to one operation and one path, and the path needs the closing slash to be
  // the folder that the scan lists.
  platform::fsfault::Arm(platform::fsfault::Operation::List, dir.string() + "/", EACCES);
  // The file a.smp with 5000 is there, yet a listing that fails gives 0, the same value as a
  // missing folder; the message in the log is what tells the two apart.
  EXPECT_EQ(Spec("missing.smp").GetNewestWriteTime(), 0);
  auto logged = Logged();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "File error \"" + dir.string() + "/\"");
  // The fault was spent: the next listing succeeds.
  EXPECT_EQ(Spec("missing.smp").GetNewestWriteTime(), 5000);
}

}  // namespace
