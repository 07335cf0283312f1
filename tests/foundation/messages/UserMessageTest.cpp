/*
 * Checks the route of user messages: questions, boxes, popups and log entries go to an installed
 * log front end, or wait in a queue while there is none. CFakeLogUI plays the front end, answers
 * boxes with scripted replies and keeps a record of what reached it, which the tests compare with
 * what was sent. The front end, the queue and the current user are shared state, so the fixture
 * resets them around each test. Installing a log comes first wherever a test expects boxes or
 * entries instead of queued items.
 */
#include <cerrno>
#include <cstring>
#include <iterator>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "platform/os/OsText.h"
#include "platform/resources/Resources.h"

namespace {

std::string MessageU8(const CStr& s) { return s.ToUtf8(); }
// Looking expected texts up by id keeps the tests independent of their wording.
std::string Id(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

std::vector<std::string> Texts(const std::vector<SMessageItem>& items) {
  std::vector<std::string> texts;
  for (const SMessageItem& item : items) texts.push_back(MessageU8(item.text));
  return texts;
}

class UserMessageTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetUserMessagesForTest(); }
  void TearDown() override { ResetUserMessagesForTest(); }

  // Installs a fake log, set up by the caller, and answers its record.
  std::shared_ptr<SFakeLogRecord> Install(const std::function<void(CFakeLogUI&)>& setup = {},
                                          int32_t expectedState = kLogReady) {
    auto log = std::make_unique<CFakeLogUI>();
    if (setup) setup(*log);
    // The record must be taken before the log is moved away. It is shared, so it outlives the log
    // and can still report that the log was deleted.
    auto record = log->Record();
    EXPECT_EQ(InstallApplicationLog(std::move(log)), expectedState);
    return record;
  }
};

TEST_F(UserMessageTest, QuestionsBeforeTheLogGetTheirSafeDefaultAndAreQueued) {
  // With nobody to ask, the reply is the one that declines: No where there is no Cancel, otherwise
  // Cancel. The text is trimmed before it is queued.
  EXPECT_EQ(AskYesNo(u" Delete? ", nullptr, 2), SMessageReply::kNo);
  EXPECT_EQ(AskYesNoCancel(u"Save?", nullptr, 2), SMessageReply::kCancel);
  EXPECT_EQ(AskOkCancel(u"Go on?", nullptr, 2), SMessageReply::kCancel);
  ShowMessageBox(u"Done.", nullptr, 2);
  // Blank questions are not asked and leave nothing behind.
  EXPECT_EQ(AskYesNo(u"  \t ", nullptr, 2), SMessageReply::kNotAsked);
  EXPECT_EQ(AskOkCancel(CStr(), nullptr, 2), SMessageReply::kNotAsked);
  LogMessage(u"   ", 2);

  const auto& queue = GetQueuedMessages();
  // Four items in call order: the three questions and the box. The blank calls have added nothing.
  EXPECT_EQ(Texts(queue), (std::vector<std::string>{"Delete?", "Save?", "Go on?", "Done."}));
  EXPECT_EQ(queue[0].kind, kMessageYesNo);
  EXPECT_EQ(queue[3].kind, kMessageBoxOk);
}

