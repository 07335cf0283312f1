#include <fstream>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "degas/prep/OndrixChain.h"
#include "degas/prep/OndrixSample.h"
#include "degas/prep/PrepLinkFake.h"
#include "persistence/files/HVIHub.h"
#include "sample/degascond/DegasCond.h"

namespace {

// A port sample without a document: its log and run as records.
struct SPrepFakeSample : COndrixSample {
  // Entries logged at a minute of the run, as minute and text; entries logged for the present
  // moment go into nowLogs.
  std::vector<std::pair<uint16_t, std::string>> logs;
  std::vector<std::string> nowLogs;
  // Borrowed, not owned: PutSample() points it at the fixture's conditions. It stays null in
  // samples the chain makes itself.
  CDegasCond* cond = nullptr;
  bool finished = false;
  void SetDefaults() override {}
  bool AssignFile(const CFileSpec&) override { return true; }
  void CloseSample() override {}
  void GetFileSpec(CFileSpec& out) const override { out = CFileSpec(u"/data/a.SMP"); }
  void SetSampleDescription(const CStr&) override {}
  CStr GetSampleDescription() const override { return {}; }
  // Makes the unit treat the port as having an open document, so logging and finishing reach this
  // record.
  bool HasSample() const override { return true; }
  void LogNow(const CStr& text) override { nowLogs.push_back(text.ToUtf8()); }
  void LogAtMinute(uint16_t minute, const CStr& text) override { logs.emplace_back(minute, text.ToUtf8()); }
  CDegasCond* GetDegasCond() const override { return cond; }
  bool BeginRun(CDegasCond&) override { return true; }
  void FinishRun() override { finished = true; }
  bool SaveSample() override { return true; }
};

struct SPrepTestChain : COndrixChain {
  SPrepTestChain() : COndrixChain(4016, 1, 52000, u"127.0.0.1") {}
  std::shared_ptr<COndrixSample> NewSample() override { return std::make_shared<SPrepFakeSample>(); }
};

// Writes every call down as one line of text in order of arrival, so a test can count repeats as
// well as look for a text.
struct SPrepRecordedView : COndrixStatusView {
  std::vector<std::string> calls;
  // There is no blank between port and text here, so clearing port 0 is recorded as exactly
  // "sample 0".
  void ShowPortSampleText(int p, const CStr& t) override {
    calls.push_back("sample " + std::to_string(p) + t.ToUtf8());
  }
  void ShowPortStatusText(int p, const CStr& t) override {
    calls.push_back("status " + std::to_string(p) + " " + t.ToUtf8());
  }
  void ShowPortTemperature(int p, uint16_t v) override {
    calls.push_back("t " + std::to_string(p) + " " + std::to_string(v));
  }
  void ShowPortSetPoint(int p, uint16_t v) override {
    calls.push_back("sp " + std::to_string(p) + " " + std::to_string(v));
  }
  void ShowPortValve(int p, bool o) override {
    calls.push_back("valve " + std::to_string(p) + " " + std::to_string(o));
  }
  void BringUp() override { calls.push_back("up"); }
  // Records and nothing more: the view is a local of the test and must not delete itself.
  void Close() override { calls.push_back("close"); }
};

// The leading 0 is the unit's number, followed by six port records that each end in a colon. The
// closing semicolon is left off because Reply() adds it.
std::string Idle6() {
  std::string s = "0";
  for (int i = 0; i < 6; ++i) s += "25 0CIM0:";
  return s;
}

// A status reply with port p's record replaced.
std::string WithPort(int p, const std::string& record) {
  // The record comes without its colon. WithPort(1, "X") gives 0, an idle record, X and four more
  // idle records, each closed by a colon.
  std::string s = "0";
  for (int i = 0; i < 6; ++i) s += (i == p ? record : std::string("25 0CIM0")) + ":";
  return s;
}

struct OndrixUnitFixture : ::testing::Test {
  platform::clock::FakeClock clock{1000, 1700000000};
  testsupport::TempFolder folder{"prepunit"};
  std::shared_ptr<SFakeLogRecord> log;
  SPrepTestChain chain;
  CPrepFakeLink link;
  std::unique_ptr<COndrix> unit;
  std::unique_ptr<CDegasCond> cond;

