/*
 * Keeps the attributes of a folder's files in an SQLite database inside that folder, with a copy
 * in memory that answers lookups. A listing runs in a fixed order: Load brings the rows to memory
 * and drops those whose file is gone, Refresh reads again the files whose write time differs and
 * stores them in batches, and List filters the memory copy. Database work goes through
 * m_connection, which the outermost scope opens and nested calls share. The hooks are held once
 * for the whole process, so setting one affects all caches.
 */
#include "persistence/files/AttrCacheDb.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <sqlite3.h>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "platform/os/files/FolderListing.h"

namespace fs = boost::filesystem;

namespace {

constexpr uint32_t kDatabaseErrorId = 2492;
constexpr uint32_t kReadOnlyDatabaseId = 2493;
constexpr uint32_t kLongScanQuestionId = 1395;
// Serves both as the number of files stored in one transaction and as the number read before the
// user is asked whether to go on.
constexpr int kScanBatch = 100;

const char16_t kDatabaseName[] = u"HVLDIR.DB3";
const char16_t kOlderCacheName[] = u"CACHE.HVL";
// The rollback journal that the database keeps beside itself.
const char16_t kJournalName[] = u"HVLDIR.DB3-journal";

// The key allows one value for each file and attribute id, so a file's old rows must be deleted
// before its new ones are inserted. Names compare by SQLite's default binary collation, which
// keeps names differing only in case apart.
const char kCreateAttributes[] =
    "CREATE TABLE Attributes (FileName VARCHAR NOT NULL, AttributeID INTEGER, Value VARCHAR,   "
    "PRIMARY KEY(FileName, AttributeID))";
// The key covers name and time together, so the table itself would accept two times for one file.
// StoreEntries keeps it to one by deleting by name before it inserts.
const char kCreateLastModified[] =
    "CREATE TABLE LastModified (FileName VARCHAR NOT NULL, TimeStamp INTEGER,  PRIMARY KEY(FileName, TimeStamp))";
const char kTableExists[] = "SELECT name FROM sqlite_master where type='table' AND name=?";
// The join answers only names that have rows in both tables, and the time is repeated on each
// attribute row. Load depends on the ordering: it takes a change of name as the end of a file's
// rows.
const char kSelectAll[] =
    "SELECT Attributes.FileName, Attributes.AttributeID, Attributes.Value, LastModified.TimeStamp "
    "FROM Attributes, LastModified WHERE Attributes.FileName = LastModified.FileName "
    "ORDER BY Attributes.FileName;";
const char kDeleteAttributes[] = "DELETE FROM Attributes WHERE FileName = ?";
const char kInsertAttribute[] = "INSERT INTO Attributes (FileName, AttributeID , Value) VALUES (?, ?, ?)";
const char kDeleteLastModified[] = "DELETE FROM LastModified WHERE FileName = ?";
const char kInsertLastModified[] = "INSERT INTO LastModified (FileName, TimeStamp) VALUES (?, ?)";

struct SHooks {
  CAttrCacheDb::FileReader reader;
  CAttrCacheDb::MissingFileText missingText;
  CAttrCacheDb::SScanUi scanUi;
  SDbBusyWait busy;
};

SHooks& Hooks() {
  static SHooks hooks;
  return hooks;
}

fs::path ToPath(const CStr& text) { return fs::path(text.ToUtf8()); }

// Stepping a statement answers SQLITE_ROW or SQLITE_DONE when it goes well, so these two must not
// reach the error report in Check.
bool IsSuccess(int rc) { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }

// Only a damaged file, or one that is not a database at all, is thrown away.
bool IsBrokenDatabase(int rc) { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB; }

// Refresh skips these names; otherwise the cache would try to read its own database and journal as
// files of the folder.
bool IsCacheOwnFile(const CStr& name) {
  return name.CompareNoCaseText(kDatabaseName) == 0 || name.CompareNoCaseText(kOlderCacheName) == 0 ||
         name.CompareNoCaseText(kJournalName) == 0;
}

int64_t LastWriteTime(const fs::path& path) {
  boost::system::error_code ec;
  std::time_t t = fs::last_write_time(path, ec);
  return ec ? 0 : static_cast<int64_t>(t);
}

// Only a regular file counts: a directory bearing a cached name is taken as missing, and so is a
// path whose status cannot be read.
bool IsExistingFile(const fs::path& path) {
  boost::system::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The folder's own last-write time at the file system's full resolution (kept in memory only), so
// that a change within the same second as the last scan is still seen.
int64_t FolderStamp(const CStr& folder) {
  std::error_code ec;
  auto t = std::filesystem::last_write_time(std::filesystem::path(folder.ToUtf8()), ec);
  return ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
}

CStr ColumnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  if (!text) return CStr();
  return CStr::FromUtf8(reinterpret_cast<const char*>(text));
}

// Takes the number at the start of the text and ignores what follows: "12b" gives 12, while an
// empty text or "abc" gives 0.
int32_t LeadingNumber(const CStr& text) {
  std::string digits = text.ToUtf8();
  return static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
}

// An injected reader replaces the file manager entirely; its failure does not fall back to the
// manager. A false answer makes Refresh pass over the file.
bool ReadFile(const CAttrCacheDb::FileReader& reader, const CFileSpec& file, CFAttrGroup& group) {
  if (reader) return reader(file, group);
  CFileManager* manager = CFileManager::GetFileManager();
  return manager && manager->ReadAttributesForCache(file, group);
}

template <typename F>
int WithBusyRetry(F attempt) {
  return RetryWhileBusy(Hooks().busy, SQLITE_BUSY, attempt);
}

}  // namespace

