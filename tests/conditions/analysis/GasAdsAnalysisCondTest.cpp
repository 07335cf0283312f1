#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/BackfillAdsorptiveData.h"
#include "conditions/GasAdsPressureOpt.h"
#include "conditions/PressureTable.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"

namespace {

class GasAdsAnalysisCondTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterSubsetType(302, MakeGasAdsAnalysisCond, 4);
    ClearProductCaps();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    ClearProductCaps();
    DestroyFileManager();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }

  testsupport::TempFolder m_tmp{"anc-", "/tmp"};
};

TEST_F(GasAdsAnalysisCondTest, NewRecordHasOneTargetAtTheLowestPressure) {
  CGasAdsAnalysisCond cond(nullptr);
  ASSERT_EQ(cond.GetPressureTable().GetCount(), 1u);
  EXPECT_EQ(cond.GetPressureTable().GetPoint(0).GetValue(1), 1e-9);
  EXPECT_EQ(cond.GetPressureTable().GetPoint(0).GetValue(3), 1e-5);
  EXPECT_EQ(cond.GetPressureTable().GetTableWord(), 0);
  EXPECT_EQ(cond.GetCollectType(), 0);
  EXPECT_FALSE(cond.IsAbsolutePressure());
  EXPECT_EQ(cond.GetSubsetType(), 302);
}

TEST_F(GasAdsAnalysisCondTest, AncFileKeepsRecordChildrenAndAttributes) {
  {
    CGasAdsAnalysisCond cond(Path("a.ANC"), kHVIEditing);
    ASSERT_TRUE(cond.IsLoaded());
    cond.SetDescription(CStr(u"Micro run"));
    cond.SetCollectType(1);
    cond.SetAbsolutePressure(true);
    cond.SetExtraOption(true);
    cond.GetPressureOptions().m_relativeTolerance = 2.5;
    cond.GetAnalysisAdsorptive().SetMnemonic(CStr(u"Ar"));
    cond.GetTermBackfillAdsorptive().SetMnemonic(CStr(u"He"));
    ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
  }
  std::unique_ptr<CCoordSubset> reopened = OpenSubsetFile(Path("a.ANC"), kHVIReading, false);
  auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(reopened.get());
  ASSERT_NE(cond, nullptr);
  EXPECT_EQ(cond->GetDescription(), CStr(u"Micro run"));
  EXPECT_EQ(cond->GetStoredVersion(), 11);
  EXPECT_EQ(cond->GetCollectType(), 1);
  EXPECT_TRUE(cond->IsAbsolutePressure());
  EXPECT_TRUE(cond->IsExtraOption());
  EXPECT_EQ(cond->GetPressureOptions().m_relativeTolerance, 2.5);
  EXPECT_EQ(cond->GetAnalysisAdsorptive().GetGasName(), CStr(u"Ar"));
  EXPECT_EQ(cond->GetTermBackfillAdsorptive().GetGasName(), CStr(u"He"));
  CSubsetFile* file = cond->GetSubsetFile();
  ASSERT_NE(file, nullptr);
  for (uint16_t type : {302, 320, 334, 335, 336}) EXPECT_TRUE(file->HasSubset(type)) << type;
  EXPECT_EQ(file->GetAttribute(0), CStr(u"Aldrane K618"));
  EXPECT_EQ(file->GetAttribute(1), CStr(u"V01.00"));
  EXPECT_EQ(file->GetAttribute(2), CStr(u"AnlCond"));
  EXPECT_EQ(file->GetAttribute(4), CStr(u"Micro run"));
}

}  // namespace
