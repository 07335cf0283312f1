// A normal analysis of one sample on port 2 (index 1) on a demonstration unit, in-process and over TCP:
// the block and the start script, the data fetched and saved after every answer, the run closed.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/demo/DemoPhysicalK614.h"
#include "instrument/demo/ServedLink.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/model/Instrument.h"
#include "persistence/subsets/ReportDest.h"
#include "sample/collected/GasAdsCollectedData.h"

namespace analysisrun_test {

using namespace NAnalyzer;

// The wizard around the step: the keys it was given.
struct KeyWizard : CWizzardHandler {
  std::vector<int32_t> keys;
  void OnKey(int32_t key) override { keys.push_back(key); }
};

// What the sample file held after one answer, read from the file by a document of its own.
struct SFileView {
  int answer = 0;
  uint16_t status = 0;
  float warm = 0, cold = 0;
  std::vector<std::pair<float, float>> points;
  int64_t end = 0;
};

SFileView ReadFile(const CFileSpec& file, int answer) {
  SFileView v;
  v.answer = answer;
  CGasAdsSample sample(file, kHVIReading);
  v.status = sample.GetStatus();
  CGasAdsCollectedData* data = sample.GetCollectedData();
  if (!data) return v;
  if (data->GetFreeSpace().IsWarmMeasured())
    v.warm = static_cast<float>(data->GetFreeSpace().GetMeasuredWarmFreeSpace());
  if (data->GetFreeSpace().IsColdMeasured())
    v.cold = static_cast<float>(data->GetFreeSpace().GetMeasuredColdFreeSpace());
  const CPressureTable& table = data->GetPressureTable().GetPointTable();
  for (uint32_t i = 0; i < table.GetCount(); ++i)
    v.points.emplace_back(static_cast<float>(table.GetPoint(i).GetValue(0)),
                          static_cast<float>(table.GetPoint(i).GetValue(2)));
  v.end = data->GetEnd().ToTime64();
  return v;
}

// The running step, re-reading the sample file after every answer it handled.
class CObservedState : public CAnlysisState {
 public:
  using CAnlysisState::CAnlysisState;
  CFileSpec file;
  std::vector<SFileView> views;
  void OnFreeSpaceReply(const uint8_t* r) override {
    After([&] { CAnlysisState::OnFreeSpaceReply(r); }, 103);
  }
  void OnPoValueReply(const uint8_t* r) override {
    After([&] { CAnlysisState::OnPoValueReply(r); }, 104);
  }
  void OnPoReadingsReply(const uint8_t* r) override {
    After([&] { CAnlysisState::OnPoReadingsReply(r); }, 105);
  }
  void OnPoReadingReply(const uint8_t* r) override {
    After([&] { CAnlysisState::OnPoReadingReply(r); }, 106);
  }
  void OnPointsReply(const uint8_t* r) override {
    After([&] { CAnlysisState::OnPointsReply(r); }, 107);
  }
  void OnPointReply(const uint8_t* r) override {
    After([&] { CAnlysisState::OnPointReply(r); }, 108);
  }

