/*
 * Checks CMPMethodReportType in stages that build on each other: reading and writing stored
 * records, converting an old byte record, calculating from t-plots with known answers, and running
 * a whole report. The calculation tests start from wanted thicknesses, turn them into pressures
 * with the inverted Harkins-Jura equation and compare areas, boundaries and entry counts with
 * values worked out by hand. The run test fills a sample list, calls DoInitReport and then draws
 * single parts through EmitPart, whose indices shift when an error page comes first. Plot and
 * column settings changed after the run show up in the next EmitPart without another DoInitReport.
 */
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/isotherm/SurfaceAreaRunTest.h"
#include "reports/pore/mp/MPReportType.h"
#include "reports/pore/PoreRecords.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace mp_test {

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

std::string MpRecord(const std::string& kind) { return poretest::PythonRecord("hkmp_records.py", kind); }

// Gathers the Y quantities in plot order, so that one vector comparison covers kPlotCount plots
// and a swapped pair shows up as well as a wrong value.
std::vector<int> PlotKinds(const CMPMethodReportType& type) {
  std::vector<int> kinds;
  for (int i = 0; i < CMPMethodReportType::kPlotCount; ++i) kinds.push_back(type.GetPlotData(i).GetYQuantity());
  return kinds;
}

TEST(MPRecord, VersionFourReadsEveryMemberAndWritesTheSameBytes) {
  // The state before reading is pinned first: a member that the record leaves alone, or that is
  // put back after a bad value, shows these defaults in the tests below.
  CMPMethodReportType fresh(nullptr);
  EXPECT_EQ(fresh.GetThicknessCurve(), 1);
  EXPECT_EQ(PlotKinds(fresh), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(fresh.GetPartCount(), 1);
  const std::string v4 = MpRecord("mp_v4");
  CMPMethodReportType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, v4));
  EXPECT_EQ(type.GetThicknessCurve(), CThicknessFunction::kHalsey);
  EXPECT_EQ(type.GetHalseyCurve().GetConstant(0), -5.0);
  EXPECT_EQ(type.GetPartWord(3), 1);
  EXPECT_EQ(type.GetLegacySummaryValue(), 1);
  EXPECT_EQ(type.GetColumns().GetColumn(2), 4);
  EXPECT_EQ(type.GetPlotData(1).GetOverlay(), 4);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.6);
  EXPECT_EQ(WriteRecord(type), v4);
  // A record cut after one byte, in the middle or just before its last byte must be refused. Each
  // cut gets a new object, so nothing read earlier can help it.
  for (size_t cut : {size_t{1}, v4.size() / 2, v4.size() - 1}) {
    CMPMethodReportType shortened(nullptr);
    EXPECT_FALSE(ReadRecord(shortened, v4.substr(0, cut))) << cut;
  }
}

TEST(MPRecord, OlderVersionsAndRepairs) {
  struct Case {
    const char* kind;
    int curve;
    std::vector<int> plotKinds;
    double rangeEnd;
  };
  // Version 2 numbered the plot kinds one lower, so 4, 3, 2, 1 arrive as 5, 4, 3, 2. In the curve
  // 7 record the ignored curve leaves 1, the value of a new object, and the bad plot kinds return
  // to their defaults in the same way. Version 1 ends its pressure range at 1.0 instead of 0.6.
  const std::vector<Case> cases = {
      {"mp_v4_curve7", 1, {2, 3, 4, 5}, 0.6},  // curve 7 ignored; kinds 9 and 1 put back
      {"mp_v3", 0, {2, 3, 4, 5}, 0.6},
      {"mp_v2", 0, {5, 4, 3, 2}, 0.6},  // old kinds 4, 3, 2, 1
      {"mp_v1", 0, {2, 3, 4, 5}, 1.0},
  };
  for (const Case& c : cases) {
    CMPMethodReportType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, MpRecord(c.kind))) << c.kind;
    EXPECT_EQ(type.GetThicknessCurve(), c.curve) << c.kind;
    EXPECT_EQ(PlotKinds(type), c.plotKinds) << c.kind;
    EXPECT_EQ(type.GetPressureRange().GetEnd(), c.rangeEnd) << c.kind;
  }
}

