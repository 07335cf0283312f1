/*
 * Turns texts into items stamped with time and user and routes them through one process-wide
 * state: with a log front end installed they go to it, without one they wait in a queue. Plain
 * messages pass through AddOrQueueMessage; questions pass through ShowMessageItem, which shows a
 * box, returns the reply and logs a copy carrying the answer. InstallApplicationLog swaps the
 * front end, opens it and replays the queue. CloseApplicationLog writes a closing entry and
 * removes the front end, after which items queue again. The error functions turn run-time,
 * subset-file and socket error numbers into texts.
 */
#include "foundation/messages/UserMessage.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "platform/os/OsText.h"
#include "security/LogUIInterface.h"

namespace {

// Text ids.
constexpr uint32_t kTextYes = 10348;
constexpr uint32_t kTextNo = 10349;
constexpr uint32_t kTextCancel = 10350;
constexpr uint32_t kTextOk = 10351;
constexpr uint32_t kTextLogClosed = 10360;
constexpr uint32_t kTextLogNotClosed = 10361;
constexpr uint32_t kTextSystemError = 10362;   // %1% number, %2% system text
constexpr uint32_t kTextErrnoMessage = 10363;  // %1% caller's text, %2% number, %3% error text
constexpr uint32_t kTextLogNotOpened =
    11400;  // %1% code; outside the subset error texts (kFileErrorTextOffset + 1000...1999)
// Texts of the subset-file error numbers 1000 to 1999 are at number + this offset.
constexpr int32_t kFirstFileError = 1000;
constexpr int32_t kLastFileError = 1999;
// Error 1000 has its text at id 10364 and error 1999 at 11363, so a new id in the group above must
// stay out of that range.
constexpr int64_t kFileErrorTextOffset = 9364;
// Tested beside the errno values because the callers check the number before it is mapped.
constexpr int32_t kWinsockWouldBlock = 10035;

struct SMessageState {
  std::optional<CStr> userName;  // the login name until set
  CStr accountType;
  std::unique_ptr<CLogUIInterface> log;
  int32_t logState = kLogNone;
  // Filled while no front end is installed. A failed installation leaves it untouched, so a later
  // successful one still replays it.
  std::vector<SMessageItem> queue;
  // True just while ShowBox runs; it stops a second box from opening out of the first one's modal
  // loop.
  bool boxOpen = false;
};

SMessageState& State() {
  // Built on the first call, so messages raised by the initialisers of other static objects
  // already find a valid state.
  static SMessageState state;
  return state;
}

const CStr& MessageUserName() {
  SMessageState& s = State();
  // The login name is looked up on first need and then kept; a name set earlier by SetMessageUser
  // makes the lookup unnecessary.
  if (!s.userName) s.userName = CStr::FromUtf8(platform::os::LoginName());
  return *s.userName;
}

// Relies on the box kinds being consecutive, 3 to 6. The OK box counts as a question too, while
// kMessageUpdate (7) lies outside.
bool IsQuestionKind(int32_t kind) { return kind >= kMessageBoxOk && kind <= kMessageOkCancel; }

// Needs an installed front end. Items with an empty text, which the id variants can make, are
// dropped here and not earlier.
void AddToLog(const SMessageItem& item) {
  if (!item.text.IsEmpty()) State().log->Add(item);
}

// The text of the answer that the logged copy of a question carries; 0 when there is none.
uint32_t AnswerTextId(int32_t kind, int32_t reply) {
  // An OK box has a single possible answer, so it falls to the default and is logged without one.
  // In a Yes/No box whatever is not Yes reads as No; with a Cancel button, whatever matches no
  // other answer reads as Cancel.
  switch (kind) {
    case kMessageYesNo: return reply == SMessageReply::kYesOrOk ? kTextYes : kTextNo;
    case kMessageYesNoCancel:
      return reply == SMessageReply::kYesOrOk ? kTextYes : reply == SMessageReply::kNo ? kTextNo : kTextCancel;
    case kMessageOkCancel: return reply == SMessageReply::kYesOrOk ? kTextOk : kTextCancel;
    default: return 0;
  }
}

void MakeMessage(const CStr& text, int32_t kind, int32_t severity) {
  AddOrQueueMessage(SMessageItem(text, kind, severity));
}

SMessageReply Ask(const CStr& text, int32_t kind, CWnd* owner, int32_t severity) {
  CStr trimmed = TrimmedTextCopy(text);
  // A blank text returns before any box or log entry is made, and kNotAsked lets the caller tell
  // this from a real answer.
  if (trimmed.IsEmpty()) return SMessageReply::kNotAsked;
  return ShowMessageItem(SMessageItem(trimmed, kind, severity), owner);
}

SMessageReply AskId(uint32_t id, int32_t kind, CWnd* owner, int32_t severity) {
  return ShowMessageItem(SMessageItem(TrimmedTextFromId(id), kind, severity), owner);
}

// Winsock error numbers and the errno numbers of the same errors.
int32_t ErrnoOfWinsockError(int32_t error) {
  static constexpr std::pair<int32_t, int32_t> kMap[] = {
      {10004, EINTR},         {10009, EBADF},        {10013, EACCES},          {10014, EFAULT},
      {10022, EINVAL},        {10024, EMFILE},       {10035, EWOULDBLOCK},     {10036, EINPROGRESS},
      {10037, EALREADY},      {10038, ENOTSOCK},     {10039, EDESTADDRREQ},    {10040, EMSGSIZE},
      {10041, EPROTOTYPE},    {10042, ENOPROTOOPT},  {10043, EPROTONOSUPPORT}, {10044, ESOCKTNOSUPPORT},
      {10045, EOPNOTSUPP},    {10046, EPFNOSUPPORT}, {10047, EAFNOSUPPORT},    {10048, EADDRINUSE},
      {10049, EADDRNOTAVAIL}, {10050, ENETDOWN},     {10051, ENETUNREACH},     {10052, ENETRESET},
      {10053, ECONNABORTED},  {10054, ECONNRESET},   {10055, ENOBUFS},         {10056, EISCONN},
      {10057, ENOTCONN},      {10058, ESHUTDOWN},    {10059, ETOOMANYREFS},    {10060, ETIMEDOUT},
      {10061, ECONNREFUSED},  {10062, ELOOP},        {10063, ENAMETOOLONG},    {10064, EHOSTDOWN},
      {10065, EHOSTUNREACH},  {10066, ENOTEMPTY},    {10068, EUSERS},          {10069, EDQUOT},
      {10070, ESTALE},        {10071, EREMOTE},
  };
  // 10060 becomes ETIMEDOUT. A number without an entry, such as a plain errno value, comes back
  // unchanged, so callers may pass either sort.
  for (const auto& [winsock, errnoValue] : kMap)
    if (winsock == error) return errnoValue;
  return error;
}

// Indexed by ESocketOperation, so the order must follow that enum: index 8 is kSockSendTo and
// names SendTo. A new operation needs its name at the same place, or the last entry would be a
// null pointer.
const char16_t* const kSocketOperationNames[kSockOperationCount] = {
    u"Accept", u"Bind",       u"CloseSocket", u"Connect", u"IoctlSocket", u"Listen",         u"Recv",       u"Send",
    u"SendTo", u"GetSockOpt", u"SetSockOpt",  u"Socket",  u"WSAStartup",  u"WSAAsyncSelect", u"WSACleanup",
};

// The text of a subset-file error number; empty for a number outside their range, whose id would name
// another text (or overflow).
CStr FileErrorText(int32_t error) {
  if (error < kFirstFileError || error > kLastFileError) return CStr();
  return CStr::CStrFromId(static_cast<uint32_t>(int64_t{error} + kFileErrorTextOffset));
}

}  // namespace

