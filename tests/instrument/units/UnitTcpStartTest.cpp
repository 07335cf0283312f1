// A unit's start-up over TCP against the analyzer's side (tools/instrument-peer.py --analyzer) on the
// virtual clock: the firmware goes in blocks, the analyzer restarts its application, the checksum is
// compared, then the script channel, the calibration record and the status polling follow; the unit
// outlives a connection reset and is shut down at the 12th missed status answer.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/CalData.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/InstInitK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/InstrumentSystemK614.h"
#include "instrument/units/UnitRegistry.h"
#include "persistence/files/FileManager.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"
#include "security/LogUIInterface.h"

namespace unittcp_test {

namespace fs = std::filesystem;

void WriteSettings(const fs::path& folder) {
  std::ofstream(folder / "aldrane.ini") << "[private]\nUnits=1\nPCIP=127.0.0.1\nCommTimeout=1\n"
                                        << "[Unit 1]\nSerial=SN01\nModel=K618\nTCPAddr=127.0.0.1\n";
  fs::create_directories(folder / "Hardware");
  std::vector<uint8_t> image(40000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + i / 256);
  NAnalyzer::Put32(image.data() + 8, 0x3E00000 + 64);
  const std::string text = "App 1.0";
  std::fill(image.begin() + 64, image.begin() + 96, 0);
  std::copy(text.begin(), text.end(), image.begin() + 64);
  std::ofstream(folder / "Hardware" / "aldrane.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// One analyzer unit against the analyzer's side on the fake clock, in the settings of WriteSettings.
struct StartRig {
  testsupport::TempFolder folder{"unittcp"};
  std::unique_ptr<testsupport::CTestDefaults> defaults;
  platform::clock::FakeClock clock{1000, 1700000777};
  std::unique_ptr<testsupport::PeerProcess> peer;
  std::unique_ptr<testsupport::LinkDriver> driver;

  explicit StartRig(std::vector<std::string> peerArgs = {}, bool calibrationFile = true) {
    WriteSettings(folder.Path());
    defaults = std::make_unique<testsupport::CTestDefaults>(folder.Path() / "aldrane.ini");
    CreateFileManager(u"Aldrane K618");
    if (calibrationFile) {
      const CCalData calibration(CFileSpec(CStr::FromUtf8((folder.Path() / "Hardware" / "calSN01.dat").string())));
    }
    std::vector<std::string> args{"--tcp-port", "1040", "--udp-port", "7", "--analyzer"};
    args.insert(args.end(), peerArgs.begin(), peerArgs.end());
    peer = std::make_unique<testsupport::PeerProcess>(args);
    driver = std::make_unique<testsupport::LinkDriver>(clock, peer.get());
    ResetUserMessagesForTest();
  }
  ~StartRig() {
    CUnitRegistry::ShutDownAllUnits();
    DestroyFileManager();
  }
  static CInstrumentSystemK614* Unit() { return static_cast<CInstrumentSystemK614*>(CUnitRegistry::GetSystem(0, 0)); }
  static bool Started() { return Unit() && Unit()->GetInstrument() && !IsInstrumentOperationActive(); }
  void Do(const std::string& command) {
    peer->Command(command);
    EXPECT_TRUE(peer->WaitFor("done")) << command;
  }
  testsupport::PeerEvent Check() {
    peer->Command(R"({"cmd": "check"})");
    EXPECT_TRUE(peer->WaitFor("check"));
    return peer->Events("check").back();
  }
  // Whether a user message of that text was given.
  static bool Told(const std::string& text) {
    for (const auto& item : GetQueuedMessages())
      if (item.text.ToUtf8() == text) return true;
    return false;
  }
};

// The (channel, type) of each message the analyzer read, in order.
std::vector<std::pair<long, long>> Messages(const testsupport::PeerProcess& peer) {
  std::vector<std::pair<long, long>> out;
  for (const auto& e : peer.Events("message")) out.emplace_back(e.Int("chan"), e.Int("type"));
  return out;
}

TEST(UnitTcpStart, FirmwareLoadCalibrationPollingResetAndSilence) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    testsupport::TempFolder folder("unittcp");
    WriteSettings(folder.Path());
    testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
    CreateFileManager(u"Aldrane K618");
    { CCalData calibration(CFileSpec(CStr::FromUtf8((folder.Path() / "Hardware" / "calSN01.dat").string()))); }
    platform::clock::FakeClock clock(1000, 1700000777);
    testsupport::PeerProcess peer({"--tcp-port", "1040", "--udp-port", "7", "--analyzer", "--app-text", "App 0.9"});
    testsupport::LinkDriver driver(clock, &peer);
    StartAnalyzerUnits();
    auto unit = [] { return static_cast<CInstrumentSystemK614*>(CUnitRegistry::GetSystem(0, 0)); };
    ASSERT_TRUE(
        driver.RunUntil([&] { return unit() && unit()->GetInstrument() && !IsInstrumentOperationActive(); }, 60000));
    EXPECT_TRUE(peer.Events("datagram").size() >= 1);
    // Request 4, the file header and its two blocks, application start, 4 again, 11, the start time; the
    // script channel; the calibration record; the first status request.
    const std::vector<std::pair<long, long>> expected = {{0, 4}, {0, 6},  {0, 8},  {0, 8}, {0, 2},
                                                         {0, 4}, {0, 11}, {0, 17}, {2, 0}, {1, 14}};
    auto got = Messages(peer);
    ASSERT_GE(got.size(), expected.size() + 1);
    EXPECT_EQ(expected, (std::vector<std::pair<long, long>>(got.begin(), got.begin() + 10)));
    EXPECT_EQ((std::pair<long, long>{1, 0}), got[10]);
    EXPECT_EQ(244, peer.Events("message")[9].Int("size"));
    // Polling: a status request every 500 ms.
    auto statusRequests = [&] {
      const auto all = Messages(peer);
      return std::count(all.begin(), all.end(), std::pair<long, long>{1, 0});
    };
    const auto before = statusRequests();
    driver.Run(2000);
    EXPECT_EQ(4, statusRequests() - before);
    EXPECT_EQ(0u, unit()->GetInstrument()->GetMissedCount());

    // The connection reset by the analyzer: the link connects again, the status resumes, the unit stays
    // and asks nothing of the start-up again.
    const auto startupBefore = Messages(peer);
    const auto request4 = std::count(startupBefore.begin(), startupBefore.end(), std::pair<long, long>{0, 4});
    peer.Command(R"({"cmd": "rst"})");
    ASSERT_TRUE(peer.WaitFor("closed"));
    driver.Rebase();
    const auto afterReset = statusRequests();
    ASSERT_TRUE(driver.RunUntil([&] { return statusRequests() >= afterReset + 3; }, 20000));
    ASSERT_TRUE(unit() && unit()->GetInstrument());
    const auto startupAfter = Messages(peer);
    EXPECT_EQ(request4, std::count(startupAfter.begin(), startupAfter.end(), std::pair<long, long>{0, 4}));

    // The analyzer silent: at the 12th missed answer the unit is shut down and deleted.
    peer.Command(R"({"cmd": "set", "silent": true})");
    ASSERT_TRUE(peer.WaitFor("done"));
    const uint32_t silentFrom = clock.TickCount();
    uint32_t missedBefore = 0;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
          if (unit() && unit()->GetInstrument()) missedBefore = unit()->GetInstrument()->GetMissedCount();
          return unit() == nullptr;
        },
        90000));
    EXPECT_EQ(11u, missedBefore);
    const uint32_t periodMs = CInstrument::kPollMs * CInstrument::kTicksPerMiss;
    EXPECT_GE(clock.TickCount() - silentFrom, 11 * periodMs);
    EXPECT_LE(clock.TickCount() - silentFrom, 13 * periodMs);
    driver.Run(3000);  // nothing of the unit runs any more
    EXPECT_EQ(0, CUnitRegistry::CountSystems());
    const auto lines = testsupport::CommandOutput({"/usr/bin/python3", ALDRANE_TEST_DATA_DIR "/instlog_read.py",
                                                   (folder.Path() / "Hardware" / "SN01.log").string()});
    EXPECT_NE(std::string::npos, lines.find("2|The connection to Unit 1 (SN01) was lost; the unit was shut down.|"))
        << lines;
    CUnitRegistry::ShutDownAllUnits();
    driver.Run(200);
    DestroyFileManager();
  }));
}