TEST(MPRecord, DescriptionsAndNames) {
  CMPMethodReportType type(nullptr);
  const NMeta::STypeValue tree = NMeta::DescribeObject(&type);
  ASSERT_EQ(tree.members.size(), 7u);
  EXPECT_EQ(tree.members[0].value.ToUtf8(), "1");
  EXPECT_EQ(tree.members[3].members.size(), 6u);
  EXPECT_EQ(tree.members[3].members[5].label, CStr::CStrFromId(3578));
  EXPECT_EQ(MPOverlayEnumText(7), CStr::CStrFromId(3433));
  // Pages: plots 1 and 3 of one kind share their name, the later one numbered.
  type.SetPartWord(1, 1);
  type.SetPartWord(3, 1);
  // Part word 3 switches on the plot with index 2. Its default kind is 4; giving it kind 2, as
  // plot 0 has, makes the two names collide. The parts are then table, plot 0, plot 2, so part 2
  // is the one that gets the number.
  type.GetPlotData(2).SetYQuantity(2);
  ASSERT_EQ(type.GetPartCount(), 3);
  CStr name;
  type.GetPartName(name, 2);
  EXPECT_EQ(name.ToUtf8(), CMPMethodReportType::MakeMPPartName(1).ToUtf8() + " 2");
  EXPECT_EQ(CMPMethodReportType::GetOverlayName(7).ToUtf8(), "(Internal Error in MP::GetOverlayName)");
  // The column set's fixed positions.
  type.GetColumns().SetColumn(3, 12);
  EXPECT_EQ(type.GetColumns().GetStoredColumns()[3], 2);
  // Position 0 holds 8 whatever is asked for. Position 3 above is free to change, but 12 is no
  // accepted choice and the default 2 stays.
  type.GetColumns().SetColumn(0, 4);
  EXPECT_EQ(type.GetColumns().GetStoredColumns()[0], 8);
}

