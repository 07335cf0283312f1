// The alpha-s report type: its record in every stored version with the placeholder repair, the run
// over a model isotherm that is a straight line in the reference's alpha-s, and the parts.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/containers/Meta.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/document/GasAdsSample.h"
#include "SurfaceAreaRunTest.h"

namespace {

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using T = CAlphaSReportType;

// Set as the density conversion factor of the sample's record. The run has to hand it on as the
// result's densityFactor: an intercept of 5 then becomes 5 * 0.0015468 = 0.007734.
constexpr double kDensity = 0.0015468;

// The reference curve: alpha-s is 0.5 at x = 0.2, 1 at x = 0.4 and 1.5 at x = 0.6. Being a
// straight line, it makes the model quantity a straight line in x as well.
double Alpha(double x) { return 2.5 * x; }

TEST(AlphaSRecordTest, DefaultsAndTheCurrentRecord) {
  T fresh(nullptr);
  // A new object is not empty: it holds one placeholder point, which the tests below have to clear
  // or see replaced.
  ASSERT_EQ(fresh.GetReferencePoints().size(), 1u);
  EXPECT_EQ(fresh.GetReferencePoints()[0], CHVPoint(1e-9, 1e-4));
  EXPECT_EQ(fresh.GetFitLow(), 0.2);
  EXPECT_EQ(fresh.GetFitHigh(), 0.4);
  EXPECT_EQ(fresh.GetPressureRange().GetEnd(), 1.0);
  EXPECT_EQ(fresh.GetShowTabular(), 1);
  EXPECT_EQ(fresh.GetShowPlot(), 1);
  EXPECT_EQ(fresh.GetReferenceAreaValue(), 0.0);
  EXPECT_EQ(fresh.GetTypeKey(), CStr(u"AlphaSReportType"));
  EXPECT_EQ(fresh.GetSubsetType(), 326);

  const std::string fixture = ReadFixture("alphas_v5.bin");
  T type(nullptr);
  ASSERT_TRUE(ReadRecord(type, fixture));
  ASSERT_EQ(type.GetReferencePoints().size(), 3u);
  EXPECT_EQ(type.GetReferencePoints()[2], CHVPoint(0.9, 2.5));
  EXPECT_EQ(type.GetFitLow(), 0.5);
  EXPECT_EQ(type.GetFitHigh(), 1.5);
  EXPECT_EQ(type.GetPressureRange().GetStart(), 0.01);
  EXPECT_EQ(type.GetShowTabular(), 0);
  EXPECT_EQ(type.GetPlotOptions().GetFlag(kPlotOverlay), 1);
  EXPECT_EQ(type.GetReferenceName(), CStr(u"Silica.ALS"));
  EXPECT_EQ(type.GetReferenceAreaValue(), 210.5);
  EXPECT_TRUE(type.IsPerDataSet());
  // Writing back must give the same bytes, which also covers fields that have no check of their
  // own above.
  EXPECT_EQ(WriteRecord(type), fixture);

  // The last four bytes are missing, so the read has to fail although everything before them is
  // intact.
  T cut(nullptr);
  EXPECT_FALSE(ReadRecord(cut, fixture.substr(0, fixture.size() - 4)));
  // A point count beyond the bytes fails before any point is read.
  std::string counted = fixture;
  // These two bytes belong to the point count behind the first byte. The first byte stays as it
  // is, so that the record fails on its count and nothing else.
  counted[1] = '\xff';
  counted[2] = '\xff';
  T big(nullptr);
  EXPECT_FALSE(ReadRecord(big, counted));
}

TEST(AlphaSRecordTest, OlderVersionsAndThePlaceholderRepair) {
  T v3(nullptr);
  ASSERT_TRUE(ReadRecord(v3, ReadFixture("alphas_v3.bin")));
  // A new object starts with the placeholder point, so an empty list shows that reading took it
  // away.
  EXPECT_TRUE(v3.GetReferencePoints().empty());
  EXPECT_EQ(v3.GetFitLow(), 0.2);
  EXPECT_EQ(v3.GetFitHigh(), 0.4);
  T v4(nullptr);
  ASSERT_TRUE(ReadRecord(v4, ReadFixture("alphas_v4.bin")));
  // The fit limits depend on the version: this record ends with 0 to 1000, while the version 3
  // record above ends with 0.2 to 0.4.
  EXPECT_EQ(v4.GetFitLow(), 0.0);
  EXPECT_EQ(v4.GetFitHigh(), 1000.0);
  T v1(nullptr);
  ASSERT_TRUE(ReadRecord(v1, ReadFixture("alphas_v1.bin")));
  EXPECT_EQ(v1.GetReferencePoints().size(), 3u);
  EXPECT_EQ(v1.GetFitLow(), 0.3);
  EXPECT_EQ(v1.GetPressureRange().GetStart(), 0.1);
  EXPECT_EQ(v1.GetPressureRange().GetEnd(), 0.8);
  EXPECT_EQ(v1.GetPressureRange().IsRelative(), true);
  EXPECT_EQ(v1.GetShowPlot(), 0);
  EXPECT_EQ(v1.GetReferenceName(), CStr(u"Old.ALS"));
  // The reference area stays at its default of 0 here, although the reference name is read.
  EXPECT_EQ(v1.GetReferenceAreaValue(), 0.0);
}

// AddModelSample gives each sample its own report type with reference and fit range already set. A
// test fetches that type with Own, changes what it needs and runs it over m_list.
class AlphaSRunTest : public TSurfaceAreaRunTest<T> {
 protected:
  AlphaSRunTest() : TSurfaceAreaRunTest<T>("alphas-") {}
  // Q = factor * (3 alpha + 5) at x = 0.02, 0.04, ... 0.8; the reference from x = 0.04 on, so that
  // the first point has no alpha-s.
  CGasAdsSample& AddModelSample(const std::string& name, double factor = 1.0) {
    std::vector<double> xs;
    std::vector<double> qs;
    for (size_t k = 1; k <= 40; ++k) {
      // The reference below computes x with the same expression, so measured and reference
      // pressures are equal to the last bit and no rounding builds up from step to step.
      const double x = 0.02 * static_cast<double>(k);
      xs.push_back(x);
      // With factor 1 the point at x = 0.4 has alpha-s 1 and the quantity 3 * 1 + 5 = 8. The
      // factor scales slope and intercept alike.
      qs.push_back(factor * (3.0 * Alpha(x) + 5.0));
    }
    CGasAdsSample& sample = AddSample(name, xs, qs);
    LastRecord().m_densityConversionFactor = kDensity;
    T& type = Own(sample);
    // The placeholder point of a new object would otherwise stay in front of the model's
    // reference.
    type.GetReferencePoints().clear();
    // The reference runs from x = 0.04 to 0.9, past the last measured point at 0.8, so that only
    // the low end is left uncovered.
    for (size_t k = 2; k <= 45; ++k) {
      const double x = 0.02 * static_cast<double>(k);
      type.GetReferencePoints().emplace_back(x, Alpha(x));
    }
    type.SetFitRange(0.5, 1.5);
    return sample;
  }
};

TEST_F(AlphaSRunTest, AModelIsothermGivesItsLine) {
  T& type = Own(AddModelSample("A.SMP"));
  type.SetReferenceArea(200.0);
  // The second run has to leave the same two messages and the same result, not add to those of the
  // first.
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5422), Id(5420)}));
  const SAlphaSResult& r = type.GetResult(0);
  const CLinearRegression& fit = type.GetFitResult();
  EXPECT_TRUE(fit.m_valid);
  // Slope and intercept are the 3 and 5 of the model's own equation.
  EXPECT_NEAR(fit.m_slope, 3.0, 1e-9);
  EXPECT_NEAR(fit.m_intercept, 5.0, 1e-9);
  EXPECT_NEAR(fit.m_correlation, 1.0, 1e-12);
  EXPECT_NEAR(fit.m_intercept * r.densityFactor, 5.0 * kDensity, 1e-12);
  ASSERT_EQ(r.isotherm.size(), 40u);
  // The first point lies before the reference: no alpha-s, no curve, no fit.
  EXPECT_EQ(r.alphaS[0], CHVPoint(-1.0, -1.0));
  EXPECT_EQ(r.validFlags[0], 0);
  EXPECT_EQ(r.validFlags[1], 1);
  size_t used = 0;
  // The flags are 0 or 1, so their sum is the number of fitted points: k = 10 to 30 makes 21.
  for (uint16_t flag : r.fitFlags) used += flag;
  EXPECT_EQ(used, 21u);  // x from 0.2 to 0.6
  // The alpha-s surface area needs the reference's own quantity at 0.4: none.
  DSurfaceArea0 area;
  EXPECT_FALSE(type.ComputeSurfaceArea(area));
  double spc = 0.0;
  EXPECT_FALSE(type.GetSPCValue(136, spc));
  CReportPageData page(u"p");
  CReportLabelValueTable table(&page, SUnitAwareText(CStr(u"r")), 75, 775);
  type.FillResultsTable(table);
  bool notComputable = false;
  for (const SUnitAwareText& text : table.GetValueData()->GetTexts())
    notComputable |= text.templateText == CStr::CStrFromId(8155);
  EXPECT_TRUE(notComputable);

  // A bound exactly at a point's alpha-s keeps that point in the fit.
  const double bound = r.alphaS[10].GetX();
  // Index 10 is x = 0.22 with alpha-s 0.55, index 9 is x = 0.2 with 0.5. The bound is taken from
  // the result rather than written as 0.55, so that the comparison is exact and rounding cannot
  // decide it.
  type.SetFitRange(bound, bound + 0.2);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(type.GetResult(0).fitFlags[10], 1);
  EXPECT_EQ(type.GetResult(0).fitFlags[9], 0);
}

