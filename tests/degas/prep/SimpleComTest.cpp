/*
 * Runs the request channels over a fake serial link and a fake clock, so that half a minute of
 * waiting costs no real time. A test queues a request, lets RunPrepClock advance the polling, and
 * compares what the link recorded as written with what came back out of the channel. Replies come
 * either from the link's answers, taken in turn as requests go out, or from input bytes that the
 * test places itself. The identification tests set the owner before the first request, because its
 * callbacks are their record of events; the plain channel tests override a channel's own hooks
 * instead.
 */
#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "degas/prep/OndrixCom.h"
#include "degas/prep/PrepLinkFake.h"

namespace {

// Flattens the callbacks into one list of strings, so a single comparison checks the arguments and
// the order across different kinds of event.
struct SRecordedSink : COndrixSnk {
  std::vector<std::string> events;
  // Returned from OnIdentified: with 1 an identified channel goes on to poll the status, with 0 it
  // stops.
  int32_t accept = 1;
  int32_t OnIdentified(const CStr& model, const CStr& first, const CStr& serial) override {
    events.push_back("id " + model.ToUtf8() + "/" + first.ToUtf8() + "/" + serial.ToUtf8());
    return accept;
  }
  void OnCommunicationLost() override { events.push_back("lost"); }
  void OnPortState(uint16_t p, uint16_t t, uint16_t s, uint16_t v) override {
    events.push_back("state " + std::to_string(p) + " " + std::to_string(t) + " " + std::to_string(s) + " " +
                     std::to_string(v));
  }
  void OnPortSoaking(uint16_t p, uint16_t step, uint16_t m) override {
    events.push_back("soak " + std::to_string(p) + " " + std::to_string(step) + " " + std::to_string(m));
  }
  void OnPortMessageT(uint16_t p, uint16_t minute, uint16_t a, uint16_t b) override {
    events.push_back("T " + std::to_string(p) + " " + std::to_string(minute) + " " + std::to_string(a) + " " +
                     std::to_string(b));
  }
  void OnPortUpdateEnd(uint16_t p) override { events.push_back("end " + std::to_string(p)); }
};

// The channels are locals of the test bodies, so they are destroyed before the link they point to,
// and the link before the clock.
struct SimpleComLink : ::testing::Test {
  platform::clock::FakeClock clock{1000, 1700000000};
  CPrepFakeLink link;
};

}  // namespace

TEST_F(SimpleComLink, SilentUnitGetsTheQueryThreeTimesTenSecondsApartThenFails) {
  COndrixCom channel(&link, 0);
  SRecordedSink sink;
  channel.SetOwner(&sink);
  channel.RequestSerialNumber();
  RunPrepClock(clock, 40000);
  // Must be an ASSERT: the next lines index writtenAt up to 2. The third query leaves 20 s after
  // the first, and the 40 s run leaves room for its wait to expire as well.
  ASSERT_EQ(link.written, (std::vector<std::string>{";0GSN;", ";0GSN;", ";0GSN;"}));
  EXPECT_EQ(link.writtenAt[1] - link.writtenAt[0], 10000u);
  EXPECT_EQ(link.writtenAt[2] - link.writtenAt[1], 10000u);
  // A unit that stays silent is reported through OnIdentified with three empty strings, not
  // through OnCommunicationLost. The channel stops although this owner returns 1.
  EXPECT_EQ(sink.events, (std::vector<std::string>{"id //"}));
  EXPECT_EQ(channel.GetIdentState(), COndrixCom::kStopped);
  EXPECT_EQ(channel.PendingCount(), 0);
}