// A port running when the unit starts: the question is asked; unanswered (No) the unit is abandoned, no
// polling starts and the chain ends.
TEST(UnitTcpStart, RunningPortQuestionNoAbandons) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    testsupport::TempFolder folder("unittcp");
    WriteSettings(folder.Path());
    testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
    CreateFileManager(u"Aldrane K618");
    { CCalData calibration(CFileSpec(CStr::FromUtf8((folder.Path() / "Hardware" / "calSN01.dat").string()))); }
    platform::clock::FakeClock clock(1000, 1700000777);
    testsupport::PeerProcess peer({"--tcp-port", "1040", "--udp-port", "7", "--analyzer", "--app-text", "App 0.9"});
    peer.Command(R"({"cmd": "set", "port_running": 1})");
    ASSERT_TRUE(peer.WaitFor("done"));
    testsupport::LinkDriver driver(clock, &peer);
    ResetUserMessagesForTest();
    StartAnalyzerUnits();
    ASSERT_TRUE(driver.RunUntil([&] { return !IsInstrumentOperationActive(); }, 60000));
    driver.Run(2000);
    EXPECT_EQ(0, CUnitRegistry::CountSystems());
    const auto got = Messages(peer);
    EXPECT_EQ(1, std::count(got.begin(), got.end(), std::pair<long, long>{1, 0}));  // the first status only
    EXPECT_EQ(0, std::count(got.begin(), got.end(), std::pair<long, long>{1, 26}));
    std::vector<std::string> texts;
    for (const auto& item : GetQueuedMessages()) texts.push_back(item.text.ToUtf8());
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "A port of Unit 1 (SN01) is running. Stop it?"));
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "The start-up of Unit 1 (SN01) was abandoned."));
    CUnitRegistry::ShutDownAllUnits();
    DestroyFileManager();
  }));
}

