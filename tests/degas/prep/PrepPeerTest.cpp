// The preparation unit over a real link: the unit's simulator (tools/prep-unit-peer.py) on TCP port
// 52000 of 127.0.0.1 in a private network namespace, or on a pseudo-terminal; the fake clock moves only
// when the simulator has read everything sent.
#include <filesystem>

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/prep/OndrixChain.h"
#include "degas/prep/SimpleComTransports.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "platform/os/SerialPorts.h"

namespace {

// A relative path, so the tests have to be started from the folder that holds tools.
const char* const kPrepPeer = "tools/prep-unit-peer.py";

// A view that counts how often it is closed and then deletes itself, so it must be created with
// new. The counter belongs to the test and has to outlive the view.
struct SPrepPeerView : COndrixStatusView {
  int* closes;
  explicit SPrepPeerView(int* c) : closes(c) {}
  void ShowPortSampleText(int, const CStr&) override {}
  void ShowPortStatusText(int, const CStr&) override {}
  void ShowPortTemperature(int, uint16_t) override {}
  void ShowPortSetPoint(int, uint16_t) override {}
  void ShowPortValve(int, bool) override {}
  void BringUp() override {}
  void Close() override {
    // Counted before the delete, since the pointer to the counter is a member of this object.
    ++*closes;
    delete this;
  }
};

// The frames as the simulator received them, in order of arrival. They show what crossed the link,
// not just what the host meant to send.
std::vector<std::string> PeerFrames(const testsupport::PeerProcess& peer) {
  std::vector<std::string> out;
  for (const testsupport::PeerEvent& e : peer.Events("frame")) out.push_back(e.Get("text"));
  return out;
}

size_t CountOf(const std::vector<std::string>& frames, const std::string& f) {
  return static_cast<size_t>(std::count(frames.begin(), frames.end(), f));
}

// The settings folder with its hardware folder, and the application log.
struct SPrepPeerWorld {
  testsupport::TempFolder folder{"prep"};
  std::unique_ptr<testsupport::CTestDefaults> defaults;
  std::shared_ptr<SFakeLogRecord> log;
  SPrepPeerWorld() {
    // The hardware folder and the defaults must be in place before a test builds its chain, so
    // each test creates this world first.
    std::filesystem::create_directories(folder.Path() / "Hardware");
    defaults = std::make_unique<testsupport::CTestDefaults>(folder.Path() / "aldrane.ini");
    InstallFakeLog(log);
  }
  // Done in the destructor so that the log hook is also removed when an ASSERT leaves the test
  // early.
  ~SPrepPeerWorld() { ResetUserMessagesForTest(); }
};

}  // namespace

