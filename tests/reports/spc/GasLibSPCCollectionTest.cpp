// The SPC values of a saved sample: the parts' values, user parameters in use only, report types
// through their value source, and no values for a file that is missing or newly created.
#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/spc/GasLibSPCCollection.h"
#include "reports/spc/SPCValueSource.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

// A BET type that delivers its surface area (108) when its run succeeds.
class CBetSource : public frameworktest::CStandInReportType, public CSPCValueSource {
 public:
  explicit CBetSource(CCoordSubset* owner) : CStandInReportType(owner, {103, 311, 0, 1, true, u"BET"}) {}
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CBetSource(owner); }
  bool GetSPCValue(uint16_t id, double& value) const override {
    if (id != 108 || m_dataSets != 1) return false;
    value = 12.5;
    return true;
  }
};

class SPCCollectionTest : public ::testing::Test {
 protected:
  void UseList(bool withBet) {
    auto list = std::make_unique<CReportListBase>();
    list->SetOwnsTypes(true);
    if (withBet) list->Add(new CBetSource(nullptr));
    SetDefaultReportList(std::move(list));
    InstallReportOptionsFactories();
  }
  CFileSpec Save(const std::string& name, uint16_t status) {
    const CFileSpec path(CStr::FromUtf8((m_tmp.Path() / name).string()));
    CGasAdsSample sample(path, kHVIEditing);
    EXPECT_TRUE(sample.HasAllParts());
    sample.GetGasAdsSmpInfo()->SetLineText(1, u"Lot 7");
    sample.GetGasAdsSmpInfo()->GetMass().sampleMass.SetValue(0.25);
    CUserParameterList& parameters = sample.GetGasAdsSmpInfo()->GetUserParameters();
    CUserParameter first = parameters.GetAt(0);
    first.value = 4.5;
    first.flag = 1;
    parameters.SetAt(0, first);
    CUserParameter second = parameters.GetAt(1);
    second.value = 9.0;
    second.flag = 0;
    parameters.SetAt(1, second);
    sample.GetCollectedData()->GetFreeSpace().SetVolumes(45.0, 15.0);
    const std::vector<double> relative = {0.05, 0.1, 0.2, 0.3};
    std::vector<double> absolute;
    for (double p : relative) absolute.push_back(760.0 * p);
    sample.GetCollectedData()->GetPressureTable().SetPointsFromArrays(absolute, relative, {5, 10, 20, 30},
                                                                      std::vector<double>(relative.size(), 0.0), 3);
    sample.SetStatus(status);
    EXPECT_TRUE(sample.SaveAsFile(CFileSpec()));
    return path;
  }

  frameworktest::CSampleDocumentsScope m_documents;
  testsupport::TempFolder m_tmp{"spc-", "/tmp"};
};

TEST_F(SPCCollectionTest, PartsAndReportTypesDeliverTheirValues) {
  UseList(true);
  const CFileSpec path = Save("S1.SMP", 1);
  const std::vector<uint16_t> ids = {100, 101, 102, 103, 134, 135, 143, 144, 108, 109, 157, 170};
  std::shared_ptr<CSPCData> data = CollectGasLibSPCData(path, ids);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->text, CStr(u"Lot 7"));
  EXPECT_DOUBLE_EQ(data->values.at(100), 0.25);
  // 101 and 134 are the second free-space value (warm), 135 the first (cold).
  EXPECT_DOUBLE_EQ(data->values.at(101), 15.0);
  EXPECT_DOUBLE_EQ(data->values.at(134), 15.0);
  EXPECT_DOUBLE_EQ(data->values.at(135), 45.0);
  EXPECT_DOUBLE_EQ(data->values.at(143), 4.5);
  EXPECT_EQ(data->values.count(144), 0u);  // not in use
  EXPECT_DOUBLE_EQ(data->values.at(108), 12.5);
  EXPECT_EQ(data->values.count(109), 0u);  // no Langmuir type
  EXPECT_EQ(data->values.count(157), 1u);
  // The conditions' first equilibration interval and evacuation rate, as stored.
  EXPECT_DOUBLE_EQ(data->values.at(102), 5.0);
  EXPECT_DOUBLE_EQ(data->values.at(103), 5.0);
  EXPECT_EQ(data->values.count(170), 0u);

  // Without the BET type its variables get nothing; the others stay.
  UseList(false);
  data = CollectGasLibSPCData(Save("S2.SMP", 1), ids);
  EXPECT_EQ(data->values.count(108), 0u);
  EXPECT_EQ(data->values.count(100), 1u);
}

TEST_F(SPCCollectionTest, MissingOrNewSamplesGiveNoValues) {
  UseList(true);
  EXPECT_TRUE(CollectGasLibSPCData(CFileSpec(CStr::FromUtf8((m_tmp.Path() / "GONE.SMP").string())), {100})->IsEmpty());
  EXPECT_TRUE(CollectGasLibSPCData(CFileSpec(u"/no/such/folder/S.SMP"), {100})->IsEmpty());
  EXPECT_TRUE(CollectGasLibSPCData(Save("NEW.SMP", 8), {100, 135})->IsEmpty());
}

}  // namespace
