/*
 * Checks how pore distributions turn bin boundaries and per-bin increments into cumulative curves
 * and densities, and how CumulativeToIncrements goes back the other way. A distribution needs one
 * boundary more than it has increments; otherwise it is invalid and its getters fail. Boundaries
 * run from large to small, and results come back through output arrays that each call overwrites.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calc/pores/PoreDistribution.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"

namespace {

TEST(PoreDistributionTest, ValidityAndCumulative) {
  const CBJHPoreDistribution valid(CDoubleArray{300, 200, 100}, CDoubleArray{1, 2});
  EXPECT_TRUE(valid.IsValid());
  const CBJHPoreDistribution invalid(CDoubleArray{300, 200}, CDoubleArray{1, 2});
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_TRUE(invalid.GetBoundaries().IsEmpty());
  // The 9 is there so that the failed call can be seen to clear the array.
  CDoubleArray out{9};
  EXPECT_FALSE(invalid.GetCumulative(out, true));
  EXPECT_TRUE(out.IsEmpty());

  // Summed from the first bin: 1, then 1 + 2 = 3. With false the sum runs from the last bin, 2 and
  // then 2 + 1 = 3, still listed in bin order.
  ASSERT_TRUE(valid.GetCumulative(out, true));
  EXPECT_EQ(out, (CDoubleArray{1, 3}));
  ASSERT_TRUE(valid.GetCumulative(out, false));
  EXPECT_EQ(out, (CDoubleArray{3, 2}));
  CDoubleArray bounds;
  ASSERT_TRUE(valid.GetCumulativeAtBounds(bounds, out, true));
  // Each sum stands at the lower end of its bin, so the top boundary 300 is left out.
  EXPECT_EQ(bounds, (CDoubleArray{200, 100}));
}

TEST(PoreDistributionTest, ImportedStartAndEndValues) {
  CImportedPoreDistribution d(CDoubleArray{40, 30, 20, 10}, CDoubleArray{1, 2, 3});
  CDoubleArray out;
  ASSERT_TRUE(d.GetCumulative(out, true));
  EXPECT_EQ(out, (CDoubleArray{0, 1, 3, 6})) << "start and end 0: the 0 goes in front";
  // The negative start value takes no part in the sums; the end value joins the increments as a
  // fourth one, 6 + 4 = 10.
  d.m_startValue = -1;
  d.m_endValue = 4;
  ASSERT_TRUE(d.GetCumulative(out, true));
  EXPECT_EQ(out, (CDoubleArray{1, 3, 6, 10})) << "the end value is appended";
  CDoubleArray bounds;
  ASSERT_TRUE(d.GetCumulativeAtBounds(bounds, out, true));
  EXPECT_EQ(bounds.GetCount(), 4u);
  ASSERT_TRUE(d.GetPlotArrays(bounds, out));
  EXPECT_EQ(out, (CDoubleArray{1, 2, 3, 4}));
}

TEST(PoreDistributionTest, BinDensitiesAndEmptyBins) {
  // Four bins: 1000 to 100, 100 to 100 with no width, 100 to 10, and 10 to -10, whose ratio of -1
  // has no logarithm.
  const CBJHPoreDistribution d(CDoubleArray{1000, 100, 100, 10, -10}, CDoubleArray{9, 5, 3, 4});
  CDoubleArray out;
  ASSERT_TRUE(d.GetDifferential(out, false));
  EXPECT_DOUBLE_EQ(out[0], 9.0 / 900);
  EXPECT_TRUE(std::isnan(out[1])) << "a bin of no width has no density";
  ASSERT_TRUE(d.GetLogDifferential(out, false));
  // The bin spans one decade, log10(1000 / 100) = 1, so the density equals the increment.
  EXPECT_DOUBLE_EQ(out[0], 9);
  EXPECT_TRUE(std::isnan(out[1]));
  EXPECT_DOUBLE_EQ(out[2], 3);
  EXPECT_DOUBLE_EQ(out[3], 4 / 1e-9) << "a ratio that is not positive divides by 1e-9";
}

// A cumulative linear in log D: per-log densities constant, per-diameter densities slope / (D ln 10).
TEST(PoreDistributionTest, SmoothedDensitiesOfLogLinearCumulative) {
  CDoubleArray bounds;
  CDoubleArray values;
  // Boundaries fall by 0.07 decade each, so an increment of 0.02 · 0.07 per bin makes the same log
  // density everywhere, the ends included.
  for (int i = 0; i <= 30; ++i) bounds.Add(std::pow(10.0, 3 - i * 0.07));
  for (int i = 0; i < 30; ++i) values.Add(0.02 * 0.07);  // 0.02 per decade
  const CBJHPoreDistribution d(bounds, values);
  CDoubleArray out;
  ASSERT_TRUE(d.GetLogDifferential(out, true));
  ASSERT_EQ(out.GetCount(), 30u);
  for (uint32_t i = 0; i < out.GetCount(); ++i) EXPECT_NEAR(out[i], 0.02, 1e-9) << i;
  ASSERT_TRUE(d.GetDifferential(out, true));
  for (uint32_t i = 0; i < out.GetCount(); ++i)
    EXPECT_NEAR(out[i], 0.02 / (bounds[i + 1] * std::log(10.0)), 1e-4 * 0.02 / bounds[i + 1]) << i;
}

TEST(PoreDistributionTest, StencilEqualsSavitzkyGolay) {
  CALC_REQUIRE_PYTHON("scipy");
  const std::vector<double> ref = calctest::PythonNumbers(
      "from scipy.signal import savgol_coeffs\nprint(*[repr(v) for v in savgol_coeffs(9, 2, deriv=1, use='dot')])", {});
  ASSERT_EQ(ref.size(), 9u);
  // use='dot' gives the coefficients in the order in which they multiply the samples, so they
  // compare index by index with no reversal.
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(kDerivativeStencil[i], ref[i], 1e-15) << i;
}

TEST(PoreDistributionTest, CumulativeToIncrements) {
  struct SCase {
    const char* name;
    std::vector<double> y;
    bool ok;
    std::vector<double> increments;
    double first, last;
  };
  // Most steps must go one way: four rises against one fall count as rising and keep the -0.5,
  // while two against two are refused. A rising curve returns its first value as first, a falling
  // one its last value as last.
  const std::vector<SCase> cases{
      {"rising", {1, 3, 6}, true, {2, 3}, 1, 0},
      {"falling", {6, 3, 1}, true, {3, 2}, 0, 1},
      {"flat", {2, 2, 2}, false, {}, 0, 0},
      {"mostly rising", {1, 2, 3, 4, 5, 4.5}, true, {1, 1, 1, 1, -0.5}, 1, 0},
      {"undecided", {1, 2, 1, 2, 1}, false, {}, 0, 0},
  };
  for (const SCase& c : cases) {
    // Only the length of x matters to these checks, so it is filled with ones.
    CDoubleArray x(std::vector<double>(c.y.size(), 1.0));
    CDoubleArray y(c.y);
    // Starting at -1 shows whether the call really writes the zeros expected for the unused end.
    double first = -1, last = -1;
    ASSERT_EQ(CumulativeToIncrements(x, y, first, last), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(y, CDoubleArray(c.increments)) << c.name;
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
  }
  // One x for two y values: the lengths differ, so the call must refuse.
  CDoubleArray y{1, 2};
  double first = 0, last = 0;
  EXPECT_FALSE(CumulativeToIncrements(CDoubleArray{1}, y, first, last));
}

}  // namespace
