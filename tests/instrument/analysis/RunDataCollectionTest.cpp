// The running step's requests as the analyzer's side of an in-process link receives them: the queue of
// data requests against the status marks, re-sends after a dropped request or a lost answer, the close of
// a demonstration run, the port actions and the tube-seal prompt.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/analysis/TubeSealPrompt.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/helpers/StatusLinkRig.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/link/DeviceK614.h"
#include "instrument/model/DiagData.h"
#include "instrument/model/StatusSrc.h"
#include "persistence/subsets/ReportDest.h"
#include "platform/win/WindowSystem.h"
#include "sample/BaseEvtNotify.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/SampleReportOpener.h"
#include "scripts/ScrCommTransport.h"

namespace rundata_test {

using namespace NAnalyzer;

using analysisrig::CFarChannel;

struct KeyWizard : CWizzardHandler {
  void OnKey(int32_t) override {}
};

class RunDataCollectionTest : public analysisrig::CStatusLinkRig {
 protected:
  void SetUp() override {
    CStatusLinkRig::SetUp();
    m_samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
  }
  void TearDown() override {
    m_state.reset();
    m_samples.reset();
    CStatusLinkRig::TearDown();
  }
  // A step over samples on the ports given (targets 0.05 to 0.2), its ports running.
  void MakeState(std::vector<uint32_t> ports, std::vector<double> targets = {0.05, 0.1, 0.2}) {
    for (uint32_t port : ports) {
      ASSERT_TRUE(m_samples->AssignSampleFile(port, MakeSample("p" + std::to_string(port) + ".SMP", targets)));
      m_samples->GetGasSamplePtr(port)->SetStatus(kSampleAnalysing);  // as the step's start leaves it
    }
    m_state = std::make_unique<CAnlysisState>(&m_wizard, nullptr, m_samples, 0, 0, &m_second, &m_first, m_status.get(),
                                              m_script.get(), nullptr, m_config, nullptr, nullptr, &m_selection);
    m_state->CWizzardState::Begin();
    m_state->OnPortsActive(1, 1, 1);
  }
  void Deliver() { m_driver.Run(200); }
  CGasAdsCollectedData& Data(uint32_t port) { return *m_samples->GetGasSamplePtr(port)->GetCollectedData(); }
  // At every write of a sample file: each point of the port's sample as it goes into the file, with no
  // relative pressure missing (Po 760 entered).
  struct CWrites : CBaseEvtNotify<CSampleBase> {
    CGasAnalysisSamplesData* samples = nullptr;
    uint32_t port = 0;
    int writes = 0;
    std::vector<double> missing;  // pressures of points written without their relative pressure
    void OnSampleWritten(const CFileSpec&, const CFileSpec&) override {
      const CGasAdsSample* sample = samples->GetGasSamplePtr(port);
      if (!sample) return;
      ++writes;
      const CPressureTable& table = sample->GetCollectedData()->GetPressureTable().GetPointTable();
      for (uint32_t i = 0; i < table.GetCount(); ++i)
        if (std::abs(table.GetPoint(i).GetValue(0) / 760.0 - table.GetPoint(i).GetValue(1)) > 1e-9)
          missing.push_back(table.GetPoint(i).GetValue(0));
    }
  };
  static std::vector<uint8_t> PointAnswer(uint16_t port, uint16_t index, float a, float b) {
    std::vector<uint8_t> r(NAnswer::kPointSize, 0);
    Put16(r.data(), port);
    Put16(r.data() + 2, index);
    PutF32(r.data() + 4, a);
    PutF32(r.data() + 8, b);
    return r;
  }
  static std::vector<uint8_t> PointsAnswer(uint16_t port, uint16_t n, uint16_t completed) {
    std::vector<uint8_t> r(NAnswer::kPointListSize, 0);
    Put16(r.data(), port);
    Put16(r.data() + 2, n);
    Put16(r.data() + 4, completed);
    for (uint16_t i = 0; i < n; ++i) {
      PutF32(r.data() + 8 + 16 * i, 10.0f * (i + 1));
      PutF32(r.data() + 12 + 16 * i, 1.0f * (i + 1));
    }
    return r;
  }