// ---- connection ----

// One connection to the database, with the opening procedure, busy retries and error reports.
class CAttrCacheDb::CConnection {
 public:
  explicit CConnection(const CStr& path) : m_path(path) {}
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;
  ~CConnection() { Close(); }

  // Opens the database and makes sure that both tables exist. When one is missing, the connection
  // is reopened to create it, then closed and opened once more, so the caller gets a fresh
  // connection that sees the finished tables. On failure the connection is left closed.
  bool Open() {
    m_failure = SQLITE_OK;
    if (!OpenOnce()) return false;
    int attributes = TableExists("Attributes");
    int lastModified = attributes < 0 ? -1 : TableExists("LastModified");
    // The failed answer -1 must be ruled out first, because the test below would take it for a
    // table that is present.
    if (attributes < 0 || lastModified < 0) {
      Close();
      return false;
    }
    if (attributes && lastModified) return true;
    Close();
    if (!OpenOnce()) return false;
    if ((!attributes && !Exec(kCreateAttributes)) || (!lastModified && !Exec(kCreateLastModified))) {
      Close();
      return false;
    }
    Close();
    return OpenOnce();
  }

  void Close() {
    // The v2 close accepts statements not yet finalized and frees the connection when the last of
    // them goes. Clearing the pointer makes a second Close harmless.
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
  }

  bool IsOpen() const { return m_db != nullptr; }
  int GetFailure() const { return m_failure; }

  // A result other than success is reported (path and code) and remembered.
  bool Check(int rc) {
    if (IsSuccess(rc)) return true;
    // Only the first failure is kept. A later one, such as a ROLLBACK that fails as well, must not
    // hide the SQLITE_CORRUPT or SQLITE_NOTADB by which the constructor decides to delete the
    // file.
    if (m_failure == SQLITE_OK) m_failure = rc;
    PopupMessage(FormatId(kDatabaseErrorId, m_path, rc), kSeverityNormal);
    return false;
  }

