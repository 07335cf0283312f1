/*
 * Checks the parts a file selection is built from: the mode table, the file kind lookups, the
 * filter list, the remembered folder settings and the secured folder tests. The settings tests
 * write through one CFileSelectorInfo and load a second one of the same name, so the ini file is
 * what carries the values between them. Secured mode and the repository folder are state shared
 * outside the selector, set through SetSecured and GetSelectorSharedText before the folder tests
 * read them. The last test replaces the open dialog with a handler and checks both what it is
 * asked and what becomes of its answer.
 */
#include <sys/stat.h>

#include "common/FileSelectTestFixture.h"
#include "platform/resources/Resources.h"
#include "platform/win/dialogs/CommonDialogs.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

TEST_F(FileSelectTest, ModeTableRowsAndSecuredAdjustments) {
  // A number without a row answers with mode 1, whether it is negative or a gap such as 13, just
  // below the used 14 and 15.
  EXPECT_EQ(GetFileSelectMode(13).mode, 1);
  EXPECT_EQ(GetFileSelectMode(-4).mode, 1);
  SFileSelectMode nine = GetFileSelectMode(9);
  EXPECT_EQ(nine.templateId, 1083u);
  EXPECT_EQ(U8(nine.filter), "*.SMP");
  // Together the two loops cover options 0 to 10, so an option that slipped to a neighbouring
  // place in the row fails one of them.
  for (int option : {0, 1, 3, 4, 5, 6, 7}) EXPECT_TRUE(nine.Option(option)) << option;
  for (int option : {2, 8, 9, 10}) EXPECT_FALSE(nine.Option(option)) << option;
  EXPECT_EQ(U8(GetFileSelectMode(10).altFilter), "*.KVX");
  EXPECT_TRUE(GetFileSelectMode(4).Option(SFileSelectMode::kMultiple));
  // Has to be checked before secured mode is first switched on, because mode 15 loses this option
  // then and does not get it back.
  EXPECT_TRUE(GetFileSelectMode(15).Option(SFileSelectMode::kOverwrite));
  EXPECT_TRUE(GetFileSelectMode(1).caption.IsEmpty());

  SetSecured(true);
  // The adjustments appear in modes fetched after the switch, so the mode is asked for again
  // instead of reusing an earlier copy.
  SFileSelectMode four = GetFileSelectMode(4);
  EXPECT_TRUE(four.Option(SFileSelectMode::kMustExist));
  EXPECT_FALSE(four.Option(SFileSelectMode::kOverwrite));
  EXPECT_FALSE(GetFileSelectMode(14).Option(SFileSelectMode::kOverwrite));
  EXPECT_FALSE(GetFileSelectMode(15).Option(SFileSelectMode::kOverwrite));
  SetSecured(false);
  // Leaving secured mode undoes the must-exist option of mode 4, but the overwrite option of mode
  // 15, which was on at the start of the test, stays off.
  EXPECT_FALSE(GetFileSelectMode(4).Option(SFileSelectMode::kMustExist));
  EXPECT_FALSE(GetFileSelectMode(15).Option(SFileSelectMode::kOverwrite));
}

TEST_F(FileSelectTest, FileKindLookups) {
  // The text may be a pattern, a path or a bare extension. Only the ending counts and its case
  // does not, so "*.SMP", "/data/a.smp" and ".Smp" all give kind 1. No extension, or an unknown
  // one, gives kind 0.
  struct {
    const char16_t* text;
    int32_t kind;
  } cases[] = {{u"*.SMP", 1},  {u"/data/a.smp", 1}, {u".Smp", 1},       {u"*.TXT", 29},    {u"b.xls", 31},
               {u"*.DAT", 48}, {u"name", 0},        {u"*.SVT-Q41", 24}, {u"*.hvlreg", 18}, {u"*.UNKNOWN", 0}};
  for (const auto& c : cases) EXPECT_EQ(FindFileKindByText(c.text).kind, c.kind) << U8(c.text);
  // Keys and kinds are numbered separately: key 5 leads to kind 1 and key 12 to kind 64, while
  // kind 45 carries key 6.
  EXPECT_EQ(FindFileKindByKey(5).kind, 1);
  EXPECT_EQ(FindFileKindByKey(12).kind, 64);
  // An unassigned number still answers with an entry, whose kind is 0, so callers test the kind.
  EXPECT_EQ(FindFileKindInfo(23).kind, 0);
  EXPECT_EQ(FindFileKindInfo(45).infoKey, 6);
  EXPECT_EQ(GetFileKindTable().size(), 67u);
  EXPECT_EQ(U8(FindKeyedText(16)), "Prepared");
  EXPECT_TRUE(FindKeyedText(128).IsEmpty());
}

