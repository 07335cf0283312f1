/*
 * Checks the BET fit of an adsorption isotherm. The constructor of CNumBETCalculation does the
 * whole calculation, so each test fills an SBETInput, constructs the object and reads its public
 * fields. ModelInput takes its points from the BET equation with a known c and qm, which the fit
 * then has to return. The flag of a point decides whether it is fitted, only shown or left out.
 * When no fit is possible, m_status says why and the surface area stays 0.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "calc/BETCalculation.h"

namespace {

constexpr uint16_t kFit = CNumBETCalculation::kUsable | CNumBETCalculation::kInFitRange;
constexpr uint16_t kShown = CNumBETCalculation::kUsable;

// The denominator is 0 at x = 1, so a point at saturation needs a quantity given by hand.
double BETQuantity(double x, double c, double qm) { return c * qm * x / (((c - 1) * x + 1) * (1 - x)); }

// An isotherm from the BET model: points 0.05 .. 0.30 in range, some outside.
SBETInput ModelInput(double c, double qm) {
  SBETInput in;
  for (double x : {0.01, 0.03, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.5, 0.8}) {
    in.m_relativePressures.Add(x);
    in.m_quantities.Add(BETQuantity(x, c, qm));
    in.m_flags.Add(static_cast<uint16_t>(x >= 0.05 && x <= 0.3 ? kFit : kShown | 1));
  }
  in.m_crossSectionalArea = 0.162;
  return in;
}

TEST(BETCalculationTest, ModelIsothermGivesItsConstantsBack) {
  const CNumBETCalculation bet(ModelInput(120, 105.5));
  EXPECT_EQ(bet.m_status, CNumBETCalculation::kComputed);
  EXPECT_NEAR(bet.m_c, 120, 1e-8);
  EXPECT_NEAR(bet.m_qm, 105.5, 1e-9);
  // The factor is molecules per cm³ of gas times the area of one: 0.162e-18 · 6.02214e23 / 22414 =
  // 4.35258 m².
  EXPECT_NEAR(bet.m_surfaceArea, 4.35258 * 105.5, 1e-5 * 105.5);
  EXPECT_NEAR(bet.m_correlation, 1, 1e-12);
  EXPECT_NEAR(bet.m_surfaceAreaError, 0, 1e-9 * bet.m_surfaceArea);
  EXPECT_EQ(bet.m_selectedPressures.GetCount(), 6u);
  EXPECT_EQ(bet.m_otherPressures.GetCount(), 4u);
  ASSERT_EQ(bet.m_betCurve.GetCount(), 10u);
  for (uint32_t i = 0; i < 10; ++i)
    EXPECT_NEAR(bet.m_betCurve[i], bet.m_quantities[i], 1e-9 * bet.m_quantities[i]) << i;
  // Rouquerol transform (1 − x)·n of the selected points.
  EXPECT_DOUBLE_EQ(bet.m_selectedRouquerol[0], 0.95 * bet.m_selectedQuantities[0]);
}

TEST(BETCalculationTest, TwoPointsFitWithoutErrors) {
  SBETInput in = ModelInput(80, 50);
  // Only x = 0.1 and x = 0.25 stay in the fit. A line through two points has no residual to
  // estimate errors from, so they are reported as exactly 0.
  for (uint32_t i = 0; i < in.m_flags.GetCount(); ++i)
    if (i != 3 && i != 6) in.m_flags[i] = kShown;
  const CNumBETCalculation bet(in);
  EXPECT_EQ(bet.m_status, CNumBETCalculation::kComputed);
  EXPECT_NEAR(bet.m_c, 80, 1e-8);
  EXPECT_EQ(bet.m_slopeError, 0);
  EXPECT_EQ(bet.m_interceptError, 0);
  EXPECT_EQ(bet.m_surfaceAreaError, 0);
}

TEST(BETCalculationTest, PointAtSaturationIsDroppedWithWarning) {
  SBETInput in = ModelInput(120, 105.5);
  in.m_relativePressures.Add(1.0);
  in.m_quantities.Add(500);
  in.m_flags.Add(kFit);
  const CNumBETCalculation bet(in);
  // The status is a warning here: the fit goes on with the six other points, and the curve still
  // has one entry per input point.
  EXPECT_EQ(bet.m_status, CNumBETCalculation::kPointAtSaturation);
  EXPECT_EQ(bet.m_selectedPressures.GetCount(), 6u);
  EXPECT_NEAR(bet.m_qm, 105.5, 1e-9);
  EXPECT_EQ(bet.m_betCurve.GetCount(), 11u);
  EXPECT_TRUE(std::isfinite(bet.m_betCurve[10]));
}

TEST(BETCalculationTest, NoUsablePointLeavesZeros) {
  SBETInput in = ModelInput(120, 105.5);
  for (uint16_t& f : in.m_flags.Values()) f = CNumBETCalculation::kInFitRange;  // in range but not usable
  const CNumBETCalculation bet(in);
  EXPECT_EQ(bet.m_status, CNumBETCalculation::kTooFewPoints);
  EXPECT_TRUE(bet.m_selectedPressures.IsEmpty());
  EXPECT_TRUE(bet.m_otherPressures.IsEmpty());
  EXPECT_EQ(bet.m_betCurve, CDoubleArray(std::vector<double>(10, 0.0)));
  EXPECT_EQ(bet.m_surfaceArea, 0);
}

TEST(BETCalculationTest, ZeroQuantityIsGuardedAndZeroInterceptFails) {
  SBETInput in;
  in.m_relativePressures = CDoubleArray{0.1, 0.2, 0.3};
  in.m_quantities = CDoubleArray{0, 10, 12};
  in.m_flags = CShortArray{kFit, kFit, kFit};
  const CNumBETCalculation guarded(in);
  // The transform x / ((1 − x)·n) would divide by 0, so 1e-30 stands in for the denominator.
  EXPECT_DOUBLE_EQ(guarded.m_selectedTransform[0], 0.1 / 1e-30);

  // (1 − x)·n = 0.5 exactly, so y = 2x and the intercept is exactly 0.
  SBETInput line;
  line.m_relativePressures = CDoubleArray{0.5, 0.75, 0.875};
  line.m_quantities = CDoubleArray{1, 2, 4};
  line.m_flags = CShortArray{kFit, kFit, kFit};
  const CNumBETCalculation bet(line);
  // The inputs are exact in binary, which makes an exact comparison possible. c and qm both need a
  // division that a zero intercept rules out, so they stay 0 while the slope is kept.
  ASSERT_EQ(bet.m_intercept, 0.0);
  EXPECT_EQ(bet.m_status, CNumBETCalculation::kZeroIntercept);
  EXPECT_DOUBLE_EQ(bet.m_slope, 2);
  EXPECT_EQ(bet.m_c, 0);
  EXPECT_EQ(bet.m_qm, 0);
  EXPECT_EQ(bet.m_surfaceArea, 0);
}

}  // namespace