TEST_F(UserMessageTest, InstallWritesTheQueueAsLogEntriesWithoutAsking) {
  SetMessageUser(u"ann", u"Analyst");
  LogMessage(u"first", 1);
  AskYesNo(u"asked early", nullptr, 2);
  SetMessageUser(u"bob", u"Administrator");
  NotifyMessageId(999999, 2);  // no text: queued, never written
  PopupMessage(u"popup", 2);

  // An unclosed log makes the installation add text 10361 with severity 3 ahead of the queued
  // items.
  auto record = Install([](CFakeLogUI& log) { log.unclosed = true; });
  EXPECT_TRUE(IsApplicationLogReady());
  EXPECT_TRUE(record->boxes.empty());
  EXPECT_EQ(Texts(record->added), (std::vector<std::string>{Id(10361), "first", "asked early", "popup"}));
  EXPECT_EQ(record->added[0].severity, 3);
  // A queued question was already answered by its default, so it is written as a plain log entry.
  // A popup keeps its kind.
  EXPECT_EQ(record->added[2].kind, kMessageLogOnly);
  EXPECT_EQ(record->added[3].kind, kMessagePopup);
  // Items keep the user in force when they were made.
  EXPECT_EQ(MessageU8(record->added[1].userName), "ann");
  EXPECT_EQ(MessageU8(record->added[2].accountType), "Analyst");
  EXPECT_EQ(MessageU8(record->added[3].userName), "bob");
  // The queue is emptied once written, so a later installation cannot write the same items again.
  EXPECT_TRUE(GetQueuedMessages().empty());

  // Later items go straight to the log.
  LogMessage(u" later ", 2);
  EXPECT_EQ(MessageU8(record->added.back().text), "later");
}

TEST_F(UserMessageTest, TheLoginNameStandsInUntilAUserIsSet) {
  LogMessage(u"x", 2);
  EXPECT_EQ(MessageU8(GetQueuedMessages().back().userName), platform::os::LoginName());
  EXPECT_TRUE(GetQueuedMessages().back().accountType.IsEmpty());
}

TEST_F(UserMessageTest, AnsweredQuestionsAreLoggedWithTheAnswer) {
  struct SCase {
    int32_t kind;
    int32_t reply;
    uint32_t answerId;  // 0: no answer text
  };
  // Yes and OK are both reply 0 but are logged with different texts, 10348 and 10351, so the
  // answer text depends on the kind of box as well as on the reply. OK/Cancel skips reply 1: its
  // Cancel is 2, as in Yes/No/Cancel.
  const SCase cases[] = {
      {kMessageYesNo, 0, 10348},       {kMessageYesNo, 1, 10349},       {kMessageYesNoCancel, 0, 10348},
      {kMessageYesNoCancel, 1, 10349}, {kMessageYesNoCancel, 2, 10350}, {kMessageOkCancel, 0, 10351},
      {kMessageOkCancel, 2, 10350},    {kMessageBoxOk, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " reply " << c.reply);
    // Each pass installs a new front end with a single scripted reply, so its record holds that
    // case alone.
    auto record = Install([&](CFakeLogUI& log) { log.replies = {c.reply}; });
    SMessageReply reply = 0;
    switch (c.kind) {
      case kMessageYesNo: reply = AskYesNo(u"Q", nullptr, 2); break;
      case kMessageYesNoCancel: reply = AskYesNoCancel(u"Q", nullptr, 2); break;
      case kMessageOkCancel: reply = AskOkCancel(u"Q", nullptr, 2); break;
      default: ShowMessageBox(u"Q", nullptr, 2); break;
    }
    EXPECT_EQ(reply, c.reply);
    ASSERT_EQ(record->boxes.size(), 1u);
    EXPECT_EQ(MessageU8(record->boxes[0].text), "Q");
    EXPECT_EQ(record->boxes[0].kind, c.kind);
    ASSERT_EQ(record->added.size(), 1u);
    // Question and answer form one entry: a Yes/No box answered with 1 is logged as "Q - " and
    // text 10349. An OK box has no answer to add.
    EXPECT_EQ(MessageU8(record->added[0].text), c.answerId ? "Q - " + Id(c.answerId) : "Q");
  }
}

