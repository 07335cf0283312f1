// The BET report type: its record in every stored version, the legacy converter, the fit of model and
// measured isotherms with the run's messages, the validation checks and the parts.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/document/GasAdsSample.h"
#include "SurfaceAreaRunTest.h"

namespace {

// The error that ends a BET report that cannot be produced names the BET report.
const std::string kNotProduced = "BET Surface Area Report: the report cannot be produced.";

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using BetType = CBETReportType;

// The cross-sectional area of a molecule in square nanometres, which AddSample puts into each
// record.
constexpr double kSigma = 0.162;
// Surface area per unit of monolayer quantity: the cross-section times the Avogadro constant over
// the molar gas volume of 22414 cubic centimetres, with 1e18 square nanometres to the square
// metre. It comes to about 4.352578, so a monolayer of 100 has an area of 435.2578.
constexpr double kAreaPerQm = kSigma * 6.02214129e23 / 2.2414e22;

// Takes value 1 of every table point, in table order, so that a whole table can be compared with a
// plain list.
std::vector<double> TablePressures(const BetType& type) {
  std::vector<double> pressures;
  for (const CPressureData& point : type.GetPressureTable().Points()) pressures.push_back(point.GetValue(1));
  return pressures;
}

TEST(BETRecordTest, DefaultsOfANewObject) {
  BetType type(nullptr);
  for (int f = 0; f < BetType::kFlagCount; ++f)
    EXPECT_EQ(type.GetFlag(f), (std::vector<int>{1, 1, 0, 0, 1, 1})[f]) << f;
  for (int p = 0; p < BetType::kPartFlagCount; ++p) EXPECT_EQ(type.GetPart(p), (std::vector<int>{1, 1, 0, 1})[p]) << p;
  EXPECT_EQ(type.GetCorner(BetType::TransformAxisMax), CHVPoint(1.0, 99.999999));
  EXPECT_EQ(type.GetCorner(BetType::IsothermAxisMax), CHVPoint(1.0, 9999.9999));
  // Five pressures in steps of 0.075. The last one, 0.35, lies above the default fit range, which
  // ends at 0.3.
  EXPECT_EQ(TablePressures(type), (std::vector<double>{0.05, 0.125, 0.2, 0.275, 0.35}));
  EXPECT_EQ(type.GetPressureRange().GetStart(), 0.05);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.3);
  EXPECT_TRUE(type.GetPressureRange().IsRelative());
  EXPECT_EQ(type.GetFitRangeStart(), 0.05);
  EXPECT_EQ(type.GetFitRangeEnd(), 0.3);
  // Defaults again on a filled object keep exactly five points.
  type.SetDefaults();
  EXPECT_EQ(TablePressures(type).size(), 5u);
  EXPECT_FALSE(type.IsPerDataSet());
  // The overlay flag counts only while the transform plot is shown: with the plot off the report
  // is still not per data set, and with both on it is.
  type.SetFlag(BetType::TransformOverlay, 1);
  type.SetPart(BetType::ShowTransformPlot, 0);
  EXPECT_FALSE(type.IsPerDataSet());
  type.SetPart(BetType::ShowTransformPlot, 1);
  EXPECT_TRUE(type.IsPerDataSet());
}

