/*
 * Checks a table that interpolates between points, either linearly or with Akima's method. Points
 * are put in order first, and both modes then work on that cleaned list. The tests cover few
 * points, values beyond the ends, and replacing the points after a search.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/containers/InterpolationTable.h"

namespace {

using EMode = CInterpolationTable::EMode;

TEST(InterpolationTableTest, EmptyAndSinglePoint) {
  for (int32_t mode : {EMode::kLinear, EMode::kAkima}) {
    CInterpolationTable table(mode);
    EXPECT_EQ(table.ValueAt(3), 0);
    const double x = 2, y = 7;
    table.SetPoints(1, &x, &y);
    EXPECT_EQ(table.ValueAt(-100), 7);
    EXPECT_EQ(table.ValueAt(100), 7);
  }
}

TEST(InterpolationTableTest, LinearInsideAndBeyondBothEnds) {
  CInterpolationTable table(CDoubleArray{0, 1, 3}, CDoubleArray{0, 2, 3}, EMode::kLinear);
  struct SCase {
    double x, y;
  };
  // Beyond the ends the outer segments go on: at 5 the last slope 0.5 gives 3 + 2 * 0.5 = 4, at -1
  // the first slope 2 gives -2.
  for (const SCase& c : std::vector<SCase>{{0.5, 1}, {1, 2}, {2, 2.5}, {5, 4}, {-1, -2}, {3, 3}})
    EXPECT_DOUBLE_EQ(table.ValueAt(c.x), c.y) << c.x;
}

TEST(InterpolationTableTest, UnsortedInputIsSortedAndEqualXMerged) {
  CInterpolationTable descending(CDoubleArray{3, 1, 0}, CDoubleArray{3, 2, 0}, EMode::kAkima);
  CInterpolationTable ascending(CDoubleArray{0, 1, 3}, CDoubleArray{0, 2, 3}, EMode::kAkima);
  EXPECT_EQ(descending.GetX(), ascending.GetX());
  EXPECT_EQ(descending.GetY(), ascending.GetY());
  for (double x : {-1.0, 0.3, 1.7, 2.9, 4.0}) EXPECT_DOUBLE_EQ(descending.ValueAt(x), ascending.ValueAt(x));

  CInterpolationTable merged(CDoubleArray{1, 1, 2}, CDoubleArray{2, 4, 5}, EMode::kLinear);
  EXPECT_EQ(merged.GetX(), (CDoubleArray{1, 2}));
  // The y values at the same x are averaged: (2 + 4) / 2 = 3.
  EXPECT_EQ(merged.GetY(), (CDoubleArray{3, 5}));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  CInterpolationTable withNaN(CDoubleArray{2, nan, 0}, CDoubleArray{2, 9, 0}, EMode::kLinear);
  EXPECT_EQ(withNaN.GetX(), (CDoubleArray{0, 2})) << "a point without a place on the x axis is left out";
}

TEST(InterpolationTableTest, AkimaMatchesTheHermiteFormAndStaysInSegmentRange) {
  const CDoubleArray x{0, 1, 2, 3, 4, 5, 6};
  const CDoubleArray y{0, 1, 4, 5, 5.5, 8, 9};
  CInterpolationTable table(x, y, EMode::kAkima);
  EXPECT_NEAR(table.ValueAt(2.25), 4.31796875, 1e-12);
  // The slopes at 2 and 3 come out as 1.4 and 0.75, so the middle is (4 + 5) / 2 + (1.4 - 0.75) /
  // 8 = 4.58125.
  EXPECT_NEAR(table.ValueAt(2.5), 4.58125, 1e-12);
  EXPECT_NEAR(table.ValueAt(2.75), 4.80390625, 1e-12);
  // Unlike the linear mode, Akima holds the end values outside the range.
  EXPECT_EQ(table.ValueAt(-1), 0);
  EXPECT_EQ(table.ValueAt(7), 9);
  double previous = -1;
  for (double v = 0; v <= 6; v += 0.01) {
    const double value = table.ValueAt(v);
    EXPECT_GE(value, previous) << "monotone data stay monotone at " << v;
    previous = value;
  }
}

TEST(InterpolationTableTest, ShorterTableAfterAFarSearchIsNotSearchedPastItsEnd) {
  CInterpolationTable table(CDoubleArray{0, 1, 2, 3, 4, 5, 6, 7}, CDoubleArray{0, 1, 2, 3, 4, 5, 6, 7}, EMode::kLinear);
  EXPECT_DOUBLE_EQ(table.ValueAt(6.5), 6.5);  // remembers the last segment
  table.SetPoints(CDoubleArray{0, 10}, CDoubleArray{0, 1});
  // The remembered segment does not exist in a table of two points; the search must land in the
  // only one, 5 / 10.
  EXPECT_DOUBLE_EQ(table.ValueAt(5), 0.5);
  table.SetMonotonePoints(CDoubleArray{0, 2, 1, 4}, CDoubleArray{0, 2, 9, 4});
  // The point at x = 1 steps back behind 2 and is dropped with its y instead of being sorted in.
  EXPECT_EQ(table.GetX(), (CDoubleArray{0, 2, 4}));
  // Changing the mode keeps the points. They lie on a straight line, so 3 must give 3 again.
  table.SetMode(EMode::kAkima);
  EXPECT_DOUBLE_EQ(table.ValueAt(3), 3);
}

}  // namespace
