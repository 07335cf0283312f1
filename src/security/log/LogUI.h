// CLogUI: the application log. Every message item becomes one row of the SQLite table "HvlAppLog" in
// the database beside the settings file (same name, extension "DB3"); past the row limit ("LogSize" of
// the settings file) the rows move to the next numbered archive "<name>-<n>.DB3" in one transaction.
// The database may be shared with other processes: busy steps are retried, every row commits by itself.
// Without a settings file the database is "aldrane.DB3" in the user's private state folder, never the
// working folder. The database and its archives have mode 0600, or 0640 with the group that the key
// "LogFileGroup" of section "public" of the settings file names.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "persistence/files/DbBusyWait.h"
#include "security/LogUIInterface.h"

struct sqlite3;
struct sqlite3_stmt;
class CErrorLogFrame;
class CMessagePost;

class CLogUI : public CLogUIInterface {
 public:
  static constexpr int32_t kMinRowLimit = 20000;
  static constexpr int32_t kMaxRowLimit = 200000;
  static constexpr size_t kKeptMessageCount = 100;

  // A modal box the log shows: over the owner window, or over the desktop when there is none. The
  // presenter gives it the application's name as caption and answers the SMessageReply value.
  struct SBox {
    CStr text;
    CWnd* owner = nullptr;
    int32_t kind = kMessageBoxOk;  // kMessageBoxOk or kMessageOkCancel
    bool topmost = true;
    bool exclamation = false;
  };
  using BoxPresenter = std::function<int32_t(const SBox& box)>;
  // Without a presenter no box shows and every box answers SafeDefaultReply(kind).
  static void SetBoxPresenter(BoxPresenter presenter);

  // How a busy database is waited for (every 100 ms, at most 500 times, unless set).
  static void SetBusyWait(SDbBusyWait wait);

  // The caption of boxes and the title of message windows.
  static void SetApplicationName(const CStr& name);
  static const CStr& GetApplicationName();

  // The settings (INI) file names the database and holds the row limit.
  explicit CLogUI(const CFileSpec& settingsFile);
  ~CLogUI() override;
  CLogUI(const CLogUI&) = delete;
  CLogUI& operator=(const CLogUI&) = delete;

  // The log now alive, or null.
  static CLogUI* GetCurrent();

  bool Init() override;
  bool Open() override;
  std::vector<SMessageItem> Query(const CStr& file, int64_t start, int64_t end,
                                  const std::vector<int32_t>& severities) override;
  bool LastSessionUnclosed() override;
  bool Add(const SMessageItem& item) override;
  int32_t ShowBox(const SMessageItem& item, CWnd* owner) override;
  int32_t Reserved() override { return 2; }

  const CFileSpec& GetDatabasePath() const { return m_databasePath; }
  // The archive file of number n.
  CFileSpec GetArchivePath(int32_t n) const;
  int32_t GetRowCount() const { return m_rowCount; }
  int32_t GetRowLimit() const { return m_rowLimit; }
  bool IsOpen() const { return m_db != nullptr; }
  // The newest items added while no log window exists, oldest first.
  const std::deque<SMessageItem>& GetKeptMessages() const { return m_keptMessages; }

  // The log window: made hidden on first use with the kept messages as its lines, then shown or hidden.
  void ShowLogWindow(bool show);
  CErrorLogFrame* GetLogWindow() const { return m_logWindow; }
  void ForgetLogWindow(const CErrorLogFrame* frame);
  // The line of the log window for an item: its local time "%m/%d/%Y %H:%M:%S", two blanks, its text with
  // each run of line breaks made one blank.
  static CStr FormatLogLine(const SMessageItem& item);

  // The open message windows, oldest first; each adds and removes itself.
  const std::vector<CMessagePost*>& GetMessageWindows() const { return m_messageWindows; }
  void AddMessageWindow(CMessagePost* window);
  void RemoveMessageWindow(const CMessagePost* window);

 private:
  void ShowInMessageWindow(const SMessageItem& item);
  // Restores the main window when it is minimised.
  static void RestoreMainWindow();
  void DestroyWindows();
  bool CheckResult(int rc, bool show = true);
  void ShowDatabaseError(const CFileSpec& file, const CStr& detail) const;
  int StepWithRetry(sqlite3_stmt* statement);
  int ExecWithRetry(const char* sql);
  bool Exec(const char* sql);
  bool TableExists();
  int32_t CountRows();
  bool InsertRow(const SMessageItem& item);
  bool WriteRow(const SMessageItem& item, bool sizeCheck);
  enum EArchiveResult { kArchiveMoved, kArchiveNotNeeded, kArchiveNameTaken, kArchiveFailed };
  // After the written item took the row count past the limit.
  bool ArchiveLog(const SMessageItem& written);
  EArchiveResult MoveRowsToArchive(const CFileSpec& archive, const SMessageItem& written);
  EArchiveResult MoveRowsInTransaction(const CFileSpec& archive, const SMessageItem& written);
  bool CreateTable(bool importOldLog);
  void DeleteOldLog(const CFileSpec& oldLog, int32_t severity);
  void CloseDatabase();
  // Beside the database while a session of the log is open.
  std::filesystem::path SessionMarker() const;
  void ReadRowLimit();
  // Gives the file (made when missing) its mode and group; false when it is not this user's to give.
  bool RestrictFile(const CFileSpec& file) const;

  bool m_boxShowing = false;
  std::deque<SMessageItem> m_keptMessages;
  CErrorLogFrame* m_logWindow = nullptr;
  std::vector<CMessagePost*> m_messageWindows;
  sqlite3* m_db = nullptr;
  CFileSpec m_settingsFile;
  CFileSpec m_databasePath;
  int32_t m_rowCount = 0;
  int32_t m_rowLimit = 0;
};

// Shows (true) or hides the log window of the current log, making it first; nothing without a log.
void ShowLogWindow(bool show);
