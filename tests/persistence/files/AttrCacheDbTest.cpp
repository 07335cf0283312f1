/*
 * Runs CAttrCacheDb, which keeps the attributes of a folder's files in an SQLite database inside
 * that folder, against real temporary folders. The fixture swaps the file reader for SFakeFiles,
 * which counts reads by file name, so a test can tell an answer from the database from a fresh
 * read. The busy wait is swapped for a recorder, so no test really sleeps. CRawDb opens the same
 * database from outside to inspect, alter or lock it. These hooks are static members of
 * CAttrCacheDb and capture the fixture, so TearDown has to clear them.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/AttrCacheDb.h"

namespace {

namespace sfs = std::filesystem;

std::string U8(const CStr& s) { return s.ToUtf8(); }

// Whole seconds, to compare with lastWriteTime. The zeroed struct makes a path that cannot be
// examined give 0.
int64_t MTime(const std::filesystem::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mtime;
}

// A direct connection to a cache database, as another process would hold one.
class CRawDb {
 public:
  explicit CRawDb(const sfs::path& path) { sqlite3_open(path.c_str(), &m_db); }
  ~CRawDb() { sqlite3_close(m_db); }
  // Returns the SQLite result code. No busy handler is set on this connection, so a lock held
  // elsewhere shows up at once as an error.
  int Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }
  // Every row as "name|id|value" (Attributes) or "name|time" (LastModified), in name order.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        // The separator goes before each column but the first, and a NULL column becomes empty
        // text, so a row ('a.smp', 4, NULL) reads "a.smp|4|".
        row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
      rows.push_back(row);
    }
    // sqlite3_close refuses to close a connection that still has an unfinished statement, so this
    // has to happen before the destructor runs.
    sqlite3_finalize(st);
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
};

// Sample-like test files: each line "id<TAB>text" is one attribute; a file beginning with "BAD" cannot be read.
struct SFakeFiles {
  std::map<std::string, int> reads;
  bool Read(const CFileSpec& file, CFAttrGroup& group) {
    // Counted before the file is opened, so failed reads count too; the tests rely on this for
    // files that are tried again.
    ++reads[U8(file.GetFileName())];
    std::ifstream in(file.GetFullPath().ToUtf8());
    std::string line;
    while (std::getline(in, line)) {
      // Tests for a prefix only. Attributes taken from earlier lines stay in the group even though
      // the read is reported as failed.
      if (line.rfind("BAD", 0) == 0) return false;
      auto tab = line.find('\t');
      if (tab == std::string::npos) continue;
      // For "4\tAlumina" the id is 4 and the text is all that follows the tab. The part before the
      // tab must start with a number, because stoi throws otherwise.
      group.SetAttribute(static_cast<uint16_t>(std::stoi(line.substr(0, tab))), CStr::FromUtf8(line.substr(tab + 1)));
    }
    return true;
  }
};

std::vector<SFAttrEntry> Entries(std::initializer_list<std::pair<uint16_t, const char16_t*>> list) {
  std::vector<SFAttrEntry> out;
  for (auto& [id, text] : list) out.push_back({id, CStr(text), 0});
  return out;
}

class AttributeCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
    CAttrCacheDb::SetFileReader([this](const CFileSpec& f, CFAttrGroup& g) { return m_files.Read(f, g); });
    // A wait of 100 ms and a limit of 500 tries; the function records the wait instead of
    // sleeping.
    CAttrCacheDb::SetBusyWait({100, 500, [this](int ms) {
                                 m_sleeps.push_back(ms);
                                 // Runs after the wait is recorded, so a hook that looks at
                                 // m_sleeps.size() sees 1 during the first wait.
                                 if (m_onSleep) m_onSleep();
                               }});
  }
  void TearDown() override {
    CAttrCacheDb::SetFileReader({});
    CAttrCacheDb::SetBusyWait({});
    CAttrCacheDb::SetMissingFileText({});
    CAttrCacheDb::SetScanUi({});
    ResetUserMessagesForTest();
  }

  // The stream is a temporary that closes at the end of the statement, so the content is on disk
  // before the next line of a test runs. An existing file is replaced.
  void Write(const std::string& name, const std::string& content) { std::ofstream(m_dir / name) << content; }
  sfs::path Db() const { return m_dir / "HVLDIR.DB3"; }
  // The trailing slash makes the last part a folder; without it the spec would name a file in the
  // parent folder.
  CFileSpec Folder() const { return CFileSpec(CStr::FromUtf8(m_dir.string() + "/")); }
  CFileSpec File(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_dir / name).string())); }
  // Collects popups only. Questions with buttons are recorded apart, in m_record->boxes.
  std::vector<std::string> Popups() const {
    std::vector<std::string> texts;
    for (const SMessageItem& item : m_record->added)
      if (item.kind == kMessagePopup) texts.push_back(U8(item.text));
    return texts;
  }
  static std::vector<std::string> Names(const std::vector<SFileListEntry>& list) {
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(U8(e.fileName));
    return names;
  }
  std::vector<std::string> ListNames(CAttrCacheDb& cache, const std::vector<SFAttrEntry>& include,
                                     const std::vector<SFAttrEntry>& exclusion = {}) {
    std::vector<SFileListEntry> list;
    EXPECT_EQ(cache.ListFolder(list, include, exclusion), 0);
    return Names(list);
  }

  // Must stay ahead of m_dir, which is initialised from it. Being first, it is also destroyed
  // last, after the other members.
  testsupport::TempFolder m_tmp{"attrcache-", "/tmp"};
  sfs::path m_dir = m_tmp.Path();
  SFakeFiles m_files;
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
  std::vector<int> m_sleeps;
  std::function<void()> m_onSleep;
};

const auto kAnyProduct = Entries({{0, u"K618"}});

TEST_F(AttributeCacheTest, DatabaseHasBothTablesAsTheCommandLineClientShowsThem) {
  CAttrCacheDb cache(Folder(), {});
  ASSERT_TRUE(cache.IsUsable());
  // Needs the sqlite3 command-line program. SQLite keeps the column part of a CREATE statement as
  // it was typed, so the runs of spaces in the expected text count.
  EXPECT_EQ(testsupport::RunProgram({"sqlite3", Db().string(), ".schema"}),
            "CREATE TABLE Attributes (FileName VARCHAR NOT NULL, AttributeID INTEGER, Value VARCHAR,   "
            "PRIMARY KEY(FileName, AttributeID));\n"
            "CREATE TABLE LastModified (FileName VARCHAR NOT NULL, TimeStamp INTEGER,  "
            "PRIMARY KEY(FileName, TimeStamp));\n");
  EXPECT_TRUE(Popups().empty());
}

TEST_F(AttributeCacheTest, ListsCachedAttributesAndReopensOnlyChangedFiles) {
  Write("a.smp", "0\tK618\n3\t12\n4\tAlumina\n9\tport 2\n");
  Write("b.smp", "0\tK618\n3\tx1\n4\tCarbon\n");
  Write("other.smp", "0\tOther\n");
  Write("broken.smp", "BAD\n");
  // Its content would pass the filter, so its absence from the list shows that the cache skips it
  // by name.
  Write("CACHE.HVL", "0\tK618\n");
  sfs::create_directory(m_dir / "sub");

  CAttrCacheDb cache(Folder(), kAnyProduct);
  std::vector<SFileListEntry> list;
  ASSERT_EQ(cache.ListFolder(list, {}, {}), 0);
  ASSERT_EQ(Names(list), (std::vector<std::string>{"a.smp", "b.smp"}));
  EXPECT_EQ(U8(list[0].description), "Alumina");
  EXPECT_EQ(U8(list[0].attribute0), "K618");
  EXPECT_EQ(U8(list[0].attribute9), "port 2");
  EXPECT_EQ(list[0].recordVersion, 12);
  EXPECT_EQ(list[1].recordVersion, 0);  // "x1" is not a number
  EXPECT_EQ(list[0].lastWriteTime, MTime(m_dir / "a.smp"));
  // Uses count because operator[] would add the name to the map.
  EXPECT_EQ(m_files.reads.count("CACHE.HVL"), 0u);
  EXPECT_EQ(m_files.reads.count("HVLDIR.DB3"), 0u);
  EXPECT_EQ(m_files.reads.count("HVLDIR.DB3-journal"), 0u);
  EXPECT_EQ(m_files.reads["a.smp"], 1);

  // A second listing and a new cache object over the same database open nothing that is unchanged;
  // a file with a new time is read again, and the file that could not be read is tried again.
  ASSERT_EQ(cache.ListFolder(list, {}, {}), 0);
  CAttrCacheDb again(Folder(), kAnyProduct);
  ASSERT_EQ(again.ListFolder(list, {}, {}), 0);
  EXPECT_EQ(m_files.reads["a.smp"], 1);
  // Three listings have run so far, two on the first cache and one on the second. A file that
  // failed to read leaves nothing to reuse, so each listing tried it again.
  EXPECT_EQ(m_files.reads["broken.smp"], 3);
  Write("a.smp", "0\tK618\n4\tAlumina 2\n");
  // The rewrite may fall within the same second as the first write and leave the stored time
  // equal, so the time is moved forward by hand.
  sfs::last_write_time(m_dir / "a.smp", sfs::last_write_time(m_dir / "a.smp") + std::chrono::seconds(5));
  ASSERT_EQ(again.ListFolder(list, {}, {}), 0);
  EXPECT_EQ(m_files.reads["a.smp"], 2);
  EXPECT_EQ(U8(list[0].description), "Alumina 2");
  EXPECT_EQ(U8(again.GetAttributeText(File("a.smp"), kAttrDescription)), "Alumina 2");
}

TEST_F(AttributeCacheTest, IncludeExclusionAndListingFilterChooseTheFiles) {
  Write("a.smp", "0\tK618\n2\tSample\n3\t8\n");
  Write("m.mth", "0\tK618\n2\tMethod\n3\t8\n");
  Write("q.smp", "0\tQ600\n2\tSample\n3\t16\n");
  // A file is listed when it matches the filter or the include list and matches no exclusion. In
  // the last case the filter admits a.smp and m.mth and the include list admits q.smp; excluding
  // version 8 then removes the first two and leaves q.smp with version 16.
  struct SCase {
    const char* what;
    std::vector<SFAttrEntry> filter, include, exclusion;
    std::vector<std::string> listed;
  };
  const std::vector<SCase> cases = {
      {"nothing to match lists nothing", {}, {}, {}, {}},
      {"the listing filter alone", kAnyProduct, {}, {}, {"a.smp", "m.mth"}},
      {"include alone", {}, Entries({{0, u"Q600"}}), {}, {"q.smp"}},
      {"include and filter together", kAnyProduct, Entries({{0, u"Q600"}}), {}, {"a.smp", "m.mth", "q.smp"}},
      {"version entries are not tested for inclusion", {}, Entries({{3, u"8"}}), {}, {}},
      {"exclusion wins over inclusion", kAnyProduct, {}, Entries({{2, u"Method"}}), {"a.smp"}},
      {"exclusion tests versions", kAnyProduct, Entries({{0, u"Q600"}}), Entries({{3, u"8"}}), {"q.smp"}},
  };
  for (const SCase& c : cases) {
    // Each case makes a new cache over the same folder, so later cases start from the database
    // that earlier ones filled.
    CAttrCacheDb cache(Folder(), c.filter);
    EXPECT_EQ(ListNames(cache, c.include, c.exclusion), c.listed) << c.what;
  }
}

TEST_F(AttributeCacheTest, NamesAreBoundAsTheyAreAndOlderAsteriskRowsAreDropped) {
  // Pasted into a statement, this name would end the string and drop the table. Bound as a
  // parameter it is plain text and comes back unchanged.
  const std::string hostile = "x'); DROP TABLE Attributes;--.smp";
  Write("it's.smp", "0\tK618\n4\tapostrophe\n");
  Write("it*s.smp", "0\tK618\n4\tasterisk\n");
  Write(hostile, "0\tK618\n4\tO'Brien's \"sample\"\n");
  {
    CAttrCacheDb cache(Folder(), kAnyProduct);
    EXPECT_EQ(ListNames(cache, {}), (std::vector<std::string>{"it's.smp", "it*s.smp", hostile}));
  }
  CRawDb raw(Db());
  EXPECT_EQ(raw.Rows("SELECT FileName, Value FROM Attributes WHERE AttributeID = 4 ORDER BY FileName"),
            (std::vector<std::string>{"it's.smp|apostrophe", "it*s.smp|asterisk", hostile + "|O'Brien's \"sample\""}));

  // The older program wrote the rows of "old's.smp" under "old*s.smp". No file has that name, so the
  // rows are dropped like those of any missing file, and the file is read again under its own name.
  Write("old's.smp", "0\tK618\n4\tolder\n");
  ASSERT_EQ(raw.Exec("INSERT INTO Attributes VALUES ('old*s.smp', 4, 'older')"), SQLITE_OK);
  ASSERT_EQ(raw.Exec("INSERT INTO LastModified VALUES ('old*s.smp', 1)"), SQLITE_OK);
  CAttrCacheDb cache(Folder(), kAnyProduct);
  // Already set by the constructor: loading found rows for "old*s.smp" and no such file in the
  // folder.
  EXPECT_EQ(cache.GetStaleStatus(), CAttrCacheDb::kStaleFiles);
  EXPECT_EQ(ListNames(cache, {}), (std::vector<std::string>{"it's.smp", "it*s.smp", "old's.smp", hostile}));
  EXPECT_EQ(raw.Rows("SELECT FileName FROM LastModified ORDER BY FileName"),
            (std::vector<std::string>{"it's.smp", "it*s.smp", "old's.smp", hostile}));
  EXPECT_EQ(U8(cache.GetAttributeText(File("it*s.smp"), kAttrDescription)), "asterisk");
  // A count of 1 shows that the rows under the asterisk name were not taken over for this file; in
  // that case it would not have been read at all.
  EXPECT_EQ(m_files.reads["old's.smp"], 1);
}

TEST_F(AttributeCacheTest, LoadSkipsAttributeFiveAndForgetsDeletedFiles) {
  Write("a.smp", "0\tK618\n4\tkept\n");
  Write("b.smp", "0\tK618\n");
  CAttrCacheDb first(Folder(), kAnyProduct);
  EXPECT_EQ(ListNames(first, {}), (std::vector<std::string>{"a.smp", "b.smp"}));
  {
    CRawDb raw(Db());
    // Goes behind the back of the open cache, which does not know of the row until it loads the
    // database again.
    ASSERT_EQ(raw.Exec("INSERT INTO Attributes VALUES ('a.smp', 5, 'secret')"), SQLITE_OK);
  }
  sfs::remove(m_dir / "b.smp");

  // The listing that follows the deletion loads the database again (the folder changed).
  EXPECT_EQ(ListNames(first, {}), (std::vector<std::string>{"a.smp"}));
  EXPECT_EQ(first.GetStaleStatus(), CAttrCacheDb::kStaleFiles);
  // 0xFFFF is the answer of IndexOf for an id that is not in the group. The count of 2 below
  // stands for ids 0 and 4.
  EXPECT_EQ(first.FindFileAttributes(File("a.smp")).IndexOf(5), 0xFFFF);
  EXPECT_EQ(first.FindFileAttributes(File("a.smp")).GetCount(), 2);
  EXPECT_EQ(first.FindEntry(u"b.smp"), nullptr);
  CRawDb raw(Db());
  EXPECT_TRUE(raw.Rows("SELECT * FROM Attributes WHERE FileName = 'b.smp'").empty());
  // Loading again took a.smp from the database; its time had not changed, so the file was not
  // opened a second time.
  EXPECT_EQ(m_files.reads["a.smp"], 1);
}

TEST_F(AttributeCacheTest, NamesDifferingOnlyInCaseAreTwoFiles) {
  // Needs a file system that tells case apart; otherwise the second write would replace the first
  // file and the list would hold one entry.
  Write("Run.smp", "0\tK618\n4\tupper\n");
  Write("run.smp", "0\tK618\n4\tlower\n");
  CAttrCacheDb cache(Folder(), kAnyProduct);
  std::vector<SFileListEntry> list;
  ASSERT_EQ(cache.ListFolder(list, {}, {}), 0);
  EXPECT_EQ(list.size(), 2u);
  // Each file keeps its own attributes; a name the cache lacks finds the first one equal ignoring case.
  EXPECT_EQ(U8(cache.GetAttributeText(File("Run.smp"), 4)), "upper");
  EXPECT_EQ(U8(cache.GetAttributeText(File("run.smp"), 4)), "lower");
  // Made after the listing, and without a tab its content holds no attributes. The text must come
  // from one of the two other files, and the test accepts either.
  Write("RUN.smp", "x");
  EXPECT_FALSE(U8(cache.GetAttributeText(File("RUN.smp"), 4)).empty());
}

TEST_F(AttributeCacheTest, StoredAttributesReachANewCacheAndMissingFilesAskTheMainFrame) {
  Write("a.smp", "0\tK618\n");
  {
    CAttrCacheDb cache(Folder(), kAnyProduct);
    ListNames(cache, {});
    // Changes the cache and its database but not a.smp itself, which still holds only attribute 0.
    // The later "set later" can therefore come only from the database.
    EXPECT_TRUE(cache.SetFileAttribute(File("a.smp"), {4, CStr(u"set later"), 0}));
    CFAttrGroup group;
    group.SetAttribute(0, u"K618");
    group.SetAttribute(4, u"saved");
    EXPECT_TRUE(cache.StoreFileGroup(File("new.smp"), group, 42));
  }
  CAttrCacheDb cache(Folder(), kAnyProduct);
  EXPECT_EQ(U8(cache.GetAttributeText(File("a.smp"), 4)), "set later");
  std::vector<SFAttrEntry> out;
  cache.GetAttributeGroup(File("a.smp"), out);
  // Attribute 0 from the file and attribute 4 set through the cache, in order of id.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].id, 4);

  // "new.smp" is not on disk: its rows were stored but its text comes from the main frame.
  CAttrCacheDb::SetMissingFileText([](const CFileSpec& f, uint16_t id) {
    return CStr::FromUtf8(f.GetFileName().ToUtf8() + "#" + std::to_string(id));
  });
  // The stored text "saved" is not used for a file that is absent from disk; the callback's answer
  // wins, and without a callback the text is empty.
  EXPECT_EQ(U8(cache.GetAttributeText(File("new.smp"), 4)), "new.smp#4");
  CAttrCacheDb::SetMissingFileText({});
  EXPECT_EQ(U8(cache.GetAttributeText(File("new.smp"), 4)), "");
}

TEST_F(AttributeCacheTest, LongScanAsksOnceAfterAHundredFiles) {
  // Names run from f1000 to f1129, all of one length. 130 files pass the limit of 100 once, which
  // is enough to show that the question is not repeated for each file after it.
  for (int i = 0; i < 130; ++i) Write("f" + std::to_string(1000 + i) + ".smp", "0\tK618\n");
  struct SCase {
    int32_t reply;
    size_t listed;
  };
  for (SCase c : {SCase{SMessageReply::kNo, 100}, SCase{SMessageReply::kYesOrOk, 130}}) {
    // Without this the second pass would find the files in the database, read none of them, and
    // never reach the question.
    sfs::remove(Db());
    m_record->boxes.clear();
    m_log->replies = {c.reply};
    std::vector<bool> cursor;
    int dispatched = 0;
    // The callbacks refer to variables of this pass, so each pass installs its own pair before it
    // creates the cache.
    CAttrCacheDb::SetScanUi({[&](bool on) { cursor.push_back(on); }, [&] { ++dispatched; }});
    CAttrCacheDb cache(Folder(), kAnyProduct);
    std::vector<SFileListEntry> list;
    ASSERT_EQ(cache.ListFolder(list, {}, {}), 0);
    EXPECT_EQ(list.size(), c.listed);
    ASSERT_EQ(m_record->boxes.size(), 1u);
    EXPECT_EQ(m_record->boxes[0].kind, kMessageYesNo);
    EXPECT_EQ(m_record->boxes[0].text.ToUtf8(), CStr::CStrFromId(1395).ToUtf8());
    EXPECT_EQ(dispatched, 1);
    // Answering no keeps the 100 files read so far and never touches the cursor. Answering yes
    // switches it on for the rest of the scan and off again at the end.
    if (c.reply == SMessageReply::kNo)
      EXPECT_TRUE(cursor.empty());
    else
      EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
  }
}

// A busy database is tried again every 100 ms (counted, not slept) at most 500 times, and is kept.
TEST_F(AttributeCacheTest, BusyDatabaseIsRetriedThenGivenUpWithoutDeletingIt) {
  Write("a.smp", "0\tK618\n");
  { CAttrCacheDb create(Folder(), kAnyProduct); }
  auto other = std::make_unique<CRawDb>(Db());
  ASSERT_EQ(other->Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  m_onSleep = [&] {
    // The lock goes away during the third wait, so the next try succeeds and exactly three waits
    // are recorded.
    if (m_sleeps.size() == 3) other->Exec("COMMIT");
  };
  CAttrCacheDb cache(Folder(), kAnyProduct);
  EXPECT_TRUE(cache.IsUsable());
  EXPECT_EQ(m_sleeps, (std::vector<int>{100, 100, 100}));
  EXPECT_EQ(ListNames(cache, {}), (std::vector<std::string>{"a.smp"}));

  m_sleeps.clear();
  // Has to be cleared along with m_sleeps: the count would reach 3 again and the old hook would
  // release the lock that is meant to stay.
  m_onSleep = {};
  ASSERT_EQ(other->Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  CAttrCacheDb busy(Folder(), kAnyProduct);
  EXPECT_FALSE(busy.IsUsable());
  // The full 500 tries at 100 ms stand for 50 seconds of waiting, none of which is spent here.
  EXPECT_EQ(m_sleeps.size(), 500u);
  EXPECT_TRUE(sfs::exists(Db()));
  ASSERT_FALSE(Popups().empty());
  EXPECT_NE(Popups().back().find(Db().string()), std::string::npos);
  // SQLITE_BUSY is 5, and the message is searched for that digit.
  EXPECT_NE(Popups().back().find("5"), std::string::npos);
  std::vector<SFileListEntry> list;
  EXPECT_EQ(busy.ListFolder(list, {}, {}), CAttrCacheDb::kNotUsable);
  EXPECT_FALSE(busy.StoreFileGroup(File("a.smp"), CFAttrGroup(), 0));
  other->Exec("COMMIT");
}

TEST_F(AttributeCacheTest, OnlyADamagedDatabaseOrAForeignFileIsDeleted) {
  struct SCase {
    const char* what;
    std::string content;
  };
  std::string header = "SQLite format 3";
  // The file signature of SQLite is 16 bytes including the final zero, which a string built from a
  // literal leaves out. With the 84 bytes of 0xff this fills the 100-byte header, so the file is
  // recognised as a database and then found damaged.
  header.push_back('\0');
  const std::vector<SCase> cases = {
      {"not a database", std::string(4096, 'x')},
      {"damaged database header", header + std::string(84, '\xff') + std::string(4000, '\x01')},
  };
  Write("a.smp", "0\tK618\n");
  for (const SCase& c : cases) {
    Write("HVLDIR.DB3", c.content);
    // Drops the messages of the previous case, so the popup check below sees only those of this
    // one.
    m_record->added.clear();
    {
      CAttrCacheDb cache(Folder(), kAnyProduct);
      EXPECT_FALSE(cache.IsUsable()) << c.what;
      EXPECT_FALSE(Popups().empty()) << c.what;
    }
    // Checked after the cache object is gone, since the file can be removed as late as its
    // destructor.
    EXPECT_FALSE(sfs::exists(Db())) << c.what;
    CAttrCacheDb rebuilt(Folder(), kAnyProduct);
    EXPECT_EQ(ListNames(rebuilt, {}), (std::vector<std::string>{"a.smp"})) << c.what;
  }
}

TEST_F(AttributeCacheTest, MissingFolderIsNotUsable) {
  CAttrCacheDb cache(CFileSpec(CStr::FromUtf8((m_dir / "gone" / "x.smp").string())), kAnyProduct);
  EXPECT_FALSE(cache.IsUsable());
  std::vector<SFileListEntry> list;
  // A missing folder has its own code, apart from kNotUsable for a folder whose database cannot be
  // used.
  EXPECT_EQ(cache.ListFolder(list, {}, {}), CAttrCacheDb::kNoFolder);
  // Only the folder part is compared: the file names differ, and the folder need not exist.
  EXPECT_TRUE(cache.IsForFolder(CFileSpec(CStr::FromUtf8((m_dir / "gone" / "y.mth").string()))));
  EXPECT_FALSE(cache.IsForFolder(File("y.mth")));
}

// A file system that opens one database read-only, as a write-protected file would be opened.
struct SReadOnlyVfs {
  static inline sqlite3_vfs* base = nullptr;
  static inline std::string target;
  static inline sqlite3_vfs vfs{};
  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // SQLite passes a null name for temporary files, and the flag keeps journals out, so only the
    // main database file is changed.
    if (name && target == name && (flags & SQLITE_OPEN_MAIN_DB)) {
      // Both bits are removed before the read-only one is set, because SQLite expects a file to be
      // opened either read-only or read-write, and creation goes only with the latter.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return base->xOpen(base, name, file, flags, outFlags);
  }
  static void Install(const std::string& path) {
    base = sqlite3_vfs_find(nullptr);
    // Copying the default file system keeps its other functions and its file object size, so that
    // files opened by base->xOpen fit the space SQLite sets aside.
    vfs = *base;
    vfs.zName = "readonly-test";
    vfs.xOpen = &Open;
    target = path;
    // The 1 makes this the default, so the cache picks it up without naming it.
    sqlite3_vfs_register(&vfs, 1);
  }
  static void Remove() {
    sqlite3_vfs_unregister(&vfs);
    // Unregistering a default leaves the choice of the next one to SQLite, so the former one is
    // set again explicitly.
    sqlite3_vfs_register(base, 1);
  }
};

TEST_F(AttributeCacheTest, ReadOnlyDatabaseIsReportedListsNothingAndIsKept) {
  Write("a.smp", "0\tK618\n");
  { CAttrCacheDb create(Folder(), kAnyProduct); }
  SReadOnlyVfs::Install(Db().string());
  CAttrCacheDb cache(Folder(), kAnyProduct);
  // The cache opened its database in the constructor, so later opens need no redirection. Its
  // connection may still refer to vfs, which stays valid because it is static.
  SReadOnlyVfs::Remove();
  EXPECT_FALSE(cache.IsUsable());
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_NE(Popups()[0].find(U8(CStr::CStrFromId(2493))), std::string::npos);
  EXPECT_NE(Popups()[0].find(Db().string()), std::string::npos);
  EXPECT_TRUE(sfs::exists(Db()));
  std::vector<SFileListEntry> list;
  EXPECT_EQ(cache.ListFolder(list, {}, {}), CAttrCacheDb::kNotUsable);
  EXPECT_TRUE(list.empty());
}

}  // namespace