// Follows a unit from its first query to a running degas table and compares the exact text of the
// frames the simulator receives.
TEST(PrepPeer, IdentifiesOverTcpAndSendsThePortCommands) {
  // With a network namespace of its own, the fixed port 52000 cannot clash with other tests or
  // programs. The EXPECT carries the result of the body out to this test.
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    SPrepPeerWorld world;
    platform::clock::FakeClock clock(1000, 1700000000);
    testsupport::PeerProcess peer({"--minute-ms", "1000"}, kPrepPeer);
    // Makes the first model query come back without a usable model, so the unit has to send ;0EXE;
    // and ask again. The serial number has leading zeros, which the host drops: 0042 is shown as
    // 42.
    peer.Command(R"({"cmd":"set","model_after_exe":true,"serial":"0042"})");
    testsupport::LinkDriver driver(clock, &peer);
    driver.GivePeerTheClock();
    CGasAdsOndrixChain chain(4016, 1, 52000, u"127.0.0.1");
    const std::shared_ptr<COndrix> unit = chain.GetUnits().front();
    ASSERT_TRUE(driver.RunUntil([&] { return unit->GetUnitState() == COndrix::kIdentified; }, 20000));
    EXPECT_EQ(unit->GetSerialNumber().ToUtf8(), "42");
    EXPECT_EQ(unit->GetFirstField().ToUtf8(), "PREP-1");
    EXPECT_EQ(unit->GetModelField().ToUtf8(), "Q43");
    // Eight commands are queued in one go, partly through the unit and partly straight through its
    // channel. They must reach the simulator in this order.
    unit->CancelPort(2);
    unit->GetChannel()->ClearPortMessage(1);
    unit->SetValve(2, true);
    unit->SendSkip(4);
    // Two and three digits in turn: the number follows the port digit without padding, so the
    // frames are ;0TMP395; and ;0TMP3100;.
    unit->SetPortTemperature(3, 95);
    unit->SetPortTemperature(3, 100);
    const NOndrix::SDegasStep steps[] = {{200, 10, 60}, {300, 5, 120}};
    unit->GetChannel()->SendDegasTable(3, steps, 2);
    // No steps and a null pointer are a valid empty table, sent as port 5 with the count 0.
    unit->GetChannel()->SendDegasTable(5, nullptr, 0);
    // Five opening frames, the first status query among them, and the eight commands above.
    const size_t expected = 13;
    ASSERT_TRUE(driver.RunUntil([&] { return PeerFrames(peer).size() >= expected; }, 30000));
    const std::vector<std::string> frames = PeerFrames(peer);
    // The wait above guarantees 13 frames, so taking the first five stays within the list.
    const std::vector<std::string> start(frames.begin(), frames.begin() + 5);
    EXPECT_EQ(start, (std::vector<std::string>{";0GSN;", ";0QRY;", ";0EXE;", ";0QRY;", ";0STT;"}));
    std::vector<std::string> commands;
    for (const std::string& f : frames)
      if (f != ";0STT;") commands.push_back(f);
    // With the status queries already left out, the opening has four frames: the serial number,
    // the model, ;0EXE; and the model again.
    commands.erase(commands.begin(), commands.begin() + 4);
    EXPECT_EQ(commands, (std::vector<std::string>{";0CAN2;", ";0CLR1;", ";0VAL2O;", ";0SKP4;", ";0TMP395;",
                                                  ";0TMP3100;", ";0DEG32200 10 60 300 5 120 ;", ";0DEG50;"}));
    // The simulator runs the table: port 4 ramps, and the unit sees it.
    ASSERT_TRUE(driver.RunUntil([&] { return unit->GetPort(3).phase != NOndrix::kPhaseIdle; }, 5000));
    EXPECT_TRUE(world.log->boxes.empty());
  }));
}

// Replies that make no sense must neither end the identification nor count as missing. The unit
// drops them and asks again.
TEST(PrepPeer, FaultyRepliesAreIgnoredAndTheUnitPollsOn) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    SPrepPeerWorld world;
    platform::clock::FakeClock clock(1000, 1700000000);
    testsupport::PeerProcess peer({}, kPrepPeer);
    // Eleven digits are not taken as a serial number. The unit is identified all the same and
    // shows "---" in its place.
    peer.Command(R"({"cmd":"set","serial":"12345678901"})");
    testsupport::LinkDriver driver(clock, &peer);
    CGasAdsOndrixChain chain(4016, 1, 52000, u"127.0.0.1");
    const std::shared_ptr<COndrix> unit = chain.GetUnits().front();
    ASSERT_TRUE(driver.RunUntil([&] { return unit->GetUnitState() == COndrix::kIdentified; }, 20000));
    EXPECT_EQ(unit->GetSerialNumber().ToUtf8(), "---");
    for (const char* fault : {"bad_stt", "long_reply", "early_bytes"}) {
      // The raw string ends inside the JSON value, so the fault's name and the closing quote and
      // brace are added after it, as in {"cmd":"set","fault":"bad_stt"}.
      peer.Command(std::string(R"({"cmd":"set","fault":")") + fault + "\"}");
      // For this fault a command goes out as well, so a frame other than a status query is on the
      // line while it is active.
      if (std::string(fault) == "early_bytes") unit->SendSkip(0);
      // Counted after the fault has been set. Three more queries then show that polling outlives
      // the faulty replies.
      const size_t before = CountOf(PeerFrames(peer), ";0STT;");
      ASSERT_TRUE(driver.RunUntil([&] { return CountOf(PeerFrames(peer), ";0STT;") >= before + 3; }, 30000)) << fault;
      EXPECT_EQ(unit->GetChannel()->GetIdentState(), COndrixCom::kIdentified) << fault;
      // A faulty reply is still a sign of life, so the count of unanswered queries stays at 0.
      EXPECT_EQ(unit->GetChannel()->GetMissCount(), 0) << fault;
    }
    EXPECT_FALSE(unit->IsCommunicationLost());
  }));
}

