/*
 * Feeds pressure and quantity tables made from simple formulas to the isotherm smoother and
 * compares the results with the values those formulas give. The low-pressure power-law fit and the
 * filter are called directly first, then the whole smoothing run, which rewrites the table it is
 * given and returns 1, or returns 0 and leaves it unchanged. Cases that compare old with new
 * therefore copy the table first.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "conditions/IsothermSmooth.h"

namespace {

// Pressure is computed from quantity and stored as X, so GetX in the tests reads a pressure.
CHVPointList Table(size_t n, double (*pressure)(double q), double (*quantity)(size_t i)) {
  CHVPointList table;
  for (size_t i = 0; i < n; ++i) {
    const double q = quantity(i);
    table.Add(CHVPoint(pressure(q), q));
  }
  return table;
}

TEST(IsothermSmooth, FitFindsOffsetSlopeAndIntercept) {
  // p = c + 10^-1 × Q^0.5 with c = 0.0123, on the offset grid of 1e-4 steps from -0.0999.
  CHVPointList table = Table(
      50, [](double q) { return 0.0123 + 0.1 * std::sqrt(q); }, [](size_t i) { return 0.1 * double(i + 1); });
  double smallest = table.GetAt(0).GetX();
  CIsothermSmooth smooth;
  ASSERT_TRUE(smooth.FitLowPressure(table, smallest));
  EXPECT_NEAR(smooth.GetFitOffset(), 0.0123, 1e-4);
  // In logarithms the formula is log10(p - c) = 0.5 × log10(Q) - 1, which gives both the slope and
  // the intercept.
  EXPECT_NEAR(smooth.GetFitSlope(), 0.5, 1e-3);
  EXPECT_NEAR(smooth.GetFitIntercept(), -1.0, 1e-3);
  EXPECT_NEAR(table.GetAt(3).GetX(), 0.0123 + 0.1 * std::sqrt(0.4), 1e-4);

  CHVPointList few = Table(
      10, [](double q) { return q; }, [](size_t i) { return double(i + 1); });
  EXPECT_FALSE(smooth.FitLowPressure(few, 1.0)) << "fewer than five points below 20 % of the last quantity";
}

TEST(IsothermSmooth, FilterScalesConstantsByTheWeightSum) {
  for (bool keepStart : {false, true}) {
    CHVPointList table = Table(
        20, [](double) { return 3.0; }, [](size_t i) { return double(i); });
    CIsothermSmooth::Filter11(table, keepStart);
    // The weights add up to 0.9999996, so a constant 3.0 becomes 2.9999988; with keepStart, points
    // 0 to 4 stay at 3.0.
    for (uint16_t i = 0; i < 20; ++i)
      EXPECT_DOUBLE_EQ(table.GetAt(i).GetX(), keepStart && i < 5 ? 3.0 : 3.0 * 0.9999996) << i;
  }
}

TEST(IsothermSmooth, ManyQualifyingPointsResampleToAThousand) {
  // Pressures run from 0.05 to 35, at most 0.046 of 760, so all 700 points qualify.
  CHVPointList table = Table(
      700, [](double q) { return 0.05 * q; }, [](size_t i) { return double(i + 1); });
  const CHVPointList before = table;
  CIsothermSmooth smooth;
  ASSERT_EQ(smooth.Smooth(760.0, table), 1);
  EXPECT_EQ(smooth.GetResampledCount(), 1000);
  for (uint16_t i = 0; i < 700; i += 50) EXPECT_NEAR(table.GetAt(i).GetX(), before.GetAt(i).GetX(), 1e-3) << i;
  EXPECT_EQ(table.GetAt(699).GetX(), before.GetAt(699).GetX()) << "points beyond the walk keep their pressure";
}

TEST(IsothermSmooth, DeclinedSmoothingChangesNothing) {
  // Among the rejected tables, the second starts at 101 / 760, already 0.133, the third at
  // pressure -1 and the last at quantity 0.
  struct SCase {
    const char* name;
    CHVPointList table;
  } cases[] = {
      {"four points", Table(
                          4, [](double q) { return q; }, [](size_t i) { return double(i + 1); })},
      {"all above 0.1", Table(
                            10, [](double q) { return 100.0 + q; }, [](size_t i) { return double(i + 1); })},
      {"five qualifying, negative pressure",
       Table(
           5, [](double q) { return q - 2.0; }, [](size_t i) { return double(i + 1); })},
      {"zero quantity walked", Table(
                                   12, [](double q) { return q; }, [](size_t i) { return double(i); })},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CHVPointList before = c.table;
    CIsothermSmooth smooth;
    EXPECT_EQ(smooth.Smooth(760.0, c.table), 0);
    for (uint16_t i = 0; i < before.GetCount(); ++i) EXPECT_EQ(c.table.GetAt(i), before.GetAt(i));
  }
}

}  // namespace
