// A unit's start-up over TCP against the analyzer's side (tools/instrument-peer.py --analyzer) on the
// virtual clock: the firmware goes in blocks, the analyzer restarts its application, the checksum is
// compared, then the script channel, the calibration record and the status polling follow; the unit
// outlives a connection reset and is shut down at the 12th missed status answer.
#include <algorithm>
#include <filesystem>
#include <fstream>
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

}  // namespace unittcp_test