TEST_F(FileSelectTest, KindFiltersReplaceTheInitialEntryOnce) {
  SFileSelectMode mode = GetFileSelectMode(1);
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  // The selector starts with one "*.*" entry, which the first real kind replaces instead of
  // joining.
  ASSERT_EQ(selector.GetFilterList().GetCount(), 1u);
  EXPECT_EQ(U8(selector.GetFilterList().GetEntries()[0].pattern), "*.*");
  selector.AddFileKindFilter(1);
  selector.AddFileKindFilter(1);
  selector.AddFileKindFilter(23);  // no such kind
  selector.AddFileKindFilter(9);
  // Bound by reference to the list's own entries, so the later size checks see additions without
  // fetching it again. Four calls leave two entries: the repeated kind 1 and the unknown kind 23
  // add nothing.
  const auto& entries = selector.GetFilterList().GetEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(U8(entries[0].pattern), "*.SMP");
  EXPECT_EQ(U8(entries[1].pattern), "*.DEG");
  // Joins the patterns present so far into one entry and puts it first, moving the single kinds
  // down by one. The second call with the same name changes nothing.
  selector.AddFilterPattern(u"Documents");
  selector.AddFilterPattern(u"Documents");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(U8(entries[0].pattern), "*.SMP; *.DEG");
  selector.GetFilterList().AddAllFiles();
  selector.GetFilterList().AddAllFiles();
  EXPECT_EQ(entries.size(), 4u);

  // The combined entry is never the matching one, though its list ends with ".DEG".
  const SFileFilter* match = selector.GetFilterList().FindMatchingEntry(CFileSpec(u"/x/a.deg"));
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(U8(match->pattern), "*.DEG");
  EXPECT_TRUE(selector.GetFilterList().HasMatchingFilter(CFileSpec(u"/x/A.Smp")));
}