// Time and user are taken when the item is made, not when it reaches the log, so a queued item
// keeps the moment and the user it was raised with.
SMessageItem::SMessageItem(const CStr& itemText, int32_t itemKind, int32_t itemSeverity)
    : time(platform::clock::WallTime()),
      userName(MessageUserName()),
      accountType(State().accountType),
      kind(itemKind),
      severity(itemSeverity),
      text(itemText) {}

// Stamps nothing: the given time and user are kept, whatever the current message user is.
SMessageItem::SMessageItem(int64_t itemTime, const CStr& itemUserName, const CStr& itemAccountType, int32_t itemKind,
                           int32_t itemSeverity, const CStr& itemText, int32_t itemContext)
    : time(itemTime),
      userName(itemUserName),
      accountType(itemAccountType),
      kind(itemKind),
      severity(itemSeverity),
      text(itemText),
      context(itemContext) {}

CStr TrimmedTextCopy(const CStr& text) {
  CStr copy(text);
  copy.Trim();
  return copy;
}

CStr TrimmedTextFromId(uint32_t id) { return TrimmedTextCopy(CStr::CStrFromId(id)); }

void LogMessage(const CStr& text, int32_t severity) {
  CStr trimmed = TrimmedTextCopy(text);
  // The test follows the trimming, so a text of blanks alone makes no item.
  if (!trimmed.IsEmpty()) MakeMessage(trimmed, kMessageLogOnly, severity);
}

void NotifyMessage(const CStr& text, int32_t severity) {
  CStr trimmed = TrimmedTextCopy(text);
  if (!trimmed.IsEmpty()) MakeMessage(trimmed, kMessageNotify, severity);
}

void NotifyMessageId(uint32_t id, int32_t severity) { MakeMessage(TrimmedTextFromId(id), kMessageNotify, severity); }