// A real unit without its calibration file: loading the defaults would wipe the analyzer's calibration, so
// it is asked; No (unanswered) skips the record and the start-up goes on with the first status.
TEST(UnitTcpStart, MissingCalibrationFileIsAskedAndNoKeepsTheAnalyzers) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    testsupport::TempFolder folder("unittcp");
    WriteSettings(folder.Path());
    testsupport::CTestDefaults defaults(folder.Path() / "aldrane.ini");
    CreateFileManager(u"Aldrane K618");
    platform::clock::FakeClock clock(1000, 1700000777);
    testsupport::PeerProcess peer({"--tcp-port", "1040", "--udp-port", "7", "--analyzer"});
    testsupport::LinkDriver driver(clock, &peer);
    ResetUserMessagesForTest();
    StartAnalyzerUnits();
    ASSERT_TRUE(driver.RunUntil([&] { return !IsInstrumentOperationActive(); }, 60000));
    EXPECT_EQ(1, CUnitRegistry::CountSystems());
    const auto got = Messages(peer);
    EXPECT_EQ(0, std::count(got.begin(), got.end(), std::pair<long, long>{1, 14}));
    const auto script = std::find(got.begin(), got.end(), std::pair<long, long>{2, 0});
    ASSERT_NE(got.end(), script);
    EXPECT_EQ((std::pair<long, long>{1, 0}), *(script + 1));
    EXPECT_FALSE(fs::exists(folder.Path() / "Hardware" / "calSN01.dat"));
    bool asked = false;
    for (const auto& item : GetQueuedMessages())
      asked = asked || item.text.ToUtf8().rfind("Unit 1 (SN01) has no calibration file", 0) == 0;
    EXPECT_TRUE(asked);
    CUnitRegistry::ShutDownAllUnits();
    DestroyFileManager();
  }));
}

