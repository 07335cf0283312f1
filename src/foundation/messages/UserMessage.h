// User messages and questions: every message given to the user becomes an SMessageItem that goes to the
// installed application log front end, which stores and shows it. Before a front end is installed the
// items wait in a process-wide queue and questions get their safe default answer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"

class CWnd;             // a window of the window layer; owner windows may be null
class CLogUIInterface;  // security/LogUIInterface.h

// How an item is shown.
enum EMessageKind : int32_t {
  kMessageLogOnly = 0,
  kMessageNotify = 1,  // updates the open message window of its context, or opens one
  kMessagePopup = 2,   // opens a new non-modal message window
  kMessageBoxOk = 3,   // modal box with an OK button
  kMessageYesNo = 4,
  kMessageYesNoCancel = 5,
  kMessageOkCancel = 6,
  kMessageUpdate = 7,  // updates the open message window of its context, never opens one
};

// Severities in common use (passed through to the log).
enum EMessageSeverity : int32_t {
  kSeverityInfo = 0,
  kSeverityMinor = 1,
  kSeverityNormal = 2,
  kSeveritySession = 3,  // log start and closing entries
};

struct SMessageItem {
  int64_t time = 0;  // seconds since 1970
  CStr userName;
  CStr accountType;
  int32_t kind = kMessageLogOnly;
  int32_t severity = kSeverityNormal;
  CStr text;
  int32_t context = 0;

  SMessageItem() = default;
  // Stamps the current time and message user, context 0.
  SMessageItem(const CStr& text, int32_t kind, int32_t severity);
  SMessageItem(int64_t time, const CStr& userName, const CStr& accountType, int32_t kind, int32_t severity,
               const CStr& text, int32_t context);

  static SMessageItem SMessageItemFields(int64_t time, const CStr& userName, const CStr& accountType, int32_t kind,
                                         int32_t severity, const CStr& text, int32_t context) {
    return SMessageItem(time, userName, accountType, kind, severity, text, context);
  }
  static SMessageItem SMessageItemCopy(const SMessageItem& other) { return other; }
};

// The answer of a question.
struct SMessageReply {
  enum : int32_t { kYesOrOk = 0, kNo = 1, kCancel = 2, kNotAsked = 3 };

  int32_t value = kYesOrOk;

  constexpr SMessageReply() = default;
  constexpr SMessageReply(int32_t v) : value(v) {}      // NOLINT: replies are plain numbers
  constexpr operator int32_t() const { return value; }  // NOLINT

  constexpr bool IsYesOrOk() const { return value == kYesOrOk; }
  constexpr bool IsNo() const { return value == kNo; }
  constexpr bool IsCancel() const { return value == kCancel; }
  static constexpr bool IsYesOrOk(SMessageReply r) { return r.value == kYesOrOk; }
  static constexpr bool IsNo(SMessageReply r) { return r.value == kNo; }
  static constexpr bool IsCancel(SMessageReply r) { return r.value == kCancel; }
};

// Messages. Text variants ignore a blank text (questions then answer kNotAsked); id variants always make
// the item, also when the id has no text.
void LogMessage(const CStr& text, int32_t severity);
void NotifyMessage(const CStr& text, int32_t severity);
void NotifyMessageId(uint32_t id, int32_t severity);
void PopupMessage(const CStr& text, int32_t severity);
void PopupMessageId(uint32_t id, int32_t severity);
// A message for a C run-time error number (below 1000) or a subset-file error number (1000 and up).
void PopupErrnoMessage(int32_t error, const CStr& text, int32_t severity);
// The text of such an error number, as that message gives it.
CStr ErrorNumberText(int32_t error);
void ShowMessageBox(const CStr& text, CWnd* owner, int32_t severity);
void ShowMessageBoxId(uint32_t id, CWnd* owner, int32_t severity);
SMessageReply AskYesNo(const CStr& text, CWnd* owner, int32_t severity);
SMessageReply AskYesNoId(uint32_t id, CWnd* owner, int32_t severity);
SMessageReply AskYesNoCancel(const CStr& text, CWnd* owner, int32_t severity);
SMessageReply AskYesNoCancelId(uint32_t id, CWnd* owner, int32_t severity);
SMessageReply AskOkCancel(const CStr& text, CWnd* owner, int32_t severity);
SMessageReply AskOkCancelId(uint32_t id, CWnd* owner, int32_t severity);
inline SMessageReply AskQuestionId(uint32_t id, CWnd* owner, int32_t severity) {
  return AskOkCancelId(id, owner, severity);
}

// The answer given to a question that is not shown: OK for an OK box, else No or Cancel.
SMessageReply SafeDefaultReply(int32_t kind);
// Whether a message box is on screen: a question asked meanwhile gets its safe answer without being shown.
bool IsMessageBoxOpen();

// Error texts. On this platform the system's texts are those of the errno numbers; Winsock numbers
// (10004 and up) are mapped to their errno equivalents.
CStr WindowsErrorText(int32_t error);
inline CStr GetSystemErrorText(int32_t error) { return WindowsErrorText(error); }
// Empty for 0 and for the would-block codes.
CStr SocketErrorText(int32_t error);
// Socket operations named in the log (LogSocketError).
enum ESocketOperation : int32_t {
  kSockAccept,
  kSockBind,
  kSockCloseSocket,
  kSockConnect,
  kSockIoctlSocket,
  kSockListen,
  kSockRecv,
  kSockSend,
  kSockSendTo,
  kSockGetSockOpt,
  kSockSetSockOpt,
  kSockSocket,
  kSockStartup,
  kSockAsyncSelect,
  kSockCleanup,
  kSockOperationCount
};
// Logs "<operation> - <error text>"; returns the operation number when it is unknown, else 0.
int32_t LogSocketError(int32_t error, int32_t operation);

// Application log front end.
enum EApplicationLogState : int32_t { kLogNone = 0, kLogFailed = 1, kLogReady = 3 };
int32_t InstallApplicationLog(std::unique_ptr<CLogUIInterface> log);
int32_t InstallApplicationLogFrom(std::unique_ptr<CLogUIInterface>& holder);
bool IsApplicationLogReady();
int32_t GetApplicationLogState();
void CloseApplicationLog();
inline void LogProgramEnd() { CloseApplicationLog(); }
std::vector<SMessageItem> QueryApplicationLog(const CStr& file, int64_t start, int64_t end,
                                              const std::vector<int32_t>& severities);
std::vector<SMessageItem> QueryAuditTrail(const CStr& file, int64_t start, int64_t end);

// The user stamped on every later item. Until it is set, the login name of the process's user.
void SetMessageUser(const CStr& userName, const CStr& accountType);
CStr GetMessageUserName();
CStr GetMessageAccountType();

SMessageReply ShowMessageItem(const SMessageItem& item, CWnd* owner);
void AddOrQueueMessage(const SMessageItem& item);

// Items waiting for the log front end.
const std::vector<SMessageItem>& GetQueuedMessages();

CStr TrimmedTextCopy(const CStr& text);
CStr TrimmedTextFromId(uint32_t id);

// Back to the start state: no front end (deleted without a closing entry), an empty queue, no user set.
void ResetUserMessagesForTest();
