// The Langmuir report type: its record in every stored version, the legacy converter, the fit of a
// model isotherm with its failures and checks, and the parts.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"
#include "SurfaceAreaRunTest.h"

namespace {

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using LangmuirType = CLangmuirReportType;

// Set on each model sample and used again in the expected surface area, so both sides of that
// check change together.
constexpr double kLangmuirSigma = 0.162;

// Copies the report pressures into a plain vector, so one comparison checks their count, order and
// exact values.
std::vector<double> AbsolutePressures(const LangmuirType& type) {
  std::vector<double> pressures;
  for (const CPressureData& point : type.GetReportPressures().Points()) pressures.push_back(point.GetValue(3));
  return pressures;
}

TEST(LangmuirRecordTest, DefaultsAndTheCurrentRecord) {
  LangmuirType fresh(nullptr);
  EXPECT_EQ(fresh.GetShowTable(), 1);
  EXPECT_EQ(fresh.GetShowTransformPlot(), 1);
  EXPECT_EQ(fresh.GetShowIsothermPlot(), 0);
  EXPECT_EQ(AbsolutePressures(fresh), (std::vector<double>{38, 76, 114, 152, 190, 228}));
  EXPECT_FALSE(fresh.GetPressureRange().IsRelative());
  EXPECT_EQ(fresh.GetPressureRange().GetEnd(), 760.0);
  EXPECT_EQ(fresh.GetFitPressureTo().GetValue(), 760.0);
  // The default report pressures survive a write and read.
  LangmuirType copy(nullptr);
  ASSERT_TRUE(ReadRecord(copy, WriteRecord(fresh)));
  EXPECT_EQ(AbsolutePressures(copy), AbsolutePressures(fresh));

  // The raw bytes are kept because the same string is later compared with the written record and
  // then cut short.
  const std::string fixture = ReadFixture("langmuir_v7.bin");
  LangmuirType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, fixture));
  EXPECT_EQ(type.GetTransformPlotOptions().GetFlag(kPlotAutoX), 0);
  EXPECT_EQ(type.GetTransformPlotOptions().GetFlag(kPlotOverlay), 1);
  EXPECT_EQ(type.GetIsothermPlotOptions().GetFlag(kPlotOverlay), 1);
  EXPECT_EQ(type.GetIsothermPlotOptions().GetFlag(kPlotAutoX), 0);
  EXPECT_EQ(type.GetShowTable(), 0);
  EXPECT_EQ(type.GetShowIsothermPlot(), 1);
  EXPECT_EQ(type.GetTransformPlotOptions().GetPoint(kPlotMaximum).x, 400.0);
  EXPECT_EQ(type.GetTransformPlotOptions().GetPoint(kPlotMinimum).y, 0.1);
  EXPECT_EQ(type.GetIsothermPlotOptions().GetPoint(kPlotMaximum).y, 90.0);
  EXPECT_EQ(AbsolutePressures(type), (std::vector<double>{50, 100, 150}));
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 600.0);
  EXPECT_EQ(type.GetFitPressureFrom().GetValue(), 20.0);
  EXPECT_EQ(type.GetFitPressureTo().GetValue(), 300.0);
  EXPECT_EQ(type.GetUseReportPressures(), 1);
  // Writing must give back the fixture byte for byte, so a field added, dropped or moved in the
  // current record shows up here even if every getter still agrees.
  EXPECT_EQ(WriteRecord(type), fixture);
  LangmuirType cut(nullptr);
  // With its last three bytes missing the record must be refused, not accepted with the final
  // field left unread.
  EXPECT_FALSE(ReadRecord(cut, fixture.substr(0, fixture.size() - 3)));
}