TEST(BETRecordTest, VersionSevenReadsEveryFieldAndWritesTheSameBytes) {
  const std::string fixture = ReadFixture("bet_v7.bin");
  BetType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, fixture));
  EXPECT_EQ(type.GetFlag(BetType::TransformAutoX), 0);
  EXPECT_EQ(type.GetFlag(BetType::TransformOverlay), 1);
  EXPECT_EQ(type.GetFlag(BetType::IsothermAutoY), 0);
  EXPECT_EQ(type.GetPart(BetType::ShowTransformPlot), 0);
  EXPECT_EQ(type.GetPart(BetType::IncludeInSummary), 0);
  // Reading a record also passes its summary choice on to the legacy flags, which live outside the
  // object and so outlast it.
  EXPECT_EQ(LegacySummaryFlags::Get(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kBet), 0);
  EXPECT_EQ(type.GetCorner(BetType::TransformAxisMin), CHVPoint(0.3, 2.5));
  EXPECT_EQ(type.GetCorner(BetType::IsothermAxisMax), CHVPoint(0.9, 500.0));
  EXPECT_EQ(TablePressures(type), (std::vector<double>{0.06, 0.1, 0.15, 0.22}));
  EXPECT_EQ(type.GetPressureRange().GetStart(), 0.02);
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.4);
  EXPECT_EQ(type.GetFitRangeStart(), 0.07);
  EXPECT_EQ(type.GetFitRangeEnd(), 0.28);
  EXPECT_EQ(type.GetUsePressureTable(), 1);
  // The round trip must be exact to the byte, so a field read into the wrong place or lost on
  // writing shows up here.
  EXPECT_EQ(WriteRecord(type), fixture);
  // Version 6 holds the same fields behind the legacy header.
  BetType six(nullptr);
  ASSERT_TRUE(ReadRecord(six, ReadFixture("bet_v6.bin")));
  // Writing uses the current version whatever was read, so the version 6 record comes out as the
  // version 7 bytes.
  EXPECT_EQ(WriteRecord(six), fixture);

  // A record cut anywhere fails; a newer or zero version is refused.
  for (size_t cut : {fixture.size() - 1, fixture.size() / 2, size_t{5}}) {
    BetType shortened(nullptr);
    EXPECT_FALSE(ReadRecord(shortened, fixture.substr(0, cut))) << cut;
  }
  for (char version : {char{8}, char{0}}) {
    std::string other = fixture;
    // The first byte is the version. 8 is one above the newest, 0 is below the oldest.
    other[0] = version;
    BetType refused(nullptr);
    EXPECT_FALSE(ReadRecord(refused, other)) << int{version};
  }
}

TEST(BETRecordTest, OlderVersionsReadAsStored) {
  {
    BetType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("bet_v5.bin")));
    EXPECT_EQ(type.GetFitRangeStart(), 0.1);
    EXPECT_EQ(type.GetFitRangeEnd(), 0.25);
    EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.4);
    EXPECT_EQ(type.GetUsePressureTable(), 1);
  }
  {
    // Version 3: the stored third part flag is dropped, summary on, fit and report ranges open.
    BetType type(nullptr);
    // Both values are moved away from their defaults before the read. That they come back as 0 and
    // (0, 0) shows that the read resets fields and does not leave what the object held.
    type.SetFlag(BetType::IsothermOverlay, 1);
    type.SetCorner(BetType::IsothermAxisMin, CHVPoint(5, 5));
    ASSERT_TRUE(ReadRecord(type, ReadFixture("bet_v3.bin")));
    EXPECT_EQ(type.GetFlag(BetType::TransformAutoX), 0);
    EXPECT_EQ(type.GetFlag(BetType::TransformOverlay), 1);
    EXPECT_EQ(type.GetFlag(BetType::IsothermOverlay), 0);
    EXPECT_EQ(type.GetFlag(BetType::IsothermAutoX), 1);
    EXPECT_EQ(type.GetPart(BetType::ShowTabular), 0);
    EXPECT_EQ(type.GetPart(BetType::ShowTransformPlot), 1);
    EXPECT_EQ(type.GetPart(BetType::ShowIsothermPlot), 0);
    EXPECT_EQ(type.GetPart(BetType::IncludeInSummary), 1);
    EXPECT_EQ(LegacySummaryFlags::Get(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kBet), 1);
    EXPECT_EQ(type.GetCorner(BetType::TransformAxisMax), CHVPoint(0.4, 80.0));
    EXPECT_EQ(type.GetCorner(BetType::IsothermAxisMin), CHVPoint(0, 0));
    EXPECT_EQ(type.GetCorner(BetType::IsothermAxisMax), CHVPoint(1.0, 9999.9999));
    EXPECT_EQ(TablePressures(type), (std::vector<double>{0.06, 0.1, 0.15, 0.22}));
    // The open range 0 to 1 is not the default of a new object, which is 0.05 to 0.3, so the old
    // record keeps its meaning of no limits.
    EXPECT_EQ(type.GetFitRangeStart(), 0.0);
    EXPECT_EQ(type.GetFitRangeEnd(), 1.0);
    EXPECT_EQ(type.GetPressureRange().GetStart(), 0.0);
    EXPECT_EQ(type.GetPressureRange().GetEnd(), 1.0);
  }
  {
    // Version 1 has no pressure table: the defaults stay.
    BetType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("bet_v1.bin")));
    EXPECT_EQ(type.GetFlag(BetType::TransformAutoX), 1);
    EXPECT_EQ(type.GetCorner(BetType::TransformAxisMax), CHVPoint(0.5, 9.0));
    EXPECT_EQ(TablePressures(type).size(), 5u);
    EXPECT_EQ(type.GetUsePressureTable(), 0);
  }
}

