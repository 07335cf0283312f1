// The t-plot report type: its record in every stored version, the legacy converter, the run over a
// model isotherm with its statuses and the parts.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/tplot/TPlotReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"
#include "SurfaceAreaRunTest.h"

namespace {

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using TPlotType = CTPlotReportType;

// Liquid volume per gas volume at STP. It turns the model's intercept of 30 cm³/g STP into 30 ×
// 0.0015468 = 0.046404 cm³/g of micropores.
constexpr double kTPlotDensity = 0.0015468;

TEST(TPlotRecordTest, DefaultsAndTheCurrentRecord) {
  TPlotType fresh(nullptr);
  EXPECT_EQ(fresh.GetEquationType(), CThicknessFunction::kHarkinsJura);
  EXPECT_EQ(fresh.GetThicknessValue(TPlotType::kMinThickness), 3.5);
  EXPECT_EQ(fresh.GetThicknessValue(TPlotType::kMaxThickness), 5.0);
  EXPECT_EQ(fresh.GetThicknessValue(TPlotType::kCorrection), 1.0);
  EXPECT_EQ(fresh.GetShowTabular(), 1);
  EXPECT_EQ(fresh.GetAreaSource(), TPlotType::kBetArea);
  EXPECT_EQ(fresh.GetPressureRange().GetStart(), 0.05);
  EXPECT_EQ(fresh.GetPressureRange().GetEnd(), 0.7);

  // The stored values differ from the defaults checked above wherever both are tested, for example
  // a range end of 0.8 against 0.7, so a field the reader skips shows up.
  const std::string fixture = ReadFixture("tplot_v5.bin");
  TPlotType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, fixture));
  EXPECT_EQ(type.GetEquationType(), CThicknessFunction::kTable);
  EXPECT_EQ(type.GetThicknessEquationName(), CStr(u"Mine"));
  EXPECT_EQ(type.GetEquation(CThicknessFunction::kHarkinsJura).GetConstant(CThicknessFunction::kFieldA), 13.0);
  EXPECT_EQ(type.GetEquation(CThicknessFunction::kKrukJaroniecSayari).GetConstant(CThicknessFunction::kFieldA), 60.0);
  EXPECT_EQ(type.GetThicknessValue(TPlotType::kMaxThickness), 6.5);
  EXPECT_EQ(type.GetShowTabular(), 0);
  EXPECT_EQ(type.GetPlotOptions().GetFlag(kPlotOverlay), 1);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.8);
  EXPECT_EQ(type.GetAreaSource(), TPlotType::kEnteredArea);
  EXPECT_EQ(type.GetEnteredArea().GetValue(), 321.5);
  // Writing must give back the same bytes, which also covers the fields not checked one by one.
  EXPECT_EQ(WriteRecord(type), fixture);
  // A record that lacks its last four bytes must be refused, not accepted with its tail left at
  // the defaults.
  TPlotType cut(nullptr);
  EXPECT_FALSE(ReadRecord(cut, fixture.substr(0, fixture.size() - 4)));
}

TEST(TPlotRecordTest, OlderVersions) {
  {
    TPlotType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("tplot_v3.bin")));
    EXPECT_EQ(type.GetEquationType(), CThicknessFunction::kHalsey);
    EXPECT_EQ(type.GetEquation(CThicknessFunction::kBroekhoffDeBoer).GetConstant(CThicknessFunction::kFieldA), 1.0);
    // A version 3 record leaves the Kruk-Jaroniec-Sayari constants at their defaults, so they are
    // compared with a fresh equation and not with a number.
    const KrukJaroniecSayariEquation defaults;
    EXPECT_EQ(type.GetEquation(CThicknessFunction::kKrukJaroniecSayari).GetConstant(CThicknessFunction::kFieldA),
              defaults.GetConstant(CThicknessFunction::kFieldA));
    EXPECT_EQ(type.GetAreaSource(), TPlotType::kLangmuirArea);
    EXPECT_EQ(type.GetEnteredArea().GetValue(), 50.0);
  }
  {
    // Version 2: an equation code of 7 is ignored; word 3 of the block is the summary flag.
    LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kTPlot, 0);
    TPlotType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("tplot_v2.bin")));
    EXPECT_EQ(type.GetEquationType(), CThicknessFunction::kHarkinsJura);
    EXPECT_EQ(type.GetShowTabular(), 0);
    EXPECT_EQ(type.GetShowGraph(), 1);
    EXPECT_EQ(LegacySummaryFlags::Get(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kTPlot), 1);
    EXPECT_EQ(type.GetEquation(CThicknessFunction::kCarbonBlack).GetConstant(CThicknessFunction::kFieldA), 0.9);
    EXPECT_EQ(type.GetPressureRange().GetStart(), 0.2);
    EXPECT_EQ(type.GetAreaSource(), TPlotType::kBetArea);
    EXPECT_EQ(type.GetEnteredArea().GetValue(), 1.0);
  }
  {
    TPlotType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("tplot_v1.bin")));
    // The oldest record ends up with the full range 0 to 1, not with the 0.05 to 0.7 of a new
    // object.
    EXPECT_EQ(type.GetPressureRange().GetStart(), 0.0);
    EXPECT_EQ(type.GetPressureRange().GetEnd(), 1.0);
    const CCarbonEquation carbon;
    EXPECT_EQ(type.GetEquation(CThicknessFunction::kCarbonBlack).GetConstant(CThicknessFunction::kFieldA),
              carbon.GetConstant(CThicknessFunction::kFieldA));
  }
}

