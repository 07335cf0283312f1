/*
 * Checks the t-plot calculation on data that lies exactly on a straight line, so the right answers
 * are known beforehand. LineInput builds that data, and a test then changes the fields its case
 * needs. Constructing a CTPlotCalc runs the calculation, after which status and results are read
 * from its members. The input holds only a pointer to the thickness function, which must still
 * exist at that moment.
 */
#include <gtest/gtest.h>

#include "calc/ThicknessFunction.h"
#include "calc/TPlotCalc.h"

namespace {

// Q = Q0 + k·t over Harkins-Jura thicknesses.
STPlotInput LineInput(const CThicknessFunction& thickness, double q0, double k) {
  STPlotInput in;
  in.m_thickness = &thickness;
  for (double p = 0.05; p < 0.9; p += 0.05) {
    in.m_pressures.push_back(p);
    in.m_quantities.push_back(q0 + k * thickness.Thickness(p));
  }
  in.m_densityFactor = 0.0015468;
  // These limits select the points that are fitted: p = 0.2 gives about 4.37 and falls inside.
  in.m_minThickness = 3.5;
  in.m_maxThickness = 5.0;
  in.m_betSurfaceArea = 400;
  in.m_areaCorrection = 1.0;
  return in;
}

TEST(TPlotCalcTest, LineGivesVolumeAndExternalArea) {
  const CThicknessFunction hj(CThicknessFunction::kHarkinsJura);
  STPlotInput in = LineInput(hj, 80, 12);
  in.m_areaCorrection = 0.975;
  const CTPlotCalc calc(in);
  ASSERT_EQ(calc.m_status, CTPlotCalc::kComputed);
  EXPECT_NEAR(calc.m_microporeVolume, in.m_densityFactor * 80, 1e-10);
  // With these numbers the area is 0.0015468 * 12 * 1e4 / 0.975, about 190.4, which leaves about
  // 209.6 of the 400 as micropore area.
  EXPECT_NEAR(calc.m_externalArea, in.m_densityFactor * 12 * 1e4 / 0.975, 1e-8);
  EXPECT_NEAR(calc.m_microporeArea, 400 - calc.m_externalArea, 1e-10);
  EXPECT_NEAR(calc.m_slopeError, 0, 1e-9);
  EXPECT_EQ(calc.m_thicknesses.size(), in.m_pressures.size());
}

TEST(TPlotCalcTest, NegativeQuantitiesAndFewPoints) {
  const CThicknessFunction hj(CThicknessFunction::kHarkinsJura);
  STPlotInput in = LineInput(hj, -5, 12);  // negative intercept: reported as it is
  in.m_betSurfaceArea = 0;
  const CTPlotCalc negative(in);
  EXPECT_EQ(negative.m_status, CTPlotCalc::kNoBETArea);
  EXPECT_NEAR(negative.m_microporeVolume, -5 * in.m_densityFactor, 1e-10);

  in = LineInput(hj, 80, 12);
  in.m_minThickness = 4.0;
  in.m_maxThickness = 4.2;
  const CTPlotCalc few(in);
  EXPECT_EQ(few.m_status, CTPlotCalc::kTooFewInRange);

  // The narrow range is still set here, so this also shows that the pressure count is checked
  // before the range. The null thickness below is in turn reported ahead of the single pressure.
  in.m_pressures.resize(1);
  EXPECT_EQ(CTPlotCalc(in).m_status, CTPlotCalc::kTooFewPressures);
  in.m_thickness = nullptr;
  EXPECT_EQ(CTPlotCalc(in).m_status, CTPlotCalc::kNoThickness);
  const CThicknessFunction emptyTable(CThicknessFunction::kTable);
  in.m_thickness = &emptyTable;
  EXPECT_EQ(CTPlotCalc(in).m_status, CTPlotCalc::kNoThickness);
}

TEST(TPlotCalcTest, NegativeQuantityInRangeIsLeftOut) {
  const CThicknessFunction hj(CThicknessFunction::kHarkinsJura);
  STPlotInput in = LineInput(hj, 80, 12);
  for (size_t i = 0; i < in.m_pressures.size(); ++i) {
    const double t = hj.Thickness(in.m_pressures[i]);
    if (t > 3.5 && t < 5.0) {
      in.m_quantities[i] = -1;
      break;
    }
  }
  const CTPlotCalc calc(in);
  EXPECT_NEAR(calc.m_intercept, 80, 1e-9);
  EXPECT_NEAR(calc.m_slope, 12, 1e-9);
}

}  // namespace