  // The caller owns the statement and must finalize it. Null means that the failure has already
  // been reported.
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    int rc = WithBusyRetry([&] { return sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr); });
    if (!Check(rc)) {
      sqlite3_finalize(st);
      return nullptr;
    }
    return st;
  }

  // Steps a statement; answers SQLITE_ROW, SQLITE_DONE or the reported failure.
  int Step(sqlite3_stmt* st) {
    int rc = WithBusyRetry([&] { return sqlite3_step(st); });
    Check(rc);
    return rc;
  }

  // A statement without parameters, run to its end.
  bool Exec(const char* sql) {
    sqlite3_stmt* st = Prepare(sql);
    if (!st) return false;
    int rc;
    while ((rc = Step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }

  // A statement whose only parameter is a file name.
  bool ExecForName(const char* sql, const CStr& fileName) {
    sqlite3_stmt* st = Prepare(sql);
    if (!st) return false;
    std::string name = fileName.ToUtf8();
    bool ok = Check(sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT)) && Step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
  }

  void Rollback() { Exec("ROLLBACK"); }

 private:
  bool OpenOnce() {
    std::string path = m_path.ToUtf8();
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails, so it has to be closed here
      // too.
      Close();
      Check(rc);
      return false;
    }
    sqlite3_busy_timeout(m_db, 0);  // busy states are retried here, with the injected sleeper
    // SQLite may open a write-protected file for reading only and still report success, so the
    // state is asked for explicitly. Without this the trouble would show only at the first write.
    if (sqlite3_db_readonly(m_db, "main") != 0) {
      if (m_failure == SQLITE_OK) m_failure = SQLITE_READONLY;
      PopupMessage(FormatId(kDatabaseErrorId, m_path, CStr::CStrFromId(kReadOnlyDatabaseId)), kSeverityNormal);
      Close();
      return false;
    }
    // TRUNCATE empties the journal after a transaction instead of deleting it, so later commits do
    // not alter the folder's write time, which Load relies on. With synchronous OFF, SQLite does
    // not wait for the disk: a power loss can damage the file, a price a cache can pay since its
    // content can be read again from the files.
    if (!Exec("PRAGMA journal_mode = TRUNCATE") || !Exec("PRAGMA synchronous = OFF")) {
      Close();
      return false;
    }
    return true;
  }

  // 1 present, 0 missing, -1 the question failed.
  int TableExists(const char* name) {
    sqlite3_stmt* st = Prepare(kTableExists);
    if (!st) return -1;
    int result = -1;
    // SQLITE_STATIC makes SQLite use the caller's text without copying it, so the name must
    // outlive the statement; the callers pass literals.
    if (Check(sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC))) {
      int rc = Step(st);
      result = rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
    }
    sqlite3_finalize(st);
    return result;
  }

  CStr m_path;
  sqlite3* m_db = nullptr;
  int m_failure = SQLITE_OK;

  friend class CAttrCacheDb;
};

// Opens a connection for one operation unless an enclosing operation holds one already.
class CAttrCacheDb::CConnectionScope {
 public:
  // When ListFolder calls Refresh and that calls StoreEntries, each makes a scope, but only the
  // outermost finds m_connection null and opens one. If opening fails, m_connection stays null
  // while m_own is kept to answer GetFailure.
  explicit CConnectionScope(CAttrCacheDb& cache) : m_cache(cache) {
    if (m_cache.m_connection) return;
    m_own = std::make_unique<CConnection>(m_cache.GetFullPath());
    if (m_own->Open()) m_cache.m_connection = m_own.get();
  }
  CConnectionScope(const CConnectionScope&) = delete;
  CConnectionScope& operator=(const CConnectionScope&) = delete;
  ~CConnectionScope() { Close(); }

  bool IsOpen() const { return m_cache.m_connection != nullptr; }
  int GetFailure() const { return m_own ? m_own->GetFailure() : m_cache.m_connection->GetFailure(); }
  void Close() {
    // A nested scope owns nothing, so closing it leaves the enclosing operation's connection open.
    if (!m_own) return;
    if (m_cache.m_connection == m_own.get()) m_cache.m_connection = nullptr;
    m_own->Close();
  }

 private:
  CAttrCacheDb& m_cache;
  std::unique_ptr<CConnection> m_own;
};

// ---- hooks ----

void CAttrCacheDb::SetFileReader(FileReader reader) { Hooks().reader = std::move(reader); }
void CAttrCacheDb::SetMissingFileText(MissingFileText source) { Hooks().missingText = std::move(source); }
void CAttrCacheDb::SetScanUi(SScanUi ui) { Hooks().scanUi = std::move(ui); }
void CAttrCacheDb::SetBusyWait(SDbBusyWait wait) { Hooks().busy = std::move(wait); }
const SDbBusyWait& CAttrCacheDb::GetBusyWait() { return Hooks().busy; }