// Makes a legacy record of zero bytes and sets single bytes and floats at given offsets. Offsets
// are not checked, so each must lie inside the block: a float at 82 just fits into 86 bytes.
std::vector<uint8_t> Block(size_t size, std::initializer_list<std::pair<size_t, uint8_t>> bytes,
                           std::initializer_list<std::pair<size_t, float>> floats = {}) {
  std::vector<uint8_t> block(size, 0);
  for (const auto& [offset, value] : bytes) block[offset] = value;
  // The offsets need not be multiples of four, 54 and 70 for example, so the float is copied by
  // bytes and not stored through a float pointer.
  for (const auto& [offset, value] : floats) std::memcpy(&block[offset], &value, sizeof(float));
  return block;
}

TEST(BETConverterTest, TheThreeLegacyLayouts) {
  {
    BetType type(nullptr);
    // Both values are set to the opposite of what the conversion must leave, so that a converter
    // that does nothing fails the test.
    type.SetFlag(BetType::TransformAutoX, 0);
    type.SetPart(BetType::ShowIsothermPlot, 1);
    const std::vector<uint8_t> block = Block(8468, {{8466, 0}});
    std::unique_ptr<COldReportConverter> converter;
    // The converter writes into the type that made it. It is declared after the type and therefore
    // goes first.
    type.CreateOldConverter(converter);
    converter->ConvertKvxRecord(CStr(), CRecordBlock(block));
    EXPECT_EQ(type.GetPart(BetType::ShowTabular), 1);
    EXPECT_EQ(type.GetPart(BetType::ShowTransformPlot), 0);
    EXPECT_EQ(type.GetPart(BetType::ShowIsothermPlot), 0);
    EXPECT_EQ(type.GetFlag(BetType::TransformAutoX), 1);
    // The converted record ends with an open fit range, not with the default of 0.05 to 0.3.
    EXPECT_EQ(type.GetFitRangeStart(), 0.0);
    EXPECT_EQ(type.GetFitRangeEnd(), 1.0);
  }
  // One legacy block with the values it must turn into. The field extended selects the converter
  // method, and through it the offsets at which flags and floats are expected.
  struct SCase {
    bool extended;
    std::vector<uint8_t> block;
    uint16_t tabular, transform, summary, autoX, autoY;
    CHVPoint min, max;
  };
  // In the extended row the byte 0xFF at 0x44 becomes 0xFFFF, so flags are widened with their
  // sign. The floats come as x minimum, x maximum, y minimum, y maximum: 0.25 and 0.05 switch
  // automatic x scaling off, while two zeros leave y automatic. The expected 0.05 is written as a
  // widened float because it differs from the double 0.05. The last row is the reverse case, with
  // zeros for x and limits of 1.5 and 30 for y.
  const SCase cases[] = {
      {true, Block(86, {{0x42, 1}, {0x44, 0xFF}, {0x2B, 0}}, {{70, 0.25f}, {74, 0.05f}, {78, 0.0f}, {82, 0.0f}}), 1,
       0xFFFF, 0, 0, 1, CHVPoint(0.25, 0.0), CHVPoint(double{0.05f}, 0.0)},
      // All four floats 0: both axes scale themselves, the corners become (0, 0).
      {false, Block(70, {{0x34, 0}, {0x35, 1}, {0x21, 1}}), 0, 1, 1, 1, 1, CHVPoint(0, 0), CHVPoint(0, 0)},
      {false, Block(70, {}, {{54, 0.0f}, {58, 0.0f}, {62, 1.5f}, {66, 30.0f}}), 0, 0, 0, 1, 0, CHVPoint(0, 1.5),
       CHVPoint(0, 30)},
  };
  for (const SCase& c : cases) {
    BetType type(nullptr);
    std::unique_ptr<COldReportConverter> converter;
    type.CreateOldConverter(converter);
    if (c.extended)
      converter->ConvertExtendedRecord(CStr(), CRecordBlock(c.block), CStr(u"N2"));
    else
      converter->ConvertBasicRecord(CStr(), CRecordBlock(c.block), CStr());
    EXPECT_EQ(type.GetPart(BetType::ShowTabular), c.tabular);
    EXPECT_EQ(type.GetPart(BetType::ShowTransformPlot), c.transform);
    EXPECT_EQ(type.GetPart(BetType::IncludeInSummary), c.summary);
    EXPECT_EQ(type.GetFlag(BetType::TransformAutoX), c.autoX);
    EXPECT_EQ(type.GetFlag(BetType::TransformAutoY), c.autoY);
    EXPECT_EQ(type.GetCorner(BetType::TransformAxisMin), c.min);
    EXPECT_EQ(type.GetCorner(BetType::TransformAxisMax), c.max);
  }
  // A block too short for the fields changes none of them.
  BetType type(nullptr);
  std::unique_ptr<COldReportConverter> converter;
  type.CreateOldConverter(converter);
  // The flag bytes at 0x34 and 0x35 lie inside these 60 bytes, but the floats run on to byte 70.
  // The transform flag would be read as 0, so its staying at 1 shows that the length is checked
  // before anything is stored.
  const std::vector<uint8_t> shortBlock = Block(60, {{0x34, 0}});
  converter->ConvertBasicRecord(CStr(), CRecordBlock(shortBlock), CStr());
  converter->ConvertKvxRecord(CStr(), CRecordBlock(shortBlock));
  EXPECT_EQ(type.GetPart(BetType::ShowTransformPlot), 1);
  EXPECT_EQ(type.GetCorner(BetType::TransformAxisMax), CHVPoint(1.0, 99.999999));
}

