/*
 * Tests the pore widths that CHKCalc finds from pressures, for slit, cylinder and sphere models.
 * CarbonNitrogen() supplies the constants and each test adds its own pressures and quantities. The
 * calculation runs in the constructor, so the results and the status are read straight from the
 * finished object. The main test goes in a circle: widths give pressures through the model, and
 * the calculation must give the widths back.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calc/pores/HKCalc.h"

namespace {

// Pressures and quantities are left empty, so a caller has to fill both before the input can be
// computed.
SHKInput CarbonNitrogen(int32_t model) {
  SHKInput in;
  in.m_adsorbent = {3.4, 2.917, 3.845e15, 1.02e-24, 1.35e-29};
  in.m_adsorbate = {3.0, 2.574, 6.7e14, 1.46e-24, 2.0e-29};
  in.m_temperature = 77.35;
  in.m_densityFactor = 0.0015468;
  in.m_poreModel = model;
  return in;
}

// Pressures made by the model at chosen widths come back as those widths within the search tolerance.
TEST(HKCalcTest, ModelPressuresGiveTheirWidthsBack) {
  for (int32_t model : {CHKCalc::kSlit, CHKCalc::kCylinder, CHKCalc::kSphere}) {
    SHKInput in = CarbonNitrogen(model);
    // Two arbitrary points let the probe be built. Only its ModelLogPressure() is used, so their
    // values do not matter to the checks.
    in.m_pressures = {0.5, 0.6};
    in.m_quantities = {1, 2};
    const CHKCalc probe(in);  // the model's constants
    std::vector<double> widths;
    // Gives six widths, 9, 11.25, 14.06 and so on up to about 27.5.
    for (double l = 9; l < 30; l *= 1.25) widths.push_back(l);  // above the cylinder's minimum
    in.m_pressures.clear();
    in.m_quantities.clear();
    for (size_t i = 0; i < widths.size(); ++i) {
      // The model returns the logarithm of the pressure, hence the exp.
      in.m_pressures.push_back(std::exp(probe.ModelLogPressure(widths[i])));
      in.m_quantities.push_back(10.0 * (i + 1));
    }
    const CHKCalc calc(in);
    ASSERT_EQ(calc.m_status, CHKCalc::kComputed) << model;
    for (size_t i = 0; i < widths.size(); ++i) {
      const uint32_t k = static_cast<uint32_t>(i);
      // Stored widths are smaller than the model's by the adsorbent diameter, so 3.4 is added
      // back: a model width of 9 is stored as about 5.6.
      const double found = calc.m_widths[k] + in.m_adsorbent.m_diameter;
      // The found width is put through the model again, and its pressure may differ from the given
      // one by 0.11 % at the most.
      EXPECT_LE(std::fabs(std::exp(probe.ModelLogPressure(found)) / in.m_pressures[i] - 1), 0.0011)
          << model << " " << i;
      EXPECT_NEAR(found, widths[i], 0.01 * widths[i]) << model << " " << i;
      EXPECT_DOUBLE_EQ(calc.m_cumulativeVolumes[k], in.m_quantities[i] * in.m_densityFactor);
    }
    EXPECT_FALSE(calc.m_widthsNotIncreasing);
    EXPECT_DOUBLE_EQ(calc.m_totalVolume, calc.m_cumulativeVolumes[calc.m_cumulativeVolumes.GetCount() - 1]);
    EXPECT_GT(calc.m_medianWidth, calc.m_widths[0]);
    EXPECT_LT(calc.m_medianWidth, calc.m_widths[calc.m_widths.GetCount() - 1]);
  }
}

TEST(HKCalcTest, PressuresOutsideTheModelGetNoWidth) {
  SHKInput in = CarbonNitrogen(CHKCalc::kSlit);
  // The outer two pressures have no width in the model. Their entries stay in place as zeros, so
  // the arrays keep the order of the input, and the point between them is still solved.
  in.m_pressures = {1e-30, 0.01, 0.99999999};
  in.m_quantities = {1, 2, 3};
  const CHKCalc calc(in);
  EXPECT_EQ(calc.m_widths[0], 0);
  EXPECT_EQ(calc.m_cumulativeVolumes[0], 0);
  EXPECT_EQ(calc.m_differential[0], 0);
  EXPECT_GT(calc.m_widths[1], 0);
  EXPECT_EQ(calc.m_widths[2], 0);
}

TEST(HKCalcTest, StatusOfBadInput) {
  SHKInput in = CarbonNitrogen(CHKCalc::kSlit);
  in.m_pressures = {0.01};
  in.m_quantities = {1};
  EXPECT_EQ(CHKCalc(in).m_status, CHKCalc::kTooFewPressures);
  // Two points pass the count check, so the zero temperature is what is reported.
  in.m_pressures = {0.01, 0.02};
  in.m_quantities = {1, 2};
  in.m_temperature = 0;
  EXPECT_EQ(CHKCalc(in).m_status, CHKCalc::kZeroTemperature);
  EXPECT_EQ(CHKCalc().m_status, CHKCalc::kTooFewPressures);
}

// A Langmuir isotherm n = nm·b·p/(1 + b·p) fits exactly and gives its capacity.
TEST(HKCalcTest, ChengYangCorrection) {
  SHKInput in = CarbonNitrogen(CHKCalc::kSlit);
  in.m_chengYang = 1;
  const double nm = 200;
  const double b = 400;
  for (double p : {1e-5, 1e-4, 1e-3, 0.01, 0.05, 0.1, 0.15, 0.2}) {
    in.m_pressures.push_back(p);
    // At p = 0.01, b·p = 4 and the quantity is 200 · 4/5 = 160.
    in.m_quantities.push_back(nm * b * p / (1 + b * p));
  }
  // The fit has its own points. Here they equal the isotherm, so the fit can recover the capacity
  // of 200 almost exactly.
  in.m_fitPressures = in.m_pressures;
  in.m_fitQuantities = in.m_quantities;
  const CHKCalc corrected(in);
  EXPECT_EQ(corrected.m_status, CHKCalc::kComputed);
  EXPECT_TRUE(corrected.m_langmuirFitted);
  EXPECT_NEAR(corrected.m_capacity, nm, 1e-6);
  in.m_chengYang = 0;
  const CHKCalc plain(in);
  EXPECT_NE(corrected.m_widths[1], plain.m_widths[1]);

  // Coverage at the capacity freezes the later widths.
  in.m_chengYang = 1;
  // Only the last two quantities are raised to the capacity. The fit points are copies made
  // earlier, so the fitted capacity stays 200.
  in.m_quantities.back() = nm;
  in.m_quantities[in.m_quantities.size() - 2] = nm;
  const CHKCalc frozen(in);
  EXPECT_EQ(frozen.m_status, CHKCalc::kCapacityReached);
  const uint32_t n = frozen.m_widths.GetCount();
  // The third point from the end is the last one below the capacity, and the two after it repeat
  // its width.
  EXPECT_EQ(frozen.m_widths[n - 1], frozen.m_widths[n - 3]);

  // A poor Langmuir fit leaves the widths uncorrected.
  in = CarbonNitrogen(CHKCalc::kSlit);
  in.m_chengYang = 1;
  // Same isotherm as the plain run but with the correction on, so equal widths show that the
  // correction was dropped.
  in.m_pressures = plain.m_pressures;
  in.m_quantities = plain.m_quantities;
  // The quantities jump up and down, so no Langmuir curve fits them. Four points still get as far
  // as the fit, while the two below are refused.
  in.m_fitPressures = {0.03, 0.05, 0.1, 0.15};
  in.m_fitQuantities = {10, 1, 30, 2};
  const CHKCalc poor(in);
  EXPECT_EQ(poor.m_status, CHKCalc::kPoorLangmuirFit);
  EXPECT_EQ(poor.m_widths, plain.m_widths);
  in.m_fitPressures = {0.01, 0.5};
  EXPECT_EQ(CHKCalc(in).m_status, CHKCalc::kTooFewFitPoints);
}

// A search that never meets its pressure (here a model without a value) fails on its own status.
TEST(HKCalcTest, EndlessSearchFailsWithoutHalfMadeWidths) {
  SHKInput in = CarbonNitrogen(CHKCalc::kSlit);
  // NaN makes each comparison with the model's pressure false, so the search can never meet its
  // target.
  in.m_adsorbent.m_density = std::nan("");
  in.m_pressures = {0.01, 0.1};
  in.m_quantities = {1, 2};
  const CHKCalc calc(in);
  EXPECT_EQ(calc.m_status, CHKCalc::kSearchFailed);
  // The widths still have one entry per pressure, all zero, and the total and median are zero too.
  EXPECT_EQ(calc.m_widths, CDoubleArray({0, 0}));
  EXPECT_EQ(calc.m_totalVolume, 0);
  EXPECT_EQ(calc.m_medianWidth, 0);
}

TEST(HKCalcTest, InteractionParameter) {
  const SHKInput in = CarbonNitrogen(CHKCalc::kSlit);
  // The expected value is worked out from plain numbers, apart from the structs, so a mix-up of
  // adsorbent and adsorbate would show.
  const double aa = 4.9098e-6 * 1.02e-24 * 1.46e-24 / (1.02e-24 / 1.35e-29 + 1.46e-24 / 2.0e-29);
  const double aA = 1.22745e-6 * 1.46e-24 * 2.0e-29;
  EXPECT_DOUBLE_EQ(HKInteractionParameter(in.m_adsorbent, in.m_adsorbate), 6.7e14 * aA + 3.845e15 * aa);
}

}  // namespace