void PopupMessage(const CStr& text, int32_t severity) {
  CStr trimmed = TrimmedTextCopy(text);
  if (!trimmed.IsEmpty()) MakeMessage(trimmed, kMessagePopup, severity);
}

void PopupMessageId(uint32_t id, int32_t severity) { MakeMessage(TrimmedTextFromId(id), kMessagePopup, severity); }

CStr ErrorNumberText(int32_t error) {
  // Numbers below 1000, negative ones included, take the run-time text. From 1000 up the
  // subset-file range applies, so 2000 gives an empty text.
  return error < kFirstFileError ? CStr::FromUtf8(platform::os::RuntimeErrorText(error)) : FileErrorText(error);
}

void PopupErrnoMessage(int32_t error, const CStr& text, int32_t severity) {
  if (text.IsEmpty()) return;
  // The arguments follow the placeholders of the text: caller's text, number, error text.
  PopupMessage(FormatId(kTextErrnoMessage, text, error, ErrorNumberText(error)), severity);
}

void ShowMessageBox(const CStr& text, CWnd* owner, int32_t severity) { Ask(text, kMessageBoxOk, owner, severity); }
void ShowMessageBoxId(uint32_t id, CWnd* owner, int32_t severity) { AskId(id, kMessageBoxOk, owner, severity); }
SMessageReply AskYesNo(const CStr& text, CWnd* owner, int32_t severity) {
  return Ask(text, kMessageYesNo, owner, severity);
}
SMessageReply AskYesNoId(uint32_t id, CWnd* owner, int32_t severity) {
  return AskId(id, kMessageYesNo, owner, severity);
}
SMessageReply AskYesNoCancel(const CStr& text, CWnd* owner, int32_t severity) {
  return Ask(text, kMessageYesNoCancel, owner, severity);
}
SMessageReply AskYesNoCancelId(uint32_t id, CWnd* owner, int32_t severity) {
  return AskId(id, kMessageYesNoCancel, owner, severity);
}
SMessageReply AskOkCancel(const CStr& text, CWnd* owner, int32_t severity) {
  return Ask(text, kMessageOkCancel, owner, severity);
}
SMessageReply AskOkCancelId(uint32_t id, CWnd* owner, int32_t severity) {
  return AskId(id, kMessageOkCancel, owner, severity);
}

SMessageReply SafeDefaultReply(int32_t kind) {
  switch (kind) {
    case kMessageYesNo: return SMessageReply::kNo;
    case kMessageYesNoCancel:
    case kMessageOkCancel: return SMessageReply::kCancel;
    default: return SMessageReply::kYesOrOk;
  }
}

bool IsMessageBoxOpen() { return State().boxOpen; }

// Items that are not questions are just routed and answer kYesOrOk. A question is shown, or gets
// its safe answer when there is no front end or a box is already open.
SMessageReply ShowMessageItem(const SMessageItem& item, CWnd* owner) {
  SMessageState& s = State();
  if (!IsQuestionKind(item.kind)) {
    AddOrQueueMessage(item);
    return SMessageReply::kYesOrOk;
  }
  if (!s.log) {
    // The question is queued with its original text, without the answer given here; its replay
    // logs it and does not ask again.
    s.queue.push_back(item);
    return SafeDefaultReply(item.kind);
  }
  int32_t reply;
  if (s.boxOpen) {
    // A question raised while a box is on screen (from its modal loop) is not shown.
    reply = SafeDefaultReply(item.kind);
  } else {
    // Must be set before ShowBox, whose modal loop can lead back into this function.
    s.boxOpen = true;
    try {
      reply = s.log->ShowBox(item, owner);
    } catch (...) {
      // If the flag stayed set after an exception, later questions would be answered without being
      // shown.
      s.boxOpen = false;
      throw;
    }
    s.boxOpen = false;
  }
  // The answer is added to a copy because the caller's item is constant. A Yes is logged as the
  // question, " - " and the text of id 10348.
  SMessageItem logged(item);
  if (uint32_t answerId = AnswerTextId(item.kind, reply); answerId != 0)
    logged.text = item.text + CStr(u" - ") + CStr::CStrFromId(answerId);
  if (s.log) AddToLog(logged);  // the box's loop may have removed the front end
  return reply;
}

void AddOrQueueMessage(const SMessageItem& item) {
  SMessageState& s = State();
  if (s.log)
    AddToLog(item);
  else
    s.queue.push_back(item);
}

// Refers to the live queue, which grows with new items and is emptied by a successful
// installation; copy it to keep a snapshot.
const std::vector<SMessageItem>& GetQueuedMessages() { return State().queue; }