// Builds a zeroed legacy block with values at given byte offsets. The offsets need not be aligned,
// 8310 for one, so the floats are copied bytewise in the machine's own byte order. Nothing checks
// the bounds: an offset plus the size of its value must not exceed the block size. Bytes are
// written last and would win over a float at the same place.
std::vector<uint8_t> FloatBlock(size_t size, std::initializer_list<std::pair<size_t, float>> floats,
                                std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
  std::vector<uint8_t> block(size, 0);
  for (const auto& [offset, value] : floats) std::memcpy(&block[offset], &value, sizeof value);
  for (const auto& [offset, value] : bytes) block[offset] = value;
  return block;
}

TEST(TPlotConverterTest, LegacyLayouts) {
  struct SCase {
    uint8_t code;
    int32_t type;
    double a, b, c;
  };
  // Code 2 is carbon black with its own constants; 5 changes nothing.
  const SCase cases[] = {{1, CThicknessFunction::kHalsey, -2.5, 1.5, 0.5},
                         {0, CThicknessFunction::kHarkinsJura, 1.5, 2.5, 0.5},
                         {2, CThicknessFunction::kCarbonBlack, 1.5, 2.5, 0.5}};
  for (const SCase& c : cases) {
    TPlotType type(nullptr);
    std::unique_ptr<COldReportConverter> converter;
    type.CreateOldConverter(converter);
    // The equation code is at 8308, the constants start at 8310 and the maximum thickness is at
    // 8326. The floats used have exact binary forms, so they can be compared for equality after
    // widening to double. Bytes left at zero read as options switched off, hence no graph.
    const std::vector<uint8_t> block = FloatBlock(
        8472, {{8310, 1.5f}, {8314, 2.5f}, {8318, 0.5f}, {8322, 3.0f}, {8326, 6.0f}, {8330, 2.0f}}, {{8308, c.code}});
    converter->ConvertKvxRecord(CStr(), CRecordBlock(block));
    EXPECT_EQ(type.GetEquationType(), c.type) << int{c.code};
    const Equation& equation = type.GetEquation(c.type);
    EXPECT_EQ(equation.GetConstant(CThicknessFunction::kFieldA), c.a) << int{c.code};
    EXPECT_EQ(equation.GetConstant(CThicknessFunction::kFieldB), c.b) << int{c.code};
    EXPECT_EQ(equation.GetConstant(CThicknessFunction::kFieldC), c.c) << int{c.code};
    EXPECT_EQ(type.GetThicknessValue(TPlotType::kMaxThickness), 6.0);
    EXPECT_EQ(type.GetShowGraph(), 0);
  }
  // Layout 3: Halsey takes X as its second parameter.
  TPlotType type(nullptr);
  std::unique_ptr<COldReportConverter> converter;
  type.CreateOldConverter(converter);
  // Here A is the float at 93 with its sign unchanged, -3, and B is the one at 89, 7. The sign
  // change of the other layout must not be applied to this one.
  converter->ConvertBasicRecord(
      CStr(),
      CRecordBlock(FloatBlock(140, {{89, 7.0f}, {93, -3.0f}, {97, 0.25f}, {107, 3.0f}, {111, 4.0f}}, {{115, 1}})),
      CStr());
  EXPECT_EQ(type.GetEquationType(), CThicknessFunction::kHalsey);
  EXPECT_EQ(type.GetEquation(0).GetConstant(CThicknessFunction::kFieldA), -3.0);
  EXPECT_EQ(type.GetEquation(0).GetConstant(CThicknessFunction::kFieldB), 7.0);
  EXPECT_EQ(type.GetShowGraph(), 1);
  EXPECT_EQ(type.GetPlotOptions().GetFlag(kPlotAutoX), 1);
}