// Collation order, with the code units deciding between names that collate alike.
bool CAttrCacheDb::SNameLess::operator()(const CStr& a, const CStr& b) const {
  // The tie-break has to agree with the exact-text index: if names that collate alike counted as
  // equal, they would share one map entry while m_index looked for two.
  int c = a.Compare(b);
  if (c != 0) return c < 0;
  return a.Text() < b.Text();
}

// ---- construction ----

void CAttrCacheDb::RemoveFromFolder(const CFileSpec& folder) {
  const CStr path = folder.GetFolder();
  // Without a folder the bare file names would refer to the current directory, and a database
  // there would be deleted.
  if (path.IsEmpty()) return;
  boost::system::error_code ec;
  fs::remove(ToPath(path + CStr(kDatabaseName)), ec);
  // The journal has to go with its database, since SQLite could otherwise roll a leftover journal
  // back into a new database of the same name. A file that is already absent is no error.
  fs::remove(ToPath(path + CStr(kJournalName)), ec);
}

CAttrCacheDb::CAttrCacheDb(const CFileSpec& folder, const std::vector<SFAttrEntry>& listingFilter)
    : m_listingFilter(listingFilter) {
  m_folder = folder.GetFolder();
  SetPath(m_folder + CStr(kDatabaseName));
  if (!FolderExists()) {
    m_usable = false;
    return;
  }
  CConnectionScope scope(*this);
  if (!scope.IsOpen() || Load() != kOk) m_usable = false;
  if (!m_usable && IsBrokenDatabase(scope.GetFailure())) {
    // A damaged cache is thrown away and built again at the next listing.
    scope.Close();
    RemoveFromFolder(*this);
  }
}

CAttrCacheDb::~CAttrCacheDb() = default;

bool CAttrCacheDb::IsForFolder(const CFileSpec& path) const { return path.GetFolder().Text() == m_folder.Text(); }

// The two texts are joined as they are, so the folder text must already end in a separator.
CStr CAttrCacheDb::FilePath(const CStr& fileName) const { return m_folder + fileName; }

const CAttrCacheDb::SEntry* CAttrCacheDb::FindEntry(const CStr& fileName) const {
  auto it = m_index.find(std::u16string_view(fileName.Text()));
  return it == m_index.end() ? nullptr : it->second;
}

CAttrCacheDb::SEntry& CAttrCacheDb::EntryNamed(const CStr& name) {
  auto found = m_index.find(std::u16string_view(name.Text()));
  if (found != m_index.end()) return *found->second;
  const auto it = m_entries.try_emplace(name).first;
  // The index key is a view, so it is taken from the map's own key and not from the argument,
  // which may be gone after the call. Map nodes stay in place when others are inserted, which
  // keeps both the view and the entry pointer valid.
  m_index.emplace(std::u16string_view(it->first.Text()), &it->second);
  return it->second;
}

void CAttrCacheDb::IndexEntries() {
  // The views and pointers refer to nodes of m_entries, so the index must be rebuilt whenever that
  // map is replaced as a whole.
  m_index.clear();
  m_index.reserve(m_entries.size());
  for (auto& [name, entry] : m_entries) m_index.emplace(std::u16string_view(name.Text()), &entry);
}

// ---- database to memory ----