CStr WindowsErrorText(int32_t error) {
  std::string text = platform::os::ErrorText(ErrnoOfWinsockError(error));
  if (text.empty()) return {};
  // The message carries the number as the caller gave it; the mapped one served just for the
  // lookup.
  return FormatId(kTextSystemError, error, CStr::FromUtf8(text));
}

CStr SocketErrorText(int32_t error) {
  // EWOULDBLOCK and EAGAIN may differ between platforms, so both are tested. They mean "try again
  // later", not a failure worth a text.
  if (error == 0 || error == kWinsockWouldBlock || error == EWOULDBLOCK || error == EAGAIN) return {};
  return WindowsErrorText(error);
}

int32_t LogSocketError(int32_t error, int32_t operation) {
  // Tested before the operation, so an unknown operation without a real error still answers 0.
  // With a real error, operation 15 is answered as 15 and nothing is logged.
  if (error == 0 || error == kWinsockWouldBlock || error == EWOULDBLOCK || error == EAGAIN) return 0;
  if (operation < 0 || operation >= kSockOperationCount) return operation;
  CStr text = SocketErrorText(error);
  if (!text.IsEmpty()) LogMessage(CStr(kSocketOperationNames[operation]) + CStr(u" - ") + text, kSeverityMinor);
  return 0;
}

int32_t InstallApplicationLog(std::unique_ptr<CLogUIInterface> log) {
  SMessageState& s = State();
  // The new front end is in place before the old one is destroyed, so a message raised by the old
  // destructor does not reach an object that is going away. Replacing writes no closing entry.
  std::unique_ptr<CLogUIInterface> previous = std::exchange(s.log, std::move(log));
  previous.reset();
  // Installing null removes the front end, and messages queue again.
  if (!s.log) {
    s.logState = kLogNone;
    return s.logState;
  }
  // After a failure the front end stays installed, so later items go to it and not to the queue.
  if (!s.log->Init()) {
    s.logState = kLogFailed;
    return s.logState;
  }
  // Set before Open so that a state query made during it, or after an exception from it, does not
  // see a ready log.
  s.logState = kLogFailed;
  if (s.log->Open()) s.logState = kLogReady;
  if (s.logState == kLogReady) {
    // This entry goes in ahead of the replayed queue.
    if (s.log->LastSessionUnclosed())
      AddToLog(SMessageItem(CStr::CStrFromId(kTextLogNotClosed), kMessageLogOnly, kSeveritySession));
    // The items are moved to a local list, so anything queued during the replay cannot disturb the
    // loop. The clear is needed because a moved-from vector has no specified content.
    std::vector<SMessageItem> queued = std::move(s.queue);
    s.queue.clear();
    // A waiting Yes/No question (4) becomes log-only (0), as does a kind above 7; a popup (2)
    // keeps its kind.
    for (SMessageItem& item : queued) {
      // Questions and boxes are not asked afterwards.
      if (item.kind > kMessageUpdate || IsQuestionKind(item.kind)) item.kind = kMessageLogOnly;
      if (s.log) AddToLog(item);
    }
  } else {
    AddOrQueueMessage(SMessageItem(FormatId(kTextLogNotOpened, 0), kMessagePopup, kSeverityNormal));
  }
  return s.logState;
}

int32_t InstallApplicationLogFrom(std::unique_ptr<CLogUIInterface>& holder) {
  return InstallApplicationLog(std::move(holder));
}

bool IsApplicationLogReady() { return State().logState == kLogReady; }

int32_t GetApplicationLogState() { return State().logState; }

void CloseApplicationLog() {
  SMessageState& s = State();
  if (!s.log) return;
  // The closing entry has to be added while the front end still exists. A second call finds none
  // and does nothing.
  AddToLog(SMessageItem(CStr::CStrFromId(kTextLogClosed), kMessageLogOnly, kSeveritySession));
  s.log.reset();
}

std::vector<SMessageItem> QueryApplicationLog(const CStr& file, int64_t start, int64_t end,
                                              const std::vector<int32_t>& severities) {
  SMessageState& s = State();
  // Without a front end the answer is empty, just as for a query without matches.
  if (!s.log) return {};
  return s.log->Query(file, start, end, severities);
}

std::vector<SMessageItem> QueryAuditTrail(const CStr& file, int64_t start, int64_t end) {
  return QueryApplicationLog(file, start, end, {kSeverityNormal, kSeveritySession});
}

void SetMessageUser(const CStr& userName, const CStr& accountType) {
  // Items already made keep their old stamp. An empty name counts as set, so the login name does
  // not come back.
  State().userName = userName;
  State().accountType = accountType;
}

CStr GetMessageUserName() { return MessageUserName(); }
CStr GetMessageAccountType() { return State().accountType; }

void ResetUserMessagesForTest() {
  SMessageState& s = State();
  // Removed first, so that whatever its destructor still queues is wiped by the assignment below.
  s.log.reset();
  s = SMessageState();
}