TEST_F(FileSelectTest, ConstructionTakesFolderAndPatternFromTheInfo) {
  sfs::create_directories(m_dir / "data/samples");
  CFileSelectorInfo info(u"SampleDirectoryInfo", U16(Str("data/samples") + "/"), u"*.SMP", 0, 0, CStr());
  SFileSelectMode mode = GetFileSelectMode(1);
  // With no filter text and an empty start location, both the pattern and the folder must come
  // from the info.
  mode.SetFilterText(CStr());
  CFileSelector selector(mode, CFileSpec(), &info, 0, CStr(), nullptr);
  EXPECT_EQ(U8(selector.GetCurrentFolder()), Str("data/samples") + "/");
  EXPECT_EQ(U8(selector.GetFilterPattern()), "*.SMP");
  // No file was named, so the name field shows the pattern.
  EXPECT_EQ(U8(selector.GetFileName()), "*.SMP");
  ASSERT_EQ(selector.GetFilterList().GetCount(), 1u);
  EXPECT_EQ(U8(selector.GetFilterList().GetEntries()[0].pattern), "*.SMP");
  EXPECT_TRUE(Boxes().empty());

  // A missing initial folder: message, then the settings folder.
  CFileSelector missing(mode, Path("gone/a.smp"), nullptr, 0, CStr(), nullptr);
  EXPECT_EQ(U8(missing.GetCurrentFolder()), Str("settings") + "/");
  // Only the folder is replaced by the fallback; the file name asked for survives.
  EXPECT_EQ(U8(missing.GetFileName()), "a.smp");
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(FileSelectTest, InfoSettingsRoundTripAndFallbacks) {
  sfs::create_directories(m_dir / "settings/Samples");
  sfs::create_directories(m_dir / "data/kept");
  CFileSelectorInfo info(u"SampleDirectoryInfo", CStr(), u"*.SMP", 0, 0, u"Samples");
  // No settings yet: the data root plus the subfolder.
  info.LoadSettings();
  EXPECT_EQ(U8(info.GetFolder()), Str("settings/Samples") + "/");
  EXPECT_TRUE(Boxes().empty());

  info.SetStatusFilter(16);
  info.SetSort(3, 1);
  // No separate save follows: once Remember returns, the settings file holds the folder together
  // with the status and sort set above, and the second record reads them back.
  info.Remember(Folder("data/kept"));
  CFileSelectorInfo again(u"SampleDirectoryInfo", CStr(), u"*.SMP", 0, 0, u"Samples");
  again.LoadSettings();
  EXPECT_EQ(U8(again.GetFolder()), Str("data/kept") + "/");
  EXPECT_EQ(again.GetStatusFilter(), 16);
  EXPECT_EQ(again.GetSortColumn(), 3);
  EXPECT_EQ(again.GetSortAscending(), 1);
  std::ifstream ini(m_dir / "settings/aldrane.ini");
  std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Status=16"), std::string::npos);
  EXPECT_NE(text.find("Directory=" + Str("data/kept") + "/"), std::string::npos);

  // The remembered folder went away: message, then the settings folder plus the subfolder, or the
  // settings folder itself when that is missing too.
  sfs::remove_all(m_dir / "data/kept");
  // Uses the same record name as before, so it finds the remembered data/kept, which has just been
  // removed.
  CFileSelectorInfo third(u"SampleDirectoryInfo", CStr(), u"*.SMP", 0, 1944, u"Samples");
  third.LoadSettings();
  EXPECT_EQ(U8(third.GetFolder()), Str("settings/Samples") + "/");
  ASSERT_EQ(Boxes().size(), 1u);
  // The message names the folder that was lost, not the one used instead.
  EXPECT_NE(U8(Boxes()[0].text).find(Str("data/kept")), std::string::npos);
  CFileSelectorInfo other(u"Other", u"/nowhere/", u"*.MTH", 0, 0, u"Methods");
  CFileSpec folder = other.GetLocation();
  // Changes the location in place. Neither /nowhere nor settings/Methods exists, so it ends at the
  // settings folder.
  EnsureFolder(folder, 0, u"Methods");
  EXPECT_EQ(U8(folder.GetFolder()), Str("settings") + "/");

  // The fallback info remembers nothing.
  GetFallbackDirectoryInfo().Remember(Folder("data"));
  EXPECT_TRUE(GetDirectoryInfo(0).GetFolder().IsEmpty());
}

// Loading a record the settings file holds whole writes nothing; a missing key is written.
TEST_F(FileSelectTest, LoadingWritesTheSettingsFileOnlyForMissingKeys) {
  sfs::create_directories(m_dir / "settings/Samples");
  const sfs::path ini = m_dir / "settings/aldrane.ini";
  CFileSelectorInfo first(u"SampleDirectoryInfo", CStr(), u"*.SMP", 0, 0, u"Samples");
  // Nothing is stored yet, so this load writes the default values, among them SortAscending=0.
  first.LoadSettings();
  std::ifstream in(ini);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("SortAscending=0"), std::string::npos) << "the missing keys are written";

  // A save shows as a new inode, since the file is replaced and not written in place; the last
  // check below relies on the same effect. Comparing contents would not do, as rewriting equal
  // values leaves the text unchanged.
  const auto inode = [&] {
    struct stat st {};
    ::stat(ini.c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  CFileSelectorInfo again(u"SampleDirectoryInfo", CStr(), u"*.SMP", 0, 0, u"Samples");
  again.LoadSettings();
  EXPECT_EQ(inode(), before) << "a whole record is not written again";

  // Cuts one line out: "SortAscending=0" is 15 characters and the line break makes 16. The
  // temporary stream closes at the end of the statement, so the shortened text is on disk before
  // the next load.
  std::ofstream(ini, std::ios::trunc) << written.substr(0, written.find("SortAscending=0"))
                                      << written.substr(written.find("SortAscending=0") + 16);
  // Taken after the cut, so that only a write made by the load can change it.
  const auto cut = inode();
  CFileSelectorInfo third(u"SampleDirectoryInfo", CStr(), u"*.SMP", 0, 0, u"Samples");
  third.LoadSettings();
  EXPECT_NE(inode(), cut);
  std::ifstream back(ini);
  const std::string restored((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  EXPECT_NE(restored.find("SortAscending=0"), std::string::npos);
}

TEST_F(FileSelectTest, SecuredFoldersAreComparedByWholeComponents) {
  sfs::create_directories(m_dir / "settings/sub");
  // Begins with the same letters as the allowed "settings"; only a comparison by whole components
  // tells the two apart.
  sfs::create_directories(m_dir / "settings2");
  sfs::create_directories(m_dir / "repo/a");
  sfs::create_directories(m_dir / "other");
  sfs::create_directory_symlink(m_dir / "other", m_dir / "settings/link");
  EXPECT_TRUE(IsAllowedFolder(Folder("other")));  // not secured
  SetSecured(true);
  EXPECT_FALSE(IsAllowedFolder(Folder("repo/a")));  // no repository folder set
  GetSelectorSharedText() = U16(Str("repo"));
  // The refused cases leave an allowed folder in three ways: a sibling with a longer name, a ".."
  // step, and a link that points to "other".
  struct {
    std::string folder;
    bool allowed;
  } cases[] = {
      {"settings", true}, {"settings/sub", true},       {"repo/a", true},         {"settings2", false},
      {"other", false},   {"settings/../other", false}, {"settings/link", false}, {"repo/../settings2", false}};
  for (const auto& c : cases) {
    CFileSpec spec;
    spec.SetFolder(U16(Str(c.folder) + "/"));
    EXPECT_EQ(IsAllowedFolder(spec), c.allowed) << c.folder;
  }
}

// A chosen file is tested with its whole path resolved: links that lead out of the allowed folders,
// or lead nowhere (a save would create their target), are refused.
TEST_F(FileSelectTest, SecuredFilesAreTestedThroughTheirLinks) {
  sfs::create_directories(m_dir / "other");
  WriteText("other/x.smp", "x");
  // settings/new.smp, by contrast, is never written: a file yet to be created is allowed as long
  // as its folder is.
  WriteText("settings/ok.smp", "x");
  sfs::create_symlink(m_dir / "other/x.smp", m_dir / "settings/out.smp");
  sfs::create_symlink(m_dir / "other/none.smp", m_dir / "settings/dangling.smp");
  sfs::create_symlink(m_dir / "settings/ok.smp", m_dir / "settings/in.smp");
  // The target is never created, so the path through this link cannot be resolved to an allowed
  // folder.
  sfs::create_directory_symlink(m_dir / "nowhere", m_dir / "settings/gone");
  struct {
    std::string path;
    bool allowed;
  } cases[] = {{"settings/ok.smp", true},   {"settings/new.smp", true},       {"settings/in.smp", true},
               {"settings/out.smp", false}, {"settings/dangling.smp", false}, {"settings/gone/x.smp", false},
               {"other/x.smp", false}};
  // The same paths all pass first, which ties the refusals below to secured mode and not to the
  // paths themselves.
  for (const auto& c : cases) EXPECT_TRUE(IsAllowedPath(Path(c.path))) << c.path;  // not secured
  SetSecured(true);
  for (const auto& c : cases) EXPECT_EQ(IsAllowedPath(Path(c.path)), c.allowed) << c.path;
  // The folder test alone sees the folder the links are in.
  EXPECT_TRUE(IsAllowedFolder(Path("settings/out.smp")));
  // The link is the folder itself in this case, so even the folder test meets it and refuses.
  EXPECT_FALSE(IsAllowedFolder(Folder("settings/gone")));
}

}  // namespace

// With the desktop's open dialog installed the picture choice is made there: its title, the settings
// folder and the picture filters; a cancel chooses nothing.
TEST_F(FileSelectTest, APictureIsChosenInTheDesktopsOpenDialogWhenOneIsInstalled) {
  platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  platform::win::OpenFileChoice seen;
  // The handler holds this by reference, so clearing it later turns the same handler into a
  // cancelled dialog.
  std::u16string answer = U16(Str("settings/logo.bmp")).Text();
  platform::win::SetChooseOpenFileHandler([&](platform::win::Hwnd, platform::win::OpenFileChoice& choice) {
    // Copied before the path is filled in, so the checks below see the request as it was made.
    seen = choice;
    if (answer.empty()) return false;
    choice.path = answer;
    return true;
  });
  EXPECT_EQ(U8(SelectImageFile().GetFullPath()), Str("settings/logo.bmp"));
  EXPECT_EQ(seen.title, u"Select a Picture");
  EXPECT_EQ(CFileSpec(CStr(seen.folder)).GetFullPath(), GetSettingsDirectorySpec().GetFullPath());
  ASSERT_FALSE(seen.filters.empty());
  // Joined into one text so that the check does not depend on which filter entry carries a
  // pattern.
  std::u16string patterns;
  for (const auto& [name, pattern] : seen.filters) patterns += pattern + u";";
  EXPECT_NE(patterns.find(u"*.EMF"), std::u16string::npos);
  EXPECT_NE(patterns.find(u"*.BMP"), std::u16string::npos);
  answer.clear();
  EXPECT_TRUE(SelectImageFile().IsEmpty());
  // The handler refers to locals of this test and must be taken out before they go out of scope.
  platform::win::SetChooseOpenFileHandler({});
}
