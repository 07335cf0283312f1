/*
 * Checks the BJH and Dollimore-Heal pore size report types from stored record to finished report.
 * The record tests read bytes built by a script or laid out by hand, and compare the members with
 * values that were read, reset or kept. The run tests add samples to the fixture's m_list, adjust
 * the last record or the sample's own type, and call DoInitReport before they ask for totals,
 * columns, graphs or parts. One run is compared point by point with a separate Python calculation.
 * The validation checks work on the data sets directly and need no run.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/isotherm/SurfaceAreaRunTest.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/PoreRecords.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace bjh_test {

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

// The bytes come from a script and not from WriteRecord, so a mistake shared by the reader and the
// writer would still show.
std::string BjhRecord(const std::string& kind) { return poretest::PythonRecord("bjh_records.py", kind); }

// The result is in slot order. Slot i starts with kind i + 2, so an untouched object gives 2 to 7.
std::vector<int> PlotKinds(const CBJHBaseReportType& type) {
  std::vector<int> kinds;
  for (int i = 0; i < CBJHBaseReportType::kPlotCount; ++i) kinds.push_back(type.GetPlotData(i).GetYQuantity());
  return kinds;
}

TEST(BJHRecord, DefaultsOfANewObject) {
  CBJHAdReportType type(nullptr);
  EXPECT_EQ(type.GetThicknessCurve(), CThicknessFunction::kHarkinsJura);
  EXPECT_EQ(type.GetLowerSizeLimit().GetValue(), 17.0);
  EXPECT_EQ(type.GetUpperSizeLimit().GetValue(), 3000.0);
  EXPECT_EQ(type.GetCorrection(), 2);
  EXPECT_EQ(type.GetTabularReportKind(), 1);
  EXPECT_EQ(PlotKinds(type), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  // The lookup ignores case: "n2" finds the same 9.53 that the pore size test below gets with
  // "N2".
  EXPECT_EQ(type.GetAdsorptionParameters().Find(CStr(u"n2")).Value(0), 9.53);
  EXPECT_EQ(type.GetAdsorptionParameters().Find(CStr(u"Ar")).Value(0), 10.44);
  EXPECT_EQ(type.GetFixedPoreTable().GetCount(), 2);
  EXPECT_EQ(type.GetPressureRange().GetStart(), 0.1);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.995);
  EXPECT_EQ(type.GetPartCount(), 0);  // no part switched on
  EXPECT_EQ(type.GetOptionsTemplateId(), 5114);
  EXPECT_EQ(CDHDesReportType(nullptr).GetOptionsTemplateId(), 5220);
  EXPECT_EQ(CDHDesReportType(nullptr).GetTypeKey().ToUtf8(), "DHDesReportType");
  EXPECT_EQ(CBJHDesReportType(nullptr).GetSubsetType(), 316);
}

TEST(BJHRecord, VersionEightReadsEveryMemberAndWritesTheSameBytes) {
  const std::string v8 = BjhRecord("bjh_v8");
  CBJHAdReportType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, v8));
  EXPECT_EQ(type.GetThicknessCurve(), CThicknessFunction::kHalsey);
  EXPECT_EQ(type.GetLowerSizeLimit().GetValue(), 25.0);
  EXPECT_EQ(type.GetStoredPoreFraction(), 0.25);
  EXPECT_EQ(type.GetPartWord(3), 1);
  EXPECT_EQ(type.GetTabularReportKind(), 0);
  EXPECT_EQ(type.GetPoreDimensionFlag(), 1);
  EXPECT_EQ(type.GetCorrection(), 1);
  EXPECT_EQ(type.GetCumulativePlotData(), 1);
  EXPECT_EQ(type.GetFixedPoreTable().GetSize(3), 50.0);
  EXPECT_EQ(type.GetAdsorptionParameters().Find(CStr(u"Kr")).Value(1), 1.5);
  EXPECT_EQ(type.GetColumns().GetColumn(5), 5);
  // Kinds 7 and 8 survive in slots 0 and 5 although they differ from index + 2, so a repair
  // happens for a kind outside the valid span and not for an unusual choice.
  EXPECT_EQ(PlotKinds(type), (std::vector<int>{7, 3, 4, 5, 6, 8}));  // 9 and 1 put back to index + 2
  EXPECT_EQ(type.GetPlotData(0).GetOverlay(), 1);
  EXPECT_EQ(type.GetPlotData(0).GetXAxis(), 1);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.98);
  // Word 7 of the parts is the adsorption type's legacy summary value.
  EXPECT_EQ(LegacySummaryFlags::Get(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kBjhAdsorption), 1);
  // The repaired plot kinds are the only difference on writing.
  std::string expected = v8;
  CBJHAdReportType again(nullptr);
  // The two repaired kinds rule out a comparison with the bytes of v8. Instead a second round trip
  // must change nothing more, and the size must match, which shows that no field was dropped or
  // widened.
  ASSERT_TRUE(ReadRecord(again, WriteRecord(type)));
  EXPECT_EQ(WriteRecord(again), WriteRecord(type));
  EXPECT_EQ(WriteRecord(type).size(), v8.size());
  // A record cut after one byte, in the middle or just before its last byte must be refused, so a
  // missing tail is not taken for an older version.
  for (size_t cut : {size_t{1}, v8.size() / 2, v8.size() - 1}) {
    CBJHAdReportType shortened(nullptr);
    EXPECT_FALSE(ReadRecord(shortened, v8.substr(0, cut))) << cut;
  }
}

// Members an older record lacks take their defaults or keep their values, by family.
TEST(BJHRecord, OlderVersionsByFamily) {
  // Expected members after reading a record over an object primed with pore dimension 7, fraction
  // 0.75 and cumulative flag 1.
  struct Case {
    const char* kind;
    bool dh;
    double kjsFirst;  // the Kruk-Jaroniec-Sayari record read (60) or reset
    int correction;
    int cumulative;
    int poreDimension;
    double fraction;
    double rangeEnd;
    std::vector<int> plotKinds;
  };
  // Taken from a new object, so the expectation follows the type's own default for this equation.
  const double kjsDefault = CBJHAdReportType(nullptr).GetEquation(5).GetConstant(0);
  const std::vector<int> fromBlock{3, 3, 7, 5, 2, 4};
  const std::vector<int> asRead{7, 3, 4, 5, 6, 8};
  // How to read a row: in bjh_v1 the pore dimension stays at the primed 7, while the cumulative
  // flag falls from 1 to 0. The Dollimore-Heal rows keep the primed fraction 0.75, where the BJH
  // rows read 0.25. Keeping and resetting are thus decided member by member and family by family.
  const std::vector<Case> cases = {
      {"bjh_v7", false, 60.0, 1, 1, 1, 0.25, 0.98, asRead},
      {"bjh_v4", false, kjsDefault, 2, 0, 1, 0.25, 0.98, fromBlock},
      {"bjh_v1", false, kjsDefault, 2, 0, 7, 0.25, 1.0, asRead},
      {"dh_v2", true, 60.0, 2, 1, 1, 0.75, 0.98, fromBlock},
      {"dh_v1", true, 60.0, 2, 0, 1, 0.75, 0.98, fromBlock},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CBJHBaseReportType> type;
    if (c.dh)
      type = std::make_unique<CDHAdReportType>(nullptr);
    else
      type = std::make_unique<CBJHDesReportType>(nullptr);
    // The primed values differ from what the records hold (1 and 0.25), so a member that was kept
    // can be told from one that was read. Priming has to come before ReadRecord.
    type->SetPoreDimensionFlag(7);
    type->SetPoreFraction(0.75);
    type->SetCumulativePlotData(1);
    ASSERT_TRUE(ReadRecord(*type, BjhRecord(c.kind))) << c.kind;
    EXPECT_EQ(type->GetEquation(5).GetConstant(0), c.kjsFirst) << c.kind;
    EXPECT_EQ(type->GetCorrection(), c.correction) << c.kind;
    EXPECT_EQ(type->GetCumulativePlotData(), c.cumulative) << c.kind;
    EXPECT_EQ(type->GetPoreDimensionFlag(), c.poreDimension) << c.kind;
    EXPECT_EQ(type->GetStoredPoreFraction(), c.fraction) << c.kind;
    EXPECT_EQ(type->GetPressureRange().GetEnd(), c.rangeEnd) << c.kind;
    EXPECT_EQ(PlotKinds(*type), c.plotKinds) << c.kind;
    EXPECT_EQ(type->GetFixedPoreTable().GetSize(0), 300.0) << c.kind;
  }
  EXPECT_EQ(CDHAdReportType(nullptr).GetPoreFraction(), 0.0);
}

TEST(BJHNames, PagesTitlesAndNumbering) {
  CBJHAdReportType type(nullptr);
  const CStr method = CStr::CStrFromId(5240);
  const CStr branch = CStr::CStrFromId(5241);
  type.SetPartWord(0, 1);
  type.SetPartWord(1, 1);
  type.SetPartWord(6, 1);
  // Slot 5 belongs to part word 6, since word 0 is the table and word i + 1 switches plot i. Kind
  // 8 shares its title with slot 0, which sets up the name clash tested below.
  type.GetPlotData(5).SetYQuantity(8);  // the cumulative volume again
  ASSERT_EQ(type.GetPartCount(), 3);
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name, FormatId(5432, method, branch));
  type.GetPartName(name, 1);
  const CStr cumulative = FormatId(5433, method, branch, CStr::CStrFromId(5448));
  EXPECT_EQ(name, cumulative);
  type.GetPartName(name, 2);
  // Parts are numbered over the switched-on words 0, 1 and 6. The second plot with the same title
  // gets " 2", while the first keeps its plain name.
  EXPECT_EQ(name.ToUtf8(), cumulative.ToUtf8() + " 2");
  // Kind 8 folds back onto curve 0, the one of the first plot, while kind 7 has the last index, 5.
  EXPECT_EQ(CBJHBaseReportType::CurveIndexOfTitleKind(CBJHBaseReportType::TitleKindOfPlotKind(8)), 0);
  EXPECT_EQ(CBJHBaseReportType::CurveIndexOfTitleKind(CBJHBaseReportType::TitleKindOfPlotKind(7)), 5);
  // Title kind 7 is the error report. A title kind or column number beyond the known ones gives an
  // empty text and not an error.
  EXPECT_EQ(type.GetPartTitle(7).ToUtf8(), method.ToUtf8() + " " + branch.ToUtf8() + " Error Report");
  EXPECT_TRUE(type.GetPartTitle(9).IsEmpty());
  EXPECT_TRUE(type.GetColumnHeading(12).IsEmpty());
}

// Hand-made older records: values at the fields' offsets, zeros elsewhere.
template <typename V>
void BjhPut(std::vector<uint8_t>& bytes, size_t offset, V value) {
  // A byte copy is needed because many offsets, such as 8350 for a float, are not aligned. V sets
  // how many bytes are written, so callers name it explicitly: a plain 20 would be stored as an
  // int. There is no bounds check, so the buffer must reach offset + sizeof value.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST(BJHConverter, OldSampleRecord) {
  std::vector<uint8_t> bytes(19604, 0);
  BjhPut<uint8_t>(bytes, 8358, 1);  // Halsey
  BjhPut<float>(bytes, 8360, 3.5f);
  BjhPut<float>(bytes, 8364, 5.0f);
  BjhPut<float>(bytes, 8368, 0.25f);
  BjhPut<float>(bytes, 8350, 20.0f);
  BjhPut<float>(bytes, 8354, 1000.0f);
  // Offsets in the order of part words 1 to 6, which is not their order in the record. Entry i
  // gets i % 2, so words 2, 4 and 6 come out on.
  const std::vector<size_t> desorption{8486, 8490, 8494, 8484, 8488, 8492};
  for (size_t i = 0; i < desorption.size(); ++i) BjhPut<uint16_t>(bytes, desorption[i], uint16_t(i % 2));
  CBJHDesReportType type(nullptr);
  std::unique_ptr<COldReportConverter> converter;
  type.CreateOldConverter(converter);
  ASSERT_TRUE(converter);
  converter->ConvertKvxRecord(CStr(), CRecordBlock(bytes));
  EXPECT_EQ(type.GetThicknessCurve(), CThicknessFunction::kHalsey);
  // The converter reorders the constants and turns a sign: the record holds 3.5, 5.0, 0.25, and
  // the equation gets -5.0, 3.5, 0.25.
  EXPECT_EQ(type.GetEquation(0).GetConstant(0), -5.0);
  EXPECT_EQ(type.GetEquation(0).GetConstant(1), 3.5);
  EXPECT_EQ(type.GetEquation(0).GetConstant(2), 0.25);
  EXPECT_EQ(type.GetLowerSizeLimit().GetValue(), 20.0);
  EXPECT_EQ(type.GetUpperSizeLimit().GetValue(), 1000.0);
  const std::vector<int> words{1, 0, 1, 0, 1, 0, 1, 1};  // words 0 and 7 always on
  for (int i = 0; i < 8; ++i) EXPECT_EQ(type.GetPartWord(i), words[static_cast<size_t>(i)]) << i;

  // One byte short of the last field: nothing changes; the Dollimore-Heal types have no converter.
  CBJHAdReportType unchanged(nullptr);
  unchanged.CreateOldConverter(converter);
  // The field at 8494 is two bytes wide, so the record must have at least 8496 bytes. The length
  // is tested before anything is stored, which leaves the curve and the part words at their
  // defaults.
  converter->ConvertKvxRecord(CStr(), CRecordBlock(std::span<const uint8_t>(bytes.data(), 8495)));
  EXPECT_EQ(unchanged.GetThicknessCurve(), CThicknessFunction::kHarkinsJura);
  EXPECT_EQ(unchanged.GetPartWord(0), 0);
  std::unique_ptr<COldReportConverter> none;
  CDHAdReportType(nullptr).CreateOldConverter(none);
  EXPECT_FALSE(none);
}

TEST(BJHConverter, OldOptionsRecord) {
  std::vector<uint8_t> bytes(300, 0);
  // The curve codes differ between the two old layouts: 1 is Harkins-Jura here but Halsey in the
  // old sample record.
  BjhPut<uint8_t>(bytes, 132, 1);  // Harkins-Jura
  BjhPut<float>(bytes, 133, 13.5f);
  BjhPut<float>(bytes, 137, 0.0625f);
  BjhPut<float>(bytes, 141, 0.5f);
  BjhPut<float>(bytes, 146, 18.0f);
  BjhPut<float>(bytes, 150, 2000.0f);
  BjhPut<float>(bytes, 154, 0.5f);
  BjhPut<int8_t>(bytes, 158, 1);
  BjhPut<int8_t>(bytes, 33, 1);
  BjhPut<uint8_t>(bytes, 162, 10);
  BjhPut<uint8_t>(bytes, 163, 10);
  BjhPut<int8_t>(bytes, 164, 3);
  // Plot blocks are 20 bytes long and start at 168, so the third begins at 208 and switches on
  // part word 3.
  BjhPut<int8_t>(bytes, 168 + 20 * 2, 1);  // plot 3 on; its block's first byte
  CBJHAdReportType type(nullptr);
  std::unique_ptr<COldReportConverter> converter;
  type.CreateOldConverter(converter);
  converter->ConvertBasicRecord(CStr(), CRecordBlock(bytes), CStr());
  EXPECT_EQ(type.GetThicknessCurve(), CThicknessFunction::kHarkinsJura);
  EXPECT_EQ(type.GetEquation(1).GetConstant(1), 0.0625);
  EXPECT_EQ(type.GetStoredPoreFraction(), 0.5);
  EXPECT_EQ(type.GetUpperSizeLimit().GetValue(), 2000.0);
  EXPECT_EQ(type.GetColumns().GetColumn(0), 11);  // a first column 10 becomes the size range
  // The replacement of 10 by 11 applies to the first column; the same stored value in the second
  // stays 10.
  EXPECT_EQ(type.GetColumns().GetColumn(1), 10);
  EXPECT_EQ(type.GetColumns().GetColumn(2), 3);
  const std::vector<int> words{1, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(type.GetPartWord(i), words[static_cast<size_t>(i)]) << i;
  CBJHAdReportType shortRecord(nullptr);
  shortRecord.CreateOldConverter(converter);
  // Six plot blocks of 20 bytes from 168 end at 288, so 287 is one byte short.
  converter->ConvertBasicRecord(CStr(), CRecordBlock(std::span<const uint8_t>(bytes.data(), 287)), CStr());
  EXPECT_EQ(shortRecord.GetColumns().GetColumn(0), 11);
  // This is the check that tells the outcomes apart: a converted record would give 18.0, whereas
  // column 0 is 11 after a full conversion too.
  EXPECT_EQ(shortRecord.GetLowerSizeLimit().GetValue(), 17.0);
}

// Harkins-Jura (13.99, 0.034, 0.5) at p/p0 0.5 with K 9.53: rK = -K / ln p, D = 2 (t + rK).
TEST(BJHResults, PoreSizeAtPressure) {
  CBJHAdReportType type(nullptr);
  type.GetEquation(1).SetConstant(0, 13.99);
  type.GetEquation(1).SetConstant(1, 0.034);
  type.GetEquation(1).SetConstant(2, 0.5);
  // The exponent 0.5 is written as a square root. The thickness uses the base 10 logarithm and the
  // Kelvin radius the natural one. In numbers, t is about 6.46 and rK about 13.75, so D = 2 ·
  // 20.21 = 40.42.
  const double t = std::sqrt(13.99 / (0.034 - std::log10(0.5)));
  const double rK = -9.53 / std::log(0.5);
  EXPECT_NEAR(rK, 13.7489, 1e-4);
  EXPECT_NEAR(type.GetPoreSizeAtPressure(0.5, CStr(u"N2")), 2.0 * (t + rK), 1e-9);
  EXPECT_NEAR(type.GetPoreSizeAtPressure(0.5, CStr(u"N2")), 40.4218, 1e-4);
  EXPECT_EQ(type.GetPoreSizeAtPressure(0.5, CStr(u"Kr")), 0.0);  // no factor for the adsorptive
  // Not computed: no totals, no average width.
  EXPECT_FALSE(type.HasTotals());
  EXPECT_EQ(type.GetAverageWidth().GetValue(), 0.0);
}

// Fixture for runs over samples. It puts both adsorption types in the report list, and Own(sample)
// hands back the BJH type that belongs to the sample.
class BJHRunTest : public TSurfaceAreaRunTest<CBJHAdReportType> {
 protected:
  BJHRunTest() : TSurfaceAreaRunTest("bjh_run") {}
  void AddTypes(CReportListBase& list) override {
    list.Add(new CBJHAdReportType(nullptr));
    list.Add(new CDHAdReportType(nullptr));
  }
  // An adsorption branch with capillary condensation between 0.6 and 0.8.
  static void Branch(std::vector<double>& p, std::vector<double>& q) {
    // Pressures rise from 0.0443 to 0.992, past the 0.95 that the coverage check asks for and
    // still below saturation. The first term is a Langmuir-like curve; the second is a step of
    // height 150 centred at 0.7, worth about 5 at 0.6 and 145 at 0.8. Points are appended, so
    // callers pass empty vectors.
    for (int i = 1; i <= 40; ++i) {
      const double x = 0.02 + 0.0243 * i;
      p.push_back(x);
      q.push_back(100.0 * x / (1.0 + 2.0 * x) + 150.0 / (1.0 + std::exp(-(x - 0.7) / 0.03)));
    }
  }
};

TEST_F(BJHRunTest, RunsTheEngineAndFillsTheColumns) {
  std::vector<double> p;
  std::vector<double> q;
  Branch(p, q);
  CGasAdsSample& sample = AddSample("meso.smp", p, q);
  CBJHAdReportType& own = Own(sample);
  own.SetPartWord(0, 1);
  LastRecord().m_gasName = CStr(u"N2");
  // The negated comparison also catches NaN, so a usable factor from the sample is kept and
  // anything else is replaced.
  if (!(LastRecord().m_densityConversionFactor > 0.0)) LastRecord().m_densityConversionFactor = 0.0015468;
  CBJHAdReportType type(nullptr);
  type.SetPartWord(0, 1);
  ASSERT_TRUE(type.DoInitReport(m_list, 1)) << ::testing::PrintToString(Errors(type));
  const CBJHCalc& calc = type.GetCalc(0);
  ASSERT_EQ(calc.m_status, CBJHCalc::kComputed);
  EXPECT_GT(calc.m_totalVolume, 0.0);
  EXPECT_TRUE(type.HasTotals());
  // The width is 4V/A of a cylinder; 1e4 converts cm³/m² to ångströms. A volume of 0.5 and an area
  // of 200 would give 100 Å.
  EXPECT_NEAR(type.GetAverageWidth().GetValue(), 4e4 * calc.m_totalVolume / calc.m_totalArea, 1e-9);
  EXPECT_EQ(type.GetPartCount(), 1);
  double value = 0.0;
  ASSERT_TRUE(type.GetSPCValue(117, value));
  EXPECT_EQ(value, calc.m_totalVolume);
  ASSERT_TRUE(type.GetSPCValue(125, value));
  EXPECT_EQ(value, type.GetAverageWidth().GetValue());
  EXPECT_FALSE(type.GetSPCValue(113, value));  // the desorption type's id

  // The interactive graph: three axes, two curves of the one data set (by volume, then by area).
  for (bool byVolume : {true, false}) {
    CReportGraphData graph;
    type.BuildInteractiveGraph(byVolume, graph, m_list);
    EXPECT_TRUE(graph.HasAxis(1) && graph.HasAxis(2) && graph.HasAxis(3));
    // The axes are there after the build step alone; the curves are examined after the refresh, so
    // the two calls go in this order.
    type.RefreshInteractiveGraph(byVolume, graph, m_list);
    ASSERT_EQ(graph.GetCurves().size(), 2u);
    EXPECT_GT(graph.GetCurves()[0]->GetXColumn()->GetCount(), 2u);
    EXPECT_EQ(graph.GetCurves()[1]->GetYAxisId(), 3);
    EXPECT_FALSE(graph.GetCurves()[1]->IsEmpty(false));
  }

  // Overlay 8: the imported pore data sets of the sample join the first three curve kinds only.
  CImportedPoreDataSet imported;
  imported.SetName(CStr(u"Imported"));
  // Sizes are interval boundaries, so there is one more of them than volumes: 0.1 belongs to
  // 200-100 and 0.2 to 100-50.
  imported.SetArrays(CDoubleArray(std::vector<double>{200.0, 100.0, 50.0}), CDoubleArray(std::vector<double>{0.1, 0.2}),
                     0.0, 0.0);
  dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions())->GetImportedDataSets()->Add(imported);
  // EmitPart counts switched-on parts. With the table off and plot 0 on, part 0 is the graph.
  type.SetPartWord(0, 0);
  type.SetPartWord(1, 1);
  type.GetPlotData(0).SetOverlay(8);
  // Kinds 2, 3 and 4 get the sample's curve plus the imported one; kind 5 keeps the sample's curve
  // alone.
  for (auto [kind, curves] : {std::pair{2, 2u}, {3, 2u}, {4, 2u}, {5, 1u}}) {
    type.GetPlotData(0).SetYQuantity(static_cast<uint16_t>(kind));
    CReportPageData page(u"imported");
    auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPart(0, page, m_list, nullptr));
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetCurves().size(), curves) << kind;
    EXPECT_EQ(graph->GetCurves()[0]->GetNameText(), type.GetPartTitle(type.GetTitleKind(1))) << kind;
  }
  type.SetPartWord(0, 1);
  type.SetPartWord(1, 0);

  // The fixed table: boundaries as stored, midpoints, and differences adding up to the cumulative span.
  own.SetTabularReportKind(0);
  type.SetTabularReportKind(0);
  type.GetFixedPoreTable().SetSizes({300.0, 200.0, 100.0, 50.0});
  CDoubleArray sizes;
  ASSERT_TRUE(type.GetColumnValues(sizes, 11, 0));
  EXPECT_EQ(sizes.Values(), (std::vector<double>{300.0, 200.0, 100.0, 50.0}));
  ASSERT_TRUE(type.GetColumnValues(sizes, 1, 0));
  // Four boundaries make three intervals, so this column is one row shorter than the boundaries:
  // (300 + 200) / 2 = 250, then 150 and 75.
  EXPECT_EQ(sizes.Values(), (std::vector<double>{250.0, 150.0, 75.0}));
  CDoubleArray cumulative;
  CDoubleArray increments;
  ASSERT_TRUE(type.GetColumnValues(cumulative, 3, 0));
  ASSERT_TRUE(type.GetColumnValues(increments, 2, 0));
  ASSERT_EQ(increments.GetCount(), 3u);
  // The comparison starts at row 1 because a difference needs the cumulative value of the row
  // above.
  EXPECT_NEAR(increments[1], cumulative[1] - cumulative[0], 1e-12);
  EXPECT_NEAR(increments[2], cumulative[2] - cumulative[1], 1e-12);
  EXPECT_FALSE(type.GetColumnValues(sizes, 12, 0));
  type.GetFixedPoreTable().SetSizes({10.0});
  // A single boundary is a valid table without rows: the call succeeds and empties the array. The
  // unknown column 12 is refused instead.
  ASSERT_TRUE(type.GetColumnValues(sizes, 3, 0));
  EXPECT_EQ(sizes.GetCount(), 0u);  // no interval
}

// The BJH (without correction) and Dollimore-Heal runs equal an independent peeling of the same points.
TEST_F(BJHRunTest, RunsEqualAnIndependentPeeling) {
  std::vector<double> p;
  std::vector<double> q;
  Branch(p, q);
  CGasAdsSample& sample = AddSample("peel.smp", p, q);
  // Set on the sample's own type and not on the two objects run below, because the run takes its
  // calculation options from the sample.
  Own(sample).SetCorrection(CBJHCalc::kNone);
  LastRecord().m_gasName = CStr(u"N2");
  LastRecord().m_densityConversionFactor = 0.0015468;
  // The points as the data set holds them after the sample's reduction.
  std::string points;
  const GAD& set = *m_list.GetAt(0);
  for (uint16_t i = 0; i < set.GetAdsorptionCount(); ++i) {
    const CPressureData& point = set.GetMainPoints()[i];
    char pair[64];
    // 17 significant digits carry a double through text unchanged, so the script starts from
    // exactly the same points. A pair needs at most 50 characters, which fits the buffer.
    std::snprintf(pair, sizeof pair, "%s%.17g:%.17g", i ? "," : "", point.GetValue(kRelativeColumn),
                  point.GetValue(kQuantityColumn));
    points += pair;
  }
  CBJHAdReportType bjhType(nullptr);
  CDHAdReportType dhType(nullptr);
  for (auto [method, type] : {std::pair<const char*, CBJHBaseReportType*>{"bjh", &bjhType}, {"dh", &dhType}}) {
    ASSERT_TRUE(type->DoInitReport(m_list, 1)) << method;
    const std::string out =
        testsupport::RunProgram(
            {testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/bjh_peeling.py", method, "0.0015468", points})
            .output;
    std::istringstream lines(out);
    std::vector<double> diameters;
    std::vector<double> volumes;
    // Reading stops at the first pair that does not parse. If the script prints nothing, both
    // vectors stay empty and the size checks below fail the test.
    for (double d = 0, v = 0; lines >> d >> v;) {
      diameters.push_back(d);
      volumes.push_back(v);
    }
    const CBJHCalc& calc = type->GetCalc(0);
    CDoubleArray averages;
    CDoubleArray increments;
    calc.GetAverageDiameters(averages);
    calc.GetVolumeIncrements(increments);
    ASSERT_EQ(averages.GetCount(), diameters.size()) << method;
    ASSERT_GT(diameters.size(), 3u) << method;
    double total = 0.0;
    for (uint32_t i = 0; i < averages.GetCount(); ++i) {
      EXPECT_NEAR(averages[i], diameters[i], 1e-9 * diameters[i]) << method << " " << i;
      // The small absolute term is for increments of zero, where a purely relative tolerance would
      // be zero as well.
      EXPECT_NEAR(increments[i], volumes[i], 1e-9 * volumes[i] + 1e-15) << method << " " << i;
      total += volumes[i];
    }
    EXPECT_NEAR(calc.m_totalVolume, total, 1e-9 * total) << method;
  }
}

TEST_F(BJHRunTest, AFailedSampleShowsTheErrorReportFirst) {
  // Two points are too few for the calculation, so the run fails although a data set is present.
  AddSample("few.smp", {0.3, 0.5}, {10.0, 12.0});
  CBJHAdReportType type(nullptr);
  type.SetPartWord(1, 1);
  EXPECT_FALSE(type.DoInitReport(m_list, 1));
  EXPECT_TRUE(type.HasErrorPart());
  EXPECT_TRUE(type.IsFailed(0));
  // The error report is added without a part word of its own and comes before the one requested
  // plot, which moves to index 1.
  ASSERT_EQ(type.GetPartCount(), 2);
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name, type.GetPartTitle(7));
  const std::vector<std::string> errors = Errors(type);
  // The message is searched for in the whole list, so other messages may stand beside it.
  EXPECT_NE(std::find(errors.begin(), errors.end(), FormatId(5535, type.GetMethodName()).ToUtf8()), errors.end());
  EXPECT_FALSE(type.HasTotals());
  double value = 0.0;
  EXPECT_FALSE(type.GetSPCValue(112, value));  // a failed sample gives no SPC value
  EXPECT_FALSE(type.DoInitReport(m_list, 0));  // no data
}

// The validation's boundaries: a branch ending at 0.95 passes, at 0.949 it flags; 17 Å passes, 16.9 flags.
TEST_F(BJHRunTest, ValidationChecksAndOptionsReport) {
  for (auto [last, flags] : {std::pair{0.95, false}, {0.949, true}}) {
    AddSample(last > 0.949 ? "full.smp" : "short.smp", {0.1, 0.3, 0.6, last}, {50.0, 60.0, 70.0, 90.0});
    CBJHAdReportType type(nullptr);
    // True means flagged. Passing no table asks for the verdict without writing rows. AddSample
    // appends to m_list, so the newest set is the last one.
    EXPECT_EQ(type.CheckPressureCoverage(*m_list.GetAt(m_list.GetCount() - 1), nullptr), flags) << last;
  }
  // The branch ends at 0.99, so its upper end passes and the point at 0.40 is what raises the
  // flag.
  AddSample("closure.smp", {0.1, 0.40, 0.6, 0.99}, {50.0, 60.0, 70.0, 90.0});
  CBJHAdReportType adsorption(nullptr);
  EXPECT_TRUE(adsorption.CheckPressureCoverage(*m_list.GetAt(2), nullptr));  // a point at exactly 0.40
  CBJHDesReportType desorption(nullptr);
  CReportPageData page(u"v");
  // The rows are collected in a table this time, because the test looks at which checks were
  // written and not at the verdict.
  CReportLabelValueTable rows(&page, SUnitAwareText(CStr(u"v")), 75, 775);
  desorption.CheckPressureCoverage(*m_list.GetAt(2), &rows);
  for (const SUnitAwareText& label : rows.GetLabelData()->GetTexts())
    EXPECT_NE(label.templateText, CStr::CStrFromId(8039));  // no closure row for a desorption branch

  for (auto [minimum, flags] : {std::pair{17.0, false}, {16.9, true}}) {
    adsorption.SetPoreSizeRange(minimum, 3000.0);
    EXPECT_EQ(adsorption.CheckLowerSizeLimit(nullptr), flags) << minimum;
  }
  adsorption.SetThicknessCurve(CThicknessFunction::kCarbonBlack);
  EXPECT_TRUE(adsorption.CheckThicknessCurve(nullptr));
  // The combined answer has several grounds here: the object still holds the 16.9 limit from the
  // loop above along with the carbon black curve, and the list contains sets whose coverage was
  // flagged.
  EXPECT_TRUE(adsorption.FailsValidation(m_list));

  // The options report lists parts 0-6 and, with the fixed table, its rows.
  adsorption.SetPartWord(0, 1);
  adsorption.SetTabularReportKind(0);
  CReportPageData options(u"o");
  CExportOptions exportOptions;
  // The options report describes settings, so it can be exported from an object that was never
  // run. At least two items are expected: the options list and the rows of the fixed table.
  ASSERT_NE(adsorption.ExportToReport(options, exportOptions, nullptr), nullptr);
  EXPECT_GE(options.GetItems().size(), 2u);
}

}  // namespace bjh_test