TEST(LangmuirRecordTest, OlderVersions) {
  {
    LangmuirType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("langmuir_v5.bin")));
    // The fit bounds come from the range record even though it says relative.
    EXPECT_EQ(type.GetFitPressureFrom().GetValue(), 30.0);
    EXPECT_EQ(type.GetFitPressureTo().GetValue(), 250.0);
    EXPECT_FALSE(type.GetPressureRange().IsRelative());
    EXPECT_EQ(type.GetUseReportPressures(), 0);
  }
  {
    LangmuirType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("langmuir_v3.bin")));
    // A default plot object supplies the expected overlay flag, so the check follows the default
    // if that changes. Reading this version must leave the flag at that value.
    const CPlotData defaults;
    EXPECT_EQ(type.GetTransformPlotOptions().GetFlag(kPlotOverlay), defaults.GetFlag(kPlotOverlay));
    EXPECT_EQ(type.GetTransformPlotOptions().GetPoint(kPlotMaximum).y, 1000.0);
    EXPECT_EQ(type.GetShowIsothermPlot(), 0);
    EXPECT_EQ(type.GetShowTable(), 0);
    EXPECT_EQ(type.GetPressureRange().GetStart(), 10.0);
    EXPECT_EQ(type.GetPressureRange().GetEnd(), 500.0);
    // Unlike the version 5 case, the fit limit does not come from the range: the range ends at
    // 500, while the limit is 1000 and not the 760 of a fresh type.
    EXPECT_EQ(type.GetFitPressureTo().GetValue(), 1000.0);
    EXPECT_EQ(AbsolutePressures(type), (std::vector<double>{50, 100, 150}));
  }
}

TEST(LangmuirConverterTest, TheThreeLegacyLayouts) {
  std::vector<uint8_t> block(120, 0);
  block[88] = 1;
  block[90] = 1;
  block[108] = 1;
  const float floats[] = {0.0f, 0.0f, 2.0f, 9.0f};
  // The four floats take 16 bytes, offsets 92 to 107, and end just before the flag byte at 108.
  // The last one, 9.0, sits at offset 104 and comes back as the plot's maximum y.
  std::memcpy(&block[92], floats, sizeof floats);
  LangmuirType type(nullptr);
  std::unique_ptr<COldReportConverter> converter;
  type.CreateOldConverter(converter);
  // Creating the converter already changes the type: the upper fit limit goes from the fresh 760
  // to 1000 before any block is converted.
  EXPECT_EQ(type.GetFitPressureTo().GetValue(), 1000.0);
  converter->ConvertExtendedRecord(CStr(), CRecordBlock(block), CStr());
  EXPECT_EQ(type.GetShowTable(), 1);
  EXPECT_EQ(type.GetTransformPlotOptions().GetFlag(kPlotCurve0), 0);
  EXPECT_EQ(type.GetTransformPlotOptions().GetFlag(kPlotCurve1), 1);
  EXPECT_EQ(type.GetTransformPlotOptions().GetFlag(kPlotAutoX), 1);
  EXPECT_EQ(type.GetTransformPlotOptions().GetFlag(kPlotAutoY), 0);
  EXPECT_EQ(type.GetTransformPlotOptions().GetPoint(kPlotMaximum).y, 9.0);

  std::vector<uint8_t> basic(88, 0);
  basic[71] = 1;
  // The same converter and type serve all the layouts, so each conversion has to overwrite what
  // the one before it left. The table flag goes from 1 to 0 here and back to 1 with the next
  // layout.
  converter->ConvertBasicRecord(CStr(), CRecordBlock(basic), CStr());
  EXPECT_EQ(type.GetShowTable(), 0);
  EXPECT_EQ(type.GetShowTransformPlot(), 1);
  std::vector<uint8_t> kvx(8470, 0);
  converter->ConvertKvxRecord(CStr(), CRecordBlock(kvx));
  EXPECT_EQ(type.GetShowTable(), 1);
  EXPECT_EQ(type.GetShowTransformPlot(), 0);
  // Blocks too short for their fields change nothing.
  converter->ConvertBasicRecord(CStr(), CRecordBlock(std::vector<uint8_t>(80, 1)), CStr());
  // The short blocks are filled with ones so that a partial read would show. The 80-byte basic
  // block still contains offset 71, which turned the transform plot on above, yet the plot must
  // stay off.
  converter->ConvertKvxRecord(CStr(), CRecordBlock(std::vector<uint8_t>(8468, 1)));
  EXPECT_EQ(type.GetShowTable(), 1);
  EXPECT_EQ(type.GetShowTransformPlot(), 0);
}