TEST_F(AlphaSRunTest, TooFewFitPointsFail) {
  T& type = Own(AddModelSample("F.SMP"));
  // The model's alpha-s ends at 2.5 * 0.8 = 2, so no point lies in this range.
  type.SetFitRange(10.0, 20.0);
  EXPECT_FALSE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(type).back(), Id(7306));
  EXPECT_TRUE(type.HasRunFailed());
  EXPECT_FALSE(type.GetFitResult().m_valid);
  // A failed run still reports its parts and their names.
  ASSERT_EQ(type.GetPartCount(), 3);
  const uint32_t names[] = {3070, 3071, 3072};
  for (int part = 0; part < 3; ++part) {
    CStr name;
    type.GetPartName(name, part);
    EXPECT_EQ(name, CStr::CStrFromId(7291).Concat(CStr::CStrFromId(names[part])));
  }
  // The name starts out filled to show that an index past the last part clears it and does not
  // just leave it alone.
  CStr beyond(u"x");
  type.GetPartName(beyond, 3);
  EXPECT_TRUE(beyond.IsEmpty());
  EXPECT_FALSE(type.DoInitReport(m_list, 0));
}

TEST_F(AlphaSRunTest, PartsPlotAndOverlays) {
  T& type = Own(AddModelSample("P.SMP"));
  AddModelSample("Q.SMP", 1.7);
  // Each data set is fitted with the options of its own sample's type, so this range fails the
  // overlay and leaves data set 0 as it is.
  Own(*m_samples.back()).SetFitRange(10.0, 20.0);  // the overlay fails
  type.GetPlotOptions().SetFlag(kPlotOverlay, 1);
  // Data set 0 can be fitted, so the run succeeds. The failure of the overlay shows only in
  // IsFailed(1).
  ASSERT_TRUE(type.DoInitReport(m_list, 2));
  EXPECT_TRUE(type.IsFailed(1));
  ASSERT_EQ(type.GetPartCount(), 3);

  CReportPageData tablePage(u"t");
  auto* data = dynamic_cast<CReportTableData*>(type.EmitPart(1, tablePage, m_list, nullptr));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(tablePage.GetItems().size(), 2u);

  type.GetPlotOptions().SetFlag(kPlotAutoX, 0);
  type.GetPlotOptions().SetFlag(kPlotAutoY, 0);
  // Both axes get a minimum above their maximum. The x axis sorts 3.0 and 0.5 into a minimum of
  // 0.5 and runs reversed, while the y axis is not reversed.
  type.GetPlotOptions().SetPoint(kPlotMinimum, SPlotPoint{3.0, 500.0});
  type.GetPlotOptions().SetPoint(kPlotMaximum, SPlotPoint{0.5, 10.0});
  CReportPageData graphPage(u"g");
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPart(2, graphPage, m_list, nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->FindAxis(1)->minimum, 0.5);
  EXPECT_EQ(graph->FindAxis(1)->reversed, 1);
  EXPECT_EQ(graph->FindAxis(2)->reversed, 0);
  // Data set 0: the fit curve with its twin; the failed overlay: one curve of its points.
  SReportCurve* curve = graph->GetCurve(0);
  ASSERT_NE(curve, nullptr);
  // The curve holds the 21 fitted points, its twin the other 18 of the 39 that have an alpha-s.
  EXPECT_EQ(curve->GetXColumn()->GetCount(), 21u);
  ASSERT_NE(curve->GetLinkedTwin(), nullptr);
  EXPECT_EQ(curve->GetLinkedTwin()->GetXColumn()->GetCount(), 18u);
  SReportCurve* overlay = graph->GetCurve(1);
  ASSERT_NE(overlay, nullptr);
  // All 40 points but the first, which has no alpha-s.
  EXPECT_EQ(overlay->GetXColumn()->GetCount(), 39u);
}

