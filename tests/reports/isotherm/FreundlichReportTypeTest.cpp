// The Freundlich report type: its record in every stored version, the run over a model isotherm with an
// overlay, its failures, checks and parts.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/framework/StandInReportTypes.h"
#include "reports/isotherm/freundlich/FreundlichReportType.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "SurfaceAreaRunTest.h"

namespace {

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using FreundlichType = CFreundlichReportType;

// One type object is reused for versions 4, 3 and 2 in that order, so an older record also has to
// reset what it does not store. Version 4 leaves m_showIsotherm at 1, for example, and version 3
// must bring it back to 0.
TEST(FreundlichRecordTest, EveryVersion) {
  FreundlichType fresh(nullptr);
  EXPECT_EQ(fresh.m_modelPlot.GetPoint(kPlotMinimum).x, -5.0);
  EXPECT_EQ(fresh.m_modelPlot.GetPoint(kPlotMaximum).y, 4.0);
  EXPECT_EQ(fresh.GetPressureRange().GetEnd(), 1000.0);
  EXPECT_FALSE(fresh.GetPressureRange().IsRelative());

  const std::string v4 = ReadFixture("freundlich_v4.bin");
  ASSERT_FALSE(v4.empty());
  FreundlichType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, v4));
  EXPECT_EQ(type.m_useCapacity, 1);
  EXPECT_EQ(type.m_capacity.GetValue(), 12.5);
  EXPECT_EQ(type.m_showModel, 0);
  EXPECT_EQ(type.m_modelPlot.GetPoint(kPlotMaximum).x, 2.5);
  EXPECT_EQ(type.m_showIsotherm, 1);
  EXPECT_EQ(type.m_aux, (std::array<uint16_t, 3>{0, 1, 1}));
  EXPECT_EQ(type.GetPressureRange().GetStart(), 5.0);
  EXPECT_EQ(WriteRecord(type), v4);
  FreundlichType cut(nullptr);
  EXPECT_FALSE(ReadRecord(cut, v4.substr(0, v4.size() - 5)));

  // Layout 1: no isotherm plot, auxiliary flags 1, 0, 0.
  ASSERT_TRUE(ReadRecord(type, ReadFixture("freundlich_v3.bin")));
  EXPECT_EQ(type.m_showIsotherm, 0);
  EXPECT_EQ(type.m_aux, (std::array<uint16_t, 3>{1, 0, 0}));
  EXPECT_EQ(type.m_modelPlot.GetPoint(kPlotMinimum).x, -5.0);  // at the bound: kept
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 700.0);

  // Version 2: an x maximum of 3.5 resets the options; the rest and the window still read over them.
  ASSERT_TRUE(ReadRecord(type, ReadFixture("freundlich_v2.bin")));
  EXPECT_EQ(type.m_useCapacity, 0);
  // Neither the 2.5 of the version 4 record nor the stored 3.5 may survive here; a bound that is
  // merely reached, like the -5.0 above, does not cause the reset.
  EXPECT_EQ(type.m_modelPlot.GetPoint(kPlotMaximum).x, 3.0);
  EXPECT_EQ(type.m_showIsotherm, 1);
  EXPECT_EQ(type.m_aux, (std::array<uint16_t, 3>{0, 0, 1}));
  EXPECT_EQ(type.GetPressureRange().GetStart(), 20.0);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 400.0);
  EXPECT_FALSE(type.GetPressureRange().IsRelative());
}

class FreundlichRunTest : public TSurfaceAreaRunTest<FreundlichType> {
 protected:
  FreundlichRunTest() : TSurfaceAreaRunTest<FreundlichType>("freundlich-") {}
  // q = K·p^(1/n) at p = 10, 20, ... mmHg.
  CGasAdsSample& AddModelSample(const std::string& name, double k, double n, size_t count = 70) {
    std::vector<double> ps, qs;
    for (size_t i = 1; i <= count; ++i) {
      const double p = 10.0 * static_cast<double>(i);
      ps.push_back(p);
      qs.push_back(k * std::pow(p, 1 / n));
    }
    return AddSample(name, ps, qs, false);
  }
};

TEST_F(FreundlichRunTest, ModelIsothermsPerDataSetWithAFailedOverlay) {
  FreundlichType& type = Own(AddModelSample("F.SMP", 2.0, 2.5));
  AddModelSample("G.SMP", 3.0, 1.5);
  AddModelSample("ONE.SMP", 3.0, 1.5, 1);
  type.m_showIsotherm = 1;
  type.m_isothermPlot.SetFlag(kPlotOverlay, 1);
  // The overlay flag is set before the count is taken, and the three are the sample and its two
  // overlays.
  ASSERT_EQ(type.GetInstanceCount(m_list), 3);
  ASSERT_TRUE(type.DoInitReport(m_list, type.GetInstanceCount(m_list)));
  // Per data set: the sample's and the overlay's own constants.
  EXPECT_NEAR(type.GetResult(0).exponent, 2.5, 1e-9);
  // K in the display units: K·f_q·f_p^-0.4.
  const double fq = DVolumeAds::Definition().units.ToDisplay(1.0), fp = DPressureAbs::Definition().units.ToDisplay(1.0);
  EXPECT_NEAR(type.GetFreundlichConstant().GetValue(), 2.0 * fq * std::pow(fp, -0.4), 1e-9);
  EXPECT_NEAR(type.GetResult(1).exponent, 1.5, 1e-9);
  // One point does not fix a line, so this overlay fails on its own. The run goes on and its
  // message joins the list.
  EXPECT_TRUE(type.IsFailed(2));
  EXPECT_EQ(Errors(type)[1], Id(5420));
  EXPECT_NE(std::find(Errors(type).begin(), Errors(type).end(), Id(7230)), Errors(type).end());
  EXPECT_FALSE(type.FailsValidation(m_list));

  // The failed overlay adds an error part in front although the run succeeded, which moves the
  // table to index 1 and the isotherm plot to index 3.
  ASSERT_EQ(type.GetPartCount(), 4);
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name, CStr::CStrFromId(7211).Concat(CStr::CStrFromId(3070)));
  CReportPageData tablePage(u"t");
  auto* points = dynamic_cast<CReportTableData*>(type.EmitPart(1, tablePage, m_list, nullptr));
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->GetColumn(2)->GetData()->GetCount(), 70u);
  CReportPageData isothermPage(u"i");
  auto* isotherm = dynamic_cast<CReportGraphData*>(type.EmitPart(3, isothermPage, m_list, nullptr));
  ASSERT_NE(isotherm, nullptr);
  // ONE.SMP is drawn here in spite of its failed fit.
  EXPECT_EQ(isotherm->GetCurves().size(), 3u);  // the sample and two overlays

  // A sample without two usable points fails the run.
  m_list.RemoveAll();
  FreundlichType& lone = Own(AddModelSample("L.SMP", 2.0, 2.5, 1));
  EXPECT_FALSE(lone.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(lone), (std::vector<std::string>{Id(5422), Id(7230)}));
  // A falling isotherm: the exponent check fires.
  m_list.RemoveAll();
  // With n = -2 the quantity is 2 / sqrt(p) and falls from about 0.63 at 10 mmHg to 0.076 at 700.
  // The log-log line still fits, so the run succeeds and only the validation objects.
  FreundlichType& falling = Own(AddModelSample("D.SMP", 2.0, -2.0));
  ASSERT_TRUE(falling.DoInitReport(m_list, 1));
  EXPECT_TRUE(falling.FailsValidation(m_list));
}

}  // namespace
