/*
 * Takes the file manager through joining the hub, opening and sharing subset files, caching their
 * attributes and listing folders, with files that CSubsetFile writes into a temporary folder.
 * Small CBaseHVI objects act as the holders whose joins and leaves decide how long a file stays
 * open. CreateFileManager makes its result the current manager, so a test that calls it again
 * stores the new pointer in m_manager. Creating a fresh manager is also how tests show what
 * survives in the folder's database.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace {

namespace sfs = std::filesystem;

std::string ManagerU8(const CStr& s) { return s.ToUtf8(); }

struct CHolder : CBaseHVI {};

// A record of a fixed subset type holding one number.
struct CNumberRecord : CFileHVI {
  // Starts at 0, defaults to -1 and is stored as 618, so the value found after a read tells which
  // step set it.
  int32_t number = 0;
  uint16_t GetSubsetType() const override { return 500; }
  void SetDefaults() override { number = -1; }
  // The same method serves writing and reading; the archive decides which way number travels.
  void SerializeMembers(CDataArchive& archive, uint8_t) override { archive.Transfer(number); }
};

// Once joined to a file, it turns down whoever asks to join after it, whatever the identity or
// mode.
struct CRefuser : CBaseHVI {
  EHVIResponse AskJoin(const SHVIIdentity&, int) override { return kHVIRefused; }
};

class FileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
    // A busy database would be retried without any real delay.
    CAttrCacheDb::SetBusyWait({100, 500, [](int) {}});
    m_manager = CreateFileManager(u"K618");
    m_manager->SetListingFilter({{kAttrProduct, CStr(u"K618"), 2}});
  }
  // The manager goes first, while the fake wait it was created under is still installed.
  void TearDown() override {
    DestroyFileManager();
    CAttrCacheDb::SetBusyWait({});
    ResetUserMessagesForTest();
  }

  CFileSpec File(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_dir / name).string())); }
  CFileSpec Folder() const { return CFileSpec(CStr::FromUtf8(m_dir.string() + "/")); }

  // A sample-like file written by the subset-file writer, with its attributes.
  void WriteSubsetFile(const std::string& name, const std::vector<std::pair<uint16_t, std::string>>& attributes) {
    // A failed ASSERT in this helper ends only the helper; the test that called it carries on.
    CSubsetFile file(File(name), SHVIIdentity(), CSubsetFile::kModeCreate);
    ASSERT_TRUE(file.IsOpened());
    for (const auto& [id, text] : attributes) file.SetAttribute(id, CStr::FromUtf8(text));
    // Until here the attributes exist only in the object. The file has to be on disk before
    // SaveAttributes can put them there.
    ASSERT_TRUE(file.CreateOnDisk());
    ASSERT_TRUE(file.SaveAttributes());
  }

  testsupport::TempFolder m_tmp{"filemanager-", "/tmp"};
  sfs::path m_dir = m_tmp.Path();
  CFileManager* m_manager = nullptr;
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

TEST_F(FileManagerTest, OneSharedFilePerPathCountsItsHolders) {
  WriteSubsetFile("a.smp", {{0, "K618"}});
  CHolder first, second, stranger;
  auto a = m_manager->OpenForSubset(&first, File("a.smp"), kHVIEditing, true);
  auto b = m_manager->OpenForSubset(&second, File("a.smp"), kHVIEditing, true);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetUsers(), 2);
  // Opening again for a holder that holds the file already does not count it twice.
  EXPECT_EQ(m_manager->OpenForSubset(&first, File("a.smp"), kHVIEditing, true), a);
  EXPECT_EQ(a->GetUsers(), 2);

  m_manager->CloseFile(&stranger, a);  // not a holder: nothing changes
  EXPECT_EQ(a->GetUsers(), 2);
  m_manager->CloseFile(&first, a);
  EXPECT_EQ(a->GetUsers(), 1);
  EXPECT_EQ(m_manager->GetOpenFileCount(), 1u);
  // Closing the file also took the holder out of the hub, so no separate Leave is needed.
  EXPECT_FALSE(m_manager->IsJoined(&first, SHVIIdentity{0, File("a.smp")}));
  m_manager->CloseSubsetFiles(&second);
  EXPECT_EQ(m_manager->GetOpenFileCount(), 0u);
  b.reset();
  // With b released, a is the last owner, which shows that the manager kept no reference to the
  // closed file.
  EXPECT_EQ(a.use_count(), 1);
}

TEST_F(FileManagerTest, ReadOnlyFilesOpenOnlyForReadingShared) {
  WriteSubsetFile("ro.smp", {{0, "K618"}});
  WriteSubsetFile("rw.smp", {{0, "K618"}});
  // Takes the write permission from everyone, the owner included, so opens that want more than
  // shared reading fail.
  sfs::permissions(m_dir / "ro.smp", sfs::perms::owner_read | sfs::perms::group_read | sfs::perms::others_read);
  struct SCase {
    const char* file;
    int hubMode, fileMode;
    bool opens, readOnly;
  };
  // For ro.smp even kModeRead fails and only kModeReadShared opens. For rw.smp the hub mode
  // decides: with kHVIAttributesOnly the file object is read-only although the file mode asks for
  // writing.
  const SCase cases[] = {
      {"ro.smp", kHVIReading, CSubsetFile::kModeRead, false, false},
      {"ro.smp", kHVIAttributesOnly, CSubsetFile::kModeRead, false, false},
      {"ro.smp", kHVIReading, CSubsetFile::kModeReadShared, true, true},
      {"rw.smp", kHVIAttributesOnly, CSubsetFile::kModeReadWrite, true, true},
      {"rw.smp", kHVIEditing, CSubsetFile::kModeReadWrite, true, false},
  };
  for (const SCase& c : cases) {
    CHolder holder;
    auto file = m_manager->OpenFile(&holder, File(c.file), c.hubMode, false, c.fileMode);
    EXPECT_EQ(file != nullptr, c.opens) << c.file << " " << c.hubMode;
    EXPECT_EQ(m_manager->GetLastError(), c.opens ? 0 : 13) << c.file;
    // A failed open must not leave the holder joined, or the hub would go on counting it as a user
    // of the file.
    EXPECT_EQ(m_manager->IsJoined(&holder, SHVIIdentity{0, File(c.file)}), c.opens) << c.file;
    if (file) {
      EXPECT_EQ(file->IsReadOnly(), c.readOnly) << c.file << " " << c.hubMode;
    }
    // Also reached with an empty pointer, after the cases in which the open failed.
    m_manager->CloseFile(&holder, file);
  }

  // A file that is open read-only is shared only with hub modes 2, 6 and 512.
  CHolder reader, editor, sharer;
  // The file is writable on disk; it is the hub mode that makes the open copy read-only and so
  // shuts out the editor below.
  auto open = m_manager->OpenFile(&reader, File("rw.smp"), kHVIAttributesOnly, false, CSubsetFile::kModeRead);
  ASSERT_TRUE(open);
  EXPECT_FALSE(m_manager->OpenFile(&editor, File("rw.smp"), kHVIEditing, false, CSubsetFile::kModeRead));
  EXPECT_EQ(m_manager->GetLastError(), 13);
  EXPECT_FALSE(m_manager->IsJoined(&editor, SHVIIdentity{0, File("rw.smp")}));
  EXPECT_EQ(m_manager->OpenFile(&sharer, File("rw.smp"), kHVISharingReadOnly, false, CSubsetFile::kModeRead), open);
  EXPECT_EQ(open->GetUsers(), 2);
}

TEST_F(FileManagerTest, HubRefusalAndMissingCacheFailTheOpen) {
  WriteSubsetFile("a.smp", {{0, "K618"}});
  CRefuser refuser;
  // Joins the hub without opening the file. A returned identity that is not empty means the join
  // was accepted, so the next open has to ask this object.
  ASSERT_EQ(m_manager->JoinSubset(&refuser, 0, File("a.smp"), kHVIEditing).IsEmpty(), false);
  CHolder holder;
  EXPECT_FALSE(m_manager->OpenForSubset(&holder, File("a.smp"), kHVIEditing, false));
  EXPECT_EQ(m_manager->GetLastError(), 1001);
  m_manager->Leave(&refuser, SHVIIdentity{0, File("a.smp")});

  // A folder whose attribute database cannot be opened lists nothing, and opens that need it fail.
  sfs::create_directories(m_dir / "nodb" / "HVLDIR.DB3");
  WriteSubsetFile("nodb/b.smp", {{0, "K618"}});
  std::vector<SFileListEntry> list;
  EXPECT_EQ(m_manager->ListFolder(File("nodb/"), list, {}, {}), CFileManager::kListNoCache);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(m_manager->OpenForSubset(&holder, File("nodb/b.smp"), kHVIEditing, true));
  // The error stays 0, unlike the 13 for access and the 1001 for a refusal, so a caller cannot
  // tell a missing cache from the error number.
  EXPECT_EQ(m_manager->GetLastError(), 0);
  EXPECT_FALSE(m_manager->IsJoined(&holder, SHVIIdentity{0, File("nodb/b.smp")}));
  EXPECT_TRUE(sfs::is_directory(m_dir / "nodb" / "HVLDIR.DB3"));
  EXPECT_FALSE(m_manager->SetCachedAttribute(File("nodb/b.smp"), 4, u"x"));
  // The same file opens once the last argument is false: the cache is required only when the
  // caller asks for it.
  EXPECT_TRUE(m_manager->OpenForSubset(&holder, File("nodb/b.smp"), kHVIEditing, false));
}

TEST_F(FileManagerTest, FamilyNames) {
  // A family without any names answers with the manager's own product.
  EXPECT_EQ(ManagerU8(m_manager->GetFamilyName(300)), "K618");
  m_manager->AddFamilyName(300, u"K614");
  m_manager->AddFamilyName(300, u"K618");  // the own product goes first
  m_manager->AddFamilyName(300, u"K614");
  EXPECT_EQ(ManagerU8(m_manager->GetFamilyName(300)), "K618");
  m_manager->AddFamilyName(338, u"K614");
  // The own product is not added to a family by itself; here the single name given comes back.
  EXPECT_EQ(ManagerU8(m_manager->GetFamilyName(338)), "K614");
  EXPECT_FALSE(m_manager->IsQuintaraFamily(0));
  EXPECT_TRUE(m_manager->IsKnownFamilyName(u"K614"));
  EXPECT_FALSE(m_manager->IsKnownFamilyName(u"Q600"));
  m_manager->AddAcceptedName(u"Q600");
  // Accepted names and family names are separate lists, and adding to the first does not make a
  // name known.
  EXPECT_FALSE(m_manager->IsKnownFamilyName(u"Q600"));
  EXPECT_TRUE(m_manager->IsAcceptedFamilyName(u"Q600"));
  m_manager->AddFamilyName(725, u"Quintara Chemi");
  EXPECT_TRUE(m_manager->IsQuintaraFamily(725));

  CFileManager* other = CreateFileManager(u"Quintara");
  EXPECT_EQ(GetFileManager(), other);
  EXPECT_EQ(CHVIHub::GetHub(), other);
  // A manager created for this product knows every name it is asked about here, even one that was
  // never added.
  EXPECT_TRUE(other->IsKnownFamilyName(u"anything"));
  m_manager = other;
}

TEST_F(FileManagerTest, FolderOfGeneratedFilesListsFromTheCache) {
  // Written before any manager exists, so nothing is cached yet.
  DestroyFileManager();
  const int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    // Four digits keep the order by name equal to the order by number.
    snprintf(name, sizeof name, "S%04d.SMP", i);
    // Each tenth file, starting with number 0, belongs to the other product: 30 of 300, which
    // leaves 270 to list. S0000 is one of them, so the list starts at S0001, whose attribute 9 is
    // 1 % 3 + 1, "port 2".
    WriteSubsetFile(name, {{0, i % 10 == 0 ? "Q600" : "K618"},
                           {1, "V01.00"},
                           {2, "Sample"},
                           {3, "8"},
                           {4, "sample " + std::to_string(i)},
                           {9, "port " + std::to_string(i % 3 + 1)}});
  }
  std::ofstream(m_dir / "notes.txt") << "not a subset file";
  sfs::create_directory(m_dir / "sub");

  m_manager = CreateFileManager(u"K618");
  m_manager->SetListingFilter({{kAttrProduct, CStr(u"K618"), 2}});
  // Without a yes to the question after 100 files, the scan would stop short of the 270 expected
  // entries.
  m_log->replies = {SMessageReply::kYesOrOk};
  std::vector<SFileListEntry> list;
  ASSERT_EQ(m_manager->ListFolder(Folder(), list, {}, {}), 0);
  ASSERT_EQ(list.size(), 270u);
  EXPECT_EQ(ManagerU8(list[0].fileName), "S0001.SMP");
  EXPECT_EQ(ManagerU8(list[0].folder), m_dir.string() + "/");
  EXPECT_EQ(ManagerU8(list[0].description), "sample 1");
  EXPECT_EQ(ManagerU8(list[0].attribute0), "K618");
  EXPECT_EQ(ManagerU8(list[0].attribute9), "port 2");
  EXPECT_EQ(list[0].recordVersion, 8);
  EXPECT_EQ(m_record->boxes.size(), 1u);  // the question after 100 files
  EXPECT_EQ(m_manager->GetOpenFileCount(), 0u);

  // Another instance of the program reads the same database and opens no file whose time is unchanged:
  // files emptied but given their old time back still list with their attributes.
  const auto time = sfs::last_write_time(m_dir / "S0001.SMP");
  std::ofstream(m_dir / "S0001.SMP", std::ios::trunc) << "x";
  // Has to follow the rewrite, which sets a new time; with the old one back, the database entry
  // still counts as current.
  sfs::last_write_time(m_dir / "S0001.SMP", time);
  m_manager = CreateFileManager(u"K618");
  // The new manager has no listing filter, so the accepted models alone choose the files, and the
  // 30 of the other product appear.
  m_manager->SetAcceptedModels({{kAttrProduct, CStr(u"Q600"), 2}});
  ASSERT_EQ(m_manager->ListFolder(Folder(), list, {}, {}), 0);
  EXPECT_EQ(list.size(), 30u);
  // The file now holds just "x", so this text can come only from the database.
  EXPECT_EQ(ManagerU8(m_manager->GetAttributeText(File("S0001.SMP"), kAttrDescription)), "sample 1");
  EXPECT_EQ(m_record->boxes.size(), 1u);

  // Saved attributes reach the cache of the folder through the file.
  {
    CHolder holder;
    auto file = m_manager->OpenForSubset(&holder, File("S0002.SMP"), kHVIEditing, true);
    ASSERT_TRUE(file);
    file->SetAttribute(kAttrDescription, u"renamed");
    ASSERT_TRUE(file->SaveAttributes());
    m_manager->CloseFile(&holder, file);
  }
  std::vector<SFAttrEntry> entries;
  m_manager->ReadFileAttributes(File("S0002.SMP"), entries);
  // The ids written were 0, 1, 2, 3, 4 and 9, so index 4 is the description.
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(ManagerU8(entries[4].text), "renamed");
  // Leaves the file as it is. The new manager below still returns this text, which shows that it
  // went into the database.
  EXPECT_TRUE(m_manager->SetCachedAttribute(File("S0003.SMP"), 4, u"cached only"));
  m_manager = CreateFileManager(u"K618");
  EXPECT_EQ(ManagerU8(m_manager->GetAttributeText(File("S0002.SMP"), 4)), "renamed");
  EXPECT_EQ(ManagerU8(m_manager->GetAttributeText(File("S0003.SMP"), 4)), "cached only");
}

TEST_F(FileManagerTest, ApplicationFileServesNewFilesAndIsKnown) {
  WriteSubsetFile("default.smp", {{0, "K618"}, {8, "Family"}});
  m_manager->RegisterDefaultFile(File("default.smp"), 300);
  EXPECT_TRUE(m_manager->IsApplicationFile(File("default.smp")));
  EXPECT_FALSE(m_manager->IsApplicationFile(File("other.smp")));
  ASSERT_TRUE(m_manager->GetCurrentApplicationFile());
  // The one user is the manager's own hold on the file.
  EXPECT_EQ(m_manager->GetCurrentApplicationFile()->GetUsers(), 1);

  CHolder holder;
  auto created = m_manager->OpenForSubset(&holder, File("new.smp"), kHVIEditing, true);
  ASSERT_TRUE(created);
  // The file does not exist, so the object has no stream, and attribute 8 below comes from the
  // registered default file.
  EXPECT_FALSE(created->HasStream());
  EXPECT_EQ(ManagerU8(created->GetAttribute(8)), "Family");

  // A record missing from a file is read from the current application file, when that file has it.
  CNumberRecord stored;
  stored.number = 618;
  {
    CSubsetFile app(File("default.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite);
    ASSERT_TRUE(app.WriteSubset(stored));
  }
  // The record was written through a separate CSubsetFile, so the manager opens its copy again
  // before the record is looked for.
  m_manager->ReopenApplicationFile(300);
  CNumberRecord read;
  EXPECT_TRUE(created->ReadSubsetFromFile(read));
  EXPECT_EQ(read.number, 618);
  m_manager->RememberApplicationFile(File("gone.smp"), 300);
  // Remembering a file that does not exist clears the current one instead of keeping the previous,
  // and reads that fall back on it then fail.
  EXPECT_FALSE(m_manager->GetCurrentApplicationFile());
  EXPECT_FALSE(m_manager->ReadFromApplicationFile(read, 500));
  m_manager->RememberApplicationFile(File("default.smp"), 300);

  // Reopening releases the old copy before the new open.
  m_manager->ReopenApplicationFile(300);
  EXPECT_EQ(m_manager->GetCurrentApplicationFile()->GetUsers(), 1);
  // The default file and new.smp. The latter counts as open even though it has no stream.
  EXPECT_EQ(m_manager->GetOpenFileCount(), 2u);
}

TEST_F(FileManagerTest, LibraryListsEveryFolderOfTheLibrary) {
  sfs::create_directory(m_dir / "one");
  sfs::create_directory(m_dir / "two");
  WriteSubsetFile("one/a.smp", {{0, "K618"}});
  WriteSubsetFile("two/b.smp", {{0, "K618"}});
  std::vector<CFileSpec> folders = {File("one/"), File("two/")};
  // The hook refers to the local vector, so clearing that later changes its answer. It is a static
  // setting and must be reset before the vector goes away.
  CFileManager::SetLibraryFolders([&](const CFileSpec&) { return folders; });
  std::vector<SFileListEntry> list;
  // No such file is created on disk; the name alone sends the listing through the hook.
  ASSERT_EQ(m_manager->ListFolder(File("Samples.library-ms"), list, {}, {}), 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(ManagerU8(list[0].folder + list[0].fileName), (m_dir / "one" / "a.smp").string());
  EXPECT_EQ(ManagerU8(list[1].folder + list[1].fileName), (m_dir / "two" / "b.smp").string());
  folders.clear();
  EXPECT_EQ(m_manager->ListFolder(File("Samples.library-ms"), list, {}, {}), CFileManager::kListNoCache);
  CFileManager::SetLibraryFolders({});
}

}  // namespace

namespace {
TEST_F(FileManagerTest, NamesDifferingOnlyInCaseAreTwoFiles) {
  // The files are written with no manager in place, so their attributes reach the cache only
  // through the listing.
  DestroyFileManager();
  WriteSubsetFile("a.smp", {{0, "K618"}, {2, "Sample"}, {4, "lower"}});
  WriteSubsetFile("A.SMP", {{0, "K618"}, {2, "Sample"}, {4, "upper"}});
  m_manager = CreateFileManager(u"K618");
  m_manager->SetListingFilter({{kAttrProduct, CStr(u"K618"), 2}});
  std::vector<SFileListEntry> list;
  ASSERT_EQ(m_manager->ListFolder(Folder(), list, {}, {}), 0);
  ASSERT_EQ(list.size(), 2u);
  // A set, because the order in which the two names are listed is left open. Two distinct texts
  // show that neither file took over the other's attributes.
  std::set<std::string> descriptions;
  for (const auto& e : list) descriptions.insert(ManagerU8(e.description));
  EXPECT_EQ(descriptions, (std::set<std::string>{"lower", "upper"}));
}
}  // namespace
