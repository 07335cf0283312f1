/*
 * Stores the application log in an SQLite table and shows messages in boxes, message windows and a
 * list window. Init makes sure of the table and leaves the database closed, so it must be opened
 * again before Add can store a row. Add shows the message, hands it to the list window or keeps it
 * for later, then writes it through WriteRow, which starts ArchiveLog once the table outgrows its
 * limit. Rows are written in immediate transactions, because other processes may use the same
 * file. The box presenter, the busy wait and the application name are shared by the whole process.
 */
#include "security/log/LogUI.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "platform/os/files/PrivateFile.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/WindowSystem.h"
#include "security/log/ErrorLogFrame.h"
#include "security/log/MessagePost.h"
#include "security/log/OldTextLog.h"
#include "ui/dialogs/DialogFont.h"

namespace {

constexpr uint32_t kTextDatabaseError = 2492;  // %1% file, %2% error text
constexpr uint32_t kTextReadOnly = 2493;
constexpr uint32_t kTextManyArchives = 3369;      // %1% archive 1, %2% newest archive
constexpr uint32_t kTextConvertOldLog = 3756;     // %1% old log, %2% database
constexpr uint32_t kTextOldLogNotDeleted = 3758;  // %1% old log, %2% system error code
constexpr uint32_t kTextArchived = 3759;          // %1% database, %2% limit, %3% archive, %4% database
constexpr uint32_t kTextLogClosed = 10360;
constexpr int kShortPath = 54;
// The private state folder, and the database's name in it, when there is no settings file.
constexpr char kStateFolderName[] = "aldrane";
constexpr int32_t kManyArchives = 100;
constexpr int32_t kLastArchiveNumber = 1000000;

const char kCreateTable[] =
    "CREATE TABLE HvlAppLog (ID INTEGER PRIMARY KEY AUTOINCREMENT,TimeStamp INTEGER, UserName VARCHAR, "
    "AccountType VARCHAR, Severity INTEGER, Message VARCHAR) ";
const char kCreateArchiveTable[] =
    "CREATE TABLE archive.HvlAppLog (ID INTEGER PRIMARY KEY AUTOINCREMENT,TimeStamp INTEGER, UserName VARCHAR, "
    "AccountType VARCHAR, Severity INTEGER, Message VARCHAR) ";
const char kTableExists[] = "SELECT name FROM sqlite_master where type='table' AND name='HvlAppLog'";
const char kCountRows[] = "SELECT COUNT(*) FROM main.HvlAppLog;";
// The order of the columns must match the bind numbers 1 to 5 in InsertRow. ID is left out, so
// SQLite assigns it.
const char kInsertRow[] =
    "INSERT INTO main.HvlAppLog (TimeStamp, UserName, AccountType, Severity, Message) VALUES (?, ?, ?, ?, ?)";
const char kLastMessage[] = "SELECT Message FROM HvlAppLog WHERE ID = (SELECT MAX(ID) FROM HvlAppLog);";

// The log constructed last. Its destructor clears the pointer only while it still points to that
// object, so an older log going away does not disturb a newer one.
CLogUI* g_currentLog = nullptr;

struct SLogHooks {
  CLogUI::BoxPresenter presenter;
  SDbBusyWait busy;
  CStr applicationName;
};

// A local static is built on first use, so the setters work even when called while other globals
// are being initialised.
SLogHooks& Hooks() {
  static SLogHooks hooks;
  return hooks;
}

// Without a presenter no box appears and the caller gets the default reply for the kind, so code
// that asks a question must cope with an answer nobody gave.
int32_t PresentBox(const CLogUI::SBox& box) {
  const CLogUI::BoxPresenter& presenter = Hooks().presenter;
  return presenter ? presenter(box) : SafeDefaultReply(box.kind).value;
}

bool IsSuccess(int rc) { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }

template <typename F>
int WithBusyRetry(F attempt) {
  return RetryWhileBusy(Hooks().busy, SQLITE_BUSY, attempt);
}

CStr ErrorText(sqlite3* db) {
  // SQLite leaves the handle null only when it cannot allocate it, hence the out-of-memory text.
  // With a handle the text describes its latest failed call, so it must be fetched before another
  // call on db or its closing.
  if (!db) return CStr::FromUtf8(sqlite3_errstr(SQLITE_NOMEM));
  return CStr(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
}

CStr ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
  if (!text) return CStr();
  // The size comes in bytes, two for each UTF-16 unit: 10 bytes make 5 units. It is asked for
  // after the text, because fetching the text may convert the column and change its size. A NULL
  // column has already returned as an empty string.
  return CStr(std::u16string_view(text, static_cast<size_t>(sqlite3_column_bytes16(statement, column)) / 2));
}

// The length is given in bytes. SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary
// such as the archive path in MoveRowsToArchive may be gone before the statement runs.
int BindText(sqlite3_stmt* statement, int index, const CStr& text) {
  return sqlite3_bind_text16(statement, index, text.c_str(), static_cast<int>(text.Text().size() * 2),
                             SQLITE_TRANSIENT);
}

std::filesystem::path ToPath(const CFileSpec& file) { return std::filesystem::path(file.GetFullPath().ToUtf8()); }

// The same file by identity (device and inode), or by the same path when either is missing.
bool IsSameFile(const CFileSpec& a, const CFileSpec& b) {
  if (a.IsSamePath(b)) return true;
  std::error_code ec;
  bool same = std::filesystem::equivalent(ToPath(a), ToPath(b), ec);
  // A file that does not exist sets ec, and the answer is then false.
  return !ec && same;
}

bool ReadWholeFile(const CFileSpec& file, std::string& bytes) {
  std::ifstream in(ToPath(file), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Removes a file that a failed ATTACH left empty.
void RemoveIfEmpty(const CFileSpec& file) {
  std::error_code ec;
  if (std::filesystem::file_size(ToPath(file), ec) == 0 && !ec) std::filesystem::remove(ToPath(file), ec);
}

// Owns one prepared statement and finalizes it at the end of its scope. The scopes matter:
// sqlite3_close refuses a connection that still has statements, so each must end before its
// connection is closed.
class CStatement {
 public:
  CStatement(sqlite3* db, const std::string& sql) {
    m_rc = db ? sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) : SQLITE_MISUSE;
  }
  ~CStatement() { sqlite3_finalize(m_statement); }
  CStatement(const CStatement&) = delete;
  CStatement& operator=(const CStatement&) = delete;
  bool Prepared() const { return m_rc == SQLITE_OK && m_statement; }
  // SQL without a statement in it, such as an empty text, prepares with SQLITE_OK and a null
  // statement. That is reported as misuse, so a good result here means that Get() can be used.
  int PrepareResult() const { return m_rc == SQLITE_OK && !m_statement ? SQLITE_MISUSE : m_rc; }
  sqlite3_stmt* Get() const { return m_statement; }

 private:
  sqlite3_stmt* m_statement = nullptr;
  int m_rc = SQLITE_OK;
};

int StepStatement(sqlite3_stmt* statement) {
  return WithBusyRetry([&] { return sqlite3_step(statement); });
}

}  // namespace

void CLogUI::SetBoxPresenter(BoxPresenter presenter) { Hooks().presenter = std::move(presenter); }
void CLogUI::SetBusyWait(SDbBusyWait wait) { Hooks().busy = std::move(wait); }
void CLogUI::SetApplicationName(const CStr& name) { Hooks().applicationName = name; }
const CStr& CLogUI::GetApplicationName() { return Hooks().applicationName; }

CLogUI::CLogUI(const CFileSpec& settingsFile) : m_settingsFile(settingsFile), m_databasePath(settingsFile) {
  if (settingsFile.IsEmpty()) {
    // No settings: the user's private state folder, or no database at all.
    const std::string folder = platform::privatefile::StateFolder(kStateFolderName);
    // With a settings file the database lies beside it under the same name and the extension DB3.
    // An empty path here makes Open fail later with a box, not the constructor.
    m_databasePath = folder.empty() ? CFileSpec() : CFileSpec(CStr::FromUtf8(folder + "/" + kStateFolderName));
  }
  if (!m_databasePath.IsEmpty()) m_databasePath.SetExtension(u"DB3");
  g_currentLog = this;
}

CLogUI::~CLogUI() {
  if (g_currentLog == this) g_currentLog = nullptr;
  // Done while the object is still whole, because the frame's destructor calls back into
  // ForgetLogWindow.
  DestroyWindows();
  CloseDatabase();
}

CLogUI* CLogUI::GetCurrent() { return g_currentLog; }

CFileSpec CLogUI::GetArchivePath(int32_t n) const {
  CFileSpec archive(m_databasePath);
  // Only the file name is replaced, so archives stay in the database's folder. The number follows
  // the name after a dash, as in "name-3.DB3" for archive 3.
  archive.SetFileName(FormatStr(CStr(u"%1%-%2%%3%"), m_databasePath.GetName(), n, CStr(u".DB3")));
  return archive;
}

// ---- results and statements ----

bool CLogUI::CheckResult(int rc, bool show) {
  // With no open database even a success code counts as failure, so callers need no check of their
  // own. The error text is read from m_db, so this must run before the next SQLite call.
  if (!m_db) return false;
  if (IsSuccess(rc)) return true;
  if (show) ShowDatabaseError(m_databasePath, ErrorText(m_db));
  return false;
}

void CLogUI::ShowDatabaseError(const CFileSpec& file, const CStr& detail) const {
  SBox box;
  box.text = FormatId(kTextDatabaseError, file.GetFullPath(), detail);
  PresentBox(box);
}

int CLogUI::StepWithRetry(sqlite3_stmt* statement) { return m_db ? StepStatement(statement) : SQLITE_ERROR; }

// Gives the bare result without a box. ROLLBACK and DETACH use it, since they clean up after a
// failure that has already been reported or needs no report; other statements go through Exec.
int CLogUI::ExecWithRetry(const char* sql) {
  if (!m_db) return SQLITE_ERROR;
  return WithBusyRetry([&] { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); });
}

