/*
 * Checks the pure functions behind an isotherm summary: picking a point or a quantity from an
 * isotherm, the closed-form results, and the pass/fail tests. The two finders take the wanted
 * pressure in p and write back the one they used, so the tests set p again wherever a later call
 * needs a fresh target. The pass/fail cases go through EvaluatePassFail first and then through the
 * rows built from the same kind of entry. No state is shared between tests.
 */
#include <vector>

#include <gtest/gtest.h>

#include "calc/BETCalculation.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "reports/isotherm/summary/SummaryValues.h"

namespace {

// The quantities lie on the line q = 100 + 50 p, so an expected q follows from the pressure alone
// and linear interpolation is exact up to rounding.
std::vector<CHVPoint> Points(const std::vector<double>& pressures) {
  std::vector<CHVPoint> points;
  for (double p : pressures) points.emplace_back(p, 100.0 + 50.0 * p);
  return points;
}

// m_kind keeps its default, so the entries rely on that default being a surface-area test. A
// limit's value is set even when its switch is off, which lets a case show that the switch
// decides.
CSummaryPassFail AreaTest(bool lowerOn, double lower, bool upperOn, double upper) {
  CSummaryPassFail entry;
  entry.m_enabled = 1;
  entry.m_lowerLimitOn = lowerOn;
  entry.m_upperLimitOn = upperOn;
  entry.m_lowerLimit = DSurfaceArea(lower);
  entry.m_upperLimit = DSurfaceArea(upper);
  return entry;
}

}  // namespace

TEST(SummaryValues, NearestPointWithinTheRange) {
  double p = 0.3;
  double q = 0.0;
  ASSERT_TRUE(FindNearestIsothermPoint(Points({0.05, 0.12, 0.28, 0.35}), 0.1, 0.3, p, q));
  EXPECT_EQ(p, 0.28);
  EXPECT_DOUBLE_EQ(q, 114.0);
  p = 0.2;
  ASSERT_TRUE(FindNearestIsothermPoint(Points({0.18, 0.21}), 0.0, 1.0, p, q));
  EXPECT_EQ(p, 0.21);
  // Both points lie 0.25 away from 0.5; on a tie the first one wins.
  p = 0.5;
  ASSERT_TRUE(FindNearestIsothermPoint(Points({0.25, 0.75}), 0.0, 1.0, p, q));
  EXPECT_EQ(p, 0.25);
  // Neither 0.05 nor 0.5 lies in 0.1 to 0.3, so the call fails and must leave p and q as they
  // were.
  p = 0.3;
  q = -1.0;
  EXPECT_FALSE(FindNearestIsothermPoint(Points({0.05, 0.5}), 0.1, 0.3, p, q));
  EXPECT_EQ(p, 0.3);
  EXPECT_EQ(q, -1.0);
}

TEST(SummaryValues, QuantityInterpolatedOrTakenAtTheNearerEnd) {
  double p = 0.95;
  double q = 0.0;
  ASSERT_TRUE(FindQuantityAtPressure(Points({0.5, 0.8, 0.9, 0.99}), 0.0, 1.0, p, q));
  EXPECT_EQ(p, 0.95);
  EXPECT_NEAR(q, 147.5, 1e-9);
  // The isotherm now ends at 0.9, below the target, so its last point is taken and p moves to 0.9
  // with it.
  ASSERT_TRUE(FindQuantityAtPressure(Points({0.5, 0.8, 0.9}), 0.0, 1.0, p, q));
  EXPECT_EQ(p, 0.9);
  EXPECT_DOUBLE_EQ(q, 145.0);
  // The call above left 0.9 in p, which would match the single point below exactly. A single point
  // serves only when it lies at the target.
  p = 0.95;
  EXPECT_FALSE(FindQuantityAtPressure(Points({0.9}), 0.0, 1.0, p, q));
  ASSERT_TRUE(FindQuantityAtPressure(Points({0.95}), 0.0, 1.0, p, q));
  EXPECT_DOUBLE_EQ(q, 147.5);
}

TEST(SummaryValues, ClosedFormValues) {
  // Nitrogen: 0.162 nm² per molecule covers 4.3525 m² per cm³ STP.
  EXPECT_NEAR(SinglePointSurfaceArea(0.3, 100.0, 0.162), 70.0 * 4.3525, 0.01);
  // 4 V / A is 4 × 0.5 / 500 × 10000 = 40 Å.
  EXPECT_DOUBLE_EQ(AveragePoreWidth4VA(0.5, 500.0), 40.0);
  EXPECT_EQ(AveragePoreWidth4VA(0.5, 0.0), 0.0);
  // 6 / (area × density) is 60000 / (200 × 2.2) = 136.36 Å; a zero area gives 0 instead of a
  // division by zero.
  EXPECT_NEAR(MakeNanoparticleSize(200.0, 2.2).GetValue(), 136.3636, 1e-4);
  EXPECT_EQ(MakeNanoparticleSize(0.0, 2.2).GetValue(), 0.0);
  // The solid takes 1 / 2.0 = 0.5 cm³/g, as much as the pores, hence 50 %.
  EXPECT_DOUBLE_EQ(MakePorosity(0.5, 2.0).GetValue(), 50.0);
  EXPECT_EQ(MakePorosity(0.5, 0.0).GetValue(), 0.0);
}