TEST_F(SimpleComLink, EmptyModelSendsTheStartAndAsksAgainThreeSecondsLater) {
  COndrixCom channel(&link, 0);
  SRecordedSink sink;
  sink.accept = 0;  // a unit refuses the empty model
  channel.SetOwner(&sink);
  // One answer per request written, the empty one belonging to the EXE command. The leading 0 is
  // the channel number, so "0123456789;" yields the serial 123456789.
  link.answers = {"0123456789;", "0ID=A:MDL=:;", "", "0ID=A:MDL=:;"};
  channel.RequestSerialNumber();
  RunPrepClock(clock, 6000);
  ASSERT_EQ(link.written, (std::vector<std::string>{";0GSN;", ";0QRY;", ";0EXE;", ";0QRY;"}));
  // The command's 3 s delay starts at the first poll, 500 ms after it was written.
  EXPECT_EQ(link.writtenAt[3] - link.writtenAt[2], 3500u);
  // The model came back empty twice but the owner hears of it once, after the second query.
  EXPECT_EQ(sink.events, (std::vector<std::string>{"id /A/123456789"}));
  // Refused by the owner: the channel stops and nothing is polled.
  EXPECT_EQ(channel.GetIdentState(), COndrixCom::kStopped);
}

TEST_F(SimpleComLink, IdentifiedChannelPollsTheStatusAndRaisesPortEventsInOrder) {
  COndrixCom channel(&link, 0);
  SRecordedSink sink;
  channel.SetOwner(&sink);
  // Port texts are separated by colons. "25 30OD2S45M0" becomes state 25 30 1 and soak 2 45; "25
  // 30CIMT200 210 5" becomes state 25 30 0 and a T event that puts the 5 first, ahead of 200 and
  // 210.
  const std::string stt = "0 25 30OD2S45M0:25 30CIMT200 210 5:0 0CIM0:0 0CIM0:0 0CIM0:0 0CIM0:;";
  link.answers = {"0123;", "0ID=A:MDL=XQ43Y:;", stt};
  channel.RequestSerialNumber();
  RunPrepClock(clock, 2500);
  ASSERT_GE(link.written.size(), 3u);
  EXPECT_EQ(link.written[2], ";0STT;");
  ASSERT_GE(sink.events.size(), 6u);
  EXPECT_EQ(sink.events[0], "id XQ43Y/A/123");
  EXPECT_EQ(sink.events[1], "state 0 25 30 1");
  EXPECT_EQ(sink.events[2], "soak 0 2 45");
  EXPECT_EQ(sink.events[3], "end 0");
  EXPECT_EQ(sink.events[4], "state 1 25 30 0");
  EXPECT_EQ(sink.events[5], "T 1 5 200 210");
  // The poll goes on: another STT after the reply, which times out.
  RunPrepClock(clock, 1000);
  EXPECT_EQ(link.written.back(), ";0STT;");
  EXPECT_GT(link.written.size(), 3u);
}

TEST_F(SimpleComLink, ThreeMissedStatusRepliesLoseTheCommunication) {
  COndrixCom channel(&link, 0);
  SRecordedSink sink;
  channel.SetOwner(&sink);
  // The two answers cover the identification, so the status queries that follow go unanswered.
  // Loss after identification is reported as "lost", unlike the empty identification of a silent
  // unit.
  link.answers = {"0123;", "0ID=A:MDL=Q43:;"};
  channel.RequestSerialNumber();
  RunPrepClock(clock, 32000);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"id Q43/A/123", "lost"}));
  EXPECT_EQ(channel.GetIdentState(), COndrixCom::kStopped);
}

TEST_F(SimpleComLink, TwoChannelsAreServedAlternately) {
  CSimpleComChannel a(&link, 0), b(&link, 1);
  // The six requests are queued before the clock moves, so the order written comes from how the
  // link picks between channels and not from when the requests arrived.
  for (int i = 0; i < 3; ++i) {
    a.EnqueueFramedRequest(CSimpleComChannel::kCommand, "A", 0);
    b.EnqueueFramedRequest(CSimpleComChannel::kCommand, "B", 0);
  }
  RunPrepClock(clock, 5000);
  EXPECT_EQ(link.written, (std::vector<std::string>{";0A;", ";1B;", ";0A;", ";1B;", ";0A;", ";1B;"}));
}

