/*
 * Tests libraries, which are text files whose Folder= and Save= lines let one location stand for
 * several folders. The fixture makes the folder that holds them reachable under key 9; a test then
 * writes library files, registers them with SetUpWindowsLibraries and only afterwards asks about
 * kinds and folders. Registering may rewrite a library file, whereas collecting its folders leaves
 * it alone. The second test follows a library from its info through the selector to the listed
 * rows.
 */
#include "common/FileSelectTestFixture.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"

namespace {

class FileSelectLibraryTest : public FileSelectTest {
 protected:
  void SetUp() override {
    FileSelectTest::SetUp();
    sfs::create_directories(m_dir / "libs");
    m_libraryInfo = CFileSelectorInfo(u"LibraryDirectoryInfo", U16(Str("libs") + "/"), u"*.*", 0, 0, CStr());
    // Key 9 leads to the folder where the library files are looked for; every other key answers
    // null.
    SetDirectoryInfoSource([this](int32_t n) { return n == 9 ? &m_libraryInfo : nullptr; });
  }
  void WriteLibrary(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(m_dir / "libs" / name);
    for (const auto& line : lines) out << line << "\n";
  }
  std::string ReadLibrary(const std::string& name) {
    std::ifstream in(m_dir / "libs" / name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  CFileSelectorInfo m_libraryInfo;
};

TEST_F(FileSelectLibraryTest, SetUpRegistersPresentLibrariesAndPrunesDeletedFolders) {
  sfs::create_directories(m_dir / "data/one");
  sfs::create_directories(m_dir / "data/two");
  // Neither data/deleted nor offline/share/samples exists, but the parent of the first does, and
  // only that one is pruned.
  WriteLibrary("Sample Information.library-ms",
               {"# samples", "Folder=" + Str("data/one"), "Folder=" + Str("data/deleted"),
                "Folder=" + Str("offline/share/samples"), "Folder=" + Str("data/two"), "Save=" + Str("data/two")});
  WriteLibrary("Methods.library-ms", {"Folder=" + Str("data/one")});
  // Holds nothing but a missing folder, and the check below expects this file to keep its line.
  WriteLibrary("SPC Reports.library-ms", {"Folder=" + Str("data/deleted")});

  SetUpWindowsLibraries({0, 1, 2, 3, 4, 5, 8}, true);
  EXPECT_TRUE(IsKnownFileKind(5));
  EXPECT_TRUE(IsKnownFileKind(3));
  EXPECT_FALSE(IsKnownFileKind(9));  // registered, but not selected
  EXPECT_TRUE(HasLibraryInfo(9));
  EXPECT_FALSE(HasLibraryInfo(0));  // no library file
  EXPECT_FALSE(IsKnownFileKind(13));
  // The location of a registered kind is the library file itself, not one of its folders.
  EXPECT_EQ(U8(GetFileKindFolder(5)), Str("libs/Sample Information.library-ms"));
  EXPECT_TRUE(AnyFileKindFolderExists());

  // The deleted folder is gone from the file; the one whose share is away stays; other lines stay.
  std::string text = ReadLibrary("Sample Information.library-ms");
  EXPECT_EQ(text.find("data/deleted"), std::string::npos);
  EXPECT_NE(text.find("offline/share/samples"), std::string::npos);
  EXPECT_NE(text.find("# samples"), std::string::npos);
  EXPECT_NE(ReadLibrary("SPC Reports.library-ms").find("data/deleted"), std::string::npos);

  std::vector<CFileSpec> folders;
  ASSERT_EQ(CollectLibraryFolders(Path("libs/Sample Information.library-ms"), folders), 0);
  // Three Folder= lines are left after pruning, but the unreachable one is skipped, which leaves
  // two in file order.
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(U8(folders[0].GetFolder()), Str("data/one") + "/");
  EXPECT_EQ(U8(folders[1].GetFolder()), Str("data/two") + "/");
  // The Save= line wins over the first folder. Methods has no such line and falls back to its
  // first folder; a key without a library gives an empty location.
  EXPECT_EQ(U8(GetLibrarySaveFolder(5).GetFolder()), Str("data/two") + "/");
  EXPECT_EQ(U8(GetLibrarySaveFolder(3).GetFolder()), Str("data/one") + "/");
  EXPECT_TRUE(GetLibrarySaveFolder(0).IsEmpty());
  EXPECT_EQ(CollectLibraryFolders(Path("data/one/x.library-ms"), folders), 1);

  // Listing a library neither removes a missing folder nor stops at it.
  sfs::remove_all(m_dir / "data/one");
  // Emptied so that the count below belongs to the next call alone.
  folders.clear();
  CollectLibraryFolders(Path("libs/Sample Information.library-ms"), folders);
  EXPECT_EQ(folders.size(), 1u);
  EXPECT_NE(ReadLibrary("Sample Information.library-ms").find("data/one"), std::string::npos);
  // Only the file name decides, in either case, and the file need not exist. A name of no known
  // library gives 13, the key reported as unknown above.
  EXPECT_EQ(FindInfoKeyByLibraryName(u"/x/methods.LIBRARY-MS"), 3);
  EXPECT_EQ(FindInfoKeyByLibraryName(u"Music.library-ms"), 13);
}

TEST_F(FileSelectLibraryTest, ALibraryLocationSelectsItsKindAndIsNeverRemembered) {
  sfs::create_directories(m_dir / "data/one");
  sfs::create_directories(m_dir / "data/other");
  WriteDocument("data/one/a.smp", "K618", "4");
  WriteLibrary("Sample Information.library-ms", {"Folder=" + Str("data/one")});
  SetUpWindowsLibraries({5}, true);
  CFileSelectorInfo info = GetFileSelectorInfo(5);
  // Has no effect, because the info's location is a library; resolving it still leads to data/one.
  info.Remember(Folder("data/other"));
  EXPECT_EQ(U8(info.GetLocationText()), Str("libs/Sample Information.library-ms"));
  EXPECT_EQ(U8(ResolveLinkedFileSpec(info)), Str("data/one") + "/");

  SFileSelectMode mode = GetFileSelectMode(1);
  mode.SetFilterText(u"*.*");
  CFileSelector selector(mode, CFileSpec(), &info, 0, CStr(), nullptr);
  EXPECT_EQ(U8(selector.GetCurrentFolder()), Str("libs/Sample Information.library-ms"));
  ASSERT_EQ(selector.GetFilterList().GetCount(), 1u);
  EXPECT_EQ(U8(selector.GetFilterList().GetEntries()[0].pattern), "*.*");

  // The file manager lists every folder of the library through the installed listing.
  CAttrCacheDb::SetBusyWait({100, 500, [](int) {}});
  // The manager has to exist before the rows are refreshed, since the listing comes from it.
  CreateFileManager(u"K618")->SetListingFilter({{kAttrProduct, U16("K618"), 2}});
  selector.RefreshFileRows();
  ASSERT_EQ(selector.GetFileRows().size(), 1u);
  EXPECT_EQ(U8(selector.GetFileRows()[0].fileName), "a.smp");
  // This fixture has no teardown for the manager, so the test destroys the one it created.
  DestroyFileManager();
  // The setting is static and would otherwise last into later tests.
  CAttrCacheDb::SetBusyWait({});
}

}  // namespace