// A fault where the analyzer should answer the start-up's first status request: the request is asked again
// as the instrument's polling asks, and the unit starts within 10 s of the reconnect (or of the fault, when
// the link stays); an analyzer that never answers shuts the unit down at the 12th miss, with its message,
// and the start-up chain ends.
TEST(UnitTcpStart, AFaultAtTheFirstStatusRequestEndsStartedOrShutDown) {
  struct Case {
    const char* fault;
    bool starts;
  };
  const Case cases[] = {{"close_mid", true}, {"rst", true},  {"reset", true}, {"oversize", true}, {"len0", true},
                        {"len1", true},      {"huge", true}, {"short", true}, {"silent", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    EXPECT_TRUE(testsupport::RunInNetNamespace([&c] {
      StartRig rig;
      if (std::string(c.fault) == "silent")
        rig.Do(R"({"cmd": "set", "silent": true})");
      else
        rig.Do(std::string(R"({"cmd": "set", "status_fault": ")") + c.fault + "\"}");
      StartAnalyzerUnits();
      uint32_t from = 0;  // the fault, or the reconnect after it
      size_t seen = 0;
      auto follow = [&] {
        for (; seen < rig.peer->events.size(); ++seen) {
          const std::string ev = rig.peer->events[seen].Get("ev");
          if (ev == "fault" || (ev == "connected" && from != 0)) from = rig.clock.TickCount();
        }
      };
      bool asked = false;  // the status request (silent case)
      ASSERT_TRUE(rig.driver->RunUntil(
          [&] {
            follow();
            for (const auto& e : rig.peer->Events("message"))
              asked = asked || (e.Int("chan") == 1 && e.Int("type") == 14);
            return rig.Started() || (!IsInstrumentOperationActive() && rig.Unit() == nullptr);
          },
          90000));
      EXPECT_EQ(c.starts, rig.Started());
      if (c.starts) {
        ASSERT_NE(0u, from);
        EXPECT_LE(rig.clock.TickCount() - from, 10000u);
        const testsupport::PeerEvent check = rig.Check();
        EXPECT_EQ(1, check.Int("faults"));
        EXPECT_EQ(0, check.Int("faults_unanswered"));
      } else {
        EXPECT_TRUE(asked);
        rig.driver->Run(1000);
        EXPECT_EQ(0, CUnitRegistry::CountSystems());
        EXPECT_TRUE(StartRig::Told("The connection to Unit 1 (SN01) was lost; the unit was shut down."));
      }
      EXPECT_EQ(platform::win::kNoWindow, platform::win::System().CurrentModalWindow());
      EXPECT_EQ(nullptr, CInstInitK614::GetStartingUnit());
    }));
  }
}

// On a started unit a status chunk announcing 4 GiB ends that reception: the next status answer is used and
// the unit stays.
TEST(UnitTcpStart, AFourGigabyteChunkLeavesTheNextStatusAnswerUsed) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    StartRig rig;
    StartAnalyzerUnits();
    ASSERT_TRUE(rig.driver->RunUntil([] { return StartRig::Started(); }, 60000));
    rig.Do(R"({"cmd": "set", "status_fault": "huge"})");
    ASSERT_TRUE(rig.driver->RunUntil([&] { return !rig.peer->Events("fault").empty(); }, 2000));
    const size_t answersBefore = rig.peer->Events("sent").size();
    rig.driver->Run(CInstrument::kPollMs * CInstrument::kTicksPerMiss + 2000);
    ASSERT_TRUE(StartRig::Unit() && StartRig::Unit()->GetInstrument());
    EXPECT_EQ(0u, StartRig::Unit()->GetInstrument()->GetMissedCount());
    EXPECT_GT(rig.peer->Events("sent").size(), answersBefore + 2);
    EXPECT_EQ(0, rig.Check().Int("faults_unanswered"));
    EXPECT_TRUE(StartRig::Told("Instrument message 100 of 4294967295 bytes on channel 1 refused"));
  }));
}