 private:
  template <class F>
  void After(F handle, int answer) {
    handle();
    views.push_back(ReadFile(file, answer));
  }
};

struct SRun {
  std::vector<SFileView> views;
  std::vector<int32_t> keys;
  std::vector<uint16_t> portStates;  // port 1's state after each status answer that changed it
  SFileView final;
};

// The demonstration analyzer behind a loopback TCP link, on a fake clock.
struct SServedAnalyzer {
  platform::clock::FakeClock clock{1000, 1700000000};
  ServedTcpLink tcp{1040};
  CDemoAnalyzerK614 analyzer{&tcp.unitLink};
  testsupport::LinkDriver driver{clock, nullptr};
};

class AnalysisRunTest : public analysisrig::CAnalysisRig {
 protected:
  // The run on the program's end of a data link whose far side is the demonstration analyzer.
  void Drive(CCommDataLink& link, testsupport::LinkDriver& driver, SRun& run, const std::string& name) {
    const CFileSpec file = MakeSample(name, {0.05, 0.1, 0.2});
    auto device = std::make_unique<CDeviceK614>(&link);
    struct First : CDeviceK614Notify {
      std::vector<uint8_t> block;
      void OnStatusBlock(const uint8_t* b) override { block.assign(b, b + kStatusSize); }
    } first;
    device->RequestStatus(&first);
    ASSERT_TRUE(driver.RunUntil([&] { return !first.block.empty(); }, 5000));
    CInstrument instrument(nullptr, std::move(device), first.block.data(), std::make_unique<CScrCommTransport>(&link),
                           m_config);
    instrument.StartPolling();
    auto samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    const bool assigned = samples->AssignSampleFile(1, file);
    if (!assigned)
      for (const auto& m : m_record->boxes)
        ADD_FAILURE() << m.text.ToUtf8() << " / status " << CAnalysisSamplesData::ReadFileStatus(file);
    ASSERT_TRUE(assigned);
    KeyWizard wizard;
    CReportDest first_, second_;
    NSampleTubeFreeSpace::SSelection selection(3);
    CObservedState state(&wizard, nullptr, samples, 0, 0, &second_, &first_, instrument.GetStatusSource(),
                         instrument.GetScriptTransport(), nullptr, m_config, instrument.GetManualSource(),
                         instrument.GetDiagData(), &selection);
    state.file = file;
    state.Begin();
    uint16_t last = 0xFFFF;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
          if (state.GetPortState(1) != last) run.portStates.push_back(last = state.GetPortState(1));
          return !wizard.keys.empty();
        },
        120000));
    run.views = state.views;
    run.keys = wizard.keys;
    state.End();
    run.final = ReadFile(file, 0);
  }

  static void CheckRun(const SRun& run) {
    EXPECT_EQ(std::vector<int32_t>{1}, run.keys);
    // Running (1), then closed (5) when the script has ended.
    ASSERT_GE(run.portStates.size(), 3u);
    EXPECT_EQ(0, run.portStates[0]);
    EXPECT_EQ(1, run.portStates[1]);
    EXPECT_EQ(5, run.portStates.back());
    ASSERT_FALSE(run.views.empty());
    // During the run the file holds the sample in analysis and what came so far.
    const SFileView& fs = run.views.front();
    EXPECT_EQ(103, fs.answer);
    EXPECT_EQ(2, fs.status);
    EXPECT_EQ(static_cast<float>(12.1234), fs.warm);
    EXPECT_EQ(static_cast<float>(29.1234), fs.cold);
    size_t held = 0;
    for (const SFileView& v : run.views) {
      EXPECT_GE(v.points.size(), held) << v.answer;
      held = v.points.size();
      EXPECT_EQ(2, v.status);
    }
    const std::vector<std::pair<float, float>> points = {{39.0f, 3.9f}, {77.0f, 7.7f}, {153.0f, 15.3f}};
    EXPECT_EQ(points, run.views.back().points);
    EXPECT_EQ(points, run.final.points);
    EXPECT_EQ(static_cast<float>(12.1234), run.final.warm);
    EXPECT_EQ(static_cast<float>(29.1234), run.final.cold);
    // Complete, with its end time.
    EXPECT_EQ(1, run.final.status);
    EXPECT_NE(0, run.final.end);
  }
};