  void SetUp() override {
    InstallFakeLog(log);
    unit = std::make_unique<COndrix>(&chain, 4016, 1, 0,
                                     CFileSpec(CStr::FromUtf8((folder.Path() / "OndrixUnit2.OX").string())));
    cond = std::make_unique<CDegasCond>(CFileSpec(CStr::FromUtf8((folder.Path() / "c.DEG").string())), kHVIEditing);
  }
  void TearDown() override {
    // The port samples hold a raw pointer to cond, which is declared after the unit and would be
    // destroyed before it. Resetting the unit here lets it finish while conditions and link still
    // exist.
    unit.reset();
    ResetUserMessagesForTest();
  }
  // Identifies the unit; the status replies then come from the queue.
  void Identify() {
    link.answers = {"0123;", "0ID=A:MDL=Q43:;"};
    unit->AttachChannel(&link, true);
    RunPrepClock(clock, 1500);
    ASSERT_EQ(unit->GetUnitState(), COndrix::kIdentified);
  }
  // Runs until a status query is on the line (every command queued before it has gone out).
  void WaitForStatusQuery() {
    // Gives up after 300 steps of 100 ms, which is 30 seconds of fake time, and records a failure
    // without ending the test.
    for (int i = 0; i < 300; ++i) {
      const int state = link.GetState();
      // The last frame alone is not enough: it is still the status query after its reply has been
      // read. The link state shows that the query is waiting for an answer now.
      if (!link.written.empty() && link.written.back() == ";0STT;" &&
          (state == CSimpleCom::kQuerySent || state == CSimpleCom::kReceiving))
        return;
      RunPrepClock(clock, 100);
    }
    ADD_FAILURE() << "no status query";
  }
  // Answers the next status queries with these replies, one each.
  void Reply(const std::vector<std::string>& replies) {
    for (const std::string& r : replies) {
      WaitForStatusQuery();
      // Appended while the query is on the line, so the bytes count as its answer.
      link.input += r + ";";
      RunPrepClock(clock, 800);
      // Waiting for the following query makes sure that clears, cancels and tables triggered by
      // this reply have been written before the test looks.
      WaitForStatusQuery();
    }
  }
  // The caller shares ownership, so the sample's records can still be read after the unit has let
  // go of the port.
  std::shared_ptr<SPrepFakeSample> PutSample(int port) {
    auto s = std::make_shared<SPrepFakeSample>();
    s->cond = cond.get();
    unit->GetSamples().SetPortSample(port, s);
    return s;
  }
  std::vector<std::string> Frames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& f : link.written)
      if (f.rfind(prefix, 0) == 0) out.push_back(f);
    return out;
  }
  // Each row is soak temperature, ramp rate and soak time. The old entries are removed first, so
  // an empty list leaves an empty table.
  void SetSteps(const std::vector<std::array<double, 3>>& steps) {
    CDegasTable& t = cond->GetDegasTable();
    while (t.GetCount() > 0) t.RemoveEntry(0);
    for (const auto& s : steps) {
      CDegasTableEntry e;
      e.m_soakTemperature.SetValue(s[0]);
      e.m_preparationUnitRate = DOXRampRate(s[1]);
      e.m_soakTime.SetValue(static_cast<unsigned short>(s[2]));
      // Inserting at the current count appends, which keeps the steps in the order given.
      t.InsertEntry(e, t.GetCount());
    }
  }
};

}  // namespace

TEST_F(OndrixUnitFixture, DegasTableSendsAtMostFiveStepsWithRatesLimitedAndOneNotice) {
  Identify();
  PutSample(3);
  SetSteps({{200, 10, 60}, {300, 5, 120}});
  unit->SendPortDegasTable(3);
  SetSteps({{100, 30, 1}, {110, 2, 2}, {120, 7, 3}, {130, 8, 4}, {140, 9, 5}, {150, 10, 6}, {160, 11, 7}});
  unit->SendPortDegasTable(3);
  SetSteps({});
  unit->SendPortDegasTable(3);
  // A whole degree stored a hair below itself is still that degree; a fraction is cut.
  SetSteps({{299.99999999999, 10, 60}, {250.7, 10, 60}});
  unit->SendPortDegasTable(3);
  Reply({Idle6()});
  // In the first frame 3 is the port, 2 the number of steps and 200 the first temperature. In the
  // second, 5 steps remain of 7, rate 30 becomes 20 and rate 2 becomes 5. An empty table is sent
  // as port 3 with 0 steps. In the last frame 250.7 is cut to 250.
  EXPECT_EQ(Frames(";0DEG"), (std::vector<std::string>{";0DEG32200 10 60 300 5 120 ;",
                                                       ";0DEG35100 20 1 110 5 2 120 7 3 130 8 4 140 9 5 ;", ";0DEG30;",
                                                       ";0DEG32300 10 60 250 10 60 ;"}));
  // Four tables were sent and two rates were out of range, yet there is a single notice, naming
  // the rate 30 and its limit 20.
  ASSERT_EQ(log->added.size(), 1u);
  EXPECT_NE(log->added[0].text.ToUtf8().find("30"), std::string::npos);
  EXPECT_NE(log->added[0].text.ToUtf8().find("20"), std::string::npos);
}

