/*
 * Checks the Freundlich and Temkin fits in two ways. Isotherms built from known constants must
 * give those constants back, and slightly rippled ones must agree with a straight line that numpy
 * fits in a separate Python process. The expected constants and errors are then derived from that
 * line by hand. Within a test one result object is passed to several fits, so each group of checks
 * reads only the latest call. Unusable input is checked through the return value and the message
 * number.
 */
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "reports/isotherm/freundlich/FreundlichCalc.h"
#include "reports/isotherm/temkin/TemkinCalc.h"

namespace {

// mmHg to kPa and cm³ STP to mmol (NIST SP 811).
const double kKPaPerMmHg = 0.133322368;
const double kMmolPerCm3 = 1.0 / 22.414;

std::vector<CHVPoint> Model(double (*q)(double)) {
  std::vector<CHVPoint> points;
  // Gives 24 points, 10, 40, ... 700, the last one included because these steps are exact in a
  // double. Starting above zero keeps the logarithm of the pressure defined.
  for (double p = 10; p <= 700; p += 30) points.emplace_back(p, q(p));
  return points;
}

std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> values;
  // Extraction stops at the first token that is not a number, so an error text instead of figures
  // leaves the vector short. That is why the callers insist on four values before they index it.
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// numpy's straight line through (xf(p), yf(q)): slope, intercept and their standard errors; empty
// without numpy.
std::vector<double> NumpyLine(const std::vector<CHVPoint>& points, const std::string& xf, const std::string& yf) {
  std::ostringstream xs, ys;
  // Seventeen significant digits carry a double through text unchanged, so numpy fits exactly the
  // points the C++ code gets.
  xs.precision(17);
  ys.precision(17);
  for (size_t i = 0; i < points.size(); ++i) {
    xs << (i ? "," : "") << points[i].GetX();
    ys << (i ? "," : "") << points[i].GetY();
  }
  // With cov='unscaled' polyfit leaves the residual variance out, so the script multiplies it in
  // as r@r/(n-2). An empty yf leaves only the parentheses around the array, which keeps the
  // quantities as they are.
  const std::string script = "import numpy as np\nx=" + xf + "(np.array([" + xs.str() + "]));y=" + yf + "(np.array([" +
                             ys.str() +
                             "]))\n(s,a),cov=np.polyfit(x,y,1,cov='unscaled')\nr=y-(s*x+a);v=r@r/(len(x)-2)\n"
                             "print(repr(s),repr(a),repr(np.sqrt(cov[0,0]*v)),repr(np.sqrt(cov[1,1]*v)))";
  return Numbers(testsupport::RunProgram({testsupport::kSystemPython, "-c", script}).output);
}

TEST(FreundlichFit, ModelIsothermGivesItsConstantsInDisplayUnits) {
  // log q = log 2 + 0.4·log p, so the slope is 0.4, the exponent 1/0.4 = 2.5 and the constant 2.
  const std::vector<CHVPoint> points = Model([](double p) { return 2.0 * std::pow(p, 0.4); });
  SFreundlichResult result;
  ASSERT_TRUE(FitFreundlich(points, {}, result));
  EXPECT_NEAR(result.exponent, 2.5, 1e-12);
  EXPECT_NEAR(result.constant, 2.0, 1e-12);
  EXPECT_NEAR(result.line.m_correlation, 1.0, 1e-12);
  ASSERT_EQ(result.fittedPoints.size(), points.size());
  EXPECT_NEAR(result.fittedPoints[3].GetY(), points[3].GetY(), 1e-9);

  // kPa and mmol/g: K·f_q·f_p^-0.4; a monolayer capacity divides K.
  const SFreundlichUnits kpa{std::log10(kMmolPerCm3), std::log10(kKPaPerMmHg), 0.0};
  ASSERT_TRUE(FitFreundlich(points, kpa, result));
  // The unit factors only shift the two log axes, so the slope and the exponent stay put. The
  // constant becomes 2 · 0.0446 · 2.239, about 0.2.
  EXPECT_NEAR(result.constant, 2.0 * kMmolPerCm3 * std::pow(kKPaPerMmHg, -0.4), 1e-12);
  EXPECT_NEAR(result.exponent, 2.5, 1e-12);
  ASSERT_TRUE(FitFreundlich(points, {0.0, 0.0, 4.0}, result));
  EXPECT_NEAR(result.constant, 0.5, 1e-12);
}

TEST(FreundlichFit, ErrorsMatchAnIndependentFit) {
  std::vector<CHVPoint> points;
  for (int i = 0; i < 12; ++i) {
    const double p = 5.0 + 55.0 * i;
    // The ripple of up to 2 % leaves residuals, without which the standard errors would be near
    // zero and the comparison would show little.
    points.emplace_back(p, 3.0 * std::pow(p, 0.6) * (1.0 + 0.02 * std::sin(1.7 * i)));
  }
  const std::vector<double> line = NumpyLine(points, "np.log10", "np.log10");
  ASSERT_EQ(line.size(), 4u) << testsupport::MissingPythonModules({"numpy"});
  const double s = line[0], k = std::pow(10.0, line[1]);
  SFreundlichResult result;
  ASSERT_TRUE(FitFreundlich(points, {}, result));
  EXPECT_NEAR(result.exponent, 1 / s, 1e-9);
  // The exponent is 1/s, so the slope's error reaches it multiplied by the derivative's size,
  // 1/s².
  EXPECT_NEAR(result.exponentError, line[2] / (s * s), 1e-9);
  EXPECT_NEAR(result.constant, k, 1e-9 * k);
  EXPECT_NEAR(result.constantError, std::log(10.0) * k * line[3], 1e-9 * k);  // ln(10)·K·σA
}

TEST(FreundlichFit, UnusablePointsAndFlatLines) {
  uint32_t message = 0;
  SFreundlichResult result;
  // Zero pressure or quantity stays out of the fit but keeps its place in the tables.
  const std::vector<CHVPoint> withZeros{{0.0, 5.0}, {10.0, 0.0}, {100.0, 10.0}, {1000.0, 100.0}};
  ASSERT_TRUE(FitFreundlich(withZeros, {}, result, &message));
  EXPECT_EQ(result.logPoints.size(), 2u);
  EXPECT_EQ(result.fittedPoints.size(), 4u);
  // Only (100, 10) and (1000, 100) are usable. Both logs rise by one decade, which makes the slope
  // and the exponent 1.
  EXPECT_EQ(result.exponent, 1.0);
  EXPECT_EQ(result.exponentError, 0.0);  // two points: no errors
  EXPECT_EQ(result.constantError, 0.0);
  EXPECT_NEAR(std::fabs(result.line.m_correlation), 1.0, 1e-12);

  const std::vector<std::vector<CHVPoint>> failing{{{0.0, 5.0}, {100.0, 10.0}},    // one usable point
                                                   {{10.0, 5.0}, {100.0, 5.0}},    // flat: no finite exponent
                                                   {{100.0, 5.0}, {100.0, 8.0}}};  // one pressure: no line
  for (const auto& points : failing) {
    // Cleared on each pass, so a number left by the previous case cannot satisfy the check.
    message = 0;
    EXPECT_FALSE(FitFreundlich(points, {}, result, &message));
    EXPECT_EQ(message, 7230u);
    EXPECT_FALSE(result.valid);
  }
  // A falling isotherm: negative n.
  ASSERT_TRUE(FitFreundlich({{10.0, 50.0}, {100.0, 5.0}}, {}, result));
  // Pressure rises one decade while quantity falls one, so the exponent is about -1. Only a flat
  // line is refused, not a falling one.
  EXPECT_LT(result.exponent, 0.0);
}

TEST(TemkinFit, ModelIsothermGivesItsConstants) {
  const double t = 77.35, b = 20.0, kt = 0.05;
  std::vector<CHVPoint> points;
  // With kt = 0.05 the logarithm is zero at p = 20, so starting at 50 keeps the quantities
  // positive.
  for (double p = 50; p <= 750; p += 50) points.emplace_back(p, t * kTemkinGasConstant / b * std::log(kt * p));
  STemkinResult result;
  ASSERT_TRUE(FitTemkin(points, t, {}, result));
  EXPECT_NEAR(result.b, b, 1e-9);
  EXPECT_NEAR(result.bindingConstant, kt, 1e-12);
  EXPECT_NEAR(result.bError, 0.0, 1e-5);  // rounding only
  EXPECT_NEAR(result.fittedPoints[4].GetY(), points[4].GetY(), 1e-12);
  // K_T per kPa; b scales by the capacity and the heat of adsorption.
  ASSERT_TRUE(FitTemkin(points, t, {1.0, std::log(kKPaPerMmHg), 3.0, 2.0}, result));
  EXPECT_NEAR(result.bindingConstant, kt / kKPaPerMmHg, 1e-12);
  // 20 · 3 / 2 = 30. The next call passes zeros for these two factors and b is then not scaled by
  // them.
  EXPECT_NEAR(result.b, b * 3.0 / 2.0, 1e-9);
  // A quantity unit scales the slope: b falls by its factor.
  ASSERT_TRUE(FitTemkin(points, t, {kMmolPerCm3, 0.0, 0.0, 0.0}, result));
  EXPECT_NEAR(result.b, b / kMmolPerCm3, 1e-6);
  // Slope and intercept shrink by the same factor, so their ratio, and with it K = exp(a/s), does
  // not move.
  EXPECT_NEAR(result.bindingConstant, kt, 1e-12);
}

TEST(TemkinFit, ErrorsMatchAnIndependentFitAndFailuresAreReported) {
  std::vector<CHVPoint> points;
  for (int i = 0; i < 10; ++i) {
    const double p = 20.0 + 70.0 * i;
    points.emplace_back(p, 40.0 + 9.0 * std::log(p) + 0.3 * std::cos(2.1 * i));
  }
  const std::vector<double> line = NumpyLine(points, "np.log", "");
  ASSERT_EQ(line.size(), 4u) << testsupport::MissingPythonModules({"numpy"});
  // The gas constant is written out here instead of using kTemkinGasConstant, so a change to that
  // constant makes this test fail.
  const double s = line[0], a = line[1], rt = 300 * 0.00831441, k = std::exp(a / s);
  STemkinResult result;
  ASSERT_TRUE(FitTemkin(points, 300.0, {}, result));
  EXPECT_NEAR(result.b, rt / s, 1e-9);
  EXPECT_NEAR(result.bError, rt * line[2] / (s * s), 1e-9);
  EXPECT_NEAR(result.bindingConstant, k, 1e-9 * k);
  // From K = exp(a/s): the slope contributes K·a·σs/s² and the intercept K·σa/s, added in
  // quadrature.
  EXPECT_NEAR(result.bindingConstantError, std::hypot(k * a * line[2] / (s * s), k * line[3] / s), 1e-9 * k);

  // The first case still has two positive pressures, yet the whole fit is refused. The Freundlich
  // fit drops such points and carries on.
  for (const std::vector<CHVPoint>& bad :
       std::vector<std::vector<CHVPoint>>{{{0.0, 1.0}, {10.0, 2.0}, {20.0, 3.0}},  // a pressure that is not positive
                                          {{10.0, 2.0}},                           // one point
                                          {{10.0, 2.0}, {20.0, 2.0}}}) {           // flat: no finite b
    uint32_t message = 0;
    EXPECT_FALSE(FitTemkin(bad, 77.35, {}, result, &message));
    EXPECT_EQ(message, 7273u);
  }
}

}  // namespace