// Copies byte by byte because offsets such as 299 are not aligned for a float. The caller names V
// so that a literal 1 is written as one byte, not as a four-byte int over its neighbours, and must
// keep offset plus size inside the vector.
template <typename V>
void Put(std::vector<uint8_t>& bytes, size_t offset, V value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(MPConverter, ExtendedRecord) {
  // Exactly kFieldEnd bytes, the length that is still converted; the same bytes less one are tried
  // at the end.
  std::vector<uint8_t> bytes(COldMPReportConverter::kFieldEnd, 0);
  Put<uint8_t>(bytes, 298, 1);
  // 13.5, 0.25 and 0.5 are exact in a float, so the constants can be compared with EXPECT_EQ after
  // widening to double.
  Put<float>(bytes, 299, 13.5f);
  Put<float>(bytes, 303, 0.25f);
  Put<float>(bytes, 307, 0.5f);
  Put<int8_t>(bytes, 311, 1);
  Put<int8_t>(bytes, 338, 1);  // plot 2 on
  Put<int8_t>(bytes, 43, 1);
  const int8_t columns[4] = {5, 6, 0, 1};
  std::memcpy(bytes.data() + 314, columns, 4);
  CMPMethodReportType type(nullptr);
  // A new object already has curve 1. Starting from 0 makes the later check prove that the
  // conversion set it.
  type.SetThicknessCurve(0);
  std::unique_ptr<COldReportConverter> converter;
  type.CreateOldConverter(converter);
  converter->ConvertExtendedRecord(CStr(), CRecordBlock(bytes), CStr(u"N2"));
  EXPECT_EQ(type.GetThicknessCurve(), 1);
  EXPECT_EQ(type.GetHarkinsJuraCurve().GetConstant(0), 13.5);
  EXPECT_EQ(type.GetHarkinsJuraCurve().GetConstant(2), 0.5);
  const std::vector<int> words{1, 0, 1, 0, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(type.GetPartWord(i), words[static_cast<size_t>(i)]) << i;
  // The four bytes from offset 314 land in positions 2 to 5, while the fixed positions 0 and 1
  // keep 8 and 9.
  EXPECT_EQ(type.GetColumns().GetStoredColumns(), (std::array<uint16_t, 6>{8, 9, 5, 6, 0, 1}));
  CMPMethodReportType unchanged(nullptr);
  // A converter writes into the report type that created it, so the untouched object needs one of
  // its own.
  unchanged.CreateOldConverter(converter);
  converter->ConvertExtendedRecord(CStr(), CRecordBlock(std::span<const uint8_t>(bytes.data(), bytes.size() - 1)),
                                   CStr());
  // A record that is one byte short changes nothing: part word 5, which the full record turned to
  // 1, stays 0, and the curve constant equals that of a new object.
  EXPECT_EQ(unchanged.GetPartWord(5), 0);
  EXPECT_EQ(unchanged.GetHarkinsJuraCurve().GetConstant(0),
            CMPMethodReportType(nullptr).GetHarkinsJuraCurve().GetConstant(0));
}

// The calculation on chosen t-plots: Harkins-Jura gives t(p); the points are made from wanted thicknesses.
class MPCalculation : public ::testing::Test {
 protected:
  void SetUp() override {
    HarkinsEquation& hj = m_type.GetHarkinsJuraCurve();
    hj.SetConstant(0, 13.99);
    hj.SetConstant(1, 0.034);
    hj.SetConstant(2, 0.5);
  }
  // Points at thicknesses (Harkins-Jura inverted: log10 p = b - a / t²  with c = 0.5).
  SMPInput Input(const std::vector<std::pair<double, double>>& tq, double f = 0.0015468) const {
    SMPInput in;
    in.m_densityFactor = f;
    for (const auto& [t, q] : tq) {
      // The constants are read at the time of the call, so a test that changes the curve must do
      // so before calling Input. For t = 3.05 the exponent is 0.034 - 13.99 / 9.3025 = -1.470,
      // which gives p/p0 of about 0.034.
      const Equation& e = m_type.GetThicknessEquation();
      const double x = std::pow(10.0, e.GetConstant(1) - e.GetConstant(0) / (t * t));
      in.m_points.emplace_back(x, q);
    }
    in.m_valid = in.m_points.size() >= 2 ? 1 : 0;
    return in;
  }
  CMPMethodReportType m_type{nullptr};
};

// The expected thicknesses in the tests below rest on this inversion, so it is checked by itself.
TEST_F(MPCalculation, ThicknessesComeBackFromTheirPressures) {
  const SMPInput in = Input({{3.05, 1.0}});
  EXPECT_NEAR(m_type.GetThicknessEquation().Thickness(in.m_points[0].first), 3.05, 1e-9);
}

// Q = a t up to t = 6, then slope eps: S0 = f 1e4 a, area f 1e4 (a - eps), and V 1e4 / A.
TEST_F(MPCalculation, BendingTPlot) {
  const double a = 50.0;
  const double eps = 10.0;
  const double f = 0.0015468;
  std::vector<std::pair<double, double>> tq;
  for (double t = 3.05; t < 6.0 + 1e-9; t += 0.5) tq.emplace_back(t, a * t);
  // No point lies on the bend: the first branch ends at t = 5.55 and this one starts at 7.0 with
  // 310. The chord between them has the slope 32.5 / 1.45, about 22.4, which lies between a and
  // eps.
  for (double t = 7.0; t <= 12.0 + 1e-9; t += 1.0) tq.emplace_back(t, a * 6.0 + eps * (t - 6.0));
  std::unique_ptr<SMPResult> slot;
  m_type.CalculateMP(Input(tq, f), slot);
  ASSERT_TRUE(slot);
  const SMPResult& r = *slot;
  EXPECT_EQ(r.m_valid, 1);
  EXPECT_NEAR(r.m_tPlotArea, f * 1e4 * a, 1e-9);
  // With f 1e4 = 15.468 the t-plot area is 773.4 and this total 618.72. Only the first and the
  // last slope enter, so the chord across the bend has no effect on it.
  EXPECT_NEAR(r.m_totalArea, f * 1e4 * (a - eps), 1e-9);
  double s = 0.0;
  // Interval 0 runs from zero thickness to t1. The sum starts after it and must still reach the
  // total.
  for (uint16_t j = 1; j < r.m_count; ++j) s += r.m_incrementalArea[j];
  EXPECT_NEAR(r.m_totalArea, s, 1e-12);
  // The factor 1e4 turns cm³ per m², which is 1e-6 m, into angstroms.
  EXPECT_NEAR(r.m_hydraulicRadius, r.m_totalVolume * 1e4 / r.m_totalArea, 1e-12);
  EXPECT_GT(r.m_totalVolume, 0.0);
  EXPECT_NEAR(r.m_smallestThickness, 3.05, 1e-9);
  // The grid: 0, t1, then 0.2 Å from 3.2 up to the first boundary at or beyond t_L = 12.
  EXPECT_NEAR(r.m_upperThickness[1], 3.2, 1e-9);
  EXPECT_NEAR(r.m_largestThickness, 12.0, 0.2 + 1e-9);
}

TEST_F(MPCalculation, GridCasesAndEdges) {
  struct Case {
    std::vector<std::pair<double, double>> tq;
    uint16_t entries;
    double firstBoundary;
  };
  // t1 = 1.0 with a = 1 (Harkins-Jura gives no thickness below p/p0 1e-10): a multiple of 0.2 moves up by 0.2.
  m_type.GetHarkinsJuraCurve().SetConstant(0, 1.0);
  std::unique_ptr<SMPResult> small;
  // (2.0 - 1.0) / 0.2 + 3 gives the 8 entries expected below.
  m_type.CalculateMP(Input({{1.0, 10.0}, {2.0, 15.0}}), small);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->m_entries, 8);
  EXPECT_NEAR(small->m_upperThickness[1], 1.2, 1e-9);
  // Restored before the next inputs are built, because Input inverts the curve with whatever
  // constants are set.
  m_type.GetHarkinsJuraCurve().SetConstant(0, 13.99);
  const std::vector<Case> cases = {
      {{{3.05, 10.0}, {3.15, 10.2}}, 2, 0.0},      // g = 3.2 beyond t_L
      {{{3.05, 10.0}, {6.0, 15.0}}, 17, 3.2},      // trunc(14.75 + 3)
      {{{3.05, 10.0}, {202.05, 11.0}}, 998, 3.2},  // 199 Å: accepted
  };
  for (const Case& c : cases) {
    std::unique_ptr<SMPResult> slot;
    m_type.CalculateMP(Input(c.tq), slot);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->m_entries, c.entries) << c.tq[0].first;
    // With two entries there is no boundary after t1 to compare, so the first case checks the
    // count alone.
    if (c.entries > 2) {
      EXPECT_NEAR(slot->m_upperThickness[1], c.firstBoundary, 1e-9);
    }
  }
  // 200 Å: 1003 entries needed, the overrun texts and no result.
  m_type.ClearErrors();
  // The errors were cleared above so that the three texts counted below come from this call. The
  // count is 200 / 0.2 + 3 = 1003, while 998 was still accepted.
  std::unique_ptr<SMPResult> slot;
  m_type.CalculateMP(Input({{3.05, 10.0}, {203.05, 11.0}}), slot);
  EXPECT_FALSE(slot);
  ASSERT_EQ(m_type.GetErrors().size(), 3u);
  EXPECT_EQ(m_type.GetErrors()[0].ToUtf8(), "1093-  INTERNAL: MP internal table overrun.");
  EXPECT_EQ(m_type.GetErrors()[2].ToUtf8(), "      (last-first)/0.2 = 1003 entries needed.");
  EXPECT_TRUE(m_type.HasErrorPart());
  // No positive slope: an empty result; one envelope point: interval 0 only.
  m_type.CalculateMP(Input({{3.0, 0.0}, {4.0, 0.0}}), slot);
  // Unlike the overrun, this case does hand back a result; zero entries and the cleared valid flag
  // mark it as empty.
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->m_entries, 0);
  EXPECT_EQ(slot->m_valid, 0);
  m_type.CalculateMP(Input({{4.0, 20.0}, {5.0, 10.0}}), slot);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->m_entries, 2);
  EXPECT_EQ(slot->m_count, 1);
  EXPECT_EQ(slot->m_totalArea, 0.0);
  // The area is zero here, so volume over area has no value and the radius is given as 0. The
  // t-plot area still follows from the first point: 15.468 × 20 / 4 = 77.34.
  EXPECT_EQ(slot->m_hydraulicRadius, 0.0);
  EXPECT_NEAR(slot->m_tPlotArea, 0.0015468 * 1e4 * 20.0 / 4.0, 1e-9);
  // A point at p/p0 0 has t = 0: it never gives an infinite slope.
  SMPInput zero = Input({{3.0, 10.0}, {5.0, 12.0}});
  // Put in directly at the front, where its slope from the origin would be 5.0 / 0. The smallest
  // thickness stays 3.0, so the point is passed over.
  zero.m_points.insert(zero.m_points.begin(), {0.0, 5.0});
  m_type.CalculateMP(zero, slot);
  ASSERT_TRUE(slot);
  EXPECT_NEAR(slot->m_smallestThickness, 3.0, 1e-9);
}