TEST_F(OndrixUnitFixture, RepeatedMessageLogsOnceButClearsAtEveryReply) {
  Identify();
  auto s = PutSample(1);
  SetSteps({{200, 10, 60}, {300, 5, 120}});
  // The same message three times stands for a unit that repeats it until it is cleared. It gives
  // one log entry but three clear commands.
  Reply({WithPort(1, "25 200CD0RMS0 0"), WithPort(1, "25 200CD0RMS0 0"), WithPort(1, "25 200CD0RMS0 0")});
  EXPECT_EQ(s->logs.size(), 1u);
  EXPECT_EQ(s->logs[0].first, 0);
  EXPECT_EQ(Frames(";0CLR1").size(), 3u);
  // The minute is the last number of a message: 4 in "K9 4" and 7 in "F7". Both differ from the
  // message before them, so each is logged.
  Reply({WithPort(1, "25 200CD0RMK9 4"), WithPort(1, "25 200CD0RMF7")});
  ASSERT_EQ(s->logs.size(), 3u);
  EXPECT_EQ(s->logs[1].first, 4);
  EXPECT_NE(s->logs[1].second.find("Port 1 "), std::string::npos) << s->logs[1].second;  // K: counted from 0
  EXPECT_EQ(s->logs[2].first, 7);
}

TEST_F(OndrixUnitFixture, TemperatureMessageBoxWaitsForTheWholeReply) {
  Identify();
  auto s = PutSample(0);
  std::string portFiveAtBox;
  size_t boxes = 0;
  // The box must come after every port's events: port 5's temperature is stored by then.
  auto* ui = InstallFakeLog(log);
  ui->onShowBox = [&](const SMessageItem&) {
    ++boxes;
    portFiveAtBox = std::to_string(unit->GetPort(5).temperature);
  };
  std::string reply = "0";
  reply += "25 0CD0RMT460 470 3:";
  // Port 5 reads 77 inside the box just when its record, the last of the reply, has been taken in.
  // A box shown while port 0 was being handled would see an older value.
  for (int i = 1; i < 6; ++i) reply += "77 0CIM0:";
  Reply({reply});
  EXPECT_EQ(boxes, 1u);
  EXPECT_EQ(portFiveAtBox, "77");
  ASSERT_EQ(s->logs.size(), 1u);
  EXPECT_EQ(s->logs[0].first, 3);
}

TEST_F(OndrixUnitFixture, WaitingStartResendsTheTableAtTheTwentyFirstUpdate) {
  Identify();
  PutSample(2);
  SetSteps({{200, 10, 60}});
  // A table sent by itself is not repeated; the start state is what makes the unit wait for the
  // port to run.
  unit->SetStartState(2, COndrix::kStartSent);
  unit->SendPortDegasTable(2);
  // Twenty idle replies are the most the host lets pass without sending again; the single reply
  // after them is the twenty-first.
  std::vector<std::string> replies(20, Idle6());
  Reply(replies);
  EXPECT_EQ(Frames(";0DEG2").size(), 1u);
  Reply({Idle6()});
  EXPECT_EQ(Frames(";0DEG2").size(), 2u);
  // The unit starts the port: the start state clears and nothing more is sent.
  Reply({WithPort(2, "25 200CD0RM0")});
  EXPECT_EQ(unit->GetStartState(2), COndrix::kStartNone);
  // One more than the 21 updates that caused the resend, so a start still pending would show up as
  // a third table.
  Reply(std::vector<std::string>(22, WithPort(2, "25 200CD0RM0")));
  EXPECT_EQ(Frames(";0DEG2").size(), 2u);
}