int CAttrCacheDb::Load() {
  // The folder's last-write time changes with every file made, removed or renamed there, the cache's own
  // journal included: an unchanged folder has the rows already loaded.
  const int64_t stamp = FolderStamp(m_folder);
  // A stamp of 0 means unknown, either because the time could not be read or because Load reset
  // it, and forces the rows to be read again.
  if (m_folderTime != 0 && stamp == m_folderTime) return kOk;
  CConnectionScope scope(*this);
  if (!scope.IsOpen()) return kNotUsable;
  CConnection& db = *m_connection;

  sqlite3_stmt* st = db.Prepare(kSelectAll);
  if (!st) return kNotUsable;
  std::map<CStr, SEntry, SNameLess> loaded;
  std::vector<CStr> stale;
  SEntry current;
  bool haveCurrent = false, currentExists = false;
  // Files a finished file under loaded or stale. For rows a, a, b it runs at the first b to file
  // a, and once more after the loop to file b.
  auto flush = [&] {
    if (!haveCurrent) return;
    if (currentExists)
      loaded[current.fileName] = current;
    else
      stale.push_back(current.fileName);
  };
  int rc;
  while ((rc = db.Step(st)) == SQLITE_ROW) {
    CStr name = ColumnText(st, 0);
    if (!haveCurrent || name.Text() != current.fileName.Text()) {
      flush();
      current = SEntry();
      current.fileName = name;
      haveCurrent = true;
      currentExists = IsExistingFile(ToPath(FilePath(name)));
      if (currentExists) current.lastWriteTime = sqlite3_column_int(st, 3);
    }
    int id = sqlite3_column_int(st, 1);
    if (id == kAttrNotCached) continue;
    current.group.SetAttribute(static_cast<uint16_t>(id), ColumnText(st, 2));
  }
  sqlite3_finalize(st);
  // A select that broke off leaves the entries of the previous load untouched.
  if (rc != SQLITE_DONE) return kNotUsable;
  flush();

  m_entries = std::move(loaded);
  IndexEntries();
  for (const CStr& name : stale) DeleteFileRows(name);
  if (!stale.empty()) m_staleStatus = kStaleFiles;
  // The stamp was taken before the select, so a change made during the load still differs next
  // time. After stale rows were found it is reset to 0, and the next Load reads the database
  // again.
  m_folderTime = stale.empty() ? stamp : 0;
  return kOk;
}

// Removes a file's rows from both tables or from neither. It needs the connection that the
// caller's scope has opened.
bool CAttrCacheDb::DeleteFileRows(const CStr& fileName) {
  CConnection& db = *m_connection;
  if (!db.Exec("BEGIN TRANSACTION")) return false;
  if (db.ExecForName(kDeleteAttributes, fileName) && db.ExecForName(kDeleteLastModified, fileName) && db.Exec("COMMIT"))
    return true;
  db.Rollback();
  return false;
}

// ---- folder to database ----

int CAttrCacheDb::Refresh() {
  if (!m_usable) return kNotUsable;
  CConnectionScope scope(*this);
  if (!scope.IsOpen()) return kNotUsable;

  const SHooks& hooks = Hooks();
  int refreshed = 0;
  bool asked = false, waitCursor = false;
  std::vector<platform::FolderFile> files;
  platform::ListFolderFiles(m_folder.ToUtf8(), files);
  // The files read are stored a batch at a time, each batch in one transaction.
  std::vector<SEntry> batch;
  const auto store = [&] {
    StoreEntries(batch, false);
    batch.clear();
  };
  for (const platform::FolderFile& file : files) {
    CStr name = CStr::FromUtf8(file.name);
    if (IsCacheOwnFile(name)) continue;
    const SEntry* known = FindEntry(name);
    // Any difference in time counts, not only a later one, so a file replaced by an older copy is
    // read again too.
    if (known && known->lastWriteTime == file.lastWriteTime) continue;

    // The first 100 changed files are read without asking; the next one brings up the question,
    // once for the whole scan. Answering no ends the scan but keeps what was stored.
    if (refreshed >= kScanBatch && !asked) {
      asked = true;
      store();
      if (AskYesNoId(kLongScanQuestionId, nullptr, kSeverityInfo).IsNo()) break;
      waitCursor = true;
      if (hooks.scanUi.waitCursor) hooks.scanUi.waitCursor(true);
    }
    SEntry entry;
    entry.fileName = name;
    entry.lastWriteTime = file.lastWriteTime;
    entry.scanned = true;
    // A file that cannot be read neither counts nor gets an entry, so the next Refresh tries it
    // again.
    if (!ReadFile(hooks.reader, CFileSpec(FilePath(name)), entry.group)) continue;
    batch.push_back(std::move(entry));
    if (++refreshed % kScanBatch == 0) {
      store();
      if (hooks.scanUi.dispatchMessages) hooks.scanUi.dispatchMessages();
      if (waitCursor && hooks.scanUi.waitCursor) hooks.scanUi.waitCursor(true);
    }
  }
  store();
  if (waitCursor && hooks.scanUi.waitCursor) hooks.scanUi.waitCursor(false);
  scope.Close();
  // Taken after the writes, so that a journal file created by them does not make the next Load see
  // a changed folder. The stamp spares only Load its work; Refresh compares the files' times on
  // each call.
  m_folderTime = FolderStamp(m_folder);
  return kOk;
}