class MPRunTest : public TSurfaceAreaRunTest<CMPMethodReportType> {
 protected:
  MPRunTest() : TSurfaceAreaRunTest("mp_run") {}
};

TEST_F(MPRunTest, RunPagesAndValues) {
  std::vector<double> p;
  std::vector<double> q;
  for (int i = 1; i <= 40; ++i) {
    const double x = 0.01 * i;
    p.push_back(x);
    // A Langmuir curve with capacity 150 and constant 30 plus a small linear term, so uptake keeps
    // rising while its slope falls. At x = 0.1 it gives 112.5 + 2 = 114.5.
    q.push_back(150.0 * 30.0 * x / (1.0 + 30.0 * x) + 20.0 * x);
  }
  AddSample("mp.smp", p, q);
  // LastRecord means the sample added last, so the factor has to be set before the next AddSample.
  LastRecord().m_densityConversionFactor = 0.0015468;
  AddSample("few.smp", {0.1}, {10.0});
  CMPMethodReportType type(nullptr);
  type.SetPartWord(1, 1);
  type.GetPlotData(0).SetOverlay(1);
  // One usable sample is enough for the run to succeed; the one-point sample is marked as failed
  // and brings the error page.
  ASSERT_TRUE(type.DoInitReport(m_list, 2)) << ::testing::PrintToString(Errors(type));
  const SMPResult* r = type.GetResult(0);
  ASSERT_NE(r, nullptr);
  ASSERT_GE(r->m_count, 2);
  EXPECT_TRUE(type.IsFailed(1));
  ASSERT_EQ(type.GetPartCount(), 3);  // error page, table, plot 1
  EXPECT_EQ(type.GetPartKind(0), CMPMethodReportType::kErrorPart);
  double value = 0.0;
  ASSERT_TRUE(type.GetSPCValue(131, value));
  EXPECT_EQ(value, r->m_totalArea);
  ASSERT_TRUE(type.GetSPCValue(133, value));
  EXPECT_EQ(value, type.GetMPHydraulicRadius().GetValue());
  EXPECT_EQ(type.GetCumulativeVolume().GetValue(), r->m_totalVolume);

  CReportPageData page(u"mp");
  // Index 1, because the error page takes index 0 and moves the table and the plot back by one.
  auto* table = dynamic_cast<CReportTableData*>(type.EmitPart(1, page, m_list, nullptr));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetColumnCount(), 6u);  // defaults 8, 9, 1, 2, 3, 4
  ASSERT_EQ(table->GetColumns()[0]->GetData()->GetCount(), r->m_count);
  char first[64];
  std::snprintf(first, sizeof first, "%0.3f - %7.3f", 0.0, r->m_upperThickness[0]);
  EXPECT_EQ(table->GetColumns()[0]->GetCellText(0).ToUtf8(), first);
  EXPECT_EQ(table->GetColumns()[2]->GetCellNumber(0), 0.0);
  CReportPageData plot(u"plot");
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPart(2, plot, m_list, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  // rfind with position 0 can match only at the start, so this tests for a prefix. The overlay
  // asked for imported data, none was supplied, and the curve stays in the graph without points.
  EXPECT_EQ(graph->GetCurves()[1]->GetNameText().ToUtf8().rfind(Id(5421), 0), 0u);  // marked, empty
  EXPECT_TRUE(graph->GetCurves()[1]->IsEmpty(false));
  CReportPageData options(u"o");
  EXPECT_NE(type.ExportToReport(options, CExportOptions(), nullptr), nullptr);
  // A second quantity on a right axis, the imported data sets only for volumes, nothing for 0.
  struct PlotCase {
    int plotKind;
    uint16_t overlay;
    size_t curves;
    bool rightAxis;
  };
  // Overlay 4 adds a second curve with its own axis. Overlay 6 asks for imported data, but kind 4
  // is not a volume, so just the plot's own curve remains.
  for (const PlotCase& c : {PlotCase{3, 4, 2, true}, PlotCase{4, 6, 1, false}, PlotCase{2, 0, 1, false}}) {
    type.GetPlotData(0).SetYQuantity(c.plotKind);
    type.GetPlotData(0).SetOverlay(c.overlay);
    CReportPageData second(u"second");
    auto* shown = dynamic_cast<CReportGraphData*>(type.EmitPart(2, second, m_list, nullptr));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetCurves().size(), c.curves) << c.plotKind;
    EXPECT_EQ(shown->HasAxis(3), c.rightAxis) << c.plotKind;
    if (c.rightAxis) {
      // Part names count one lower than the quantities, so overlay 4 goes with name 3.
      EXPECT_EQ(shown->GetCurves()[1]->GetNameText(), CMPMethodReportType::MakeMPPartName(3));
      EXPECT_EQ(shown->GetCurves()[1]->GetYAxisId(), 3);
    }
  }

  // Columns 2-5 cleared: two columns; a sample of one point fails the run.
  for (int pos = 2; pos < 6; ++pos) type.GetColumns().SetColumn(pos, 0);
  CReportPageData two(u"two");
  auto* narrow = dynamic_cast<CReportTableData*>(type.EmitPart(1, two, m_list, nullptr));
  ASSERT_NE(narrow, nullptr);
  // What remains are the fixed positions 0 and 1, which a choice of 0 cannot clear.
  EXPECT_EQ(narrow->GetColumnCount(), 2u);
  // An unknown choice gives an empty column and keeps the rows.
  type.GetColumns().SetColumn(2, 7);
  CReportPageData unknown(u"unknown");
  auto* three = dynamic_cast<CReportTableData*>(type.EmitPart(1, unknown, m_list, nullptr));
  ASSERT_NE(three, nullptr);
  ASSERT_EQ(three->GetColumnCount(), 3u);
  EXPECT_EQ(three->GetColumns()[0]->GetData()->GetCount(), r->m_count);
  EXPECT_TRUE(three->GetColumns()[2]->GetCellText(0).IsEmpty());
  GADList lone;
  lone.Add(std::make_unique<GAD>(m_list.GetAt(1)->GetSample()));
  lone.GetAt(0)->Fill();
  CMPMethodReportType failed(nullptr);
  // The same one-point sample that was tolerated beside a good one now stands alone, so the run
  // returns false and offers no SPC value afterwards.
  EXPECT_FALSE(failed.DoInitReport(lone, 1));
  EXPECT_FALSE(failed.GetSPCValue(131, value));
}

}  // namespace mp_test