// Validation checks on results with chosen values.
TEST(BETValidationTest, ChecksFlagAtTheirLimits) {
  struct SCase {
    double c, r, area;
    std::vector<double> fitted;
    bool constant, correlation, surface, range;
  };
  // The last four columns say which checks must flag the result. A constant of 300 passes and 350
  // does not, a correlation of 0.9975 passes and 0.9974 does not, and fitted pressures may reach
  // 0.05 and 0.3 but not 0.04 or 0.31. A negative constant or area is flagged, and an empty list
  // of pressures is not.
  const SCase cases[] = {
      {300, 0.9975, 1, {0.05, 0.3}, false, false, false, false},
      {350, 0.9975, 1, {0.05, 0.3}, true, false, false, false},
      {-1, 0.9974, -1, {0.04, 0.3}, true, true, true, true},
      {100, 1, 1, {0.1, 0.31}, false, false, false, true},
      {100, 1, 1, {}, false, false, false, false},
  };
  for (const SCase& c : cases) {
    CNumBETCalculation result;
    result.m_c = c.c;
    result.m_correlation = c.r;
    result.m_surfaceArea = c.area;
    for (double p : c.fitted) result.m_selectedPressures.Add(p);
    // Without a table the checks just return their verdict, where true means flagged.
    EXPECT_EQ(BetType::CheckBETConstant(result, nullptr), c.constant) << c.c;
    EXPECT_EQ(BetType::CheckCorrelation(result, nullptr), c.correlation) << c.r;
    EXPECT_EQ(BetType::CheckSurfaceArea(result, nullptr), c.surface) << c.area;
    EXPECT_EQ(BetType::CheckPressureRange(result, nullptr), c.range) << c.fitted.size();
  }
  CNumBETCalculation result;
  result.m_c = 350;
  result.m_correlation = 1;
  // This pressure is inside the limits while the constant of 350 is not, so the table below gets
  // one passing and one flagged check.
  result.m_selectedPressures.Add(0.1);
  CReportPageData page(u"p");
  CReportLabelValueTable table(&page, SUnitAwareText(CStr()), 75, 775);
  BetType::CheckBETConstant(result, &table);
  BetType::CheckPressureRange(result, &table);
  // Row, note row and blank row for each check.
  ASSERT_EQ(table.GetValueData()->GetCount(), 6u);
  // With three rows to a check, the second check starts at index 3.
  EXPECT_EQ(table.GetValueData()->GetTexts()[0].templateText, CStr::CStrFromId(8006));
  EXPECT_EQ(table.GetValueData()->GetTexts()[3].templateText, CStr::CStrFromId(10022));
}