TEST_F(UserMessageTest, AQuestionRaisedWhileABoxIsOpenGetsItsSafeDefault) {
  SMessageReply inner[3];
  auto record = Install([&](CFakeLogUI& log) {
    // The callback runs while the outer box is still open, which is how the nested questions
    // arise. The check on the text keeps the later "next" box from asking them again.
    log.onShowBox = [&](const SMessageItem& item) {
      if (MessageU8(item.text) != "outer") return;
      inner[0] = AskYesNo(u"inner", nullptr, 2);
      inner[1] = AskYesNoCancel(u"inner", nullptr, 2);
      inner[2] = AskOkCancel(u"inner", nullptr, 2);
    };
  });
  EXPECT_EQ(AskYesNo(u"outer", nullptr, 2), SMessageReply::kYesOrOk);
  EXPECT_EQ(inner[0], SMessageReply::kNo);
  EXPECT_EQ(inner[1], SMessageReply::kCancel);
  EXPECT_EQ(inner[2], SMessageReply::kCancel);
  // Only the outer question was shown; the nested ones were answered without reaching the front
  // end.
  EXPECT_EQ(record->boxes.size(), 1u);
  // The box is closed again: the next question is shown.
  AskYesNo(u"next", nullptr, 2);
  EXPECT_EQ(record->boxes.size(), 2u);
}

TEST_F(UserMessageTest, IdVariantsShowAndQueueAlsoWithoutText) {
  platform::resources::SetString(990001, u"  Overwrite the file?  ");
  auto record = Install();
  // The text from the resource is trimmed like a text passed directly, both in the box and in the
  // log.
  EXPECT_EQ(AskYesNoId(990001, nullptr, 2), SMessageReply::kYesOrOk);
  ShowMessageBoxId(999999, nullptr, 2);  // no text: the box is still shown
  ASSERT_EQ(record->boxes.size(), 2u);
  EXPECT_EQ(MessageU8(record->boxes[0].text), "Overwrite the file?");
  EXPECT_TRUE(record->boxes[1].text.IsEmpty());
  // The empty OK box is not logged.
  EXPECT_EQ(Texts(record->added), (std::vector<std::string>{"Overwrite the file? - " + Id(10348)}));
  platform::resources::RemoveString(990001);
}

TEST_F(UserMessageTest, FailedInitOrOpenLeavesTheQueue) {
  LogMessage(u"waiting", 2);

  auto failedInit = Install([](CFakeLogUI& log) { log.initResult = false; }, kLogFailed);
  // A failed initialisation ends the installation there: the log is not opened and receives
  // nothing, not even the waiting message.
  EXPECT_EQ(failedInit->openCalls, 0);
  EXPECT_TRUE(failedInit->added.empty());

  // Installing again deletes the earlier front end, although that one never became ready.
  auto failedOpen = Install([](CFakeLogUI& log) { log.openResult = false; }, kLogFailed);
  EXPECT_TRUE(failedInit->deleted);
  EXPECT_FALSE(IsApplicationLogReady());
  ASSERT_EQ(failedOpen->added.size(), 1u);
  // The front end whose open failed stays installed and is told of the failure by a popup, while
  // the queued message is held back.
  EXPECT_EQ(MessageU8(failedOpen->added[0].text), MessageU8(FormatId(11400, 0)));
  // The subset error texts (9364 + 1000...1999) are not the log's.
  for (uint32_t error : {1010u, 1011u, 1999u}) EXPECT_NE(Id(9364 + error), Id(11400)) << error;
  EXPECT_EQ(failedOpen->added[0].kind, kMessagePopup);
  EXPECT_EQ(Texts(GetQueuedMessages()), (std::vector<std::string>{"waiting"}));

  // A front end that is installed but not open still receives items and questions.
  LogMessage(u"to the unopened log", 2);
  AskYesNo(u"asked", nullptr, 2);
  // The three entries are the failure popup, the logged message and the answered question.
  EXPECT_EQ(failedOpen->added.size(), 3u);
  EXPECT_EQ(failedOpen->boxes.size(), 1u);
}