bool CLogUI::Exec(const char* sql) { return CheckResult(ExecWithRetry(sql)); }

// ---- opening ----

void CLogUI::ReadRowLimit() {
  int32_t value = 0;
  m_settingsFile.GetProfileInt(u"public", u"LogSize", value, kMinRowLimit);
  // Taken as unsigned, so a negative value is a large one.
  auto limit = static_cast<uint32_t>(value);
  // A stored -1 has become 4294967295 and ends at kMaxRowLimit, while 0 ends at kMinRowLimit.
  if (limit <= static_cast<uint32_t>(kMinRowLimit)) limit = kMinRowLimit;
  if (limit > static_cast<uint32_t>(kMaxRowLimit)) limit = kMaxRowLimit;
  m_rowLimit = static_cast<int32_t>(limit);
}

bool CLogUI::RestrictFile(const CFileSpec& file) const {
  CStr group;
  if (!m_settingsFile.IsEmpty()) m_settingsFile.GetProfileString(u"public", u"LogFileGroup", group, 64, CStr());
  return platform::privatefile::RestrictFile(file.GetFullPath().ToUtf8(), group.ToUtf8()) == 0;
}

bool CLogUI::Open() {
  CloseDatabase();
  // The file's access is restricted before SQLite opens it, so no log data is written under a
  // wider mode. If that fails, the database is not opened at all.
  if (m_databasePath.IsEmpty() || !RestrictFile(m_databasePath)) {
    SBox box;
    box.topmost = false;
    box.text = FormatId(kTextDatabaseError, m_databasePath.GetFullPath(), CStr::CStrFromId(kTextReadOnly));
    PresentBox(box);
    return false;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(m_databasePath.GetFullPath().ToUtf8().c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SBox box;
  box.topmost = false;
  if (rc != SQLITE_OK) {
    box.text = FormatId(kTextDatabaseError, m_databasePath.GetFullPath(), ErrorText(db));
  } else if (sqlite3_db_readonly(db, "main") != 0) {
    box.text = FormatId(kTextDatabaseError, m_databasePath.GetFullPath(), CStr::CStrFromId(kTextReadOnly));
  } else {
    m_db = db;
    // The results are ignored, because the log also works with SQLite's default journal settings.
    sqlite3_exec(m_db, "PRAGMA journal_mode = TRUNCATE;", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
    return true;
  }
  PresentBox(box);
  // SQLite usually gives a handle even when opening fails, and it must be closed too. A null
  // handle is accepted. The error text was taken above, while the handle was still open.
  sqlite3_close(db);
  return false;
}

// Statements on m_db must be finalized before this, or sqlite3_close refuses and the connection
// stays open while m_db is already null.
void CLogUI::CloseDatabase() {
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
}

// A failed query also gives false, so false does not prove that the table is absent.
bool CLogUI::TableExists() {
  CStatement query(m_db, kTableExists);
  return query.Prepared() && StepWithRetry(query.Get()) == SQLITE_ROW;
}

int32_t CLogUI::CountRows() {
  // Opens the database on demand and leaves it open; Init closes it again. A failure gives 0, the
  // same as an empty table.
  if (!m_db && !Open()) return 0;
  CStatement query(m_db, kCountRows);
  if (!CheckResult(query.PrepareResult())) return 0;
  int rc = StepWithRetry(query.Get());
  if (!CheckResult(rc) || rc != SQLITE_ROW) return 0;
  return static_cast<int32_t>(sqlite3_column_int64(query.Get(), 0));
}

bool CLogUI::Init() {
  ReadRowLimit();
  m_rowCount = 0;
  CloseDatabase();
  if (!Open()) return false;
  if (!TableExists() && !CreateTable(true)) {
    CloseDatabase();
    return false;
  }
  // Counted after CreateTable, because converted rows are inserted without raising m_rowCount.
  m_rowCount = CountRows();
  CloseDatabase();
  return true;
}

// Creates the table, with the old text log's entries when the user agrees to convert it, in one
// transaction: a failed conversion leaves neither a table nor lost entries, and the old log goes only
// once its rows are committed.
bool CLogUI::CreateTable(bool importOldLog) {
  CFileSpec oldLog(m_databasePath);
  oldLog.SetExtension(u"LOG");
  std::vector<SOldLogEntry> entries;
  bool converting = false;
  if (importOldLog && oldLog.FileExists()) {
    SBox question;
    // The question comes before the transaction, so the database is not locked while the user
    // decides.
    question.text =
        FormatId(kTextConvertOldLog, oldLog.GetCompactPath(kShortPath), m_databasePath.GetCompactPath(kShortPath));
    question.kind = kMessageOkCancel;
    question.exclamation = true;
    std::string bytes;
    // A declined or unreadable conversion keeps the old log.
    converting = PresentBox(question) == SMessageReply::kYesOrOk && ReadWholeFile(oldLog, bytes);
    if (converting) entries = NOldTextLog::Parse(bytes);
  }
  // IMMEDIATE takes the write lock at once, so no other process can create the table between the
  // check on the next line and the CREATE.
  if (!Exec("BEGIN IMMEDIATE TRANSACTION")) return false;
  // The entries read from the old log are dropped in this case, and the old log itself stays.
  if (TableExists()) return Exec("COMMIT");  // another process made it meanwhile
  bool ok = Exec(kCreateTable);
  for (size_t i = 0; ok && i < entries.size(); ++i)
    ok = InsertRow(SMessageItem(entries[i].time, CStr(), CStr(), kMessageLogOnly, kSeverityInfo, entries[i].text, 0));
  if (ok) ok = Exec("COMMIT");
  if (!ok) {
    // After some errors SQLite has already rolled back by itself and this statement fails; the
    // result is therefore not looked at.
    ExecWithRetry("ROLLBACK");
    return false;
  }
  if (converting) DeleteOldLog(oldLog, kSeverityNormal);
  return true;
}

void CLogUI::DeleteOldLog(const CFileSpec& oldLog, int32_t severity) {
  std::error_code ec;
  // A file that is already gone returns false without an error and counts as deleted. Other
  // failures are logged with the system's error code, and without a size check, so that this row
  // does not start an archiving.
  if (std::filesystem::remove(ToPath(oldLog), ec) || !ec) return;
  WriteRow(SMessageItem(platform::clock::WallTime(), CStr(), CStr(), kMessageLogOnly, severity,
                        FormatId(kTextOldLogNotDeleted, oldLog.GetFullPath(), ec.value()), 0),
           false);
}

// ---- writing ----

bool CLogUI::InsertRow(const SMessageItem& item) {
  // Opens no transaction of its own: callers hold one, so that a row commits or rolls back
  // together with their other changes. The statement is finalized on return, before the caller's
  // COMMIT.
  CStatement insert(m_db, kInsertRow);
  if (!CheckResult(insert.PrepareResult())) return false;
  sqlite3_stmt* st = insert.Get();
  // A row with a missing field is not written.
  if (!CheckResult(sqlite3_bind_int64(st, 1, item.time)) || !CheckResult(BindText(st, 2, item.userName)) ||
      !CheckResult(BindText(st, 3, item.accountType)) || !CheckResult(sqlite3_bind_int(st, 4, item.severity)) ||
      !CheckResult(BindText(st, 5, item.text)))
    return false;
  return CheckResult(StepWithRetry(st));
}

bool CLogUI::WriteRow(const SMessageItem& item, bool sizeCheck) {
  if (!m_db) return false;
  if (!Exec("BEGIN IMMEDIATE TRANSACTION")) return false;
  if (!InsertRow(item) || !Exec("COMMIT")) {
    ExecWithRetry("ROLLBACK");
    return false;
  }
  // Counts this process's rows on top of the last count of the table. Rows from other processes
  // are noticed only when MoveRowsInTransaction counts again.
  ++m_rowCount;
  // With a limit of 5000 the row that makes 5001 starts the archiving. It comes after the COMMIT
  // because it begins a transaction of its own, and SQLite does not nest BEGIN.
  if (sizeCheck && m_rowCount > m_rowLimit) {
    ArchiveLog(item);
  }
  // The row is committed whatever became of the archiving.
  return true;
}

// The return value speaks only of the database row; the message may have been shown or listed even
// when it is false.
bool CLogUI::Add(const SMessageItem& item) {
  if (item.kind == kMessageNotify || item.kind == kMessagePopup || item.kind == kMessageUpdate)
    ShowInMessageWindow(item);
  if (m_logWindow && m_logWindow->GetView()) {
    m_logWindow->GetView()->AddLine(FormatLogLine(item));
  } else {
    // Kept until ShowLogWindow creates the list and takes them over. Beyond kKeptMessageCount the
    // oldest is dropped, so memory stays bounded if the window is never opened.
    m_keptMessages.push_back(item);
    if (m_keptMessages.size() > kKeptMessageCount) m_keptMessages.pop_front();
  }
  const bool written = WriteRow(item, true);
  // The marker goes only once the closing entry is stored. If the write failed it stays, and
  // LastSessionUnclosed reports the session as unclosed.
  if (written && item.text == CStr::CStrFromId(kTextLogClosed)) {
    std::error_code ec;
    std::filesystem::remove(SessionMarker(), ec);
  }
  return written;
}

int32_t CLogUI::ShowBox(const SMessageItem& item, CWnd* owner) {
  // A presenter may process window messages while its box is open and so lead back here. The
  // second box is then not shown, and its caller gets the default reply.
  if (m_boxShowing) return SafeDefaultReply(item.kind);
  SBox box;
  box.text = item.text;
  box.owner = owner;
  box.kind = item.kind;
  box.topmost = owner == nullptr;
  RestoreMainWindow();
  m_boxShowing = true;
  int32_t reply = PresentBox(box);
  m_boxShowing = false;
  return reply;
}

// ---- windows ----

void CLogUI::RestoreMainWindow() {
  platform::win::WindowSystem& s = platform::win::System();
  const platform::win::Hwnd main = s.GetMainWindow();
  if (main != platform::win::kNoWindow && s.IsIconic(main)) s.ShowWindow(main, platform::win::SW_SHOWNORMAL);
}

void CLogUI::ShowInMessageWindow(const SMessageItem& item) {
  // A popup gets a new window each time. Other kinds reuse one with the same context, so a second
  // notice with context 7 replaces the text of the first; context 0 matches only a window with the
  // same text.
  if (item.kind != kMessagePopup) {
    for (CMessagePost* window : m_messageWindows) {
      const bool match = item.context == 0 ? window->GetContext() == 0 && window->GetText() == item.text
                                           : window->GetContext() == item.context;
      if (!match) continue;
      window->SetText(item.text);
      return;
    }
    // An update changes an open window only and never creates one.
    if (item.kind == kMessageUpdate) return;
  }
  RestoreMainWindow();
  auto* window = new CMessagePost(item.text, item.context, this, item.severity == kSeverityNormal);
  const platform::win::Hwnd main = platform::win::System().GetMainWindow();
  if (!window->CreateModeless(main)) {
    delete window;
    return;
  }
  // A notice: the user goes on typing where he was.
  window->ShowCentredOver(main, false);
}

void CLogUI::AddMessageWindow(CMessagePost* window) {
  // A window must be listed once only, because DestroyWindows deletes each entry and would delete
  // a double one twice.
  if (std::find(m_messageWindows.begin(), m_messageWindows.end(), window) == m_messageWindows.end())
    m_messageWindows.push_back(window);
}

void CLogUI::RemoveMessageWindow(const CMessagePost* window) { std::erase(m_messageWindows, window); }

CStr CLogUI::FormatLogLine(const SMessageItem& item) {
  std::tm fields{};
  CStr stamp;
  if (platform::clock::LocalTime(item.time, fields))
    stamp = CStr(platform::clock::FormatFields(fields, "%m/%d/%Y %H:%M:%S"));
  // The list shows one line per entry: the lines of a text are joined by a blank.
  std::u16string text;
  bool inBreak = false;
  for (char16_t c : item.text.Text()) {
    if (c == u'\r' || c == u'\n') {
      inBreak = true;
      continue;
    }
    // The blank is added only when text follows a break and some came before it, so
    // "\na\r\n\r\nb\n" becomes "a b".
    if (inBreak && !text.empty()) text += u' ';
    inBreak = false;
    text += c;
  }
  return stamp + CStr(u"  ") + CStr(text);
}

void CLogUI::ShowLogWindow(bool show) {
  platform::win::WindowSystem& s = platform::win::System();
  // The window is created on the first call even when show is false; it then stays hidden but
  // collects lines.
  if (!m_logWindow) {
    const SDialogExtent extent = MeasureDialogTemplate(CErrorLogView::kTemplateId);
    auto* frame = new CErrorLogFrame(this);
    // Set before the frame is created, so ForgetLogWindow recognises the frame if it is destroyed
    // during a failed creation.
    m_logWindow = frame;
    if (!frame->CreateFrame(platform::win::Rect{0, 0, extent.width, extent.height})) {
      m_logWindow = nullptr;  // the frame is gone
      return;
    }
    s.ShowWindow(frame->GetSafeHwnd(), platform::win::SW_HIDE);
    // Oldest first, which leaves the newest line last and selected. The queue is then emptied, as
    // Add now writes straight to the view.
    for (const SMessageItem& item : m_keptMessages) frame->GetView()->AddLine(FormatLogLine(item));
    m_keptMessages.clear();
  }
  const platform::win::Hwnd window = m_logWindow->GetSafeHwnd();
  s.ShowWindow(window, show ? platform::win::SW_SHOWNORMAL : platform::win::SW_HIDE);
  // Shown, it comes to the front of the other document windows.
  platform::win::Hwnd client = platform::win::kNoWindow;
  if (show && platform::win::mdi::ChildFrameOf(window, &client) == window && client != platform::win::kNoWindow)
    platform::win::mdi::Activate(client, window);
}

void CLogUI::ForgetLogWindow(const CErrorLogFrame* frame) {
  // The comparison keeps a frame that is no longer the current one from clearing the pointer to
  // its successor.
  if (m_logWindow == frame) m_logWindow = nullptr;
}

void CLogUI::DestroyWindows() {
  platform::win::WindowSystem& s = platform::win::System();
  while (!m_messageWindows.empty()) {
    CMessagePost* window = m_messageWindows.back();
    // Taken off the list before the delete, so a RemoveMessageWindow call during destruction finds
    // nothing to erase and the loop always moves on.
    m_messageWindows.pop_back();
    delete window;
  }
  if (m_logWindow) {
    CErrorLogFrame* frame = m_logWindow;
    // Cleared first, so that the rest of this object no longer reaches a frame that is being
    // destroyed.
    m_logWindow = nullptr;
    if (s.IsWindow(frame->GetSafeHwnd()))
      s.DestroyWindow(frame->GetSafeHwnd());
    else
      delete frame;
  }
}

void ShowLogWindow(bool show) {
  if (CLogUI* log = CLogUI::GetCurrent()) log->ShowLogWindow(show);
}

// ---- archiving ----

// Moves every row to the first free archive number, counting from 1, and leaves the notice row.
bool CLogUI::ArchiveLog(const SMessageItem& written) {
  // Read again each time, so a limit changed in the settings takes effect at the next archiving.
  ReadRowLimit();
  for (int32_t n = 1; n <= kLastArchiveNumber; ++n) {
    CFileSpec archive = GetArchivePath(n);
    if (archive.FileExists()) continue;
    EArchiveResult result = MoveRowsToArchive(archive, written);
    // Another process can take the name between FileExists and the lock; the search then goes on
    // with the next number. With archives 1 and 2 present, 3 is tried first.
    if (result == kArchiveNameTaken) continue;
    if (result != kArchiveMoved) return result == kArchiveNotNeeded;
    // The box appears from archive 101 on, once for each archiving, after the rows have been
    // moved.
    if (n > kManyArchives) {
      SBox box;
      box.text =
          FormatId(kTextManyArchives, GetArchivePath(1).GetCompactPath(kShortPath), archive.GetCompactPath(kShortPath));
      PresentBox(box);
    }
    return true;
  }
  return false;
}

CLogUI::EArchiveResult CLogUI::MoveRowsToArchive(const CFileSpec& archive, const SMessageItem& written) {
  {
    // Made first, so that the archive has the database's mode from its first byte.
    if (!RestrictFile(archive)) return kArchiveFailed;
    // The inner block finalizes the ATTACH statement before the transaction begins.
    CStatement attach(m_db, "ATTACH DATABASE ? AS archive");
    if (!CheckResult(attach.PrepareResult()) || !CheckResult(BindText(attach.Get(), 1, archive.GetFullPath())) ||
        !CheckResult(StepWithRetry(attach.Get()))) {
      RemoveIfEmpty(archive);
      return kArchiveFailed;
    }
  }
  // One transaction covers both files, so a failure before the COMMIT leaves the rows in the main
  // table and nothing in the archive.
  EArchiveResult result = kArchiveFailed;
  if (Exec("BEGIN IMMEDIATE TRANSACTION")) {
    result = MoveRowsInTransaction(archive, written);
    if (result == kArchiveMoved) {
      if (!Exec("COMMIT")) result = kArchiveFailed;
    }
    // Covers a failed COMMIT as well, and the cases in which nothing was moved, so the write lock
    // is given up on each path.
    if (result != kArchiveMoved) ExecWithRetry("ROLLBACK");
  }
  // SQLite does not detach a database inside a transaction, so this has to follow the COMMIT or
  // ROLLBACK. It runs after failures too, since the name "archive" must be free for the next
  // attempt.
  ExecWithRetry("DETACH DATABASE archive");
  // A taken name means the file holds another process's data, so it is left alone.
  if (result != kArchiveMoved && result != kArchiveNameTaken) RemoveIfEmpty(archive);
  if (result == kArchiveMoved) m_rowCount = 0;
  return result;
}

CLogUI::EArchiveResult CLogUI::MoveRowsInTransaction(const CFileSpec& archive, const SMessageItem& written) {
  {
    // FileExists was asked before the lock was held. A schema that is not empty shows that someone
    // else has filled this file since.
    CStatement used(m_db, "SELECT COUNT(*) FROM archive.sqlite_master");
    if (!CheckResult(used.PrepareResult()) || StepWithRetry(used.Get()) != SQLITE_ROW) return kArchiveFailed;
    if (sqlite3_column_int64(used.Get(), 0) != 0) return kArchiveNameTaken;
  }
  // Counted under the write lock: rows of other processes move too, and when one of them has archived
  // meanwhile there is nothing to do.
  CStatement count(m_db, kCountRows);
  if (!CheckResult(count.PrepareResult()) || StepWithRetry(count.Get()) != SQLITE_ROW) return kArchiveFailed;
  int64_t rows = sqlite3_column_int64(count.Get(), 0);
  if (rows <= m_rowLimit) {
    // The local count is corrected here. If another process has just archived and 12 rows are
    // left, counting goes on from 12.
    m_rowCount = static_cast<int32_t>(rows);
    return kArchiveNotNeeded;
  }
  // SELECT * relies on both tables having the same columns in the same order, so a change to
  // kCreateTable must be made in kCreateArchiveTable too. The rows keep their IDs.
  if (!Exec(kCreateArchiveTable) || !Exec("INSERT INTO archive.HvlAppLog SELECT * FROM main.HvlAppLog") ||
      !Exec("DELETE FROM main.HvlAppLog"))
    return kArchiveFailed;
  CStr text = FormatId(kTextArchived, m_databasePath.GetCompactPath(kShortPath), m_rowLimit,
                       archive.GetCompactPath(kShortPath), m_databasePath.GetCompactPath(kShortPath));
  SMessageItem notice(platform::clock::WallTime(), written.userName, written.accountType, kMessageLogOnly,
                      kSeverityNormal, text, 0);
  // The notice is written to the main table in the same transaction as the move, under the user of
  // the entry that caused it. If it cannot be inserted, the whole move is undone.
  return InsertRow(notice) ? kArchiveMoved : kArchiveFailed;
}

// ---- reading ----

std::filesystem::path CLogUI::SessionMarker() const {
  // The suffix is added to the full name, as in "name.DB3.session". Without a database the path is
  // empty, and LastSessionUnclosed then skips the marker.
  return m_databasePath.IsEmpty() ? std::filesystem::path() : ToPath(m_databasePath).concat(".session");
}

bool CLogUI::LastSessionUnclosed() {
  if (!m_db && !Open()) return false;
  // The marker lives from the log's opening to its closing entry: a session that wrote nothing else and was
  // killed leaves it, though its log's last entry is the closing one of the session before.
  std::error_code ec;
  const std::filesystem::path marker = SessionMarker();
  // The old marker must be looked for before the next line creates this session's own. For the
  // same reason a second call in one session would find the marker of the first.
  const bool markerLeft = !marker.empty() && std::filesystem::exists(marker, ec);
  if (!marker.empty()) std::ofstream(marker, std::ios::trunc).flush();
  CStatement query(m_db, kLastMessage);
  if (!query.Prepared()) return markerLeft;
  // A new, empty log had no session before this one.
  if (StepWithRetry(query.Get()) != SQLITE_ROW) return markerLeft;
  // Either sign is enough. The last row is the previous session's only if this runs before the
  // current session writes its first entry.
  return markerLeft || ColumnText(query.Get(), 0) != CStr::CStrFromId(kTextLogClosed);
}

std::vector<SMessageItem> CLogUI::Query(const CStr& file, int64_t start, int64_t end,
                                        const std::vector<int32_t>& severities) {
  if (!m_db && !Open()) return {};
  std::vector<int32_t> wanted = severities;
  // An empty list means severities 0 to 3, as "IN ()" would match no row.
  if (wanted.empty()) wanted = {0, 1, 2, 3};
  CFileSpec path(file);
  // The log's own file is read through the open connection; foreign stays null in that case.
  sqlite3* db = m_db;
  sqlite3* foreign = nullptr;
  if (!IsSameFile(path, m_databasePath)) {
    // Another log (an archive, a copy): read as it is, never created or changed.
    int rc = sqlite3_open_v2(path.GetFullPath().ToUtf8().c_str(), &foreign, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
      ShowDatabaseError(path, ErrorText(foreign));
      sqlite3_close(foreign);
      return {};
    }
    db = foreign;
  }
  std::string sql = "SELECT TimeStamp, UserName, AccountType, Severity, Message FROM HvlAppLog WHERE Severity IN (";
  // One placeholder for each severity: three give "?,?,?". The values are bound below and never
  // become part of the SQL text.
  for (size_t i = 0; i < wanted.size(); ++i) sql += i == 0 ? "?" : ",?";
  sql += ") AND TimeStamp >= ? AND TimeStamp <= ? ORDER BY ID DESC";
  std::vector<SMessageItem> items;
  {
    CStatement query(db, sql);
    if (!IsSuccess(query.PrepareResult())) {
      ShowDatabaseError(path, ErrorText(db));
    } else {
      sqlite3_stmt* st = query.Get();
      // Bind numbers start at 1 and follow the text: with two severities they take 1 and 2, start
      // takes 3 and end 4. Both time limits are inclusive.
      int index = 1;
      for (int32_t severity : wanted) sqlite3_bind_int(st, index++, severity);
      sqlite3_bind_int64(st, index++, start);
      sqlite3_bind_int64(st, index, end);
      int rc;
      while ((rc = StepStatement(st)) == SQLITE_ROW)
        items.emplace_back(sqlite3_column_int64(st, 0), ColumnText(st, 1), ColumnText(st, 2), kMessageLogOnly,
                           sqlite3_column_int(st, 3), ColumnText(st, 4), 0);
      // An error in the middle shows a box, but the rows read so far are still returned.
      if (rc != SQLITE_DONE) ShowDatabaseError(path, ErrorText(db));
    }
  }
  // The block above has finalized the query by now, which the close requires. For the log's own
  // file foreign is null and this does nothing, so m_db stays open.
  sqlite3_close(foreign);
  return items;
}
