// The instrument object on the demonstration analyzer (the in-process link) and on a peer that stops
// answering, on a fake clock.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/demo/DemoPhysicalK614.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/model/CalInfo.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/Instrument.h"
#include "instrument/model/ManualSrc.h"
#include "instrument/model/ModelRig.h"
#include "instrument/model/StatusSrc.h"
#include "persistence/files/FileManager.h"

namespace fs = std::filesystem;

namespace {

struct SOwner : CInstrumentOwner {
  bool OnLinkTrouble(uint32_t missed) override {
    asked.push_back(missed);
    return missed >= 12;
  }
  std::vector<uint32_t> asked;
};

struct SStatusCount : CStatusSnk {
  using CStatusSnk::CStatusSnk;
  void OnStatusBlock(const uint8_t*) override { ++blocks; }
  void OnPortSample(int, uint16_t, const CStr&, const CStr&, uint8_t) override { ++items; }
  void OnOutgasRate(float) override { ++items; }
  int blocks = 0;
  int items = 0;
};

struct SValves : CManualSnk {
  using CManualSnk::CManualSnk;
  void OnValve(int valve, int open) override {
    calls.push_back("valve " + std::to_string(valve) + " " + std::to_string(open));
  }
  void OnManifoldTemperature(double, double) override { calls.push_back("temperature"); }
  void OnPressure(int, double, double) override { calls.push_back("pressure"); }
  void OnServo(const uint8_t*) override { calls.push_back("servo"); }
  void OnElevator(const uint8_t*) override { calls.push_back("elevator"); }
  void OnCalibrationBlock(const uint8_t*) override { calls.push_back("calibration"); }
  void OnUpdateEnd() override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

class InstrumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateFileManager(u"Aldrane K618");
    fs::create_directories(m_folder.Path() / "Hardware");
    std::ofstream(m_folder.Path() / "aldrane.ini") << "[Unit 1]\nSerial=DEMO1\n";
    m_unit = std::make_shared<CInstConfigK614>(1);
  }
  void TearDown() override {
    DestroyFileManager();
    ResetUserMessagesForTest();
  }

  platform::clock::FakeClock m_clock{1000, 1780000000};
  testsupport::TempFolder m_folder{"instrument"};
  testsupport::CTestDefaults m_defaults{m_folder.Path() / "aldrane.ini"};
  std::shared_ptr<CInstConfigK614> m_unit;
};

TEST_F(InstrumentTest, OnTheDemoTheStatusIsPolledAndFannedOut) {
  CDemoPhysicalK614 demo;
  CCommDataLink link(&demo);
  testsupport::LinkDriver driver(m_clock, nullptr);
  auto device = std::make_unique<CDeviceK614>(&link);
  struct SFirst : CDeviceK614Notify {
    std::vector<uint8_t> block;
    void OnStatusBlock(const uint8_t* b) override { block.assign(b, b + NAnalyzer::kStatusSize); }
  } first;
  device->RequestStatus(&first);
  ASSERT_TRUE(driver.RunUntil([&] { return !first.block.empty(); }, 2000));
  SOwner owner;
  CInstrument instrument(&owner, std::move(device), first.block.data(), nullptr, m_unit);
  // A fresh demonstration unit: an outgas rate of 4.0e-6, 0.594 of the limit, lights LED 1 alone.
  auto& outgas = static_cast<CManifoldOutgasRateDiag&>(instrument.GetDiagData()->GetItem(CDiagDataK618::kOutgasRate));
  EXPECT_EQ(outgas.GetRate(), 4.0e-6f);
  EXPECT_EQ(outgas.GetLeds(), 0x01u);

  SStatusCount status(instrument.GetStatusSource());
  ASSERT_TRUE(status.Register());
  EXPECT_EQ(status.items, 4);  // three port samples and the outgas rate among the 41
  SValves valves(instrument.GetManualSource());
  valves.Register();
  EXPECT_EQ(valves.calls.size(), 17u + 1 + 6 + 3 + 1);  // the items it shows of the 33, then the end
  valves.calls.clear();

  instrument.StartPolling();
  driver.Run(5000);
  EXPECT_GE(status.blocks, 9);  // one request 0 every 500 ms, each answered
  EXPECT_LE(status.blocks, 10);
  EXPECT_TRUE(owner.asked.empty());

  // A valve opened by hand: the analyzer's valve word changes at once, the listeners hear it with the next
  // status only.
  const int before = status.blocks;
  instrument.GetManualSource()->OpenValve(3);
  ASSERT_TRUE(
      driver.RunUntil([&] { return (NAnalyzer::Get32(demo.GetAnalyzer().GetDevice().GetStatus()) & 0x4) != 0; }, 400));
  if (status.blocks == before) {
    EXPECT_TRUE(valves.calls.empty());
  }
  ASSERT_TRUE(driver.RunUntil([&] { return status.blocks > before; }, 1000));
  EXPECT_EQ(valves.calls, (std::vector<std::string>{"valve 3 1", "end"}));
}

