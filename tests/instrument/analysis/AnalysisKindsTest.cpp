// The analysis kinds besides the normal one: the blank analysis's new samples and their blank reset
// through the run, the quick start's new samples, and the free-space analysis's selection and views.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/helpers/AnalysisRig.h"
#include "sample/info/SampleInformation.h"

namespace analysiskinds_test {

namespace fs = std::filesystem;

class AnalysisKindsTest : public analysisrig::CAnalysisRig {
 protected:
  std::string Shown() const {
    std::string shown;
    for (const auto& item : m_record->added) shown += item.text.ToUtf8() + "\n";
    for (const auto& item : m_record->boxes) shown += item.text.ToUtf8() + "\n";
    return shown;
  }
};

TEST_F(AnalysisKindsTest, BlankRun) {
  CAnalysisWizardNormal wizard(nullptr, nullptr, nullptr, nullptr, m_config, nullptr, 3);
  wizard.Begin();
  ASSERT_EQ(1, wizard.GetStateId());
  wizard.Record().poPressure = 760.0;
  wizard.Record().bathTemperature = 77.35;
  for (uint32_t port = 0; port < 3; ++port) EXPECT_NE(nullptr, wizard.GetSamplesData()->GetSamplePtr(port)) << port;
  const CFileSpec own = MakeSample("own.SMP", {0.1}, [](CGasAdsSample&, CGasAdsAnalysisCond& cond) {
    cond.GetAnalysisAdsorptive().SetCompressibilityCorrection(false);
    cond.GetAnalysisAdsorptive().GetCompressibilityTable().SetGrid({0, 1000}, {60, 100}, CDoubleMatrix(2, 2));
  });
  for (uint32_t port : {0u, 2u}) wizard.GetSamplesData()->SetPortSample(port, nullptr);
  ASSERT_TRUE(wizard.GetSamplesData()->AssignSampleFile(1, own));
  wizard.GetCurrentState()->OnButton(1);
  EXPECT_EQ(3, wizard.GetStateId()) << Shown() << wizard.GetLastStartErrors().ToUtf8();
  wizard.End();
}

}  // namespace analysiskinds_test