bool CAttrCacheDb::StoreEntry(const SEntry& entry) { return StoreEntries({entry}, true); }

// The entries' rows replaced in one transaction, each statement prepared once; the entries go to memory
// only when the whole transaction is committed. restat stores each file's time as the disk has it now
// rather than the entry's.
bool CAttrCacheDb::StoreEntries(const std::vector<SEntry>& entries, bool restat) {
  if (entries.empty()) return true;
  CConnectionScope scope(*this);
  if (!scope.IsOpen()) return false;
  CConnection& db = *m_connection;
  // IMMEDIATE takes the write lock at the start, so a competing writer is met here, where nothing
  // has been done yet, and not halfway through the deletes and inserts.
  if (!db.Exec("BEGIN IMMEDIATE TRANSACTION")) return false;
  sqlite3_stmt* statements[4] = {db.Prepare(kDeleteAttributes), db.Prepare(kInsertAttribute),
                                 db.Prepare(kDeleteLastModified), db.Prepare(kInsertLastModified)};
  // Ends the transaction on each path from here on. The statements are finalized before COMMIT or
  // ROLLBACK; those that failed to prepare are null, which sqlite3_finalize ignores. A failed
  // COMMIT is rolled back as well.
  const auto finish = [&](bool commit) {
    for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
    if (commit && db.Exec("COMMIT")) return true;
    db.Rollback();
    return false;
  };
  for (sqlite3_stmt* st : statements)
    if (!st) return finish(false);
  // A statement must be reset before it can be bound and stepped again for the next row; clearing
  // the bindings keeps one row's values from reaching another.
  const auto run = [&](sqlite3_stmt* st) {
    const bool done = db.Step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return done;
  };
  const auto bindName = [&](sqlite3_stmt* st, const std::string& name) {
    return db.Check(sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT));
  };
  auto [deleteAttributes, insertAttribute, deleteTime, insertTime] = statements;
  for (const SEntry& entry : entries) {
    const std::string name = entry.fileName.ToUtf8();
    if (!bindName(deleteAttributes, name) || !run(deleteAttributes)) return finish(false);
    for (uint16_t i = 0; i < entry.group.GetCount(); ++i) {
      const std::string value = entry.group.GetTextAt(i).ToUtf8();
      if (!bindName(insertAttribute, name) || !db.Check(sqlite3_bind_int(insertAttribute, 2, entry.group.GetIdAt(i))) ||
          !db.Check(sqlite3_bind_text(insertAttribute, 3, value.c_str(), -1, SQLITE_TRANSIENT)) ||
          !run(insertAttribute))
        return finish(false);
    }
    const int64_t time = restat ? LastWriteTime(ToPath(FilePath(entry.fileName))) : entry.lastWriteTime;
    if (!bindName(deleteTime, name) || !run(deleteTime) || !bindName(insertTime, name) ||
        !db.Check(sqlite3_bind_int64(insertTime, 2, time)) || !run(insertTime))
      return finish(false);
  }
  if (!finish(true)) return false;
  for (const SEntry& entry : entries) EntryNamed(entry.fileName) = entry;
  return true;
}

// ---- listing ----