// A unit that falls silent after identification is connected anew three times. After that the
// chain gives up, closes the status window and stops sending.
TEST(PrepPeer, WatchdogRebuildsThreeTimesThenNamesTheUnits) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    SPrepPeerWorld world;
    platform::clock::FakeClock clock(1000, 1700000000);
    testsupport::PeerProcess peer({}, kPrepPeer);
    testsupport::LinkDriver driver(clock, &peer);
    int closes = 0;
    // Each view is made with new because it deletes itself in Close().
    COndrix::SetStatusViewMaker([&closes](COndrix&) -> COndrixStatusView* { return new SPrepPeerView(&closes); });
    CGasAdsOndrixChain chain(4016, 1, 52000, u"127.0.0.1");
    const std::shared_ptr<COndrix> unit = chain.GetUnits().front();
    ASSERT_TRUE(driver.RunUntil([&] { return unit->GetUnitState() == COndrix::kIdentified; }, 20000));
    unit->ShowStatusWindow();
    peer.Command(R"({"cmd":"set","fault":"silent"})");
    std::vector<uint32_t> rebuilds;
    // The connection over which the unit was identified is already in the events; just the later
    // ones count as rebuilds.
    size_t seen = 1;
    // The condition is called again and again while the driver runs, so it also serves to note the
    // fake time of each new connection.
    ASSERT_TRUE(driver.RunUntil(
        [&] {
          const size_t n = peer.Events("connected").size();
          if (n > seen) {
            seen = n;
            rebuilds.push_back(clock.TickCount());
          }
          return chain.IsGivenUp();
        },
        400000));
    // Each new connection opens with the serial-number query.
    std::vector<std::string> firsts;
    bool next = false;
    for (const testsupport::PeerEvent& e : peer.events) {
      // Marks that the next frame is the first of a new connection. The mark is cleared with that
      // frame, which leaves one entry per connection.
      if (e.Get("ev") == "connected") next = true;
      if (e.Get("ev") == "frame" && next) {
        firsts.push_back(e.Get("text"));
        next = false;
      }
    }
    // Four connections: the original one and three rebuilds. Each starts again from the
    // identification and does not resume the status queries.
    EXPECT_EQ(firsts, std::vector<std::string>(4, ";0GSN;"));
    ASSERT_EQ(rebuilds.size(), 3u);
    // The first after 30 s of unanswered status queries and 40 s of silence; then 40 s apart.
    EXPECT_NEAR(static_cast<double>(rebuilds[1] - rebuilds[0]), 40000, 1000);
    EXPECT_NEAR(static_cast<double>(rebuilds[2] - rebuilds[1]), 40000, 1000);
    EXPECT_TRUE(chain.IsGivenUp());
    // The window outlasts the rebuilds and is closed a single time, not once per attempt.
    EXPECT_EQ(closes, 1);
    // Each failed identification after a rebuild is reported (the unit was identified before), then the list.
    ASSERT_EQ(world.log->boxes.size(), 4u);
    const std::string text = world.log->boxes.back().text.ToUtf8();
    EXPECT_NE(text.find("units 1 "), std::string::npos) << text;
    const size_t frames = PeerFrames(peer).size();
    // Another 200 seconds, five times the spacing of the rebuilds, in which a chain that had not
    // stopped would have sent something.
    driver.Run(200000);
    EXPECT_EQ(PeerFrames(peer).size(), frames);
    // The maker is static and captures a local counter of this test.
    COndrix::SetStatusViewMaker(nullptr);
  }));
}