class LangmuirRunTest : public TSurfaceAreaRunTest<LangmuirType> {
 protected:
  LangmuirRunTest() : TSurfaceAreaRunTest<LangmuirType>("langmuir-") {}
  // Adds a sample that follows q = qm·b·p / (1 + b·p) exactly, at pressures 10, 20 and so on up to
  // 10·count. With qm 50 and b 0.01, p = 100 gives q = 25. The default count ends at 700, and a
  // count of 1 leaves a single point, too few for a line.
  CGasAdsSample& AddModelSample(const std::string& name, double qm, double b, size_t count = 70) {
    std::vector<double> ps;
    std::vector<double> qs;
    for (size_t k = 1; k <= count; ++k) {
      const double p = 10.0 * static_cast<double>(k);
      ps.push_back(p);
      qs.push_back(qm * b * p / (1 + b * p));
    }
    CGasAdsSample& sample = AddSample(name, ps, qs, false);
    // Must follow AddSample, because the area belongs in the record of the sample just added.
    LastRecord().m_crossSectionalArea = kLangmuirSigma;
    return sample;
  }
};

TEST_F(LangmuirRunTest, AModelIsothermGivesItsOwnConstants) {
  LangmuirType& type = Own(AddModelSample("L.SMP", 50.0, 0.01));
  // The second pass shows that initialising again starts afresh: the error list must be the same
  // two entries, not four.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(type.DoInitReport(m_list, 1));
    EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5422), Id(5420)}));
  }
  const SLangmuirResult& r = type.GetResult(0);
  // For exact model data p/q = p/qm + 1/(qm·b), a straight line with slope 0.02 and intercept 2.
  // Hence qm = 1/0.02 = 50 and b = 0.02/2 = 0.01, which is why the tolerances can be so tight.
  EXPECT_NEAR(r.monolayerCapacity, 50.0, 1e-9);
  EXPECT_NEAR(r.langmuirConstant, 0.01, 1e-12);
  EXPECT_NEAR(r.regression.m_correlation, 1.0, 1e-12);
  // Capacity times area per molecule times Avogadro's number, over the molar gas volume. The
  // divisor is 22414 cm³ times 1e18, which also turns nm² into m². The next check pins the product
  // as a plain number.
  EXPECT_NEAR(r.surfaceArea, 50.0 * kLangmuirSigma * 6.02214129e23 / 2.2414e22, 1e-7);
  EXPECT_NEAR(r.surfaceArea, 217.6289, 5e-5);
  double spc = 0.0;
  EXPECT_TRUE(type.GetSPCValue(109, spc));
  EXPECT_EQ(spc, r.surfaceArea);
  EXPECT_TRUE(type.GetSPCValue(123, spc));
  EXPECT_EQ(spc, r.monolayerCapacity);
  // A code this report does not supply must return false, not just leave the value alone.
  EXPECT_FALSE(type.GetSPCValue(108, spc));
  EXPECT_NEAR(type.GetSurfaceArea(*m_list.GetAt(0)).GetValue(), r.surfaceArea, 1e-12);
  EXPECT_FALSE(type.FailsValidation(m_list));
  // The points from 0 to 760 mmHg, bounds included.
  EXPECT_EQ(r.isothermPoints.size(), 70u);

  // Report pressures interpolated from the isotherm.
  type.SetUseReportPressures(1);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  // Six points are the six default report pressures, 38 to 228. Interpolated quantities only
  // approximate the curve, so the capacity is allowed 0.5 here instead of 1e-9.
  EXPECT_EQ(type.GetResult(0).isothermPoints.size(), 6u);
  EXPECT_NEAR(type.GetResult(0).monolayerCapacity, 50.0, 0.5);
}