// AddSample and AddModelSample put a sample with its own report type into m_list. The tests then
// change that type's options and run it over the list.
class BETRunTest : public TSurfaceAreaRunTest<BetType> {
 protected:
  BETRunTest() : TSurfaceAreaRunTest<BetType>("bet-") {}
  // A sample of adsorption points (relative pressure, quantity) with the test's cross-sectional area.
  CGasAdsSample& AddSample(const std::string& name, const std::vector<double>& relative,
                           const std::vector<double>& quantity) {
    // The base class has to be named here, since a plain AddSample would call this method again
    // without end.
    CGasAdsSample& sample = TSurfaceAreaRunTest<BetType>::AddSample(name, relative, quantity);
    LastRecord().m_crossSectionalArea = kSigma;
    return sample;
  }
  // A BET isotherm of the model's own equation at x = 0.01, 0.02, ... 0.5.
  CGasAdsSample& AddModelSample(const std::string& name, double qm, double c) {
    std::vector<double> xs;
    std::vector<double> qs;
    for (int k = 1; k <= 50; ++k) {
      const double x = 0.01 * k;
      xs.push_back(x);
      // The BET equation solved for the quantity. For qm = 100, c = 150 and x = 0.1 it gives 1500
      // / (0.9 * 15.9), about 104.8. A fit of these points must return the same qm and c.
      qs.push_back(c * qm * x / ((1 - x) * (1 + (c - 1) * x)));
    }
    return AddSample(name, xs, qs);
  }
};

TEST_F(BETRunTest, AModelIsothermGivesItsOwnConstants) {
  BetType& type = Own(AddModelSample("MODEL.SMP", 100.0, 150.0));
  // The default ranges would keep only the points from 0.05 to 0.3. With both ranges opened, all
  // 50 take part.
  type.GetPressureRange().Set(0.0, 1.0, 1);
  type.SetFitRange(0.01, 0.5);
  for (int mode = 0; mode < 2; ++mode) {
    // Mode 1: the pressure table's points, interpolated from the measured ones.
    type.SetUsePressureTable(static_cast<uint16_t>(mode));
    ASSERT_TRUE(type.DoInitReport(m_list, type.GetInstanceCount(m_list))) << mode;
    const CNumBETCalculation& r = type.GetResult(0);
    // Measured points lie on the model curve, so only rounding is allowed for. Interpolated ones
    // lie slightly beside it and need the wider tolerance.
    EXPECT_NEAR(r.m_c, 150.0, mode == 0 ? 1e-7 : 0.5) << mode;
    EXPECT_NEAR(r.m_qm, 100.0, mode == 0 ? 1e-9 : 0.05) << mode;
    EXPECT_NEAR(r.m_correlation, 1.0, 1e-9) << mode;
    EXPECT_NEAR(r.m_surfaceArea, 100.0 * kAreaPerQm, mode == 0 ? 1e-7 : 0.2) << mode;
    double spc = 0.0;
    // The values 119 and 108 must be the very numbers of the result, so they are compared without
    // a tolerance.
    EXPECT_TRUE(type.GetSPCValue(119, spc));
    EXPECT_EQ(spc, r.m_c);
    EXPECT_TRUE(type.GetSPCValue(108, spc));
    EXPECT_EQ(spc, r.m_surfaceArea);
    // This computes the area from the data set itself and must agree with the run that has just
    // been made.
    EXPECT_NEAR(type.ComputeSurfaceArea(*m_list.GetAt(0)), r.m_surfaceArea, 1e-12) << mode;
    // Mode 0 uses every measured point, mode 1 one point for each of the five default table
    // pressures.
    EXPECT_EQ(r.m_selectedPressures.GetCount(), mode == 0 ? 50u : 5u) << mode;
  }
  // Pins the expected area to a number, so that a mistake in kAreaPerQm cannot hide behind its use
  // on both sides.
  EXPECT_NEAR(100.0 * kAreaPerQm, 435.2578, 5e-5);
  std::vector<std::pair<CStr, double>> values;
  type.GetResultValues(values, 0);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].first, CStr(u"surface area"));
  type.GetResultValues(values, 26);
  EXPECT_EQ(values.size(), 3u);
}

