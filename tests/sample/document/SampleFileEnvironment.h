// Gas-adsorption samples as the program opens them: the registered document types, the stand-in report
// list as the default sample's and the report options made by their own factory.
#pragma once

#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "sample/document/GasAdsSample.h"
#include "sample/document/SamplePart.h"
#include "sample/FileTestEnvironment.h"

namespace sampletest {

class CSampleFileEnvironment : public CFileTestEnvironment {
 protected:
  void SetUp() override {
    CFileTestEnvironment::SetUp();
    RegisterGasAdsSubsetTypes();
    SetDefaultReportList(frameworktest::MakeStandInList(frameworktest::CommonStandIns()));
    InstallReportOptionsFactories();
  }
  void TearDown() override {
    SetSamplePartFactory(CGasAdsSample::kReportOptionsType, nullptr);
    SetDefaultReportList(nullptr);
    CFileTestEnvironment::TearDown();
  }
};

}  // namespace sampletest
