// The Temkin report type: its record in every stored version and the run over a model isotherm.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/temkin/TemkinReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/document/GasAdsSample.h"

namespace {

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using TemkinType = CTemkinReportType;

// One object takes the three records in turn, newest first. Values left by one read are therefore
// still in the members when the next begins, and an older record that failed to reset them would
// show up here.
TEST(TemkinRecordTest, EveryVersion) {
  const std::string v3 = ReadFixture("temkin_v3.bin");
  ASSERT_FALSE(v3.empty());
  TemkinType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, v3));
  EXPECT_EQ(type.m_capacity.GetValue(), 25.0);
  EXPECT_EQ(type.m_heat.GetValue(), 15.0);
  EXPECT_EQ(type.m_modelPlot.GetPoint(kPlotMaximum).x, 6.5);
  EXPECT_EQ(type.m_showIsotherm, 1);
  EXPECT_EQ(type.m_aux, (std::array<uint16_t, 3>{0, 0, 1}));
  // Version 3 is the layout the writer produces, so reading and writing back must give the same
  // bytes. The older records are checked by their members instead.
  EXPECT_EQ(WriteRecord(type), v3);

  ASSERT_TRUE(ReadRecord(type, ReadFixture("temkin_v2.bin")));
  EXPECT_EQ(type.m_showIsotherm, 0);
  EXPECT_EQ(type.m_aux, (std::array<uint16_t, 3>{1, 0, 0}));
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 650.0);

  // A heat of adsorption out of range resets the options; the window is read over them.
  ASSERT_TRUE(ReadRecord(type, ReadFixture("temkin_v1.bin")));
  EXPECT_EQ(type.m_useHeat, 0);
  EXPECT_EQ(type.m_heat.GetValue(), 1.0);
  EXPECT_EQ(type.m_modelPlot.GetFlag(kPlotOverlay), 0);
  EXPECT_EQ(type.m_aux, (std::array<uint16_t, 3>{1, 1, 1}));
  EXPECT_EQ(type.GetPressureRange().GetStart(), 8.0);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 300.0);
}

TEST(TemkinRunTest, AModelIsothermAtItsTemperature) {
  // The default list is in place before the sample is constructed, because the Temkin type used
  // below is looked up in the report list of the sample's own options.
  auto list = std::make_unique<CReportListBase>();
  list->SetOwnsTypes(true);
  list->Add(new CIsothermReportType(nullptr));
  list->Add(new TemkinType(nullptr));
  SetDefaultReportList(std::move(list));
  InstallReportOptionsFactories();
  frameworktest::CSampleDocumentsScope documents;
  testsupport::TempFolder tmp{"temkin-", "/tmp"};
  // q = (RT/b)·ln(K_T·p), b 20, K_T 0.05 at 77.35 K.
  std::vector<double> ps, qs;
  for (int i = 1; i <= 40; ++i) {
    ps.push_back(25.0 * i);
    // The first point has K_T·p = 1.25, so the logarithm is positive over the whole branch.
    qs.push_back(77.35 * kTemkinGasConstant / 20.0 * std::log(0.05 * 25.0 * i) + 1.0);
  }
  CGasAdsSample sample(CFileSpec(CStr::FromUtf8((tmp.Path() / "T.SMP").string())), kHVIEditing);
  ASSERT_GT(sample.GetCollectedData()->ImportTextPoints(false, ps, qs), 0);
  GADList sets;
  auto set = std::make_unique<GAD>(&sample);
  set->Fill();
  // Set after Fill, so the fit works at 77.35 K whatever temperature Fill left in the record.
  set->Record().m_analysisTemperature = 77.35;
  sets.Add(std::move(set));
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
  TemkinType& type = *dynamic_cast<TemkinType*>(options->GetReportList()->FindTypeById(TemkinType::kReportTypeId));
  ASSERT_TRUE(type.DoInitReport(sets, 1));
  const STemkinResult& r = type.GetResult(0);
  // b and K_T in the display units of quantity and pressure.
  const double fq = DVolumeAds::Definition().units.ToDisplay(1.0), fp = DPressureAbs::Definition().units.ToDisplay(1.0);
  // Adding 1 to q leaves the slope RT/b alone and moves into the logarithm: (RT/b)·ln(K·p) + 1 =
  // (RT/b)·ln(K·exp(b/RT)·p). The fit must return the same b and a K_T larger by this factor.
  const double shift = std::exp(20.0 / (77.35 * kTemkinGasConstant));  // the +1 of the quantities
  // Display quantities are fq times larger, so the slope RT/b grows by fq and b shrinks by it. K_T
  // is per unit of pressure and is divided by fp in the same way.
  EXPECT_NEAR(r.b, 20.0 / fq, 1e-6 / fq);
  EXPECT_NEAR(r.bindingConstant, 0.05 * shift / fp, 1e-9 * 0.05 * shift / fp);
  EXPECT_EQ(type.GetPartCount(), 2);
  CReportPageData page(u"t");
  auto* points = dynamic_cast<CReportTableData*>(type.EmitPart(0, page, sets, nullptr));
  ASSERT_NE(points, nullptr);
  sets.RemoveAll();
}

}  // namespace