TEST_F(OndrixUnitFixture, PortRunWithoutHostSampleIsCancelledAndLoggedOncePerRun) {
  Identify();
  // The port runs but the host has no sample for it. The cancel goes out at both replies, the log
  // entry is made at the first.
  Reply({WithPort(4, "25 0CD0RM0"), WithPort(4, "25 0CD0RM0")});
  EXPECT_EQ(Frames(";0CAN4").size(), 2u);
  EXPECT_EQ(log->added.size(), 1u);
  // The idle reply ends the run, so the next running record counts as a new one and is logged
  // again.
  Reply({Idle6(), WithPort(4, "25 0CD0RM0")});
  EXPECT_EQ(log->added.size(), 2u);
}

TEST_F(OndrixUnitFixture, IdlePortFinishesItsSampleAndShowsTheTexts) {
  Identify();
  SPrepRecordedView view;
  COndrix::SetStatusViewMaker([&view](COndrix&) -> COndrixStatusView* { return &view; });
  unit->ShowStatusWindow();
  auto s = PutSample(0);
  SetSteps({{200, 10, 60}, {300, 5, 120}});
  // D1 counts steps from 0 and so reads as step 2 of the table's 2, and S45 is the 45 minutes
  // left. The third record reports completion. Only the idle record after it finishes the sample
  // and frees the port.
  Reply({WithPort(0, "25 200OD1S45M0"), WithPort(0, "25 200OD1S45M0"), WithPort(0, "30 200OCM0"), Idle6()});
  EXPECT_TRUE(s->finished);
  EXPECT_FALSE(unit->GetSamples().GetPortSample(0));
  // The same soaking state twice is shown once.
  const auto soaking = std::count_if(view.calls.begin(), view.calls.end(), [](const std::string& c) {
    return c.rfind("status 0 Step 2 of 2: soaking at ", 0) == 0 && c.find("45 min left") != std::string::npos;
  });
  EXPECT_EQ(soaking, 1) << ::testing::PrintToString(view.calls);
  EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "status 0 Degas complete"), view.calls.end());
  EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "status 0 Idle"), view.calls.end());
  EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "sample 0"), view.calls.end());
  // The window is closed and the maker cleared while the local view still exists, because both
  // refer to it.
  unit->CloseStatusWindow();
  COndrix::SetStatusViewMaker(nullptr);
}

TEST_F(OndrixUnitFixture, RefusedModelsAreSilentBeforeTheFirstIdentification) {
  // Q4 is not accepted as a model, while XQ43Y below is: it is enough that Q43 occurs somewhere in
  // the field.
  link.answers = {"0123;", "0ID=A:MDL=Q4:;"};
  unit->AttachChannel(&link, true);
  RunPrepClock(clock, 1500);
  EXPECT_EQ(unit->GetUnitState(), COndrix::kRefused);
  EXPECT_TRUE(log->boxes.empty());
  link.answers = {"0123;", "0ID=A:MDL=XQ43Y:;"};
  unit->AttachChannel(&link, false);
  RunPrepClock(clock, 1500);
  EXPECT_EQ(unit->GetUnitState(), COndrix::kIdentified);
  // A rebuilt link: identified before, the refusal is shown.
  CPrepFakeLink rebuilt;
  rebuilt.answers = {"0123;", "0ID=A:MDL=Q4:;"};
  unit->AttachChannel(&rebuilt, false);
  RunPrepClock(clock, 1500);
  // The same refusal as at the start, but the unit has been identified in between, so this time
  // the user is told.
  ASSERT_EQ(log->boxes.size(), 1u);
  // The reply "0123;" is the unit's number 0 followed by the serial number 123, which the message
  // quotes.
  EXPECT_NE(log->boxes[0].text.ToUtf8().find("123"), std::string::npos);
}

TEST_F(OndrixUnitFixture, UnreadableUnitFileCancelsNothing) {
  unit.reset();
  const std::string file = (folder.Path() / "Damaged.OX").string();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // unit opens the file.
  std::ofstream(file, std::ios::binary) << "not a unit file at all";
  unit = std::make_unique<COndrix>(&chain, 4016, 1, 0, CFileSpec(CStr::FromUtf8(file)));
  EXPECT_TRUE(unit->GetSamples().ReadFailed());
  Identify();
  // The same replies cancel port 4 twice when the unit file is good. Here the host cannot know
  // which ports had samples, so it must leave a running port alone.
  Reply({WithPort(4, "25 0CD0RM0"), WithPort(4, "25 0CD0RM0")});
  EXPECT_TRUE(Frames(";0CAN").empty());
}