TEST_F(BETRunTest, RangesAndExclusionsDecideWhichPointsAreUsed) {
  BetType& type = Own(AddSample("S.SMP", {0.04, 0.1, 0.2, 0.31}, {10, 20, 30, 40}));
  // Default ranges: 0.31 neither fitted nor considered; a report range of 0 to 1 considers it.
  SBETInput input = type.BuildCalculationInput(*m_list.GetAt(0));
  // The flags are bits. Every point here has 1, the report range adds 2 and the fit range adds 4.
  // At first 0.04 and 0.31 lie outside both ranges and get 1, while 0.1 lies in both and gets 1 +
  // 2 + 4 = 7.
  EXPECT_EQ(input.m_flags.GetAt(0), 1);
  EXPECT_EQ(input.m_flags.GetAt(1), 7);
  EXPECT_EQ(input.m_flags.GetAt(3), 1);
  type.GetPressureRange().Set(0.0, 1.0, 1);
  input = type.BuildCalculationInput(*m_list.GetAt(0));
  // The open report range now adds 2 to the outer points, but they stay outside the fit range: 1 +
  // 2 = 3.
  EXPECT_EQ(input.m_flags.GetAt(0), 3);
  EXPECT_EQ(input.m_flags.GetAt(3), 3);
  CGasCollPressTable& points = m_samples[0]->GetCollectedData()->GetPressureTable();
  points.GetPointTable().SetReportTypes({102, 103});
  // One entry for each point: the 1 excludes the second point, at 0.1, for report type 103.
  CReportType::SetPointExclusions(points, 103, {0, 1, 0, 0});
  // The data set has to be filled again before it sees the exclusion. The area is then put back
  // into its record, so that the check at the end does not rest on what Fill leaves there.
  m_list.GetAt(0)->Fill();
  m_list.GetAt(0)->Record().m_crossSectionalArea = kSigma;
  input = type.BuildCalculationInput(*m_list.GetAt(0));
  // The exclusion takes away the 2 and leaves the 4, so the point is still in the fit range but no
  // longer considered: 7 becomes 5.
  EXPECT_EQ(input.m_flags.GetAt(1), 5);
  EXPECT_EQ(input.m_crossSectionalArea, kSigma);
}

TEST_F(BETRunTest, FailuresAndNotes) {
  // Fewer than two points in the fit range.
  BetType& type = Own(AddSample("ONE.SMP", {0.1, 0.5, 0.7}, {10, 20, 30}));
  // A run over no data sets fails with a message of its own, before any fit.
  EXPECT_FALSE(type.DoInitReport(m_list, 0));
  EXPECT_EQ(Errors(type).back().substr(0, 5), "1001-");
  type.ClearErrors();
  EXPECT_FALSE(type.DoInitReport(m_list, 1));
  // The order matters: first the note on the sample, then the reason for the failure, then the
  // closing error. Only 0.1 lies in the default fit range, and one point makes no line.
  EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5422), Id(5211), kNotProduced}));
  EXPECT_TRUE(type.HasErrorPart());
  EXPECT_EQ(type.GetPartCount(), 3);
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name, CStr::CStrFromId(6065).Concat(CStr::CStrFromId(3070)));
  // A second run repeats no sample note.
  type.ClearErrors();
  EXPECT_FALSE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5211), kNotProduced}));
  // A fit range below the report pressure range (0.05 to 0.3) is cut by it, and the report says so.
  type.SetFitRange(0.01, 0.04);
  type.ClearErrors();
  EXPECT_FALSE(type.DoInitReport(m_list, 1));
  // The range 0.01 to 0.04 lies wholly below the report range, so nothing is left after the cut.
  // The note on the cut comes before the error it leads to.
  EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5214), Id(5211), kNotProduced}));
  type.SetFitRange(0.05, 0.3);

  // Pressure-table mode with a table that turns back after two entries.
  m_list.RemoveAll();
  // The list was emptied, so this sample becomes data set 0 of the runs that follow.
  BetType& tabled = Own(AddModelSample("TABLE.SMP", 100, 150));
  tabled.SetUsePressureTable(1);
  tabled.GetPressureTable().RemoveAll();
  // The third entry falls from 0.1 to 0.08. The table has to rise throughout, and the run reports
  // the turn before it fails.
  for (double p : {0.05, 0.1, 0.08, 0.2}) {
    CPressureData point;
    point.SetValue(1, p);
    tabled.GetPressureTable().Add(point);
  }
  EXPECT_FALSE(tabled.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(tabled), (std::vector<std::string>{Id(5422), Id(8120), Id(5211), kNotProduced}));
  // In interactive mode the table is not used.
  tabled.SetInteractive(true);
  // The same faulty table is still set. The run succeeds because it now takes the measured points
  // in the fit range.
  EXPECT_TRUE(tabled.DoInitReport(m_list, 1));
  // A table reaching beyond the data fails its coverage.
  tabled.SetInteractive(false);
  tabled.GetPressureTable().RemoveAll();
  // The model's data end at 0.5, so 0.55 and 0.6 cannot be interpolated.
  for (double p : {0.1, 0.3, 0.55, 0.6}) {
    CPressureData point;
    point.SetValue(1, p);
    tabled.GetPressureTable().Add(point);
  }
  tabled.ClearErrors();
  EXPECT_FALSE(tabled.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(tabled), (std::vector<std::string>{Id(5211), Id(5150), kNotProduced}));
}