TEST_F(UserMessageTest, ReinstallAndClose) {
  auto first = Install();
  auto second = Install();
  EXPECT_TRUE(first->deleted);
  LogMessage(u"to the second", 2);
  EXPECT_TRUE(first->added.empty());
  EXPECT_EQ(Texts(second->added), (std::vector<std::string>{"to the second"}));

  CloseApplicationLog();
  EXPECT_TRUE(second->deleted);
  // Closing writes text 10360 as a last entry before the front end is deleted.
  EXPECT_EQ(Texts(second->added), (std::vector<std::string>{"to the second", Id(10360)}));
  EXPECT_EQ(second->added.back().severity, 3);
  // Without a front end messages wait again and questions are not asked.
  LogMessage(u"after close", 2);
  EXPECT_EQ(AskYesNo(u"after close?", nullptr, 2), SMessageReply::kNo);
  // Both the message and the unasked question are queued again, as before the first installation.
  EXPECT_EQ(GetQueuedMessages().size(), 2u);
  EXPECT_TRUE(QueryApplicationLog(u"x", 0, 1, {2}).empty());
}

TEST_F(UserMessageTest, QueriesGoToTheFrontEnd) {
  auto log = std::make_unique<CFakeLogUI>();
  log->queryResult = {SMessageItem(u"row", 0, 2)};
  auto record = log->Record();
  // The holder has the interface type because InstallApplicationLogFrom works on the caller's
  // pointer and leaves it null once ownership has passed.
  std::unique_ptr<CLogUIInterface> holder = std::move(log);
  EXPECT_EQ(InstallApplicationLogFrom(holder), kLogReady);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(Texts(QueryApplicationLog(u"a.db3", 10, 20, {0, 1})), (std::vector<std::string>{"row"}));
  QueryAuditTrail(u"a.db3", 30, 40);
  ASSERT_EQ(record->queries.size(), 2u);
  EXPECT_EQ(record->queries[0].start, 10);
  EXPECT_EQ(record->queries[0].end, 20);
  EXPECT_EQ(record->queries[0].severities, (std::vector<int32_t>{0, 1}));
  // The caller names no severities for the audit trail; the query asks for 2 and 3 itself.
  EXPECT_EQ(record->queries[1].severities, (std::vector<int32_t>{2, 3}));
}

TEST_F(UserMessageTest, ErrnoMessages) {
  auto record = Install();
  PopupErrnoMessage(1000, u"/data/a.smp", 2);
  PopupErrnoMessage(1010, u"/data/b.smp", 2);
  PopupErrnoMessage(ENOENT, u"/data/c.smp", 1);
  PopupErrnoMessage(ENOENT, CStr(), 2);  // no text: nothing
  ASSERT_EQ(record->added.size(), 3u);
  // File error 1000 has its text at 1000 + 9364 = 10364, and 1010 at 10374. ENOENT lies outside
  // that range and gets the system's own text.
  EXPECT_EQ(MessageU8(record->added[0].text),
            MessageU8(FormatId(10363, CStr(u"/data/a.smp"), 1000, CStr::CStrFromId(10364))));
  EXPECT_NE(MessageU8(record->added[1].text).find(Id(10374)), std::string::npos);
  EXPECT_NE(MessageU8(record->added[2].text).find(std::strerror(ENOENT)), std::string::npos);
  EXPECT_EQ(record->added[2].kind, kMessagePopup);
  EXPECT_EQ(record->added[2].severity, 1);
}

// Only 1000 to 1999 have texts at number + 9364; beyond that the id would name other texts or overflow.
TEST_F(UserMessageTest, ErrnoMessagesOutsideTheFileErrorRangeHaveNoErrorText) {
  auto record = Install();
  // Unchecked, 2036 would map to 11400, the text for a log that failed to open, and INT32_MAX -
  // 9000 would pass the largest int32_t by 364.
  const int32_t numbers[] = {2036, 5000, INT32_MAX - 9000, INT32_MAX};
  for (int32_t number : numbers) PopupErrnoMessage(number, u"/data/x.smp", 2);
  ASSERT_EQ(record->added.size(), std::size(numbers));
  // The message keeps the file name and number but has an empty error text. The expected text is
  // trimmed because items are stored trimmed.
  for (size_t i = 0; i < std::size(numbers); ++i)
    EXPECT_EQ(MessageU8(record->added[i].text),
              MessageU8(TrimmedTextCopy(FormatId(10363, CStr(u"/data/x.smp"), numbers[i], CStr()))))
        << numbers[i];
}

