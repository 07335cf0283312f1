/*
 * Fits lines to point tables with CLinearRegression and compares them with scipy, numpy and
 * hand-made cases. FitTable does the plain fit; WeightedFit also leaves a plain fit's results
 * behind, and replaces slope and intercept only when the weights can be used. The return value and
 * m_valid can therefore differ, which the last test pins down.
 */
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "calc/LinearRegression.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"

namespace {

CHVPointList RegressionPoints(const std::vector<double>& x, const std::vector<double>& y) {
  CHVPointList table;
  for (size_t i = 0; i < x.size(); ++i) table.Add(CHVPoint(x[i], y[i]));
  return table;
}

TEST(LinearRegressionTest, EqualsLinregressAndLstsq) {
  CALC_REQUIRE_PYTHON("scipy");
  // A fixed seed gives the same noise on every run with the same library.
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0, 0.3);
  std::vector<double> x, y, w;
  for (int i = 0; i < 15; ++i) {
    x.push_back(0.4 * i + 1);
    y.push_back(3 - 1.7 * x.back() + noise(random));
    // The weights cycle through 1, 2, 3, 4, uneven enough to move the line away from the plain
    // fit.
    w.push_back(1 + (i % 4));
  }
  std::vector<double> args = x;
  args.insert(args.end(), y.begin(), y.end());
  args.insert(args.end(), w.begin(), w.end());
  // lstsq minimises plain squares, so each row and its y are multiplied by the root of the weight;
  // the squared residual then carries the weight itself.
  const std::vector<double> ref = calctest::PythonNumbers(
      std::string(calctest::kArgumentArray) +
          "from scipy import stats\nn = len(a) // 3\nx, y, w = a[:n], a[n:2*n], a[2*n:]\nr = stats.linregress(x, y)\n"
          "s = numpy.sqrt(w)\nc = numpy.linalg.lstsq(numpy.column_stack([x * s, s]), y * s, rcond=None)[0]\n"
          "print(*[repr(float(v)) for v in (r.slope, r.intercept, r.stderr, r.intercept_stderr, r.rvalue, c[0], "
          "c[1])])",
      args);
  ASSERT_EQ(ref.size(), 7u);
  const CHVPointList points = RegressionPoints(x, y);
  CLinearRegression fit;
  ASSERT_TRUE(fit.FitTable(points));
  EXPECT_NEAR(fit.m_slope, ref[0], 1e-12);
  EXPECT_NEAR(fit.m_intercept, ref[1], 1e-12);
  EXPECT_NEAR(fit.m_slopeError, ref[2], 1e-10);
  EXPECT_NEAR(fit.m_interceptError, ref[3], 1e-10);
  EXPECT_NEAR(fit.m_correlation, ref[4], 1e-12);
  ASSERT_TRUE(fit.WeightedFit(points, w));
  EXPECT_NEAR(fit.m_slope, ref[5], 1e-12);
  EXPECT_NEAR(fit.m_intercept, ref[6], 1e-12);
  EXPECT_NEAR(fit.m_correlation, ref[4], 1e-12) << "the plain fit's correlation stays";
}

TEST(LinearRegressionTest, ExactAndDegenerateFits) {
  // slope and intercept are read only when ok is true.
  struct SCase {
    const char* name;
    std::vector<double> x, y;
    bool ok;
    double slope, intercept;
  };
  for (const SCase& c :
       {SCase{"three on a line", {1, 2, 3}, {2, 4, 6}, true, 2, 0}, SCase{"two points", {-1, 1}, {1, 3}, true, 1, 2},
        SCase{"one x", {2, 2, 2}, {1, 2, 3}, false, 0, 0}}) {
    CLinearRegression fit;
    EXPECT_EQ(fit.FitTable(RegressionPoints(c.x, c.y)), c.ok) << c.name;
    EXPECT_EQ(fit.m_valid, c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(fit.m_slope, c.slope) << c.name;
    // An absolute bound, because one expected intercept is 0 and a relative bound would have no
    // width there.
    EXPECT_NEAR(fit.m_intercept, c.intercept, 1e-15) << c.name;
    EXPECT_DOUBLE_EQ(fit.m_correlation, 1) << c.name;
    EXPECT_EQ(fit.m_slopeError, 0) << c.name;
    EXPECT_EQ(fit.m_interceptError, 0) << c.name;
  }
  CLinearRegression empty;
  // A value no fit has set, so that a reset by the failed call would be noticed.
  empty.m_slope = 5;
  EXPECT_FALSE(empty.FitTable(CHVPointList()));
  EXPECT_EQ(empty.m_slope, 5) << "an empty table keeps the values";
}

TEST(LinearRegressionTest, WeightsOfTheWrongCountOrEqual) {
  const CHVPointList points = RegressionPoints({1, 2, 3, 4}, {1.1, 1.9, 3.2, 3.9});
  CLinearRegression plain;
  ASSERT_TRUE(plain.FitTable(points));
  CLinearRegression fewer;
  // Three weights for four points are ignored and the call still succeeds, so true does not prove
  // that the weights were used.
  ASSERT_TRUE(fewer.WeightedFit(points, {1, 2, 3}));
  EXPECT_EQ(fewer.m_slope, plain.m_slope);
  CLinearRegression equal;
  // A common factor cancels out of the weighted sums, so the line is the plain one up to rounding.
  ASSERT_TRUE(equal.WeightedFit(points, {2, 2, 2, 2}));
  EXPECT_NEAR(equal.m_slope, plain.m_slope, 1e-14);
  EXPECT_NEAR(equal.m_intercept, plain.m_intercept, 1e-14);
  CLinearRegression zero;
  // Weights that sum to 0 define no line: the call answers false, yet m_valid stays true from the
  // plain fit done first.
  EXPECT_FALSE(zero.WeightedFit(points, {0, 0, 0, 0}));
  EXPECT_TRUE(zero.m_valid) << "the plain result stays";
}

}  // namespace