TEST_F(BETRunTest, OverlaysUseTheirOwnOptionsAndMarkFailures) {
  BetType& type = Own(AddModelSample("A.SMP", 100, 150));
  // Both points lie above the default fit range, so this data set cannot be fitted.
  AddSample("BAD.SMP", {0.6, 0.7}, {1, 2});
  BetType& third = Own(AddModelSample("C.SMP", 50, 80));
  third.SetFitRange(0.05, 0.2);
  type.SetFlag(BetType::TransformOverlay, 1);
  // With the overlay flag set and the transform plot shown, every sample in the list counts as a
  // data set.
  const uint16_t count = type.GetInstanceCount(m_list);
  ASSERT_EQ(count, 3);
  // Two runs show that the failed marks are set afresh and that a failure does not spread to the
  // data set after it.
  for (int run = 0; run < 2; ++run) {
    type.ClearErrors();
    ASSERT_TRUE(type.DoInitReport(m_list, count));
    EXPECT_TRUE(type.HasErrorPart());
    EXPECT_FALSE(type.IsFailed(0));
    EXPECT_TRUE(type.IsFailed(1));
    EXPECT_FALSE(type.IsFailed(2));
  }
  // Only the failed overlay reports an error. The sample notes came with the first run and are not
  // repeated.
  EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5211)}));
  EXPECT_NEAR(type.GetResult(2).m_qm, 50.0, 1e-9);
  // The third sample's own range of 0.05 to 0.2 holds k = 5 to 20, which is 16 points. With the
  // first sample's range there would be 26.
  EXPECT_EQ(type.GetResult(2).m_selectedPressures.GetCount(), 16u);

  // Every run emits the same parts, chosen by their index.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(type.DoInitReport(m_list, count));
    ASSERT_EQ(type.GetPartCount(), 3);
    CReportPageData table(u"t");
    EXPECT_NE(dynamic_cast<CReportTableData*>(type.EmitPart(1, table, m_list, nullptr)), nullptr) << run;
    CReportPageData plot(u"p");
    auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPart(2, plot, m_list, nullptr));
    ASSERT_NE(graph, nullptr) << run;
    // The failed data set still gets a curve, so the number of curves equals the number of data
    // sets.
    EXPECT_EQ(graph->GetCurves().size(), 3u);
  }
}