// Adds the BET type beside the t-plot type, because the t-plot can take its total area from the
// BET result of the same sample.
class TPlotRunTest : public TSurfaceAreaRunTest<TPlotType> {
 protected:
  TPlotRunTest() : TSurfaceAreaRunTest<TPlotType>("tplot-") {}
  void AddTypes(CReportListBase& list) override {
    list.Add(new CBETReportType(nullptr));
    list.Add(new TPlotType(nullptr));
  }
  // Q = 30 + 12 t with the Harkins-Jura thickness, at x = 0.02, 0.04, ... 0.8.
  CGasAdsSample& AddModelSample(const std::string& name, size_t count = 40) {
    std::vector<double> xs;
    std::vector<double> qs;
    for (size_t k = 1; k <= count; ++k) {
      const double x = 0.02 * static_cast<double>(k);
      xs.push_back(x);
      // At x = 0.5 the thickness is sqrt(13.99 / 0.33503) = 6.46 Å and the quantity 107.5. The
      // constants must equal the default Harkins-Jura ones, or the t-plot of the model is no
      // longer a straight line.
      qs.push_back(30.0 + 12.0 * std::sqrt(13.99 / (0.034 - std::log10(x))));
    }
    CGasAdsSample& sample = AddSample(name, xs, qs);
    // LastRecord is the data set added last, so the record has to be filled in before another
    // sample is added.
    LastRecord().m_densityConversionFactor = kTPlotDensity;
    LastRecord().m_crossSectionalArea = 0.162;
    return sample;
  }
};

TEST_F(TPlotRunTest, AModelIsothermGivesItsLine) {
  TPlotType& type = Own(AddModelSample("T.SMP"));
  type.SetAreaSource(TPlotType::kEnteredArea);
  type.GetEnteredArea().SetValue(500.0);
  // Two runs in a row must leave the same two messages as one, so a run may not add to the errors
  // of the run before it.
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5422), Id(5420)}));
  const CTPlotCalc& c = type.GetCalc(0);
  EXPECT_EQ(c.m_status, CTPlotCalc::kComputed);
  EXPECT_NEAR(c.m_slope, 12.0, 1e-9);
  EXPECT_NEAR(c.m_intercept, 30.0, 1e-8);
  EXPECT_NEAR(c.m_microporeVolume, 30.0 * kTPlotDensity, 1e-12);
  // The slope gives the external area: 12 × 0.0015468 × 10000 = 185.616 m²/g. The micropore area
  // is what remains of the entered total, 500 - 185.616 = 314.384.
  EXPECT_NEAR(c.m_externalArea, 185.616, 1e-7);
  EXPECT_NEAR(c.m_microporeArea, 500.0 - 185.616, 1e-7);
  double spc = 0.0;
  EXPECT_TRUE(type.GetSPCValue(116, spc));
  EXPECT_EQ(spc, c.m_microporeVolume);
  EXPECT_TRUE(type.GetSPCValue(111, spc));
  EXPECT_EQ(spc, c.m_externalArea);
  // There is only one data set. An index past it yields a result marked as not computed, so
  // callers can test the status without checking the index.
  EXPECT_EQ(type.GetCalc(1).m_status, CTPlotCalc::kNotComputed);
  std::vector<std::pair<CStr, double>> values;
  type.GetResultValues(values, 0);
  ASSERT_EQ(values.size(), 2u);
  // An index without a data set neither adds to the list nor clears it; the two values of the
  // first call remain.
  type.GetResultValues(values, 26);
  EXPECT_EQ(values.size(), 2u);

  // The BET area of the sample as the total: the model is no BET isotherm, but it gives an area.
  type.SetAreaSource(TPlotType::kBetArea);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_GT(type.GetCalc(0).m_betSurfaceArea, 0.0);
}