TEST_F(LangmuirRunTest, FailuresAndParts) {
  struct SCase {
    double from, to;
    bool ok;
  };
  // Both bounds are inclusive. 10 to 10 holds one point and fails, 10 to 20 holds two and is just
  // enough, and 705 to 760 holds none because the model stops at 700.
  const SCase cases[] = {{10, 10, false}, {10, 20, true}, {705, 760, false}};
  int n = 0;
  for (const SCase& c : cases) {
    // Emptying the list puts each case's sample at index 0, the one whose result is read below.
    m_list.RemoveAll();
    LangmuirType& type = Own(AddModelSample("F" + std::to_string(++n) + ".SMP", 50.0, 0.01));
    type.SetFitPressureRange(c.from, c.to);
    EXPECT_EQ(type.DoInitReport(m_list, 1), c.ok) << c.from;
    if (!c.ok) {
      EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5422), Id(5058)})) << c.from;
      // A failed fit must leave a zero area, not a number from a partial calculation.
      EXPECT_EQ(type.GetResult(0).surfaceArea, 0.0);
    }
  }
  // Two report pressures: 8120 and the measured points.
  m_list.RemoveAll();
  LangmuirType& type = Own(AddModelSample("P.SMP", 50.0, 0.01));
  type.SetUseReportPressures(1);
  // Cuts the six default pressures to two. The run still succeeds, and the message is the second
  // entry in the error list.
  type.GetReportPressures().SetCount(2);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(type)[1], Id(8120));

  // A failed overlay: four parts, the error list first.
  type.SetUseReportPressures(0);
  type.SetShowIsothermPlot(1);
  type.GetIsothermPlotOptions().SetFlag(kPlotOverlay, 1);
  // A count of 1 gives this sample only the point at pressure 10, so its fit cannot succeed. It
  // has to be in the list before the instances are counted.
  AddModelSample("ONE.SMP", 50.0, 0.01, 1);
  ASSERT_TRUE(type.DoInitReport(m_list, type.GetInstanceCount(m_list)));
  // Instance 1 is the overlay. Its failure is recorded for it alone, and initialisation as a whole
  // still returns true.
  EXPECT_TRUE(type.IsFailed(1));
  ASSERT_EQ(type.GetPartCount(), 4);
  // Listed in part order, so the index used here is the one EmitPart takes below: 1 for the table,
  // 2 for the transform plot, 3 for the isotherm plot.
  const uint32_t names[] = {8161, 8162, 8163, 8164};
  for (int part = 0; part < 4; ++part) {
    CStr name;
    type.GetPartName(name, part);
    EXPECT_EQ(name, CStr::CStrFromId(names[part]));
  }
  CReportPageData tablePage(u"t");
  auto* points = dynamic_cast<CReportTableData*>(type.EmitPart(1, tablePage, m_list, nullptr));
  ASSERT_NE(points, nullptr);
  // All 70 rows belong to the main sample; the overlay's single point adds none.
  EXPECT_EQ(points->GetColumn(0)->GetData()->GetCount(), 70u);
  CReportPageData transformPage(u"x");
  auto* transform = dynamic_cast<CReportGraphData*>(type.EmitPart(2, transformPage, m_list, nullptr));
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(transform->FindAxis(1)->minimum, 0.0);
  // The zero minimum counts only with automatic scaling off, so both are checked.
  EXPECT_EQ(transform->FindAxis(1)->autoMinimum, 0);
  CReportPageData isothermPage(u"i");
  auto* isotherm = dynamic_cast<CReportGraphData*>(type.EmitPart(3, isothermPage, m_list, nullptr));
  ASSERT_NE(isotherm, nullptr);
  // The failed overlay keeps its place as the second curve, so curve 1 can be looked up safely
  // even though it is empty.
  ASSERT_EQ(isotherm->GetCurves().size(), 2u);
  // The failed overlay draws no points.
  EXPECT_EQ(isotherm->GetCurve(1)->GetXColumn()->GetCount(), 0u);
}

}  // namespace