TEST_F(BETRunTest, PartsAndAxes) {
  BetType& type = Own(AddModelSample("A.SMP", 100, 150));
  // The isotherm plot is off by default, so without this there would be one part fewer.
  type.SetPart(BetType::ShowIsothermPlot, 1);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  // Part indexes count only the parts that are shown, in this fixed order: the table, the
  // transform plot, the isotherm plot.
  const uint32_t names[] = {3071, 8266, 8265};
  ASSERT_EQ(type.GetPartCount(), 3);
  for (int part = 0; part < 3; ++part) {
    CStr name;
    type.GetPartName(name, part);
    EXPECT_EQ(name, CStr::CStrFromId(6065).Concat(CStr::CStrFromId(names[part])));
  }
  CStr beyond;
  type.GetPartName(beyond, 3);
  EXPECT_TRUE(beyond.IsEmpty());

  // The tabular report lists the fitted points only.
  CReportPageData page(u"t");
  auto* points = dynamic_cast<CReportTableData*>(type.EmitPart(0, page, m_list, nullptr));
  ASSERT_NE(points, nullptr);
  // The default fit range of 0.05 to 0.3 holds k = 5 to 30, which is 26 of the 50 points.
  EXPECT_EQ(type.GetResult(0).m_selectedPressures.GetCount(), 26u);

  // Swapped transform x limits; the isotherm's y maximum from the quantities.
  type.SetFlag(BetType::TransformAutoX, 0);
  // The minimum is above the maximum on purpose: the axis sorts them to 0.05 and 0.3 and is drawn
  // reversed.
  type.SetCorner(BetType::TransformAxisMin, CHVPoint(0.3, 0));
  type.SetCorner(BetType::TransformAxisMax, CHVPoint(0.05, 0));
  CReportPageData transformPage(u"x");
  auto* transform = dynamic_cast<CReportGraphData*>(type.EmitPart(1, transformPage, m_list, nullptr));
  ASSERT_NE(transform, nullptr);
  const SReportGraphAxis* x = transform->FindAxis(1);
  EXPECT_EQ(x->minimum, 0.05);
  EXPECT_EQ(x->maximum, 0.3);
  EXPECT_EQ(x->reversed, 1);
  ASSERT_NE(transform->GetCurve(0)->fitLine, nullptr);

  m_list.RemoveAll();
  BetType& ten = Own(AddSample("Q.SMP", {0.05, 0.1, 0.2, 0.3}, {10, 30, 60, 90}));
  ten.SetPart(BetType::ShowIsothermPlot, 1);
  ASSERT_TRUE(ten.DoInitReport(m_list, 1));
  CReportPageData isothermPage(u"i");
  auto* isotherm = dynamic_cast<CReportGraphData*>(ten.EmitPart(2, isothermPage, m_list, nullptr));
  ASSERT_NE(isotherm, nullptr);
  const SReportGraphAxis* y = isotherm->FindAxis(2);
  // The largest quantity is 90 and the axis ends at 95, a limit that the report sets itself. The
  // maximum is therefore not automatic, while the minimum still is.
  EXPECT_NEAR(y->maximum, 95.0, 1e-12);
  EXPECT_EQ(y->autoMinimum, 1);
  EXPECT_EQ(y->autoMaximum, 0);
}

TEST_F(BETRunTest, OptionsAndValidationTables) {
  BetType& type = Own(AddModelSample("A.SMP", 100, 150));
  CExportOptions options;
  CReportPageData page(u"o");
  // The transform plot is switched off, yet its row stays in the options table: the table lists
  // the choices, not just the parts that are shown.
  type.SetPart(BetType::ShowTransformPlot, 0);
  auto* table = dynamic_cast<CReportTableData*>(type.ExportToReport(page, options, nullptr));
  ASSERT_NE(table, nullptr);
  // Tabular, transform, blank, isotherm, blank, fit range, blank.
  EXPECT_EQ(table->GetColumn(1)->GetData()->GetCount(), 7u);
  CReportPageData validation(u"v");
  // No DoInitReport comes before this call, so the validation has to work from the list it is
  // given.
  auto* checks = dynamic_cast<CReportTableData*>(type.AddValidationItems(validation, m_list, nullptr));
  ASSERT_NE(checks, nullptr);
  EXPECT_EQ(checks->GetColumn(1)->GetData()->GetCount(), 13u);
  // C 150, r 1 and the default fit range 0.05 to 0.3 pass every check.
  EXPECT_FALSE(type.FailsValidation(m_list));
}

}  // namespace