TEST_F(TPlotRunTest, StatusesAndTheirTexts) {
  struct SCase {
    int16_t source;
    double area, minimum, maximum;
    size_t points;
    int32_t status;
    uint32_t text;
    bool ok;
  };
  // The first case has no total area to subtract from. In the second the model's thickness reaches
  // only about 10.3 Å at x = 0.8, so no point lies between 20 and 30. The third has a single
  // point. Only the last one makes DoInitReport return false; the others still return true,
  // although the run counts as failed.
  const SCase cases[] = {
      {TPlotType::kEnteredArea, 0.0, 3.5, 5.0, 40, CTPlotCalc::kNoBETArea, 5590, true},
      {TPlotType::kEnteredArea, 500.0, 20.0, 30.0, 40, CTPlotCalc::kTooFewInRange, 5576, true},
      {TPlotType::kEnteredArea, 500.0, 3.5, 5.0, 1, CTPlotCalc::kTooFewPressures, 5575, false},
  };
  int n = 0;
  for (const SCase& c : cases) {
    // Each case needs a list holding just its own data set, since the result is read at index 0.
    m_list.RemoveAll();
    TPlotType& type = Own(AddModelSample("S" + std::to_string(++n) + ".SMP", c.points));
    type.SetAreaSource(c.source);
    type.GetEnteredArea().SetValue(c.area);
    type.SetThicknessRange(c.minimum, c.maximum);
    EXPECT_EQ(type.DoInitReport(m_list, 1), c.ok) << n;
    EXPECT_EQ(type.GetCalc(0).m_status, c.status) << n;
    EXPECT_EQ(Errors(type).back(), Id(c.text)) << n;
    EXPECT_TRUE(type.HasRunFailed());
  }
  // An unusable user curve: status 5, 5600.
  m_list.RemoveAll();
  TPlotType& type = Own(AddModelSample("U.SMP"));
  type.SetEquationType(CThicknessFunction::kTable);
  // The cast relies on the table entry being a UserDefinedEquation. Without points it gives no
  // thickness at any pressure, so the run stops with an error.
  static_cast<UserDefinedEquation&>(type.GetEquation(CThicknessFunction::kTable)).ClearPoints();
  EXPECT_FALSE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(type).back(), Id(5600));
  EXPECT_FALSE(type.DoInitReport(m_list, 0));
}

TEST_F(TPlotRunTest, PartsAndGraph) {
  TPlotType& type = Own(AddModelSample("P.SMP"));
  type.SetAreaSource(TPlotType::kEnteredArea);
  // A zero total area fails the calculation while DoInitReport still returns true. The failed run
  // adds a part of its own at index 0, which moves the table to 1 and the graph to 2.
  type.GetEnteredArea().SetValue(0.0);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  ASSERT_EQ(type.GetPartCount(), 3);
  const uint32_t names[] = {3070, 3071, 3072};
  for (int part = 0; part < 3; ++part) {
    CStr name;
    type.GetPartName(name, part);
    EXPECT_EQ(name, CStr::CStrFromId(5607).Concat(CStr::CStrFromId(names[part])));
  }
  CReportPageData tablePage(u"t");
  ASSERT_NE(type.EmitPart(1, tablePage, m_list, nullptr), nullptr);
  // Results, formula, data table, footnote and the closing item.
  EXPECT_EQ(tablePage.GetItems().size(), 5u);

  // Automatic scaling has to be off for the entered limits to count. They are entered as 5 to 1;
  // the axis stores them in ascending order and keeps the direction in its reversed flag.
  type.GetPlotOptions().SetFlag(kPlotAutoX, 0);
  type.GetPlotOptions().SetPoint(kPlotMinimum, SPlotPoint{5.0, 0.0});
  type.GetPlotOptions().SetPoint(kPlotMaximum, SPlotPoint{1.0, 100.0});
  CReportPageData graphPage(u"g");
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPart(2, graphPage, m_list, nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->FindAxis(1)->minimum, 1.0);
  EXPECT_EQ(graph->FindAxis(1)->maximum, 5.0);
  EXPECT_EQ(graph->FindAxis(1)->reversed, 1);
  // The points between 3.5 and 5 angstrom on the curve, the others on its companion.
  const CTPlotCalc& c = type.GetCalc(0);
  // Both ends of the fit range count as inside. The curve and its twin together hold each
  // thickness once, so a point that is missing or drawn twice breaks one of the two counts.
  size_t inside = 0;
  for (double t : c.m_thicknesses) inside += t >= 3.5 && t <= 5.0 ? 1 : 0;
  SReportCurve* curve = graph->GetCurve(0);
  EXPECT_EQ(curve->GetXColumn()->GetCount(), inside);
  EXPECT_EQ(curve->GetLinkedTwin()->GetXColumn()->GetCount(), c.m_thicknesses.size() - inside);

  // Both parts off and no failure: no parts.
  type.GetEnteredArea().SetValue(500.0);
  type.SetShowTabular(0);
  type.SetShowGraph(0);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(type.GetPartCount(), 0);
}

}  // namespace