// The summary's values of an ideal BET isotherm against their closed forms: the single-point area is the
// BET area times Cx / (1 + (C - 1) x), so the two agree for a large C; the porosity and particle size
// follow from area, volume and density.
TEST(SummaryValues, SinglePointAreaAgainstTheBetAreaAndPorosityAsClosedForms) {
  struct SCase {
    double c, x, ratio;
  };
  constexpr double kQm = 100.0;
  // For C = 100 the ratio is 30 / (1 + 99 × 0.3) = 30 / 30.7 = 0.977199.
  for (const SCase k : {SCase{100.0, 0.3, 0.977199}, SCase{1e6, 0.3, 0.999998}}) {
    const auto bet = [&](double x) { return kQm * k.c * x / ((1.0 - x) * (1.0 + (k.c - 1.0) * x)); };
    SBETInput input;
    // The bound lies just above 0.3 because the repeated additions may overshoot it; six points
    // result.
    for (double x = 0.05; x < 0.301; x += 0.05) {
      input.m_relativePressures.Add(x);
      input.m_quantities.Add(bet(x));
      input.m_flags.Add(CNumBETCalculation::kUsable | CNumBETCalculation::kInFitRange);
    }
    const CNumBETCalculation fit(input);
    ASSERT_EQ(fit.m_status & 0xF, CNumBETCalculation::kComputed) << k.c;
    // The ratio holds only while the fit's default molecular area equals the 0.162 passed here.
    EXPECT_NEAR(SinglePointSurfaceArea(k.x, bet(k.x), 0.162) / fit.m_surfaceArea, k.ratio, 1e-6) << k.c;
  }
  EXPECT_NEAR(MakePorosity(0.5, 2.2).GetValue(), 52.381, 1e-3);
  EXPECT_NEAR(MakePorosity(0.5, 2.2).GetValue(), 100.0 * 0.5 / (0.5 + 1.0 / 2.2), 1e-9);
  EXPECT_NEAR(MakeNanoparticleSize(200.0, 2.2).GetValue(), 136.364, 1e-3);
}

TEST(SummaryValues, PassFailOutcomes) {
  EXPECT_EQ(EvaluatePassFail(AreaTest(false, 100.0, false, 200.0), 10.0).outcome, EPassFailOutcome::NoLimits);
  EXPECT_EQ(EvaluatePassFail(AreaTest(true, 100.0, false, 50.0), 5000.0).outcome, EPassFailOutcome::Passed);
  // An excess of 0.00004 over the limit still passes, so the comparison is not exact to the last
  // digit.
  EXPECT_EQ(EvaluatePassFail(AreaTest(false, 0.0, true, 200.0), 200.00004).outcome, EPassFailOutcome::Passed);
  EXPECT_EQ(EvaluatePassFail(AreaTest(false, 0.0, true, 200.0), 0.0).outcome, EPassFailOutcome::Passed);

  // The limits are crossed and 90 breaks both; the lower one is reported, with the margin 100 - 90
  // = 10.
  const SPassFailVerdict low = EvaluatePassFail(AreaTest(true, 100.0, true, 50.0), 90.0);
  EXPECT_EQ(low.outcome, EPassFailOutcome::BelowLower);
  EXPECT_NEAR(low.margin.GetValue(), 10.0, 1e-9);
  const SPassFailVerdict high = EvaluatePassFail(AreaTest(false, 0.0, true, 200.0), 250.0);
  EXPECT_EQ(high.outcome, EPassFailOutcome::AboveUpper);
  EXPECT_NEAR(high.margin.GetValue(), 50.0, 1e-9);

  // The shortfall of 20.0 - 19.5 = 0.5 is returned as the smallest value the pore width type
  // allows.
  CSummaryPassFail width;
  width.m_enabled = width.m_lowerLimitOn = 1;
  width.m_kind = static_cast<uint16_t>(EPassFailType::AveragePoreWidth);
  width.m_lowerLimit = DPoreWidth3(20.0);
  EXPECT_EQ(EvaluatePassFail(width, 19.5).margin.GetValue(), DPoreWidth3::Definition().minimum);
}

TEST(SummaryValues, PassFailRows) {
  CSummaryPassFail entry = AreaTest(true, 100.0, false, 0.0);
  const CStr name = GetPassFailTestName(entry);
  // A failed test gives two rows: the limit with the margin, then the failure message. Without a
  // message of its own the entry shows a blank under the same label.
  std::vector<SPassFailRow> rows = MakePassFailRows(entry, 90.0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, name);
  EXPECT_EQ(rows[0].value, FormatId(6165, DSurfaceArea(100.0).FormatWithUnit(), DSurfaceArea(10.0).FormatWithUnit()));
  EXPECT_EQ(rows[1].label, name);
  EXPECT_EQ(rows[1].value, CStr(u" "));

  entry.m_lowerFailMessage = CStr(u"too small");
  rows = MakePassFailRows(entry, 90.0);
  ASSERT_EQ(rows.size(), 2u);
  // An entered message stands under an empty label, so the test's name is not repeated.
  EXPECT_TRUE(rows[1].label.IsEmpty());
  EXPECT_EQ(rows[1].value, CStr(u"too small"));

  rows = MakePassFailRows(entry, 120.0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value, CStr::CStrFromId(6167));
  entry.m_enabled = 0;
  EXPECT_TRUE(MakePassFailRows(entry, 120.0).empty());

  // The pressure is part of this kind's name, which keeps tests at different pressures apart.
  CSummaryPassFail volume;
  volume.m_kind = static_cast<uint16_t>(EPassFailType::SinglePointDesPoreVolume);
  volume.m_desPoreVolumePressure = 0.95;
  EXPECT_EQ(GetPassFailTestName(volume),
            GetPassFailKindName(volume) + FormatId(6150, DPressureRel(0.95).FormatValue()));
}
