/*
 * Checks the interpolation of CAkima, and on one table that of CInterpolationTable, against scipy
 * and against values that can be worked out by hand. Points turns two vectors into a point list,
 * and Built passes the whole list to Build and returns the object without looking at the outcome,
 * so a refused build can still be queried. Tests that need a false count, logarithms or another x
 * column call Build themselves. Only the comparison with scipy needs Python.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calc/Akima.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"
#include "persistence/containers/InterpolationTable.h"

namespace {

// The length of x sets the number of points, so y must have at least as many values.
CHVPointList Points(const std::vector<double>& x, const std::vector<double>& y) {
  CHVPointList table;
  for (size_t i = 0; i < x.size(); ++i) table.Add(CHVPoint(x[i], y[i]));
  return table;
}

CAkima Built(const CHVPointList& table, int32_t branch = 0, uint16_t maximum = CAkima::kDefaultMaximum) {
  CAkima akima;
  akima.Build(table, table.GetCount(), branch, 0, false, false, maximum);
  return akima;
}

// Both Akima tools equal scipy's Akima1DInterpolator away from the right end, where each closes its
// table its own way, on smooth data where the clamp stays inactive.
TEST(AkimaTest, BothToolsEqualScipyAwayFromTheRightEnd) {
  CALC_REQUIRE_PYTHON("scipy");
  std::vector<double> x;
  std::vector<double> y;
  for (int i = 0; i < 12; ++i) {
    // The spacing is uneven but always forward, with steps of 0.09, 0.09 and 0.06 in turn. Even
    // steps could hide an error in how interval widths are weighted.
    x.push_back(0.05 + i * 0.08 + 0.01 * (i % 3));
    y.push_back(30 * std::log1p(8 * x.back()) + 5 * x.back());
  }
  std::vector<double> at;
  // With 12 points i runs from 0 to 7, which leaves out the last three intervals and gives 32
  // positions. An Akima slope depends on two intervals on each side, so the right end does not
  // reach these positions. Writing i + 4 also avoids an unsigned subtraction.
  for (size_t i = 0; i + 4 < x.size(); ++i)
    for (double f : {0.1, 0.37, 0.5, 0.83}) at.push_back(x[i] + f * (x[i + 1] - x[i]));
  // The script reads one flat array: the count, then x, y and the positions. With 12 points x sits
  // at indices 1 to 12, y at 13 to 24, and the positions start at 25.
  std::vector<double> args{double(x.size())};
  args.insert(args.end(), x.begin(), x.end());
  args.insert(args.end(), y.begin(), y.end());
  args.insert(args.end(), at.begin(), at.end());
  const std::vector<double> expected = calctest::PythonNumbers(
      std::string(calctest::kArgumentArray) +
          "from scipy.interpolate import Akima1DInterpolator\nn = int(a[0])\n"
          "f = Akima1DInterpolator(a[1:1+n], a[1+n:1+2*n])\nprint(*[repr(float(v)) for v in f(a[1+2*n:])])",
      args);
  // Stops the test on a short answer, as the loop below indexes expected by the positions.
  ASSERT_EQ(expected.size(), at.size());
  CAkima akima = Built(Points(x, y));
  const CInterpolationTable table(static_cast<uint32_t>(x.size()), x.data(), y.data(), CInterpolationTable::kAkima);
  for (size_t k = 0; k < at.size(); ++k) {
    EXPECT_NEAR(akima.ValueAt(at[k]), expected[k], 1e-12 * std::fabs(expected[k])) << at[k];
    EXPECT_NEAR(table.ValueAt(at[k]), expected[k], 1e-12 * std::fabs(expected[k])) << at[k];
  }
}

TEST(AkimaTest, LineClampAndEnds) {
  // The points lie on y = 2x + 1 at uneven distances, so the interpolation must return the line
  // itself.
  CAkima line = Built(Points({1, 2, 4, 7, 8}, {3, 5, 9, 15, 17}));
  for (double x : {1.0, 1.5, 3.3, 6.9, 8.0}) EXPECT_NEAR(line.ValueAt(x), 2 * x + 1, 1e-12) << x;
  EXPECT_EQ(line.ValueAt(0), 3) << "below the first point: its value";
  EXPECT_EQ(line.ValueAt(20), 17) << "above the last point: its value, no extrapolation";
  EXPECT_NEAR(line.ValueAt(1.5), 4, 1e-12) << "evaluation back down the table";

  CAkima steps = Built(Points({0, 1, 2, 3, 4, 5}, {0, 0, 10, 10, 10, 30}));
  for (double x = 0; x <= 5; x += 0.05) {
    const double v = steps.ValueAt(x);
    // At x = 5 the plain cast would give segment 5 and an end point past the six values. The
    // minimum keeps it in segment 4, between 10 and 30.
    const int seg = std::min(4, static_cast<int>(x));
    const double y0 = std::vector<double>{0, 0, 10, 10, 10, 30}[static_cast<size_t>(seg)];
    const double y1 = std::vector<double>{0, 0, 10, 10, 10, 30}[static_cast<size_t>(seg + 1)];
    EXPECT_GE(v, std::min(y0, y1) - 1e-12) << x;
    EXPECT_LE(v, std::max(y0, y1) + 1e-12) << x;
  }
  EXPECT_EQ(steps.ValueAt(3.5), 10) << "equal neighbours: their value";
}

TEST(AkimaTest, ReductionStrideAndFolds) {
  CHVPointList many;
  // Twice as many points as the next table, so a stride of 2 brings the count back within the
  // limit. The data are linear, so skipped points do not change the value at 1234.5.
  for (int i = 0; i < 5000; ++i) many.Add(CHVPoint(i, 2.0 * i));
  CAkima five = Built(many);
  EXPECT_EQ(five.GetStride(), 2);
  EXPECT_LE(five.GetAcceptedCount(), CAkima::kDefaultMaximum - 1);
  EXPECT_NEAR(five.ValueAt(1234.5), 2469, 1e-9);
  CHVPointList half;
  // The expected count equals the upper bound used above, so this table sits right at the edge
  // where no point has to be skipped yet.
  for (int i = 0; i < 2500; ++i) half.Add(CHVPoint(i, i));
  CAkima stride1 = Built(half);
  EXPECT_EQ(stride1.GetStride(), 1);
  EXPECT_EQ(stride1.GetAcceptedCount(), CAkima::kDefaultMaximum - 1);

  // 0.15 comes after 0.2 and 0.25 after 0.3, so both go, leaving 0.1, 0.2, 0.3 and 0.4.
  CAkima folded = Built(Points({0.1, 0.2, 0.15, 0.3, 0.25, 0.4}, {1, 2, 1.5, 3, 2.5, 4}));
  EXPECT_EQ(folded.GetAcceptedCount(), 4) << "points that do not advance in x are dropped";

  // Branch 1 takes x in falling order, so the same rule accepts each of the four points.
  CAkima desorption = Built(Points({0.9, 0.7, 0.5, 0.3}, {9, 7, 5, 3}), 1);
  EXPECT_EQ(desorption.GetAcceptedCount(), 4);
  EXPECT_NEAR(desorption.ValueAt(0.6), 6, 1e-12);
}

TEST(AkimaTest, SinglePointAndRefusedBuilds) {
  CAkima one = Built(Points({0.5}, {7}));
  EXPECT_TRUE(one.IsBuilt());
  EXPECT_EQ(one.ValueAt(0.1), 7);
  EXPECT_EQ(one.ValueAt(3), 7);
  // Three points with a maximum of 2 are refused. An unbuilt object answers 0, which looks like a
  // real value, so a caller has to ask IsBuilt to tell them apart.
  CAkima small = Built(Points({1, 2, 3}, {1, 2, 3}), 0, 2);
  EXPECT_FALSE(small.IsBuilt());
  EXPECT_EQ(small.ValueAt(2), 0);
  CAkima tooFew;
  // The count claims three points while the list has two, and Build has to refuse it.
  EXPECT_FALSE(tooFew.Build(Points({1, 2}, {1, 2}), 3, 0, 0, false, false));
  EXPECT_EQ(tooFew.ValueAt(1.5), 0);
  EXPECT_TRUE(CIsothermInterpolation().ValueAt(1) == 0);
}

TEST(AkimaTest, LogarithmsAndPressureAtValue) {
  CAkima logs;
  // Both columns are equal, so their logarithms form a line of slope 1. The argument 1.5 is
  // already a log10, standing for an x of about 31.6, and the result is a log10 too.
  ASSERT_TRUE(logs.Build(Points({1, 10, 100, 1000}, {1, 10, 100, 1000}), 4, 0, 0, true, true));
  EXPECT_NEAR(logs.ValueAt(1.5), 1.5, 1e-12) << "log10 of both in the stored space";
  CAkima inverse;  // x column 1: pressure at a quantity
  // 25 lies halfway between the quantities 20 and 30, so the answer is halfway between 0.2 and
  // 0.3.
  ASSERT_TRUE(inverse.Build(Points({0.1, 0.2, 0.3, 0.4}, {10, 20, 30, 40}), 4, 0, 1, false, false));
  EXPECT_NEAR(inverse.ValueAt(25), 0.25, 1e-12);
}

}  // namespace