TEST_F(SimpleComLink, FullRingDropsTheSeventySecondRequestAndLogsIt) {
  std::shared_ptr<SFakeLogRecord> log;
  InstallFakeLog(log);
  // With nothing leaving the line the queue can only grow. The request being sent still counts as
  // pending, which is why the count below is 71 and not 70.
  link.outputPending = true;  // the first request stays on the line
  CSimpleComChannel a(&link, 3);
  for (int i = 0; i < 71; ++i) EXPECT_TRUE(a.EnqueueFramedRequest(CSimpleComChannel::kCommand, "CAN1", 10));
  EXPECT_FALSE(a.EnqueueFramedRequest(CSimpleComChannel::kCommand, "VAL2O", 10));
  EXPECT_EQ(a.PendingCount(), 71);
  ASSERT_EQ(log->added.size(), 1u);
  EXPECT_NE(log->added[0].text.ToUtf8().find("VAL2O"), std::string::npos);
  ResetUserMessagesForTest();
}

TEST_F(SimpleComLink, ReplyCutAtTheBufferAndEarlyBytesDiscarded) {
  // Captures the raw reply text before any interpretation.
  struct SReplySink : CSimpleComChannel {
    using CSimpleComChannel::CSimpleComChannel;
    std::vector<std::string> replies;
    void InterpretReply(const std::string& r) override { replies.push_back(r); }
  } channel(&link, 0);
  // Bytes there before the query are dropped; bytes while the output queue is full too.
  link.input = "0early;";
  link.outputPending = true;
  channel.EnqueueFramedRequest(CSimpleComChannel::kQuery, "STT", 10000);
  link.input = "0late;";
  RunPrepClock(clock, 1000);
  link.outputPending = false;
  // Of the 3000 characters the first 2047 are kept and the other 953 dropped, yet the terminator
  // behind them still ends the reply.
  link.input = std::string(3000, 'x') + ";";
  RunPrepClock(clock, 1000);
  ASSERT_EQ(channel.replies.size(), 1u);
  EXPECT_EQ(channel.replies[0], std::string(2047, 'x'));
}

TEST_F(SimpleComLink, ReplyEndingAtTheLastStoredByteKeepsItAll) {
  struct SReplySink2 : CSimpleComChannel {
    using CSimpleComChannel::CSimpleComChannel;
    std::vector<std::string> replies;
    void InterpretReply(const std::string& r) override { replies.push_back(r); }
  } channel(&link, 0);
  // The boundary case: 2047 characters fill the buffer exactly, and the terminator takes no place
  // in it.
  link.answers = {std::string(2047, 'y') + ";"};
  channel.EnqueueFramedRequest(CSimpleComChannel::kQuery, "STT", 10000);
  RunPrepClock(clock, 1000);
  ASSERT_EQ(channel.replies.size(), 1u);
  EXPECT_EQ(channel.replies[0].size(), 2047u);
}

TEST_F(SimpleComLink, CommandWithoutDelayEndsAtTheFirstPoll) {
  struct SSentSink : CSimpleComChannel {
    using CSimpleComChannel::CSimpleComChannel;
    int sent = 0;
    void AfterCommandSent(const std::string&) override { ++sent; }
  } channel(&link, 0);
  channel.EnqueueFramedRequest(CSimpleComChannel::kCommand, "CLR1", 0);
  // The first poll comes 500 ms after the write. At 400 ms the command is still open even with a
  // delay of 0; the next 100 ms reach the poll and free the link.
  RunPrepClock(clock, 400);
  EXPECT_EQ(channel.sent, 0);
  RunPrepClock(clock, 100);
  EXPECT_EQ(channel.sent, 1);
  EXPECT_EQ(link.GetState(), CSimpleCom::kIdle);
}
