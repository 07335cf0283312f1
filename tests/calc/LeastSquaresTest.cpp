/*
 * Checks the straight-line fit against scipy, against sums worked out in the test and against
 * cases with known answers. Most tests go through ScaledFit, which runs Init and then
 * ScaleByResidualVariance, the order needed for the variances to become squared standard errors.
 * Inputs without a usable answer, such as a single x value, must give zeros.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calc/LeastSquares.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"

namespace {

struct SPoints {
  const char* name;
  std::vector<double> x, y;
};

// The variances are scaled by the scatter of the points about the line, which is what makes them
// comparable with the errors linregress reports.
CLeastSquares ScaledFit(const SPoints& p, int32_t mode = CLeastSquares::kLine) {
  CLeastSquares fit;
  fit.Init(static_cast<int32_t>(p.x.size()), p.x.data(), p.y.data(), mode);
  fit.ScaleByResidualVariance();
  return fit;
}

// Slope, intercept, their standard errors and r equal scipy.stats.linregress.
TEST(LeastSquaresTest, ScaledFitEqualsLinregress) {
  CALC_REQUIRE_PYTHON("scipy");
  const std::vector<SPoints> sets{
      {"noisy BET line", {0.05, 0.1, 0.15, 0.2, 0.25, 0.3}, {0.011, 0.0205, 0.0318, 0.0402, 0.0521, 0.0598}},
      {"three points", {1, 2, 4}, {3.1, 4.9, 9.2}},
      {"falling, large offset", {1000, 1001, 1002, 1003, 1005}, {-5, -7.1, -8.9, -11.2, -15}},
      {"steep", {0.001, 0.002, 0.003, 0.004}, {10, 21, 29, 41}},
  };
  // One run for all sets: each as its point count, then its x and its y values.
  std::vector<double> args;
  for (const SPoints& p : sets) {
    // The count goes first because the sets differ in length; the Python loop uses it to find
    // where x and y end and the next set starts.
    args.push_back(static_cast<double>(p.x.size()));
    args.insert(args.end(), p.x.begin(), p.x.end());
    args.insert(args.end(), p.y.begin(), p.y.end());
  }
  const std::vector<double> all = calctest::PythonNumbers(
      std::string(calctest::kArgumentArray) +
          "from scipy import stats\ni = 0\nwhile i < len(a):\n  n = int(a[i]); x = a[i+1:i+1+n]; y = a[i+1+n:i+1+2*n]; "
          "i += 1 + 2*n\n"
          "  r = stats.linregress(x, y)\n"
          "  print(repr(r.slope), repr(r.intercept), repr(r.stderr), repr(r.intercept_stderr), repr(r.rvalue))",
      args);
  // Five numbers per set, in the order slope, intercept, slope error, intercept error, r; set k
  // starts at 5·k.
  ASSERT_EQ(all.size(), 5 * sets.size());
  for (size_t k = 0; k < sets.size(); ++k) {
    const SPoints& p = sets[k];
    const double* ref = &all[5 * k];
    const CLeastSquares fit = ScaledFit(p);
    EXPECT_NEAR(fit.Slope(), ref[0], 1e-9 * std::fabs(ref[0])) << p.name;
    // The added 1 keeps the bound from shrinking to nothing when the intercept is close to zero.
    EXPECT_NEAR(fit.Intercept(), ref[1], 1e-9 * (std::fabs(ref[1]) + 1)) << p.name;
    // The errors rest on small residuals and lose more digits than the slope, hence the wider
    // relative bound.
    EXPECT_NEAR(std::sqrt(fit.SlopeVariance()), ref[2], 1e-7 * ref[2]) << p.name;
    EXPECT_NEAR(std::sqrt(fit.InterceptVariance()), ref[3], 1e-7 * ref[3]) << p.name;
    EXPECT_NEAR(fit.Correlation(), ref[4], 1e-9) << p.name;
  }
}

TEST(LeastSquaresTest, ExactFitsHaveNoErrors) {
  const std::vector<SPoints> sets{
      {"two points", {1, 3}, {2, 8}},
      {"perfect line of three", {1, 2, 3}, {2, 4, 6}},
      {"perfect line of five, fractional", {0.1, 0.2, 0.3, 0.4, 0.5}, {1.7, 2.9, 4.1, 5.3, 6.5}},
  };
  for (const SPoints& p : sets) {
    const CLeastSquares fit = ScaledFit(p);
    EXPECT_NEAR(fit.Slope() * p.x[0] + fit.Intercept(), p.y[0], 1e-12) << p.name;
    // Exactly 0 is asked for even with x in steps of 0.1, which a double cannot hold exactly, so
    // rounding residue must not show up as an error.
    EXPECT_EQ(fit.SlopeVariance(), 0) << p.name;
    EXPECT_EQ(fit.InterceptVariance(), 0) << p.name;
    EXPECT_NEAR(fit.Correlation(), 1, 1e-12) << p.name;
  }
}

TEST(LeastSquaresTest, DegenerateXAndModes) {
  // With every x equal to 2 the spread of x is 0 and no slope exists; the fit must answer zeros
  // instead of dividing by it.
  CLeastSquares fit = ScaledFit({"one x", {2, 2, 2}, {1, 2, 3}});
  EXPECT_EQ(fit.Slope(), 0);
  EXPECT_EQ(fit.Intercept(), 0);
  EXPECT_EQ(fit.SlopeVariance(), 0);
  EXPECT_EQ(fit.InterceptVariance(), 0);

  // Mode 2 and above are the line mode.
  const SPoints p{"line", {1, 2, 3, 4}, {2.1, 3.9, 6.2, 7.8}};
  // 5 is not stored as given: GetMode reports the line mode, and the intercept equals that of the
  // default fit.
  CLeastSquares mode5 = ScaledFit(p, 5);
  EXPECT_EQ(mode5.GetMode(), CLeastSquares::kLine);
  EXPECT_DOUBLE_EQ(mode5.Intercept(), ScaledFit(p).Intercept());
}

// Through the origin: slope Σxy/Σx², no intercept, slope error with n − 1 degrees of freedom.
TEST(LeastSquaresTest, ThroughOriginUsesOneParameter) {
  const SPoints p{"origin", {1, 2, 3, 4}, {2.1, 3.9, 6.2, 7.8}};
  const CLeastSquares fit = ScaledFit(p, CLeastSquares::kThroughOrigin);
  double sxx = 0, sxy = 0;
  for (size_t i = 0; i < p.x.size(); ++i) sxx += p.x[i] * p.x[i], sxy += p.x[i] * p.y[i];
  const double b = sxy / sxx;
  double ssr = 0;
  for (size_t i = 0; i < p.x.size(); ++i) ssr += (p.y[i] - b * p.x[i]) * (p.y[i] - b * p.x[i]);
  EXPECT_DOUBLE_EQ(fit.Slope(), b);
  EXPECT_EQ(fit.Intercept(), 0);
  EXPECT_EQ(fit.InterceptVariance(), 0);
  // Four points less one fitted parameter leave 3 degrees of freedom; a line with an intercept
  // would leave 2.
  EXPECT_NEAR(std::sqrt(fit.SlopeVariance()), std::sqrt(ssr / 3 / sxx), 1e-12);

  // Both points satisfy y = 3x, so no residual is left and the variance is exactly 0.
  const CLeastSquares exact = ScaledFit({"on the line", {1, 2}, {3, 6}}, CLeastSquares::kThroughOrigin);
  EXPECT_EQ(exact.SlopeVariance(), 0);
}

TEST(LeastSquaresTest, InverseInterceptAndCovariance) {
  CLeastSquares fit;
  // Both arrays end with this statement, so the getters below must work from what Init took from
  // them.
  fit.Init(3, std::vector<double>{1, 2, 3}.data(), std::vector<double>{3, 5, 7}.data(), CLeastSquares::kLine);
  EXPECT_DOUBLE_EQ(fit.InverseIntercept(), -0.5);  // x = (y − 1) / 2
  // The means are 2 and 5, the products of the deviations sum to 2 + 0 + 2 = 4, and the divisor is
  // n = 3, not n - 1.
  EXPECT_DOUBLE_EQ(fit.Covariance(), 4.0 / 3.0);
  // A fit that never saw Init answers 0.
  EXPECT_EQ(CLeastSquares().Correlation(), 0);
}

}  // namespace
