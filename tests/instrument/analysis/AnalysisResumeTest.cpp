// The analysis wizard at the program's start with a saved running step: taken up again while the
// analyzer's script runs (no block sent), else closed with every sample finished or restored.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/helpers/AnalysisRig.h"
#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/helpers/StatusLinkRig.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/link/DeviceK614.h"
#include "instrument/model/StatusSrc.h"
#include "instrument/units/InstrumentOperation.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "scripts/ScrCommTransport.h"

namespace analysisresume_test {

using analysisrig::CFarChannel;

// Builds the state that a program stopped in the middle of an analysis leaves in the configuration
// file, then constructs a wizard on it. SaveRunningWizard has to come first, since the wizard acts
// on the saved record while it is being constructed; the tests call no further start method.
// ReportScriptState, where a test uses it, must also precede StartWizard, so that the script
// transport already knows the run state. The result is read from the wizard's step, the busy
// marks, the messages that reached the far side and the files read back.
class AnalysisResumeTest : public analysisrig::CStatusLinkRig {
 protected:
  // The first test ends with an operation still active, so the count is freed here and does not
  // reach the next test.
  void TearDown() override {
    FreeInstrumentOperationCount();
    CStatusLinkRig::TearDown();
  }
  // A sample in analysis on port 2 (with points or without) and a saved running step of the normal kind.
  CFileSpec SaveRunningWizard(bool withPoints) {
    const CFileSpec file = MakeSample(withPoints ? "points.SMP" : "none.SMP", {0.1, 0.2},
                                      [&](CGasAdsSample& sample, CGasAdsAnalysisCond&) {
                                        // This single point decides the outcome without a script:
                                        // with it the sample closes as complete, without it as
                                        // having no data.
                                        if (withPoints)
                                          sample.GetCollectedData()->GetPressureTable().SetPoint(0, 77.0, 7.7, 1, true);
                                      });
    CAnalysisWizardRecord record(0, m_config->GetConfigurationFile());
    record.Restore();
    EXPECT_TRUE(record.samples->AssignSampleFile(1, file));
    // The status has to be saved before the samples are released, because the wizard under test
    // gets it only from the file.
    record.samples->GetSamplePtr(1)->SetStatus(kSampleAnalysing);
    record.samples->SaveAllSamples();
    record.samples->ReleaseAllSamples();
    // Step 3 is the running step; the resumed wizard's current step is then a CAnlysisState.
    record.stateId = 3;
    // Eight bytes: the review value first, then one saved sample state for each of the three
    // ports. Port index 1 is therefore progress[2].
    const uint16_t progress[4] = {1, 8, 8, 8};
    record.progress.assign(reinterpret_cast<const char*>(progress), sizeof progress);
    EXPECT_TRUE(record.SaveAsFile(CFileSpec()));
    record.CommitFile();
    return file;
  }
  void ReportScriptState(uint8_t state) {
    uint8_t runState[CScrCommTransport::kRunStateHeader] = {};
    // The state sits in byte 4 of the header; the other bytes stay zero.
    runState[4] = state;
    m_farScript.SendMessage(11, runState, sizeof runState);
    // The message crosses the link only while the driver runs, so the state is checked after that.
    // A failed ASSERT leaves this helper but not the calling test.
    m_driver.Run(200);
    ASSERT_EQ(state, m_script->GetRunState());
  }
  std::unique_ptr<CAnalysisWizardNormal> StartWizard() {
    return std::make_unique<CAnalysisWizardNormal>(m_status.get(), nullptr, m_script.get(), nullptr, m_config, nullptr,
                                                   0);
  }

  CFarChannel m_farScript{&m_physical.GetInstrumentLink(), 2};
  testsupport::LinkDriver m_driver{m_clock, nullptr};
};

TEST_F(AnalysisResumeTest, ARunningScriptTakesTheStepUpWithoutABlock) {
  SaveRunningWizard(true);
  ReportScriptState(1);
  auto wizard = StartWizard();
  EXPECT_TRUE(wizard->IsRunning());
  EXPECT_TRUE(m_config->IsBusy());
  EXPECT_TRUE(IsInstrumentOperationActive());
  auto* step = dynamic_cast<CAnlysisState*>(wizard->GetCurrentState());
  ASSERT_NE(nullptr, step);
  EXPECT_EQ(CAnlysisState::kRunning, step->GetPortState(1));
  EXPECT_EQ(8, step->GetSavedSampleState(1));
  // Gives a block or a start script time to arrive; without this the two checks below would pass
  // on an idle link.
  m_driver.Run(500);
  for (const auto& g : m_far.got) EXPECT_NE(16, g.type);  // no analysis block
  EXPECT_TRUE(m_farScript.got.empty());                   // no start script
}

TEST_F(AnalysisResumeTest, WithoutAScriptEverySampleIsFinishedOrRestored) {
  for (bool withPoints : {true, false}) {
    SCOPED_TRACE(withPoints);
    const CFileSpec file = SaveRunningWizard(withPoints);
    auto wizard = StartWizard();
    EXPECT_EQ(0, wizard->GetStateId());
    EXPECT_FALSE(m_config->IsBusy());
    EXPECT_FALSE(IsInstrumentOperationActive());
    // The wizard goes before the file is opened again, so the status below is the one it left on
    // disk.
    wizard.reset();
    CGasAdsSample sample(file, kHVIReading);
    EXPECT_EQ(withPoints ? kSampleComplete : kSampleNoData, sample.GetStatus());
    // The record now says step 0.
    CAnalysisWizardRecord record(0, m_config->GetConfigurationFile());
    record.Restore();
    EXPECT_EQ(0, record.stateId);
  }
}

}  // namespace analysisresume_test
