#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calc/BJHCalc.h"
#include "calc/ThicknessFunction.h"

namespace {

// t ≡ 0: a carbon-black curve with zero constants.
CThicknessFunction NoFilm() {
  CThicknessFunction t(CThicknessFunction::kCarbonBlack);
  for (int32_t f : {0, 1, 2}) t.SetConstant(f, 0);
  return t;
}

// A desorption branch, pressure falling, of a mesoporous N2-77 K-like isotherm.
SBJHInput Desorption(const CThicknessFunction& t, uint8_t bjh = 1) {
  SBJHInput in;
  in.m_thickness = &t;
  in.m_bjhMethod = bjh;
  in.m_adsorptionBranch = 0;
  in.m_densityFactor = 0.0015468;
  in.m_kelvinConstant = 9.53;
  in.m_maxDiameter = 3000;
  in.m_minDiameter = 1;
  for (int i = 0; i < 40; ++i) {
    const double p = 0.99 - i * 0.024;
    in.m_pressures.push_back(p);
    in.m_quantities.push_back(100 + 300 / (1 + std::exp(-(p - 0.7) * 25)) + 50 * p);
  }
  return in;
}

TEST(BJHCalcTest, WithoutFilmTotalVolumeIsTheDesorbedLiquid) {
  const CThicknessFunction t = NoFilm();
  for (uint8_t bjh : {uint8_t{1}, uint8_t{0}}) {
    const SBJHInput in = Desorption(t, bjh);
    const CBJHCalc calc(in);
    ASSERT_EQ(calc.m_status, CBJHCalc::kComputed) << int(bjh);
    const double expected = in.m_densityFactor * (in.m_quantities.front() - in.m_quantities.back());
    EXPECT_NEAR(calc.m_totalVolume, expected, 1e-9 * expected) << int(bjh);
    EXPECT_EQ(calc.m_intervalCount, 39) << int(bjh);
    CDoubleArray bounds;
    calc.GetBoundaryDiameters(bounds);
    ASSERT_EQ(bounds.GetCount(), 40u);
    for (uint32_t i = 1; i < bounds.GetCount(); ++i) EXPECT_LT(bounds[i], bounds[i - 1]) << i;
  }
}

TEST(BJHCalcTest, AdsorptionBranchIsReversed) {
  const CThicknessFunction halsey(CThicknessFunction::kHalsey);
  const SBJHInput des = Desorption(halsey);
  SBJHInput ads = des;
  ads.m_adsorptionBranch = 1;
  std::reverse(ads.m_pressures.begin(), ads.m_pressures.end());
  std::reverse(ads.m_quantities.begin(), ads.m_quantities.end());
  const CBJHCalc a(ads);
  const CBJHCalc d(des);
  ASSERT_EQ(a.m_status, CBJHCalc::kComputed);
  EXPECT_EQ(a.m_averageDiameters, d.m_averageDiameters);
  EXPECT_DOUBLE_EQ(a.m_totalVolume, d.m_totalVolume);
  EXPECT_GT(a.m_totalArea, 0);
  for (double l : a.m_poreLengths) EXPECT_GE(l, 0);
}

TEST(BJHCalcTest, RisingPointsAreDropped) {
  const CThicknessFunction t = NoFilm();
  SBJHInput in = Desorption(t);
  in.m_pressures = {0.9, 0.8, 0.7, 0.6, 0.5};
  in.m_quantities = {300, 310, 305, 200, 150};  // 310 rises; 305 lies below its neighbour 310
  const CBJHCalc calc(in);
  EXPECT_EQ(calc.m_pressures, (std::vector<double>{0.9, 0.7, 0.6, 0.5, 0}));
  in.m_quantities = {300, 310, 320, 200, 150};
  EXPECT_EQ(CBJHCalc(in).m_pressures, (std::vector<double>{0.9, 0.6, 0.5, 0}));
}

TEST(BJHCalcTest, StatusOfBadInput) {
  const CThicknessFunction t = NoFilm();
  SBJHInput in = Desorption(t);
  struct SCase {
    const char* name;
    void (*change)(SBJHInput&);
    int32_t status;
  };
  const std::vector<SCase> cases{
      {"no evaluator", [](SBJHInput& i) { i.m_thickness = nullptr; }, CBJHCalc::kNoThickness},
      {"Kelvin constant", [](SBJHInput& i) { i.m_kelvinConstant = 0; }, CBJHCalc::kBadKelvinConstant},
      {"density factor", [](SBJHInput& i) { i.m_densityFactor = -1; }, CBJHCalc::kBadDensityFactor},
      {"one pressure", [](SBJHInput& i) { i.m_pressures.resize(1); }, CBJHCalc::kTooFewPressures},
      {"all rising", [](SBJHInput& i) { i.m_quantities = std::vector<double>(40, 5.0); }, CBJHCalc::kTooFewPoints},
      {"no interval in range", [](SBJHInput& i) { i.m_maxDiameter = 0.5; }, CBJHCalc::kNoneInRange},
  };
  for (const SCase& c : cases) {
    SBJHInput changed = in;
    c.change(changed);
    const CBJHCalc calc(changed);
    EXPECT_EQ(calc.m_status, c.status) << c.name;
    EXPECT_EQ(calc.m_totalVolume, -1) << c.name;
  }
}

TEST(BJHCalcTest, SelectionKeepsOnlyTheLargestPores) {
  const CThicknessFunction t(CThicknessFunction::kHalsey);
  SBJHInput in = Desorption(t);
  const CBJHCalc all(in);
  ASSERT_EQ(all.m_status, CBJHCalc::kComputed);
  in.m_minDiameter = all.m_averageDiameters[0] - 1e-6;
  const CBJHCalc largest(in);
  ASSERT_EQ(largest.m_status, CBJHCalc::kComputed);
  EXPECT_EQ(largest.m_selectedCount, 1);
  EXPECT_EQ(largest.m_firstSelected, 0);
  CDoubleArray volumes;
  largest.GetVolumeIncrements(volumes);
  ASSERT_EQ(volumes.GetCount(), 1u);
  EXPECT_DOUBLE_EQ(volumes[0], largest.m_totalVolume);
}

// Points the table does not cover are dropped before peeling; the appended zero point counts as t = 0.
TEST(BJHCalcTest, TableThicknessOutsideItsRange) {
  CThicknessFunction table(CThicknessFunction::kTable);
  table.SetTable(CDoubleArray{0.3, 0.6, 0.9}, CDoubleArray{5, 7, 11});
  SBJHInput in = Desorption(table);
  const CBJHCalc calc(in);
  ASSERT_EQ(calc.m_status, CBJHCalc::kComputed);
  EXPECT_DOUBLE_EQ(calc.m_pressures.front(), in.m_pressures[4]);  // 0.894, the first the table covers
  EXPECT_EQ(calc.m_pressures.back(), 0);
  for (double d : calc.m_averageDiameters) EXPECT_TRUE(std::isfinite(d) && d > 0);
}

TEST(BJHCalcTest, ZeroLastQuantityAppendsNothing) {
  const CThicknessFunction t = NoFilm();
  SBJHInput in = Desorption(t);
  in.m_pressures = {0.9, 0.8, 0.7, 0.6};
  in.m_quantities = {300, 200, 100, 0};
  const CBJHCalc calc(in);
  ASSERT_EQ(calc.m_status, CBJHCalc::kComputed);
  EXPECT_EQ(calc.m_pressures.size(), 4u);
  EXPECT_EQ(calc.m_intervalCount, 2);
  EXPECT_NEAR(calc.m_totalVolume, 200 * in.m_densityFactor, 1e-12);
}

TEST(BJHCalcTest, KelvinOffsetAndOpenFractionAffectOnlyBJH) {
  const CThicknessFunction t(CThicknessFunction::kHarkinsJura);
  SBJHInput in = Desorption(t, 0);
  const CBJHCalc plain(in);
  in.m_correction = CBJHCalc::kKelvinOffset;
  in.m_openFraction = 0.5;
  EXPECT_EQ(CBJHCalc(in).m_averageDiameters, plain.m_averageDiameters);

  in = Desorption(t, 1);
  const CBJHCalc bjh(in);
  in.m_correction = CBJHCalc::kKelvinOffset;
  const CBJHCalc shifted(in);
  EXPECT_NEAR(shifted.m_boundaryDiameters[0] - bjh.m_boundaryDiameters[0], 6, 1e-9);
}

TEST(BJHCalcTest, ThinningCoreVariant) {
  const CThicknessFunction t(CThicknessFunction::kHarkinsJura);
  SBJHInput in = Desorption(t);
  in.m_correction = CBJHCalc::kThinningCore;
  const CBJHCalc calc(in);
  ASSERT_EQ(calc.m_status, CBJHCalc::kComputed);
  EXPECT_GT(calc.m_totalVolume, 0);
  // Every boundary keeps the pressure of the point that closed it.
  for (size_t i = 1; i < calc.m_boundaryPressures.size(); ++i)
    EXPECT_LT(calc.m_boundaryPressures[i], calc.m_boundaryPressures[i - 1]) << i;
  for (double l : calc.m_poreLengths) EXPECT_GE(l, 0);
}

TEST(BJHCalcTest, PoreDiameter) {
  const CThicknessFunction t(CThicknessFunction::kHalsey);
  EXPECT_DOUBLE_EQ(BJHPoreDiameter(0.5, 9.53, t), 2 * (t.Thickness(0.5) + 9.53 / std::log(2.0)));
}

}  // namespace