TEST_F(UserMessageTest, ItemsAreStampedByTheInstalledClock) {
  platform::clock::FakeClock clock(0, 1700000000);
  // An item takes its time when it is constructed, not when it reaches a log.
  EXPECT_EQ(SMessageItem(u"now", kMessageLogOnly, 1).time, 1700000000);
  auto record = Install();
  clock.SetWallTime(1700000123);
  LogMessage(u"later", 1);
  ASSERT_FALSE(record->added.empty());
  EXPECT_EQ(record->added.back().time, 1700000123);
}

TEST_F(UserMessageTest, SystemAndSocketErrorTexts) {
  std::string refused = MessageU8(FormatId(10362, ECONNREFUSED, CStr::FromUtf8(std::strerror(ECONNREFUSED))));
  EXPECT_EQ(MessageU8(WindowsErrorText(ECONNREFUSED)), refused);
  EXPECT_EQ(MessageU8(GetSystemErrorText(ENOENT)),
            MessageU8(FormatId(10362, ENOENT, CStr::FromUtf8(std::strerror(ENOENT)))));
  // A Winsock number gets the text of the same error, with its own number.
  EXPECT_EQ(MessageU8(WindowsErrorText(10061)),
            MessageU8(FormatId(10362, 10061, CStr::FromUtf8(std::strerror(ECONNREFUSED)))));
  EXPECT_TRUE(WindowsErrorText(987654).IsEmpty());
  EXPECT_TRUE(WindowsErrorText(-1).IsEmpty());
  // Zero means no error, and the would-block codes are normal on non-blocking sockets, so none of
  // them has a text. 10035 is the Winsock number for would-block.
  for (int32_t quiet : {0, 10035, EWOULDBLOCK, EAGAIN}) EXPECT_TRUE(SocketErrorText(quiet).IsEmpty()) << quiet;
}

TEST_F(UserMessageTest, LogSocketError) {
  auto record = Install();
  // A known operation returns 0 and puts its name before the error text, as a log-only entry of
  // severity 1.
  EXPECT_EQ(LogSocketError(ECONNREFUSED, kSockStartup), 0);
  ASSERT_EQ(record->added.size(), 1u);
  EXPECT_EQ(MessageU8(record->added[0].text), "WSAStartup - " + MessageU8(SocketErrorText(ECONNREFUSED)));
  EXPECT_EQ(record->added[0].severity, 1);
  EXPECT_EQ(record->added[0].kind, kMessageLogOnly);
  LogSocketError(ECONNRESET, kSockAccept);
  LogSocketError(ECONNRESET, kSockCleanup);
  // Searching backwards from position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(MessageU8(record->added[1].text).rfind("Accept - ", 0), 0u);
  EXPECT_EQ(MessageU8(record->added[2].text).rfind("WSACleanup - ", 0), 0u);

  // Unknown operations answer their number; quiet errors and unknown numbers log nothing.
  EXPECT_EQ(LogSocketError(ECONNREFUSED, 15), 15);
  EXPECT_EQ(LogSocketError(ECONNREFUSED, -2), -2);
  // The error is considered before the operation: with error 0 even the unknown operation 99
  // returns 0, whereas a real error returned the numbers 15 and -2.
  EXPECT_EQ(LogSocketError(0, 99), 0);
  EXPECT_EQ(LogSocketError(10035, kSockRecv), 0);
  EXPECT_EQ(LogSocketError(987654, kSockRecv), 0);
  // Still the three entries from the known operations, so none of the last five calls logged
  // anything.
  EXPECT_EQ(record->added.size(), 3u);
}

}  // namespace
