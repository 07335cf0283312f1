/*
 * Checks the thickness rules against reference values, then their behaviour at the edges of their
 * input. Thickness has two ways to give no value: 0 for low, NaN or unknown-type input, and
 * kFailed when the equation has no root or the table does not cover the pressure.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "calc/ThicknessFunction.h"

namespace {

using T = CThicknessFunction;

TEST(ThicknessFunctionTest, RulesAtTwoTenths) {
  struct SCase {
    int32_t type;
    double t;
  };
  for (const SCase& c :
       {SCase{T::kHalsey, 5.1634}, SCase{T::kHarkinsJura, 4.3688}, SCase{T::kKrukJaroniecSayari, 5.7775},
        SCase{T::kCarbonBlack, 4.3052}, SCase{T::kBroekhoffDeBoer, 4.4876}})
    EXPECT_NEAR(T(c.type).Thickness(0.2), c.t, 5e-5) << c.type;
  // Works out to 3.54 * 7.2135^0.333, about 6.84.
  EXPECT_DOUBLE_EQ(T(T::kHalsey).Thickness(0.5), 3.54 * std::pow(5 / std::log(2.0), 0.333));
  EXPECT_DOUBLE_EQ(T(T::kCarbonBlack).Thickness(0), 2.98);
}

TEST(ThicknessFunctionTest, LowAndInvalidPressures) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int32_t type : {T::kHalsey, T::kHarkinsJura, T::kKrukJaroniecSayari}) {
    EXPECT_EQ(T(type).Thickness(1e-11), 0) << type;
    EXPECT_EQ(T(type).Thickness(nan), 0) << type;
  }
  EXPECT_EQ(T(9).Thickness(0.2), 0);
  EXPECT_FALSE(T(9).IsUsable());
  // Broekhoff-de Boer solves (log x − b·e^(c·t))·t² = a; a positive a has no root.
  const T bdb(T::kBroekhoffDeBoer);
  const double t = bdb.Thickness(0.5);
  // Puts the returned root back into the equation, so the solver is checked without a stored
  // thickness.
  EXPECT_NEAR((std::log10(0.5) - 0.1682 * std::exp(-0.1137 * t)) * t * t, -16.11, 1e-5);
  T positive(T::kBroekhoffDeBoer);
  positive.SetConstant(T::kFieldA, 2);
  EXPECT_EQ(positive.Thickness(0.5), T::kFailed);
}

TEST(ThicknessFunctionTest, TableInterpolatesWithinItsRange) {
  T table(T::kTable);
  EXPECT_FALSE(table.IsUsable());
  EXPECT_EQ(table.Thickness(0.5), T::kFailed);
  table.SetTable(CDoubleArray{0.1, 0.3, 0.5, 0.7}, CDoubleArray{3, 4, 5, 6});
  EXPECT_TRUE(table.IsUsable());
  // 0.4 lies halfway between 0.3 and 0.5, hence (4 + 5) / 2 = 4.5.
  EXPECT_NEAR(table.Thickness(0.4), 4.5, 1e-12);
  // Just outside, the end value itself is expected: extending the first segment, of slope 10,
  // would give 2.9999999 and fail.
  EXPECT_DOUBLE_EQ(table.Thickness(0.1 - 1e-8), 3) << "one ten-millionth outside still interpolates";
  EXPECT_EQ(table.Thickness(0.1 - 1e-6), T::kFailed);
  EXPECT_EQ(table.Thickness(0.7 + 1e-6), T::kFailed);
}

TEST(ThicknessFunctionTest, Names) {
  EXPECT_EQ(T::TypeName(0), CStr(u"Halsey"));
  EXPECT_EQ(T::TypeName(5), CStr(u"Kruk-Jaroniec-Sayari"));
  EXPECT_EQ(T::TypeName(6), CStr::CStrFromId(3433));
  EXPECT_EQ(T::FieldName(2), CStr(u"Constant 2"));
  EXPECT_EQ(T::FieldName(3), CStr::CStrFromId(3433));
}

}  // namespace