  CFarChannel m_farScript{&m_physical.GetInstrumentLink(), 2};
  testsupport::LinkDriver m_driver{m_clock, nullptr};
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  KeyWizard m_wizard;
  CReportDest m_first, m_second;
  NSampleTubeFreeSpace::SSelection m_selection{3};
  std::unique_ptr<CAnlysisState> m_state;
};

TEST_F(RunDataCollectionTest, PointRequestsFollowTheMarks) {
  MakeState({1});
  CWrites writes;
  writes.samples = m_samples.get();
  writes.port = 1;
  // Held 10 against none: one list request fetches them all.
  m_state->OnPointsReady(1, 10, 10);
  Deliver();
  ASSERT_EQ(std::vector<uint8_t>{21}, m_far.Types());
  const auto list = PointsAnswer(1, 10, 10);
  m_state->OnPointsReply(list.data());
  EXPECT_EQ(10u, Data(1).GetPointCount());
  EXPECT_TRUE(m_state->GetQueue().empty());
  EXPECT_FALSE(m_state->IsRequestOutstanding());

  // Marks 11 and then 12 while point 10 is in flight: its answer removes the first entry, the next asks
  // for point 11.
  m_far.got.clear();
  m_state->OnPointsReady(1, 11, 11);
  m_state->OnPointsReady(1, 12, 12);
  Deliver();
  ASSERT_EQ(std::vector<uint8_t>{22}, m_far.Types());
  EXPECT_EQ(10, static_cast<int16_t>(Get16(m_far.got[0].data.data())));
  EXPECT_EQ(2u, m_state->GetQueue().size());
  const auto p10 = PointAnswer(1, 10, 110.0f, 11.0f);
  m_state->OnPointReply(p10.data());
  // Every write of the file held each point with its relative pressure, the newest one too.
  EXPECT_GE(writes.writes, 2);
  EXPECT_TRUE(writes.missing.empty()) << writes.missing.size() << " points written without P/Po";
  Deliver();
  ASSERT_EQ((std::vector<uint8_t>{22, 22}), m_far.Types());
  EXPECT_EQ(11, static_cast<int16_t>(Get16(m_far.got[1].data.data())));
  EXPECT_EQ(1u, m_state->GetQueue().size());
  EXPECT_EQ(11u, Data(1).GetPointCount());
}

TEST_F(RunDataCollectionTest, ADroppedRequestGoesAgainAtOnceALostAnswerAfterTheTimeOut) {
  const struct {
    const char* ini;
    uint32_t quietMs, resentByMs;
  } cases[] = {{"", 29000, 31500}, {"DataRequestTimeout=5\n", 4500, 5500}, {"CommTimeout=2\n", 5500, 6500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    std::ofstream(m_ini) << "[private]\nUnits=1\n" << c.ini << "[Unit 1]\nSerial=DEM1\nModel=K618\n";
    m_samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    m_state.reset();
    MakeState({1});
    m_far.got.clear();
    m_state->OnPointsReady(1, 3, 3);
    Deliver();
    ASSERT_EQ(std::vector<uint8_t>{21}, m_far.Types());
    // The link dropped the request: it goes again at once.
    m_status->OnRequestDropped(21, 1);
    Deliver();
    EXPECT_EQ((std::vector<uint8_t>{21, 21}), m_far.Types());
    // No answer: served again after the time-out, not before.
    m_driver.Run(c.quietMs);
    EXPECT_EQ(2u, m_far.got.size());
    m_driver.Run(c.resentByMs - c.quietMs);
    EXPECT_EQ(3u, m_far.got.size());
  }
}

TEST_F(RunDataCollectionTest, ADemonstrationRunEndsOnlyWithEveryTargetPoint) {
  MakeState({1});
  m_state->OnRunState(3);  // the analyzer has finished the port
  Deliver();
  EXPECT_TRUE(m_farScript.got.empty());  // 3 targets, no points: the run stays open
  m_state->OnPointsReady(1, 3, 3);
  const auto list = PointsAnswer(1, 3, 3);
  m_state->OnPointsReply(list.data());
  Deliver();
  ASSERT_EQ(std::vector<uint8_t>{10}, m_farScript.Types());
  // Script state 0: the port is finished and closed, the sample complete.
  m_state->OnRunState(0);
  EXPECT_EQ(CAnlysisState::kClosed, m_state->GetPortState(1));
  EXPECT_EQ(kSampleComplete, m_samples->GetGasSamplePtr(1)->GetStatus());
}

TEST_F(RunDataCollectionTest, PortActionsSendTheirRequestsWithTheMask) {
  MakeState({0, 1, 2});
  m_samples->SetPortSelected(0, 1);
  m_samples->SetPortSelected(2, 1);
  m_state->PortAction1();
  m_state->PortAction2();
  m_state->PortAction3();
  m_state->StopPorts();
  Deliver();
  ASSERT_EQ((std::vector<uint8_t>{24, 25, 23, 26}), m_far.Types());
  for (const auto& g : m_far.got) EXPECT_EQ(5, Get16(g.data.data())) << int(g.type);
  // A demonstration unit stops the ports itself; port 2 runs on, so the run does not end.
  EXPECT_EQ(CAnlysisState::kStopped, m_state->GetPortState(0));
  EXPECT_EQ(CAnlysisState::kRunning, m_state->GetPortState(1));
  EXPECT_TRUE(m_farScript.got.empty());
  // The analyzer finishes port 2: the stopped ports stay stopped, and the run ends once port 2 holds its
  // targets' points.
  m_state->OnRunState(3);
  EXPECT_EQ(CAnlysisState::kStopped, m_state->GetPortState(0));
  EXPECT_EQ(CAnlysisState::kFinished, m_state->GetPortState(1));
  Deliver();
  EXPECT_TRUE(m_farScript.got.empty());
  m_state->OnPointsReady(1, 3, 3);
  const auto list = PointsAnswer(1, 3, 3);
  m_state->OnPointsReply(list.data());
  Deliver();
  EXPECT_EQ(std::vector<uint8_t>{10}, m_farScript.Types());
}

// Stopping the last running port of a demonstration run ends it.
TEST_F(RunDataCollectionTest, StoppingEveryPortEndsADemonstrationRun) {
  MakeState({0, 1});
  for (uint32_t port : {0u, 1u}) m_samples->SetPortSelected(port, 1);
  m_state->StopPorts();
  Deliver();
  EXPECT_EQ(std::vector<uint8_t>{10}, m_farScript.Types());
}

TEST_F(RunDataCollectionTest, TheSealPromptNamesTheWaitingPortsAndAnswers) {
  MakeState({0, 1, 2});
  auto& system = platform::win::System();
  const auto text = [&] {
    const CVesmoralPrompt* prompt = m_state->GetSealPrompt();
    if (!prompt) return std::string("(closed)");
    return CStr(system.GetWindowText(system.GetDlgItem(prompt->GetEditorWindow(), CVesmoralPrompt::kTextControl)))
        .ToUtf8();
  };
  m_state->OnSealPrompt(0, 1, 0);
  EXPECT_NE(std::string::npos, text().find("Port 2 is waiting")) << text();
  // The user sees it: shown and active.
  const platform::win::Hwnd shown = m_state->GetSealPrompt()->GetEditorWindow();
  EXPECT_TRUE(system.IsWindowVisible(shown));
  EXPECT_EQ(shown, system.GetActiveWindow());
  // A new request replaces the prompt.
  m_state->OnSealPrompt(1, 0, 1);
  EXPECT_NE(std::string::npos, text().find("Ports 1, 3 are waiting")) << text();
  // The user stops port 1: the prompt stays for port 3.
  m_samples->SetPortSelected(0, 1);
  m_state->StopPorts();
  EXPECT_EQ(4, m_state->GetSealWaiting());
  EXPECT_NE(std::string::npos, text().find("Port 3 is waiting")) << text();
  // Stopping the last waiting port closes it, confirming with no port.
  m_samples->SetPortSelected(0, 0);
  m_samples->SetPortSelected(2, 1);
  m_state->StopPorts();
  EXPECT_EQ("(closed)", text());
  Deliver();
  ASSERT_EQ((std::vector<uint8_t>{26, 26, 23}), m_far.Types());
  EXPECT_EQ(0, Get16(m_far.got[2].data.data()));
  // Continue with ports 1 and 3 waiting sends their mask.
  m_far.got.clear();
  m_state->OnSealPrompt(1, 0, 1);
  m_state->GetSealPrompt()->OnOK();
  Deliver();
  ASSERT_EQ(std::vector<uint8_t>{23}, m_far.Types());
  EXPECT_EQ(5, Get16(m_far.got[0].data.data()));
}

// The review names the run's samples in the unit's status views (file name and mass) until it ends.
TEST_F(RunDataCollectionTest, TheReviewNamesItsSamplesInTheStatusViews) {
  struct CNames : CStatusSnk {
    using CStatusSnk::CStatusSnk;
    std::map<int, std::string> names;
    void OnPortSample(int port, uint16_t value, const CStr& sample, const CStr&, uint8_t) override {
      names[port] = value != 0 ? sample.ToUtf8() : "";
    }
  } sink(m_status.get());
  ASSERT_TRUE(sink.Register());
  for (uint32_t port : {0u, 2u})
    ASSERT_TRUE(m_samples->AssignSampleFile(port, MakeSample("r" + std::to_string(port) + ".SMP", {0.1})));
  CGasReviewState review(&m_wizard, nullptr, m_samples);
  review.SetPortNamesSource(m_status.get());
  review.Begin();
  EXPECT_EQ((std::map<int, std::string>{{0, "r0"}, {1, ""}, {2, "r2"}}), sink.names);
  EXPECT_DOUBLE_EQ(m_samples->GetGasSamplePtr(2)->GetCollectedData()->GetSampleMass(), m_status->GetPortSampleMass(2));
  review.End();
  EXPECT_EQ((std::map<int, std::string>{{0, ""}, {1, ""}, {2, ""}}), sink.names);
}

// Each port's block starts from zeros: a field the second port's conditions leave unwritten does not
// carry the first port's value.
TEST_F(RunDataCollectionTest, TheBlocksOfTwoPortsShareNothing) {
  ASSERT_TRUE(m_samples->AssignSampleFile(0, MakeSample("first.SMP", {0.1, 0.2})));
  ASSERT_TRUE(
      m_samples->AssignSampleFile(2, MakeSample("second.SMP", {0.3}, [](CGasAdsSample&, CGasAdsAnalysisCond& cond) {
                                    cond.GetPoAndT().m_poOption = 1;  // writes nothing at offset 64
                                  })));
  m_state = std::make_unique<CAnlysisState>(&m_wizard, nullptr, m_samples, 0, 0, &m_second, &m_first, m_status.get(),
                                            m_script.get(), nullptr, m_config, nullptr, nullptr, &m_selection);
  m_state->Begin();
  Deliver();
  ASSERT_EQ((std::vector<uint8_t>{16, 16}), m_far.Types());
  const std::vector<uint8_t> first = m_far.got[0].data;
  const std::vector<uint8_t> second = m_far.got[1].data;
  ASSERT_EQ(CAnlysisState::kBlockSize, first.size());
  EXPECT_EQ(0, Get16(first.data()));
  EXPECT_EQ(2, Get16(second.data()));
  EXPECT_EQ(1, first[NBlock::kPoMode]);
  EXPECT_EQ(0, second[NBlock::kPoMode]);
  EXPECT_EQ(2, Get16(first.data() + NBlock::kTargetCount));
  EXPECT_EQ(1, Get16(second.data() + NBlock::kTargetCount));
  EXPECT_EQ(0.0f, GetF32(second.data() + NBlock::kTargets + 4));  // the first port's second target
  EXPECT_EQ(2, m_state->GetBlocksPending());
  // A block the link dropped is built and sent again.
  m_state->OnRequestDropped(16, 2);
  Deliver();
  ASSERT_EQ((std::vector<uint8_t>{16, 16, 16}), m_far.Types());
  EXPECT_EQ(second, m_far.got[2].data);
  // Both acknowledged: the start script with mask 5 (ports 0 and 2).
  m_state->OnAnalysisReceived(0);
  Deliver();
  EXPECT_TRUE(m_farScript.got.empty());
  m_state->OnAnalysisReceived(2);
  Deliver();
  ASSERT_EQ(std::vector<uint8_t>{3}, m_farScript.Types());
  EXPECT_EQ(14u, Get32(m_farScript.got[0].data.data()));
  EXPECT_EQ(5, Get16(m_farScript.got[0].data.data() + 8));
}

TEST_F(RunDataCollectionTest, ANitrogenReadingBeyondThoseHeldFeedsTheStatistic) {
  const struct {
    const char16_t* gas;
    uint16_t index;  // readings held: 1
    bool fed;
  } cases[] = {{u"n2", 1, true}, {u"N2", 0, false}, {u"Ar", 1, false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    auto samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    ASSERT_TRUE(samples->AssignSampleFile(
        1, MakeSample("n" + std::to_string(n++) + ".SMP", {0.1}, [&](CGasAdsSample& s, CGasAdsAnalysisCond& cond) {
          cond.GetAnalysisAdsorptive().SetMnemonic(c.gas);
          s.GetCollectedData()->GetPoAndT().GetTableA().SetPoint(0, 741.0, 1);
        })));
    auto diag = std::make_shared<CDiagDataK618>(m_config, m_status.get());
    const double before = dynamic_cast<CStatisticDiag&>(diag->GetItem(CDiagDataK618::kNitrogenP0)).GetMean();
    CAnlysisState state(&m_wizard, nullptr, samples, 0, 0, &m_second, &m_first, m_status.get(), m_script.get(), nullptr,
                        m_config, nullptr, diag, &m_selection);
    state.OnPortsActive(0, 1, 0);
    std::vector<uint8_t> reading(NAnswer::kPoReadingSize, 0);
    Put16(reading.data(), 1);
    Put16(reading.data() + 2, c.index);
    PutF32(reading.data() + 4, 733.0f);
    state.OnPoReadingReply(reading.data());
    const double after = dynamic_cast<CStatisticDiag&>(diag->GetItem(CDiagDataK618::kNitrogenP0)).GetMean();
    EXPECT_EQ(c.fed, after != before) << before << " " << after;
  }
}

// A sample file saved elsewhere is read again by the port that shows it; the step's own saves are not.
TEST_F(RunDataCollectionTest, ASampleSavedElsewhereIsReadAgain) {
  MakeState({1});
  const CFileSpec file = m_samples->GetSampleFile(1);
  // The step's own save keeps what it holds.
  const auto list = PointsAnswer(1, 2, 2);
  m_state->OnPointsReply(list.data());
  EXPECT_EQ(2u, Data(1).GetPointCount());
  // A change not on disk is replaced by the file's content when the file is written elsewhere.
  Data(1).GetPressureTable().SetPoint(2, 30.0, 3.0, 0, true);
  ASSERT_EQ(3u, Data(1).GetPointCount());
  CSampleWrittenNotify::NotifyAll(file, file);
  EXPECT_EQ(2u, Data(1).GetPointCount());
}

// PCP mode 1: the sample of port 0 is the reference; it takes port 2's measured free space as entered.
TEST_F(RunDataCollectionTest, ThePcpReferenceSampleTakesPort2sFreeSpace) {
  ASSERT_TRUE(m_samples->AssignSampleFile(0, MakeSample("reference.SMP", {0.1})));
  ASSERT_TRUE(m_samples->AssignSampleFile(1, MakeSample("measured.SMP", {0.1})));
  const CFileSpec reference = m_samples->GetSampleFile(0);
  uint8_t runState[CScrCommTransport::kRunStateHeader] = {};
  runState[4] = 1;
  m_farScript.SendMessage(11, runState, sizeof runState);
  Deliver();
  m_state = std::make_unique<CAnlysisState>(&m_wizard, nullptr, m_samples, 4, 1, &m_second, &m_first, m_status.get(),
                                            m_script.get(), nullptr, m_config, nullptr, nullptr, &m_selection);
  ASSERT_TRUE(m_state->Resume());
  std::vector<uint8_t> answer(NAnswer::kFreeSpaceSize, 0);
  Put32(answer.data(), 1);
  PutF32(answer.data() + 8, 12.5f);
  PutF32(answer.data() + 12, 30.25f);
  m_state->OnFreeSpaceReply(answer.data());
  m_state.reset();
  m_samples->ReleaseAllSamples();
  CGasAdsSample sample(reference, kHVIReading);
  const CGasCollFreespace& fs = sample.GetCollectedData()->GetFreeSpace();
  EXPECT_EQ(2, fs.GetMethodCode());
  EXPECT_DOUBLE_EQ(12.5, fs.GetEnteredWarmFreeSpace());
  EXPECT_DOUBLE_EQ(30.25, fs.GetEnteredColdFreeSpace());
}

// Each finished port's sample goes into the first report destination when its switch is on.
TEST_F(RunDataCollectionTest, AFinishedPortsReportGoesToTheDestination) {
  struct CReports : CSampleReportOpener {
    std::vector<CStr> files;
    void OpenSampleForReport(const CFileSpec& file, CReportDest&, int) override { files.push_back(file.GetName()); }
  } reports;
  SetSampleReportOpener(&reports);
  m_first.SetOutputSwitch(1);
  MakeState({0, 1});
  const auto list = PointsAnswer(1, 3, 3);
  m_state->OnPointsReply(list.data());
  m_state->OnRunState(3);
  m_state->OnRunState(0);
  // Both ports' reports are produced as they close; the port with points is complete.
  EXPECT_EQ((std::vector<CStr>{u"p0", u"p1"}), reports.files);
  EXPECT_NE(kSampleComplete, m_samples->GetGasSamplePtr(0)->GetStatus());
  EXPECT_EQ(kSampleComplete, m_samples->GetGasSamplePtr(1)->GetStatus());
  CSampleReportOpener::Uninstall(&reports);
}

}  // namespace rundata_test