// Builds a label of the form "a (b)" from two string ids, to compare with the labels of the
// description.
CStr Paren(uint32_t a, uint32_t b) { return CStr::CStrFromId(a) + CStr(u" (") + CStr::CStrFromId(b) + CStr(u")"); }

TEST(AlphaSDescriptionTest, OptionsInRecordOrder) {
  // The description has to be registered before DescribeObject is asked for it.
  ASSERT_TRUE(RegisterAlphaSReportDescription());
  T type(nullptr);
  type.GetReferencePoints() = {CHVPoint(0.1, 0.5), CHVPoint(0.4, 1.0)};
  type.SetReferenceName(u"Silica.ALS");
  // The object is described through its base class, yet the members of the derived type must come
  // out.
  const NMeta::STypeValue tree = NMeta::DescribeObject<CReportTypeBase>(&type);
  ASSERT_EQ(tree.members.size(), 9u);
  EXPECT_EQ(tree.members[0].label, CStr::CStrFromId(8768));
  // The reference points form a nested list with one entry for each point.
  ASSERT_EQ(tree.members[0].members.size(), 2u);
  EXPECT_EQ(tree.members[1].label, Paren(3566, 3549));
  EXPECT_EQ(tree.members[2].label, Paren(3566, 3550));
  EXPECT_EQ(tree.members[3].label, Paren(3566, 3514));
  EXPECT_EQ(tree.members[4].label, CStr::CStrFromId(3567));
  EXPECT_EQ(tree.members[6].label, CStr::CStrFromId(3569));
  EXPECT_EQ(tree.members[7].label, CStr::CStrFromId(3563));
  EXPECT_EQ(tree.members[7].value, CStr(u"Silica.ALS"));
  EXPECT_EQ(tree.members[8].label, Paren(3627, 3570));
}

}  // namespace
