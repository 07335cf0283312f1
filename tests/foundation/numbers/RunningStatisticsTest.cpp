/*
 * Feeds short series to CRunningStatistics and compares its count, extremes, power sums, mean and
 * deviation with known results, including those after a reset, for equal values and for a negative
 * mean.
 */
#include <limits>

#include <gtest/gtest.h>

#include "foundation/numbers/RunningStatistics.h"

namespace {

TEST(RunningStatistics, StartsEmpty) {
  CRunningStatistics s;
  s.Add(5);
  s.Reset();
  // The empty extremes are reversed, so the next value added becomes both minimum and maximum.
  EXPECT_EQ(s.GetMinimum(), std::numeric_limits<double>::max());
  EXPECT_EQ(s.GetMaximum(), -std::numeric_limits<double>::max());
  EXPECT_EQ(s.GetCount(), 0);
  EXPECT_EQ(s.GetMean(), 0);
  EXPECT_EQ(s.GetStandardDeviation(), 0);
  EXPECT_EQ(s.GetCoefficientOfVariation(), 0);
}

TEST(RunningStatistics, AccumulatesTheSeries) {
  CRunningStatistics s;
  for (double x : {3.0, 1.0, 4.0, 2.0}) s.Add(x);
  EXPECT_EQ(s.GetCount(), 4);
  EXPECT_EQ(s.GetMinimum(), 1);
  EXPECT_EQ(s.GetMaximum(), 4);
  EXPECT_EQ(s.GetSumOfCubes(), 100);
  EXPECT_EQ(s.GetSumOfFourthPowers(), 354);
  EXPECT_DOUBLE_EQ(s.Mean(), 2.5);
  // The deviation divides by the count: 30 / 4 - 2.5 * 2.5 = 1.25, whose root is 1.118.
  EXPECT_DOUBLE_EQ(s.StandardDeviation(), 1.118033988749895);
  EXPECT_DOUBLE_EQ(s.GetCoefficientOfVariation(), 0.447213595499958);

  CRunningStatistics copy;
  copy.Assign(s);
  EXPECT_EQ(copy.GetSumOfSquares(), 30);
  EXPECT_EQ(copy.GetMinimum(), 1);
}

TEST(RunningStatistics, GuardsRoundingAndNegativeMeans) {
  CRunningStatistics equal;
  for (int i = 0; i < 3; ++i) equal.Add(0.1);  // variance rounds to a tiny negative number
  EXPECT_EQ(equal.GetStandardDeviation(), 0);

  CRunningStatistics negative;
  negative.Add(-1);
  negative.Add(-3);
  EXPECT_EQ(negative.GetMean(), -2);
  EXPECT_EQ(negative.GetStandardDeviation(), 1);
  // Deviation over mean would be -0.5; a mean below zero gives 0 instead.
  EXPECT_EQ(negative.GetCoefficientOfVariation(), 0);
}

}  // namespace