// A started unit whose traffic has moved to its terminals leaves its link idle: for 3 minutes it polls every
// 5 s, counts no time-out and the unit stays. The connection the start-up restarted got its reset request.
TEST(UnitTcpStart, AnIdleStartedLinkPollsEveryFiveSecondsAndKeepsTheUnit) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    StartRig rig({"--terminal-base", "51000"});
    StartAnalyzerUnits();
    ASSERT_TRUE(rig.driver->RunUntil([] { return StartRig::Started(); }, 60000));
    CInstInitK614* owner = static_cast<CInstInitK614*>(StartRig::Unit()->GetLinkOwner());
    ASSERT_TRUE(rig.driver->RunUntil([&] { return owner->GetDataLink()->IsHeld(); }, 5000));
    rig.driver->GivePeerTheClock();
    rig.driver->Run(180000);
    const testsupport::PeerEvent check = rig.Check();
    EXPECT_GE(check.Int("polls"), 35) << check.Get("poll_gaps");
    // The peer stamps frames with the test clock as its last time command told it, a pipe away from the
    // program's socket: on a loaded machine one stamp may lag a few ticks. The gaps' median holds the 5 s to
    // 0.2 s; every gap stays far from the 10 s of a poll held back by the control timer.
    std::vector<int> gaps;
    std::istringstream gapText(check.Get("poll_gaps"));
    for (int gap = 0; gapText >> gap;) gaps.push_back(gap);
    ASSERT_FALSE(gaps.empty());
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 5000, 200) << check.Get("poll_gaps");
    EXPECT_GE(check.Int("poll_gap_min"), 4400) << check.Get("poll_gaps");
    EXPECT_LE(check.Int("poll_gap_max"), 5600) << check.Get("poll_gaps");
    EXPECT_EQ(0u, owner->GetDataLink()->GetTimeoutCount());
    // The start-up's handshake restarted the connection: its reset request reached the old one first.
    EXPECT_EQ(1, check.Int("host_closes"));
    EXPECT_EQ(0, check.Int("host_closes_without_reset"));
    ASSERT_TRUE(StartRig::Unit() && StartRig::Unit()->GetInstrument());
    EXPECT_EQ(0u, StartRig::Unit()->GetInstrument()->GetMissedCount());
  }));
}

// The log front end of the question test: a question is a modal message box of the window layer, whose
// loop the link driver runs.
struct BoxLog : CLogUIInterface {
  // Made the application log; it stays until the log is replaced.
  static BoxLog* Install() {
    auto owned = std::make_unique<BoxLog>();
    BoxLog* log = owned.get();
    InstallApplicationLog(std::move(owned));
    return log;
  }
  std::vector<std::string> told;
  std::vector<int> answers;
  bool Init() override { return true; }
  bool Open() override { return true; }
  std::vector<SMessageItem> Query(const CStr&, int64_t, int64_t, const std::vector<int32_t>&) override { return {}; }
  bool LastSessionUnclosed() override { return false; }
  bool Add(const SMessageItem& item) override {
    told.push_back(item.text.ToUtf8());
    return true;
  }
  int32_t ShowBox(const SMessageItem& item, CWnd*) override {
    told.push_back(item.text.ToUtf8());
    const int answer =
        platform::win::MessageBox(platform::win::kNoWindow, item.text.c_str(), u"Aldrane", platform::win::MB_YESNO);
    answers.push_back(answer);
    return answer == platform::win::IDYES ? SMessageReply::kYesOrOk : SMessageReply::kNo;
  }
  int32_t Reserved() override { return 0; }
};

// The missing-calibration question open while the unit is shut down: the unit ends the question (No) and
// goes only once its modal loop has unwound; a user who answers after the shutdown touches nothing gone.
TEST(UnitTcpStart, TheCalibrationQuestionEndsWithItsUnit) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    StartRig rig({}, false);
    BoxLog* log = BoxLog::Install();
    platform::win::WindowSystem& system = platform::win::System();
    uint32_t openedAt = 0;
    bool shutDown = false, answered = false;
    system.SetInputDriver([&] {
      const platform::win::Hwnd box = system.CurrentModalWindow();
      if (box != platform::win::kNoWindow && openedAt == 0) openedAt = rig.clock.TickCount();
      if (openedAt != 0 && !shutDown && rig.clock.TickCount() - openedAt >= 1000) {
        shutDown = true;
        EXPECT_TRUE(CInstInitK614::GetStartingUnit()->OnLinkTrouble(CCommInstInitBase::kLinkTroubleLimit));
      }
      // Still open 2 s after the shutdown: the user answers Yes.
      if (shutDown && !answered && box != platform::win::kNoWindow && rig.clock.TickCount() - openedAt >= 3000) {
        answered = true;
        system.EndModal(box, platform::win::IDYES);
      }
      return rig.driver->Step();
    });
    StartAnalyzerUnits();
    EXPECT_TRUE(rig.driver->RunUntil([] { return !IsInstrumentOperationActive(); }, 60000));
    rig.driver->Run(1000);
    system.SetInputDriver(nullptr);
    EXPECT_TRUE(shutDown);
    EXPECT_FALSE(answered);
    EXPECT_EQ(std::vector<int>{platform::win::IDNO}, log->answers);
    EXPECT_EQ(platform::win::kNoWindow, system.CurrentModalWindow());
    EXPECT_EQ(0, CUnitRegistry::CountSystems());
    EXPECT_EQ(nullptr, CInstInitK614::GetStartingUnit());
    const std::vector<std::string> told = log->told;
    InstallApplicationLog(nullptr);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(0u, told.front().rfind("Unit 1 (SN01) has no calibration file", 0));
    EXPECT_NE(told.end(),
              std::find(told.begin(), told.end(), "The connection to Unit 1 (SN01) was lost; the unit was shut down."));
    // Nothing of the unit was asked of the analyzer after the question.
    for (const auto& e : rig.peer->Events("message")) EXPECT_NE(1, e.Int("chan")) << e.Int("type");
  }));
}