TEST(PrepPeer, UnitSwitchedOnLaterIsFoundWithoutAWord) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    SPrepPeerWorld world;
    platform::clock::FakeClock clock(1000, 1700000000);
    CGasAdsOndrixChain chain(4016, 1, 52000, u"127.0.0.1");
    const std::shared_ptr<COndrix> unit = chain.GetUnits().front();
    {
      // Runs the clock with no simulator at all, so every connection attempt in these 130 seconds
      // fails. The driver ends with this block, before the second one takes over the same clock.
      testsupport::LinkDriver alone(clock, nullptr);
      alone.Run(130000);
    }
    EXPECT_NE(unit->GetUnitState(), COndrix::kIdentified);
    testsupport::PeerProcess peer({}, kPrepPeer);
    testsupport::LinkDriver driver(clock, &peer);
    // The simulator came up after the chain, so this succeeds just when the chain goes on trying
    // to connect.
    ASSERT_TRUE(driver.RunUntil([&] { return unit->GetUnitState() == COndrix::kIdentified; }, 90000));
    // The unit had not been identified before, so its absence is not reported. It does not use up
    // the chain's attempts either, unlike a unit lost later.
    EXPECT_TRUE(world.log->boxes.empty());
    EXPECT_FALSE(chain.IsGivenUp());
  }));
}

// Checks the serial settings on a handle of the test's own first, then lets a chain identify the
// same simulated unit over that device.
TEST(PrepPeer, SerialLinkOnAPseudoTerminal) {
  SPrepPeerWorld world;
  platform::clock::FakeClock clock(1000, 1700000000);
  testsupport::PeerProcess peer({"--pty"}, kPrepPeer);
  // The simulator reports the path of its pseudo-terminal in the ready event, and nothing can be
  // opened before that is known.
  const std::vector<testsupport::PeerEvent> ready = peer.Events("ready");
  ASSERT_FALSE(ready.empty());
  const std::string device = ready[0].Get("pty");
  ASSERT_FALSE(device.empty());
  {
    int error = 0;
    const platform::serial::SerialHandle h = platform::serial::OpenSerialDevice(device, error);
    ASSERT_NE(h, platform::serial::kNoSerial) << error;
    ASSERT_EQ(platform::serial::ConfigureSerialDevice(h), 0);
    // A second open of the same device is refused while the first holds it.
    EXPECT_EQ(platform::serial::OpenSerialDevice(device, error), platform::serial::kNoSerial);
    termios t{};
    ASSERT_EQ(::tcgetattr(h, &t), 0);
    // The line is expected at 19200 baud with 8 data bits, no parity, one stop bit and no
    // handshake.
    EXPECT_EQ(::cfgetispeed(&t), B19200);
    EXPECT_EQ(::cfgetospeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARENB | CRTSCTS), 0u);
    // No software handshake, no translation of line ends, no line editing and no echo: the bytes
    // of a frame have to pass unchanged, in pieces of whatever length arrives.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // The device is held exclusively, so the chain below could not open it while this handle is
    // still there.
    platform::serial::CloseSerialDevice(h);
  }
  CGasAdsOndrixChain chain(4016, 3, 1, device);
  ASSERT_NE(chain.GetLink(), nullptr);
  EXPECT_FALSE(chain.IsTcpMode());
  const std::shared_ptr<COndrix> unit = chain.GetUnits().front();
  EXPECT_EQ(unit->GetUnitFile().GetName().ToUtf8(), "OndrixUnit4-1");
  // Time moves once the simulator has read all that was written.
  for (int i = 0; i < 400 && unit->GetUnitState() != COndrix::kIdentified; ++i) {
    // Real bytes take real time on the terminal while the clock is driven by hand. Waiting until
    // the simulator has received everything written keeps the fake time from running into a
    // timeout before an answer could come.
    for (int w = 0; w < 200 && peer.received < chain.GetLink()->GetBytesWritten(); ++w) peer.Poll(10);
    ::usleep(2000);
    clock.Advance(100);
    TickTimerService();
  }
  EXPECT_EQ(unit->GetUnitState(), COndrix::kIdentified);
  EXPECT_EQ(unit->GetSerialNumber().ToUtf8(), "123456789");
  const std::vector<std::string> frames = PeerFrames(peer);
  ASSERT_GE(frames.size(), 2u);
  // The identification starts with the same two queries as over TCP. No ;0EXE; is called for here,
  // as the simulator was not told to hold back its model.
  EXPECT_EQ(frames[0], ";0GSN;");
  EXPECT_EQ(frames[1], ";0QRY;");
}