TEST_F(AnalysisRunTest, NormalAnalysisOnPort2InProcessAndOverTcp) {
  SRun local;
  {
    platform::clock::FakeClock clock(1000, 1700000000);
    CDemoPhysicalK614 demo;
    CCommDataLink link(&demo);
    testsupport::LinkDriver driver(clock, nullptr);
    Drive(link, driver, local, "local.SMP");
    // The demonstration analyzer got the block of port index 1 only.
    const std::vector<uint8_t>& block = demo.GetAnalyzer().GetDevice().GetPortBlock(1);
    EXPECT_EQ(1, Get16(block.data()));
    EXPECT_EQ(1, block[NBlock::kFreeSpaceMeasured]);
    EXPECT_EQ(1, block[NBlock::kPoMode]);
    EXPECT_EQ(3, Get16(block.data() + NBlock::kTargetCount));
  }
  CheckRun(local);

  const std::string stream = (m_folder.Path() / "stream.bin").string();
  SRun overTcp;
  EXPECT_TRUE(testsupport::RunInNetNamespace([&] {
    SServedAnalyzer served;
    ASSERT_TRUE(served.tcp.Connect(served.driver, u"K618", u"DEM1"));
    ServedTcpLink& tcp = served.tcp;
    Drive(tcp.link, served.driver, overTcp, "tcp.SMP");
    CheckRun(overTcp);
    // Equal data either way.
    ASSERT_EQ(local.views.size(), overTcp.views.size());
    for (size_t i = 0; i < local.views.size(); ++i) {
      EXPECT_EQ(local.views[i].answer, overTcp.views[i].answer) << i;
      EXPECT_EQ(local.views[i].points, overTcp.views[i].points) << i;
    }
    std::ofstream(stream, std::ios::binary)
        .write(reinterpret_cast<const char*>(tcp.served.Received().data()),
               static_cast<std::streamsize>(tcp.served.Received().size()));
  }));

  // What the analyzer received, read by the stream reader: one block, the start script, one end message.
  rapidjson::Document doc;
  doc.Parse(testsupport::CommandOutput({"/usr/bin/python3", ALDRANE_TEST_DATA_DIR "/run_stream.py", stream}).c_str());
  ASSERT_TRUE(doc.IsObject());
  ASSERT_EQ(1u, doc["blocks"].Size());
  const auto& b = doc["blocks"][0];
  EXPECT_EQ(1, b["port"].GetInt());
  EXPECT_EQ(1, b["fs_measured"].GetInt());
  EXPECT_EQ(1, b["po_mode"].GetInt());
  EXPECT_EQ(0, b["seal"].GetInt());
  EXPECT_EQ(1, b["table_targets"].GetInt());
  EXPECT_EQ(0, b["fs_analysis"].GetInt());
  EXPECT_EQ(3, b["target_count"].GetInt());
  EXPECT_EQ(3, b["split"].GetInt());
  EXPECT_FLOAT_EQ(0.05f, b["first_target"].GetFloat());
  ASSERT_EQ(1u, doc["scripts"].Size());
  const auto& script = doc["scripts"][0];
  ASSERT_EQ(3u, script.Size());
  EXPECT_EQ(14, script[0][0].GetInt());
  EXPECT_EQ(2, script[0][1].GetInt());
  EXPECT_EQ(0x7FF1, script[1][0].GetInt());
  EXPECT_EQ(0, script[1][1].GetInt());
  EXPECT_EQ(15, script[2][0].GetInt());
  EXPECT_EQ(2, script[2][1].GetInt());
  EXPECT_EQ(1, doc["end_messages"].GetInt());
}

// The connection cut (FIN or RST) in the analyzer's answer to the analysis block (102) or to the first data
// request of the running analysis (the free space, 103): the program's new connection starts with its reset
// request, the request that was cut reaches the analyzer once more in all, and the run goes on to its points.
TEST_F(AnalysisRunTest, AnAnswerCutByADropIsAskedOnceMoreAndTheRunGoesOn) {
  struct Case {
    uint8_t answer;
    bool reset;
    const char* request;  // its count in the stream
  };
  const Case cases[] = {
      {102, false, "requests_16"}, {102, true, "requests_16"}, {103, false, "requests_17"}, {103, true, "requests_17"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.answer) + (c.reset ? " RST" : " FIN"));
    const std::string stream = (m_folder.Path() / ("cut" + std::to_string(n) + ".bin")).string();
    const std::string name = "cut" + std::to_string(n++) + ".SMP";
    SRun run;
    size_t cutAt = 0;
    EXPECT_TRUE(testsupport::RunInNetNamespace([&] {
      SServedAnalyzer served;
      ASSERT_TRUE(served.tcp.Connect(served.driver, u"K618", u"DEM1"));
      ServedTcpLink& tcp = served.tcp;
      tcp.CutAt(c.answer, c.reset);
      Drive(tcp.link, served.driver, run, name);
      CheckRun(run);
      EXPECT_NE(0u, tcp.served.ReceivedAtCut());
      const std::vector<uint8_t>& got = tcp.served.Received();
      std::ofstream(stream, std::ios::binary)
          .write(reinterpret_cast<const char*>(got.data()), static_cast<std::streamsize>(got.size()));
      cutAt = tcp.served.ReceivedAtCut();
      // The first frame of the new connection: the reset request.
      ASSERT_GE(got.size(), cutAt + 6);
      EXPECT_EQ(0x03E0, Get16(got.data() + cutAt + 4));
    }));
    rapidjson::Document doc;
    doc.Parse(testsupport::CommandOutput({"/usr/bin/python3", ALDRANE_TEST_DATA_DIR "/run_stream.py", stream}).c_str());
    ASSERT_TRUE(doc.IsObject());
    ASSERT_TRUE(doc.HasMember(c.request));
    EXPECT_EQ(2, doc[c.request].GetInt());
    EXPECT_EQ(2u, doc["blocks"].Size() + (c.answer == 102 ? 0u : 1u));
  }
}

}  // namespace analysisrun_test