// The missing-calibration question left open while the connection is reset and comes back: the link takes
// the new connection's acknowledge and polls within 10 s, the unit stays through 20 s of it (12 link time-outs
// would give it up), the question still waits and nothing answers it; the user's Yes then goes on to the
// calibration record and the started unit.
TEST(UnitTcpStart, TheCalibrationQuestionOpenThroughAReconnectKeepsTheLink) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    StartRig rig({}, false);
    BoxLog* log = BoxLog::Install();
    platform::win::WindowSystem& system = platform::win::System();
    auto connections = [&] { return rig.peer->Events("connected").size(); };
    uint32_t openedAt = 0, reconnectedAt = 0;
    size_t reconnectEvent = 0;
    bool dropped = false, answered = false, openThrough = false;
    system.SetInputDriver([&] {
      const platform::win::Hwnd box = system.CurrentModalWindow();
      const uint32_t now = rig.clock.TickCount();
      if (box != platform::win::kNoWindow && openedAt == 0) openedAt = now;
      if (openedAt != 0 && !dropped && now - openedAt >= 1000) {
        dropped = true;
        rig.peer->Command(R"({"cmd": "rst"})");
        EXPECT_TRUE(rig.peer->WaitFor("closed"));
        rig.driver->Rebase();
      }
      if (dropped && reconnectedAt == 0 && connections() == 2) {
        reconnectedAt = now;
        reconnectEvent = rig.peer->events.size();
      }
      if (reconnectedAt != 0 && !answered && now - reconnectedAt >= 20000) {
        openThrough =
            box != platform::win::kNoWindow && CInstInitK614::GetStartingUnit() != nullptr && log->answers.empty();
        answered = true;
        if (box != platform::win::kNoWindow) system.EndModal(box, platform::win::IDYES);
      }
      return rig.driver->Step();
    });
    rig.driver->GivePeerTheClock();
    StartAnalyzerUnits();
    EXPECT_TRUE(rig.driver->RunUntil([] { return StartRig::Started(); }, 90000));
    system.SetInputDriver(nullptr);
    const std::vector<int> answers = log->answers;
    InstallApplicationLog(nullptr);
    ASSERT_NE(0u, reconnectedAt);
    EXPECT_TRUE(openThrough);
    EXPECT_EQ(std::vector<int>{platform::win::IDYES}, answers);
    // The new connection: its reset request acknowledged once, then polls, the first within 10 s.
    std::vector<long> controls;
    std::vector<long> at;
    for (size_t i = reconnectEvent; i < rig.peer->events.size(); ++i) {
      const auto& e = rig.peer->events[i];
      if (e.Get("ev") != "frame") continue;
      controls.push_back(e.Int("control"));
      at.push_back(e.Int("at"));
    }
    ASSERT_FALSE(controls.empty());
    EXPECT_EQ(0x03E0, controls.front());
    EXPECT_EQ(1, std::count(controls.begin(), controls.end(), 0x03E0));
    const auto poll = std::find(controls.begin(), controls.end(), 0x03FE);
    ASSERT_NE(controls.end(), poll);
    EXPECT_LE(at[static_cast<size_t>(poll - controls.begin())] - at.front(), 10000);
    // After the answer: the calibration record, then the first status.
    const auto got = Messages(*rig.peer);
    EXPECT_EQ(1, std::count(got.begin(), got.end(), std::pair<long, long>{1, 14}));
  }));
}

}  // namespace unittcp_test