int CAttrCacheDb::ListFolder(std::vector<SFileListEntry>& out, const std::vector<SFAttrEntry>& include,
                             const std::vector<SFAttrEntry>& exclusion) {
  out.clear();
  if (!FolderExists()) return kNoFolder;
  if (!m_usable) return kNotUsable;
  // Holds one connection over both steps. Load must come first, because Refresh compares the files
  // with the entries in memory and would read each file again if they were missing.
  CConnectionScope scope(*this);
  if (!scope.IsOpen() || Load() != kOk) return kNotUsable;
  int result = Refresh();
  if (result == kOk) List(out, include, exclusion);
  return result;
}

void CAttrCacheDb::List(std::vector<SFileListEntry>& out, const std::vector<SFAttrEntry>& include,
                        const std::vector<SFAttrEntry>& exclusion) const {
  out.clear();
  // Names that differ only in case are two files here: each is listed.
  for (const auto& [name, entry] : m_entries) {
    const CFAttrGroup& group = entry.group;
    // An entry must pass the exclusion list when there is one, and then needs a match in either
    // the caller's include list or the cache's own listing filter; it is dropped only when both
    // report none.
    if (!exclusion.empty() && !group.MatchesNone(exclusion, false)) continue;
    if (group.MatchesNone(include, true) && group.MatchesNone(m_listingFilter, true)) continue;

    SFileListEntry listed;
    listed.fileName = name;
    listed.description = group.GetText(kAttrDescription);
    listed.attribute0 = group.GetText(kAttrProduct);
    listed.attribute9 = group.GetText(kAttrListingText);
    listed.lastWriteTime = entry.lastWriteTime;
    listed.recordVersion = LeadingNumber(group.GetText(kAttrRecordVersion));
    out.push_back(std::move(listed));
  }
}

// ---- single files ----

void CAttrCacheDb::GetAttributeGroup(const CFileSpec& path, std::vector<SFAttrEntry>& out) const {
  if (const SEntry* entry = FindEntry(path.GetFileName())) entry->group.ExportEntries(out);
}

// Answers a reference, never a copy: to a shared empty group for an unknown file, else to the
// entry itself, which lasts only until Load replaces the entries.
const CFAttrGroup& CAttrCacheDb::FindFileAttributes(const CFileSpec& path) const {
  static const CFAttrGroup empty;
  const SEntry* entry = FindEntry(path.GetFileName());
  return entry ? entry->group : empty;
}

CStr CAttrCacheDb::GetAttributeText(const CFileSpec& path, uint16_t id) const {
  if (!IsExistingFile(ToPath(path.GetFullPath()))) {
    const MissingFileText& source = Hooks().missingText;
    return source ? source(path, id) : CStr();
  }
  const CStr& name = path.GetFileName();
  const SEntry* entry = FindEntry(name);
  // The index knows exact names only. A path spelled in another case is searched for entry by
  // entry, and the first match in collation order wins.
  if (!entry) {
    for (const auto& [key, candidate] : m_entries) {
      if (key.CompareNoCase(name) == 0) {
        entry = &candidate;
        break;
      }
    }
  }
  return entry ? entry->group.GetText(id) : CStr();
}

CAttrCacheDb::SEntry& CAttrCacheDb::EntryFor(const CFileSpec& path) {
  const CStr& name = path.GetFileName();
  SEntry& entry = EntryNamed(name);
  // A newly made entry has no name yet, and StoreEntries takes the name for the rows from the
  // entry, not from the map key.
  if (entry.fileName.IsEmpty()) entry.fileName = name;
  return entry;
}

bool CAttrCacheDb::SetFileAttributes(const CFileSpec& path, const std::vector<SFAttrEntry>& entries) {
  if (!m_usable) return false;
  SEntry& entry = EntryFor(path);
  entry.group.SetAttributes(entries);
  return StoreEntry(SEntry(entry));
}

bool CAttrCacheDb::SetFileAttribute(const CFileSpec& path, const SFAttrEntry& attribute) {
  return SetFileAttributes(path, std::vector<SFAttrEntry>{attribute});
}

bool CAttrCacheDb::StoreFileGroup(const CFileSpec& path, const CFAttrGroup& group, int64_t time) {
  if (!m_usable) return false;
  SEntry& entry = EntryFor(path);
  entry.group = group;
  entry.lastWriteTime = time;
  return StoreEntry(SEntry(entry));
}