TEST_F(InstrumentTest, APeerThatStopsAnsweringCountsMissesAndAsksEveryTime) {
  modeltest::SDeviceRig rig;
  auto device = std::make_unique<CDeviceK614>(&rig.link);
  const std::vector<uint8_t> first(NAnalyzer::kStatusSize, 0);
  SOwner owner;
  CInstrument instrument(&owner, std::move(device), first.data(), nullptr, m_unit);
  instrument.StartPolling();
  auto tick = [&](int n) {
    for (int i = 0; i < n; ++i) {
      m_clock.Advance(CInstrument::kPollMs);
      TickTimerService();
      rig.Pump();
    }
  };
  auto statusRequests = [&] {
    int n = 0;
    for (const auto& [type, data] : rig.requests.got) n += type == 0 ? 1 : 0;
    return n;
  };
  tick(1);
  EXPECT_EQ(statusRequests(), 1);
  tick(5);
  EXPECT_EQ(statusRequests(), 1);
  EXPECT_TRUE(owner.asked.empty());
  tick(1);  // the seventh tick without an answer: one miss, the request again
  EXPECT_EQ(owner.asked, std::vector<uint32_t>{1});
  EXPECT_EQ(statusRequests(), 2);
  tick(14);
  EXPECT_EQ(owner.asked, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(statusRequests(), 4);

  // A late answer clears every counter; the next tick asks anew.
  rig.requests.Answer(100, std::vector<uint8_t>(NAnalyzer::kStatusSize, 0));
  rig.Pump();
  EXPECT_EQ(instrument.GetMissedCount(), 0u);
  tick(1);
  EXPECT_EQ(statusRequests(), 5);

  // Twelve misses: the owner ends the polling, no request 0 is sent again.
  tick(12 * 7);
  ASSERT_EQ(owner.asked.size(), 15u);
  EXPECT_EQ(owner.asked.back(), 12u);
  EXPECT_FALSE(instrument.IsPolling());
  const int last = statusRequests();
  EXPECT_EQ(last, 5 + 12);
  tick(30);
  EXPECT_EQ(statusRequests(), last);
}

TEST_F(InstrumentTest, AReconnectDropsAPendingStoreAndAStatusRequest) {
  modeltest::SDeviceRig rig;
  auto device = std::make_unique<CDeviceK614>(&rig.link);
  const std::vector<uint8_t> first(NAnalyzer::kStatusSize, 0);
  SOwner owner;
  CInstrument instrument(&owner, std::move(device), first.data(), nullptr, m_unit);
  CCalInfo info(m_unit, instrument.GetManualSource(), nullptr, m_unit->GetCalibrationFile());
  // A restore from a copy of the unit's own file.
  const fs::path copy = m_folder.Path() / "copy.dat";
  fs::copy_file(m_unit->GetCalibrationFile().GetFullPath().ToUtf8(), copy);
  ASSERT_TRUE(info.RestoreFromFile(CFileSpec(CStr::FromUtf8(copy.string()))));
  instrument.StartPolling();
  m_clock.Advance(CInstrument::kPollMs);
  TickTimerService();
  rig.Pump();
  EXPECT_EQ(info.GetPendingStores(), 1);
  const size_t sent = rig.requests.got.size();
  rig.link.StartReset();
  rig.Pump();
  EXPECT_EQ(info.GetPendingStores(), 0);
  // The status request of the old link is asked again at the next tick.
  for (int i = 0; i < 4 && rig.requests.got.size() == sent; ++i) {
    m_clock.Advance(CInstrument::kPollMs);
    TickTimerService();
    rig.Pump();
  }
  ASSERT_GT(rig.requests.got.size(), sent);
  EXPECT_EQ(rig.requests.got.back().first, 0);
}

}  // namespace
