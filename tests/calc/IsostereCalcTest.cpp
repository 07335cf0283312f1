/*
 * Builds isotherms, lets SIsostereInput find the pressure at which each reaches the target
 * quantity, and checks the heat CIsostereCalc fits to those pressures and temperatures. A target
 * that an isotherm does not reach adds no pressure, so the tests check the count before they read
 * one.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calc/IsostereCalc.h"

namespace {

constexpr double kR = CIsostereCalc::kGasConstant;

// Langmuir isotherm n = nm·b·P/(1 + b·P) with b = b0·e^(q/RT), P in mmHg.
void AddLangmuir(SIsostereInput& in, double q, double t) {
  // At the target 20 of 50, b·P = 20 / 30, so ln P is a constant minus q/(RT): a straight line in
  // 1/T whose slope gives back q.
  const double b = 1e-6 * std::exp(q / (kR * t));
  std::vector<double> p;
  std::vector<double> n;
  for (double x = 0.5; x < 800; x *= 1.15) {
    p.push_back(x);
    n.push_back(50 * b * x / (1 + b * x));
  }
  in.AddIsotherm(p, n, t);
}

TEST(IsostereCalcTest, LangmuirIsothermsGiveTheirHeat) {
  SIsostereInput in(20);
  for (double t : {273.15, 283.15, 298.15}) AddLangmuir(in, 25.0, t);
  ASSERT_EQ(in.m_pressures.size(), 3u);
  const CIsostereCalc calc(in);
  ASSERT_TRUE(calc.HasFit());
  EXPECT_NEAR(calc.IsostericHeat(), 25.0, 0.025);
  EXPECT_LT(calc.IsostericHeatError(), 0.025);
}

TEST(IsostereCalcTest, TargetsOutsideAndAtTheEnds) {
  const std::vector<double> p{1, 2, 4, 8, 6, 3};  // desorption after the highest pressure
  const std::vector<double> n{1, 2, 3, 4, 3.9, 3.5};
  SIsostereInput above(4.5);
  above.AddIsotherm(p, n, 77);
  EXPECT_TRUE(above.m_pressures.empty());
  SIsostereInput first(1);
  first.AddIsotherm(p, n, 77);
  ASSERT_EQ(first.m_pressures.size(), 1u);
  EXPECT_DOUBLE_EQ(first.m_pressures[0], 1) << "the first point brackets itself";
  // 2.5 lies between the quantities 2 and 3, so the pressure must fall between 2 and 4.
  SIsostereInput mid(2.5);
  mid.AddIsotherm(p, n, 77);
  ASSERT_EQ(mid.m_pressures.size(), 1u);
  EXPECT_GT(mid.m_pressures[0], 2);
  EXPECT_LT(mid.m_pressures[0], 4);
}

TEST(IsostereCalcTest, TwoPointsAndOne) {
  SIsostereInput in(1);
  in.m_pressures = {10, 20};
  in.m_temperatures = {300, 310};
  const CIsostereCalc two(in);
  // Two points fix the line of ln P over 1/T exactly, which leaves no residual to estimate an
  // error from.
  EXPECT_NEAR(two.m_slope, (std::log(20.0) - std::log(10.0)) / (1 / 310.0 - 1 / 300.0), 1e-6);
  EXPECT_EQ(two.IsostericHeatError(), 0);
  in.m_pressures.resize(1);
  in.m_temperatures.resize(1);
  const CIsostereCalc one(in);
  EXPECT_FALSE(one.HasFit());
  EXPECT_EQ(one.IsostericHeat(), 0);
}

}  // namespace
