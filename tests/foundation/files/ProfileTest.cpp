/*
 * Exercises reading and writing of INI settings through CFileSpec against real files in a
 * temporary folder. Put places raw bytes, the Str, Int and Dbl helpers read single values back,
 * and Bytes returns the whole file, so the write tests can check key spelling, order and line ends
 * as well as values. A test that needs an existing file must call Put first, because the fixture
 * only prepares the path. The cases run from lookups and defaults through creation, edits and
 * section swaps to encodings, file mode and symbolic links.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "foundation/files/FileSpec.h"
#include "foundation/files/ProfileSections.h"

namespace stdfs = std::filesystem;

namespace {

class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override { ini = CFileSpec(CStr::FromUtf8((dir / "settings.ini").string())); }
  void Put(const std::string& bytes) const { std::ofstream(dir / "settings.ini", std::ios::binary) << bytes; }
  std::string Bytes() const {
    std::ifstream in(dir / "settings.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The output starts as "unchanged", so a call that failed to set it would show up in the
  // comparison instead of passing for a default or an empty value.
  std::string Str(const char16_t* section, const char16_t* key, int size = 256, const char16_t* def = u"d") const {
    CStr value(u"unchanged");
    ini.GetProfileString(section, key, value, size, def);
    return value.ToUtf8();
  }
  // Starting at -1 keeps an output that was never set distinct from the usual default of 99.
  int32_t Int(const char16_t* section, const char16_t* key, int32_t def = 99) const {
    int32_t value = -1;
    ini.GetProfileInt(section, key, value, def);
    return value;
  }
  double Dbl(const char16_t* section, const char16_t* key, double def = 3.5) const {
    double value = -1;
    ini.GetProfileDouble(section, key, value, def);
    return value;
  }
  // A default-constructed directory_iterator is the end iterator, so this counts the folder's
  // entries. A temporary or backup file left beside settings.ini would raise the count.
  size_t FilesInFolder() const { return static_cast<size_t>(std::distance(stdfs::directory_iterator(dir), {})); }

  // Must stay declared before dir: members are initialised in declaration order, and dir takes its
  // path from tmp.
  testsupport::TempFolder tmp{"profile-"};
  stdfs::path dir = tmp.Path();
  CFileSpec ini;
};

// Each line feeds at least one lookup rule, so changing one can alter the expected results below.
// The section name occurs twice, as [Private] and [private], to show that only the first match is
// searched: Key1 gives "value one" and Later is not found.
const char* const kSample =
    "; settings\n"
    "Stray=before any section\n"
    "[Private]\n"
    "Key1 =  value one  \n"
    "Quoted=\"  padded  \"\n"
    "Single='x'\n"
    "Half=\"x\n"
    "Empty=\n"
    "NoEquals\n"
    "Num= -42\n"
    "Hex=0x10\n"
    "Frac=12,5\n"
    "Word=abc\n"
    "Exp=.5e1xyz\n"
    "Plus=+7\n"
    "; Key2=commented out\n"
    "\n"
    "[ public ]\n"
    "Key1=pub\n"
    "[private]\n"
    "Key1=a second section of the same name is not read\n"
    "Later=not read either\n";

TEST_F(ProfileFile, ReadsGivePrivateProfileResults) {
  Put(kSample);
  const struct {
    const char16_t* section;
    const char16_t* key;
    int size;
    const char16_t* def;
    const char* expected;
  } cases[] = {
      {u"private", u"KEY1", 256, u"d", "value one"},  // names without regard to case; value trimmed
      {u" PRIVATE ", u" key1 ", 256, u"d", "value one"},
      {u"public", u"key1", 256, u"d", "pub"},
      {u"Private", u"Quoted", 256, u"d", "  padded  "},  // one pair of quotes removed
      {u"Private", u"Single", 256, u"d", "x"},
      {u"Private", u"Half", 256, u"d", "\"x"},
      {u"Private", u"Empty", 256, u"d", ""},
      {u"Private", u"NoEquals", 256, u"d", ""},
      {u"Private", u"Key2", 256, u"d", "d"},
      {u"Private", u"Later", 256, u"d", "d"},
      {u"Private", u"Stray", 256, u"d", "d"},
      {u"Private", u"Missing", 256, u"def  ", "def"},  // the default loses its trailing blanks
      {u"Nowhere", u"Key1", 256, u"d", "d"},
      {u"Private", u"Key1", 4, u"d", "val"},  // cut to the buffer size minus one
      {u"Private", u"Missing", 3, u"default", "de"},
      {u"Private", u"Key1", 1, u"d", ""},
      {u"Private", u"Key1", 0, u"d", ""},
  };
  // All rows share one expectation, so the names and size are streamed to tell which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(Str(c.section, c.key, c.size, c.def), c.expected)
        << CStr(c.section).ToUtf8() << "/" << CStr(c.key).ToUtf8() << " size " << c.size;

  EXPECT_EQ(Int(u"private", u"Num"), -42);
  EXPECT_EQ(Int(u"private", u"Plus"), 7);
  // Parsing is decimal and stops at the first character that does not fit: "0x10" gives 0 and
  // "12,5" gives 12. Text without leading digits, such as "abc", also gives 0 and not the default.
  // The default is returned only for an empty value or a missing key.
  EXPECT_EQ(Int(u"private", u"Hex"), 0);
  EXPECT_EQ(Int(u"private", u"Word"), 0);
  EXPECT_EQ(Int(u"private", u"Frac"), 12);
  EXPECT_EQ(Int(u"private", u"Empty"), 99);
  EXPECT_EQ(Int(u"private", u"Missing"), 99);

  EXPECT_EQ(Dbl(u"private", u"Frac"), 12.0);
  EXPECT_EQ(Dbl(u"private", u"Word"), 0.0);
  // The exponent is applied and the trailing letters are ignored: ".5e1xyz" is 0.5 times 10, which
  // is 5.
  EXPECT_EQ(Dbl(u"private", u"Exp"), 5.0);
  EXPECT_EQ(Dbl(u"private", u"Plus"), 7.0);
  EXPECT_EQ(Dbl(u"private", u"Num"), -42.0);
  EXPECT_EQ(Dbl(u"private", u"Empty"), 3.5);
  EXPECT_EQ(Dbl(u"private", u"Missing"), 3.5);

  CStr value;
  // The index variants pick the section by number: 0 is public and 1 is private. Index 2 has no
  // section, so the lookup falls back to the default.
  ini.GetProfileStringBySection(1, u"key1", value, 64, u"d");
  EXPECT_EQ(value.ToUtf8(), "value one");
  ini.GetProfileStringBySection(0, u"key1", value, 64, u"d");
  EXPECT_EQ(value.ToUtf8(), "pub");
  ini.GetProfileStringBySection(2, u"key1", value, 64, u"d");
  EXPECT_EQ(value.ToUtf8(), "d");
  int32_t number = 0;
  ini.GetProfileIntBySection(1, u"Num", number, 5);
  EXPECT_EQ(number, -42);
  // The number still holds -42 from the call before, so a 5 here proves that a bad index stores
  // the default.
  ini.GetProfileIntBySection(-1, u"Num", number, 5);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(GetProfileSectionName(0).ToUtf8(), "public");
  EXPECT_TRUE(GetProfileSectionName(2).IsEmpty());
}

TEST_F(ProfileFile, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
  EXPECT_EQ(Str(u"private", u"Key1"), "d");
  EXPECT_EQ(Int(u"private", u"Key1"), 99);
  // Reads must not create the file; the write that follows is what brings it into being.
  EXPECT_FALSE(stdfs::exists(dir / "settings.ini"));
  ini.WriteProfileIntBySection(1, u"Count", -3);
  EXPECT_EQ(Bytes(), "[private]\nCount=-3\n");
  EXPECT_EQ(Int(u"PRIVATE", u"count"), -3);
  ini.WriteProfileIntBySection(7, u"Count", 1);  // no such section index: nothing written
  EXPECT_EQ(Bytes(), "[private]\nCount=-3\n");

  // A write creates a missing file but not a missing folder, and reports the failure as 0. A
  // default-constructed CFileSpec gives 0 as well.
  CFileSpec noFolder(CStr::FromUtf8((dir / "missing" / "x.ini").string()));
  EXPECT_EQ(noFolder.WriteProfileString(u"a", u"b", u"c"), 0);
  EXPECT_EQ(CFileSpec().WriteProfileString(u"a", u"b", u"c"), 0);
}

TEST_F(ProfileFile, WritesReplaceInsertAndAppend) {
  Put("[Private]\r\nKey1=old\r\nOther=1\r\n\r\n[Public]\r\nA=1\r\n");
  // Blanks around the value are stored as given and are trimmed only on reading, which is why the
  // file shows "  new value " while the read below gives "new value".
  EXPECT_NE(ini.WriteProfileString(u"private", u"KEY1", u"  new value "), 0);
  EXPECT_NE(ini.WriteProfileInt(u"PRIVATE", u"Added", 12), 0);
  EXPECT_NE(ini.WriteProfileString(u"Units", u"Pressure", u"mmHg"), 0);
  // The key keeps its spelling, a new key follows the section's last key, line ends stay CR LF.
  EXPECT_EQ(Bytes(),
            "[Private]\r\nKey1=  new value \r\nOther=1\r\nAdded=12\r\n\r\n[Public]\r\nA=1\r\n"
            "[Units]\r\nPressure=mmHg\r\n");
  EXPECT_EQ(Str(u"private", u"key1"), "new value");

  // A line break in a name or value would write other keys; such writes are refused.
  std::string before = Bytes();
  EXPECT_EQ(ini.WriteProfileString(u"private", u"Key1", u"x\n[Security]\nLogSize=1"), 0);
  EXPECT_EQ(ini.WriteProfileString(u"private", u"K\r", u"x"), 0);
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(FilesInFolder(), 1u);  // no copies left behind
}

TEST_F(ProfileFile, ClearsAndSwapsSections) {
  Put("[private]\nA=1\nB=2\n\n[public]\nC=3\n");
  // Backup does not exist yet, so the swap appends it at the end with A and B. The emptied
  // [private] keeps its header and the blank line that followed its keys.
  EXPECT_TRUE(ini.SwapProfileSections(u"private", u"Backup"));
  EXPECT_EQ(Bytes(), "[private]\n\n[public]\nC=3\n[Backup]\nA=1\nB=2\n");
  EXPECT_EQ(Str(u"private", u"A"), "d");
  EXPECT_EQ(Str(u"backup", u"B"), "2");

  EXPECT_TRUE(ini.SwapSections(u"Backup", u"public"));
  EXPECT_EQ(Str(u"public", u"A"), "1");
  EXPECT_EQ(Str(u"backup", u"C"), "3");

  // Clearing removes the keys but leaves the header, as the final bytes show.
  EXPECT_TRUE(ini.ClearSection(u"public"));
  EXPECT_EQ(Str(u"public", u"A"), "d");
  EXPECT_EQ(Str(u"backup", u"C"), "3");
  EXPECT_EQ(Bytes(), "[private]\n\n[public]\n[Backup]\nC=3\n");
}

TEST_F(ProfileFile, SwapsSectionsOfAnySize) {
  // Far more than 32767 characters in one section.
  std::string big = "[Big]\n";
  // A line is 25 characters plus the digits of its number, so 3000 lines come to 85,890
  // characters.
  for (int i = 0; i < 3000; ++i) big += "Key" + std::to_string(i) + "=" + std::string(20, 'v') + "\n";
  Put(big + "[Small]\nS=1\n");
  EXPECT_TRUE(ini.SwapProfileSections(u"Big", u"Small"));
  // Checking both the last and the first key catches a cut at either end of the section.
  EXPECT_EQ(Str(u"Small", u"Key2999"), std::string(20, 'v'));
  EXPECT_EQ(Str(u"Small", u"Key0"), std::string(20, 'v'));
  EXPECT_EQ(Str(u"Big", u"S"), "1");
  EXPECT_EQ(Str(u"Big", u"Key0"), "d");
}

TEST_F(ProfileFile, KeepsEncodingModeAndLinks) {
  // UTF-16LE with a byte-order mark stays UTF-16LE.
  std::u16string wide = u"[private]\r\nUnit=\u00B0C\r\n";
  std::string utf16("\xFF\xFE", 2);
  // Low byte first: the degree sign U+00B0 becomes B0 00.
  for (char16_t c : wide) utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  Put(utf16);
  EXPECT_EQ(Str(u"private", u"Unit"), "\u00B0C");
  ini.WriteProfileString(u"private", u"Unit", u"K");
  // The explicit length of 4 is needed because the high byte of '[' is zero, which would otherwise
  // end the literal early.
  EXPECT_EQ(Bytes().substr(0, 4), std::string("\xFF\xFE[\0", 4));
  EXPECT_EQ(Str(u"private", u"Unit"), "K");

  // Windows-1252 text is read as such.
  Put("[private]\nUnit=\xB0"
      "C\n");
  // Byte B0 on its own is not valid UTF-8; in Windows-1252 it is the degree sign.
  EXPECT_EQ(Str(u"private", u"Unit"), "\u00B0C");

  ::chmod((dir / "settings.ini").c_str(), 0640);
  stdfs::create_symlink(dir / "settings.ini", dir / "link.ini");
  CFileSpec link(CStr::FromUtf8((dir / "link.ini").string()));
  // Writing through the link has to change its target. Replacing the file at the link's own path
  // would turn the link into a regular file and leave settings.ini without the new key.
  EXPECT_NE(link.WriteProfileString(u"private", u"Via", u"link"), 0);
  EXPECT_TRUE(stdfs::is_symlink(dir / "link.ini"));
  EXPECT_EQ(Str(u"private", u"Via"), "link");
  // These bits are 0640, the mode set above, so the rewrite has kept it.
  EXPECT_EQ(stdfs::status(dir / "settings.ini").permissions(),
            stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read);
}

}  // namespace
