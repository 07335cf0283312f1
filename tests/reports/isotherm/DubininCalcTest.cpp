/*
 * Checks the Dubinin calculation against isotherms whose answer is known beforehand. A generator
 * builds points from a chosen energy, capacity and exponent, and the Radushkevich and Astakhov
 * fits have to give those numbers back. Further tests cover the pore width distribution, the
 * messages for inputs that cannot be fitted, and a measured isotherm compared with a numpy fit.
 * The results object is sized from the point count before a calculation fills it. Messages are
 * appended to the caller's vector, so tests that count them clear it between calls.
 */
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "reports/isotherm/dubinin/DubininCalc.h"

namespace {

// The calculation reports the energy without the affinity coefficient, while the model is built
// from the product β·E0. The tests therefore multiply the reported energy by kBeta before
// comparing.
constexpr double kT = 77.35, kBeta = 0.33, kDubininDensity = 0.0015468, kDubininSigma = 0.162;

// W = W0·10^(-(2.303·R·T·log(1/x)/(β·E0))^n / 2.303), the model in the calculation's constants.
SDubininInput DubininModel(double betaE0, double w0, double n, double from = 1e-6, double to = 0.2) {
  SDubininInput input;
  input.densityFactor = kDubininDensity;
  input.crossSection = kDubininSigma;
  input.temperature = kT;
  input.affinity = kBeta;
  // Both methods get the same range here, so one generator serves the tests of either line.
  input.radushkevichMin = input.astakhovMin = from;
  input.radushkevichMax = input.astakhovMax = to;
  // The pressures run from about 3.2e-7 to about 0.6 in steps of a tenth of a decade. They reach
  // past both ends of the default range, so the fits have points to leave out.
  for (double lx = -6.5; lx <= -0.2; lx += 0.1) {
    const double x = std::pow(10.0, lx);
    const double a = kDubininEnergyFactor * kT * std::log10(1 / x) / betaE0;
    // Taking log10 of this gives log W0 - a^n / 2.303, a straight line against log(1/x)^n, which
    // is what the fits rely on. For β·E0 = 6, W0 = 300, n = 2 and x = 0.01, a is about 1.481 · 2 /
    // 6 = 0.494 and w comes to about 235.
    const double w = w0 * std::pow(10.0, -std::pow(a, n) / 2.303);
    input.isothermPoints.emplace_back(x, w);
    input.pressurePoints.emplace_back(760.0 * x, w);
  }
  return input;
}

TEST(DubininCalc, RadushkevichGivesBackEnergyCapacityVolumeAndArea) {
  const SDubininInput input = DubininModel(6.0, 300.0, 2.0);
  SDubininResults results(input.isothermPoints.size());
  std::vector<CStr> messages;
  CDubininCalc calc;
  ASSERT_TRUE(calc.ComputeRadushkevich(input, results, messages));
  EXPECT_NEAR(results.drEnergy * kBeta, 6.0, 1e-9);
  EXPECT_NEAR(results.drLimitingCapacity, 300.0, 1e-8);
  EXPECT_NEAR(results.drMicroporeVolume, kDubininDensity * 300.0, 1e-10);
  // The divisor is the molar volume of 22414 cm3 times 1e18 nm² per m², so 0.162 nm² and 300 cm3
  // STP/g give about 1305.8 m²/g.
  EXPECT_NEAR(results.drSurfaceArea, kDubininSigma * 300.0 * 6.02214129e23 / 2.2414e22, 1e-7);
  EXPECT_NEAR(results.drLine.correlation, 1.0, 1e-12);
  size_t inRange = 0;
  // The expected count is taken from the same points with both bounds inclusive, so rounding in
  // the generated pressures cannot make the two counts differ.
  for (const CHVPoint& point : input.isothermPoints) inRange += point.GetX() >= 1e-6 && point.GetX() <= 0.2;
  EXPECT_EQ(results.drUsedCount, inRange);
  // Without points outside the range, the count above would match even if the range were ignored.
  EXPECT_LT(inRange, input.isothermPoints.size());
  EXPECT_TRUE(messages.empty());
}

TEST(DubininCalc, AstakhovSearchFindsTheExponentWithinSixtyFiveFits) {
  const SDubininInput input = DubininModel(6.0, 300.0, 2.4);
  SDubininResults results(input.isothermPoints.size());
  std::vector<CStr> messages;
  CDubininCalc calc;
  ASSERT_TRUE(calc.ComputeAstakhov(input, SDubininMethods{}, results, messages));
  EXPECT_NEAR(results.daExponent, 2.4, 1e-5);
  EXPECT_LE(results.daFitCount, 65);
  // The tolerance is much wider than in the Radushkevich test because the small error left in the
  // searched exponent carries over into energy and capacity.
  EXPECT_NEAR(results.daEnergy * kBeta, 6.0, 1e-3);
  EXPECT_NEAR(results.daLimitingCapacity, 300.0, 0.01);
  // The calculator remembers the exponent it found; a later search that fails falls back on it for
  // the power columns.
  EXPECT_EQ(calc.GetLastExponent(), results.daExponent);
  EXPECT_TRUE(results.valid);

  // A fixed exponent fits only that line and keeps it.
  SDubininMethods fixed;
  fixed.fitExponent = false;
  fixed.fixedExponent = 2.4;
  ASSERT_TRUE(calc.ComputeAstakhov(input, fixed, results, messages));
  EXPECT_EQ(results.daExponent, 2.4);
  // The counter covers the fits of the search, so a fixed exponent leaves it at zero. With the
  // exact exponent the energy comes back to 1e-9 again.
  EXPECT_EQ(results.daFitCount, 0);
  EXPECT_NEAR(results.daEnergy * kBeta, 6.0, 1e-9);
}

TEST(DubininCalc, AstakhovDistributionIdentities) {
  const SDubininInput input = DubininModel(5.0, 250.0, 2.4);
  SDubininResults results(input.isothermPoints.size());
  std::vector<CStr> messages;
  CDubininCalc calc;
  SDubininMethods fixed;
  fixed.fitExponent = false;
  fixed.fixedExponent = 2.4;
  ASSERT_TRUE(calc.ComputeAstakhov(input, fixed, results, messages));
  const double v = results.daMicroporeVolume, n = results.daExponent;
  // The distribution function takes the energy and the exponent folded into this one factor, so it
  // has to be built from the exponent that is passed along with it.
  const double s = std::pow(8969.0 / results.daEnergy, n);
  // The distribution integrates to the micropore volume.
  double integral = 0;
  // This is the midpoint rule: the first width is half a step from zero and two million steps
  // reach 200. The tail beyond that has to fit in the relative tolerance of 1e-4.
  const double dw = 1e-4;
  for (double w = dw / 2; w < 200.0; w += dw) integral += DubininDistributionAt(w, v, s, n) * dw;
  EXPECT_NEAR(integral, v, 1e-4 * v);
  // Its peak is at the modal width with the maximum value.
  const double modal = results.daModalWidth;
  EXPECT_NEAR(DubininDistributionAt(modal, v, s, n), results.daMaxDistribution, 1e-12 * results.daMaxDistribution);
  // A tenth of a percent to either side must already be lower, which shows a true peak and not
  // just a matching value.
  EXPECT_LT(DubininDistributionAt(modal * 0.999, v, s, n), results.daMaxDistribution);
  EXPECT_LT(DubininDistributionAt(modal * 1.001, v, s, n), results.daMaxDistribution);
  // Average width is four times volume over area. With cm3/g and ångström the unit factor is 1e-6
  // / 1e-10 = 1e4, hence 4e4; a volume of 0.3867 gives a product of 15468.
  EXPECT_NEAR(results.daSurfaceArea * results.daAverageWidth, 4e4 * v, 1e-9 * 4e4 * v);
  // Point widths and distribution values follow the same function.
  for (size_t j = 0; j < results.pointCount; ++j) {
    // Points whose distribution value is zero are passed over, since their width need not be one
    // the function can be evaluated at.
    if (results.daDistribution[j] > 0) {
      EXPECT_NEAR(results.daDistribution[j], DubininDistributionAt(results.daPoreWidth[j], v, s, n),
                  1e-9 * results.daMaxDistribution);
    }
  }
  // The argument is shifted by one: DubininGamma(0.5) is compared with the gamma function at 1.5,
  // about 0.8862.
  for (double u = 0; u <= 1.0; u += 0.01) EXPECT_NEAR(DubininGamma(u), std::tgamma(1 + u), 3e-7) << u;
}

TEST(DubininCalc, UnusableInputsFailWithTheirMessages) {
  CDubininCalc calc;
  std::vector<CStr> messages;
  SDubininInput input = DubininModel(6.0, 300.0, 2.0);
  SDubininResults results(input.isothermPoints.size());

  // No affinity coefficient for the gas: both stop.
  input.affinity = 0;
  EXPECT_FALSE(calc.ComputeDataSet(input, SDubininMethods{}, results, messages));
  // The data set runs both methods and each reports the missing coefficient itself, which is why
  // the same message appears twice.
  EXPECT_EQ(messages, (std::vector<CStr>{CStr::CStrFromId(5773), CStr::CStrFromId(5773)}));

  // Fewer than three points in the Astakhov range with the fitted exponent: 5756, 5757, 5770, and the
  // powers use the last exponent.
  input = DubininModel(6.0, 300.0, 2.0, 1e-6, 1.2e-6);
  messages.clear();
  // The exponent is set by hand so that the fallback can be told apart from anything the failed
  // search might leave behind. The narrow range above holds at most the one point near 1e-6.
  calc.SetLastExponent(3.0);
  EXPECT_FALSE(calc.ComputeAstakhov(input, SDubininMethods{}, results, messages));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], CStr::CStrFromId(5756));
  EXPECT_EQ(messages[2], CStr::CStrFromId(5770));
  // Point 4 lies near 10^-6.1, outside the fit range, and still gets its power: about 6.1 cubed,
  // or 227.
  const double l = std::log10(1 / input.isothermPoints[4].GetX());
  EXPECT_NEAR(results.daLogPowerX[4], std::pow(l, 3.0), 1e-12 * std::pow(l, 3.0));

  // A flat isotherm gives no energy: the Radushkevich line fails.
  input = DubininModel(6.0, 300.0, 2.0);
  // A constant quantity makes the line horizontal, and the energy comes from the slope, so there
  // is nothing to compute it from.
  for (CHVPoint& point : input.isothermPoints) point.SetY(100.0);
  for (CHVPoint& point : input.pressurePoints) point.SetY(100.0);
  messages.clear();
  EXPECT_FALSE(calc.ComputeRadushkevich(input, results, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].ToUtf8().substr(0, 4), "1017");

  // Points at p/p0 of 1 and more or without quantity stay out of the lines.
  input = DubininModel(6.0, 300.0, 2.0, 1e-7, 2.0);
  // The range up to 2.0 would admit these three points, so it must be the rules on the values that
  // drop them: log(1/x) is zero at 1 and negative at 1.5, and a quantity of zero has no logarithm.
  input.isothermPoints.emplace_back(1.0, 500.0);
  input.isothermPoints.emplace_back(1.5, 500.0);
  input.isothermPoints.emplace_back(0.3, 0.0);
  input.pressurePoints = input.isothermPoints;
  // The results are sized anew because three points were added after the first object was made.
  SDubininResults wider(input.isothermPoints.size());
  messages.clear();
  ASSERT_TRUE(calc.ComputeRadushkevich(input, wider, messages));
  EXPECT_EQ(wider.drUsedCount, input.isothermPoints.size() - 3);
  EXPECT_NEAR(wider.drEnergy * kBeta, 6.0, 1e-9);
  // This index is the point at 1.5. It is kept out of the fit, but its column value must still be
  // a number.
  EXPECT_FALSE(std::isnan(wider.drLogSquareX[input.isothermPoints.size() - 2]));

  // Two points: a Radushkevich line without errors; fewer than three: no data set.
  input.isothermPoints.resize(2);
  input.pressurePoints.resize(2);
  ASSERT_TRUE(calc.ComputeRadushkevich(input, wider, messages));
  // Two points determine the line exactly and leave no degree of freedom for an error, so the
  // error is reported as zero instead of being divided by n - 2 = 0.
  EXPECT_EQ(wider.drLine.slopeError, 0.0);
  messages.clear();
  EXPECT_FALSE(calc.ComputeDataSet(input, SDubininMethods{}, wider, messages));
  EXPECT_EQ(messages[0].ToUtf8().substr(0, 4), "1011");
}

TEST(DubininCalc, RadushkevichOnTheMeasuredZeoliteEqualsAnIndependentFit) {
  SDubininInput input;
  input.densityFactor = kDubininDensity;
  input.crossSection = kDubininSigma;
  input.temperature = 77.355;
  input.affinity = kBeta;
  input.radushkevichMin = 1e-5;
  input.radushkevichMax = 0.1;
  std::ifstream csv(ALDRANE_TEST_DATA_DIR "/nay-n2-77k.csv");
  ASSERT_TRUE(csv);
  std::string line;
  // The first line holds the column names and is dropped before the numbers are read.
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    // Desorption rows are skipped; the word "desorption" does not contain "adsorption", so a plain
    // search is enough.
    if (line.find("adsorption") == std::string::npos) continue;
    std::istringstream fields(line);
    double x = 0, mmol = 0;
    char comma = 0;
    fields >> x >> comma >> mmol;
    // The file gives mmol/g and the calculation works in cm3 STP/g, hence the factor 22.414.
    input.isothermPoints.emplace_back(x, mmol * 22.414);
    input.pressurePoints.emplace_back(x * 760.0, mmol * 22.414);
  }
  SDubininResults results(input.isothermPoints.size());
  std::vector<CStr> messages;
  CDubininCalc calc;
  ASSERT_TRUE(calc.ComputeRadushkevich(input, results, messages));

  // The script fits log W against log(1/x)² on the same rows and range. Its intercept gives the
  // capacity as 10^a. The slope's size is (2.303·R·T / βE0)² / 2.303, so βE0 is 2.303·R·T divided
  // by the root of 2.303 times that size.
  const std::string script =
      "import numpy as np\n"
      "d=[l.split(',') for l in open('" ALDRANE_TEST_DATA_DIR
      "/nay-n2-77k.csv').read().split()[1:]]\n"
      "x=np.array([float(r[0]) for r in d if r[2]=='adsorption']);w=np.array([float(r[1])*22.414 for r in d if "
      "r[2]=='adsorption'])\n"
      "k=(x>=1e-5)&(x<=0.1);s,a=np.polyfit(np.log10(1/x[k])**2,np.log10(w[k]),1)\n"
      "print(repr(0.0015468*10**a),repr(77.355*0.01914808623/np.sqrt(abs(s)*2.303)),k.sum())";
  std::istringstream out(testsupport::RunProgram({testsupport::kSystemPython, "-c", script}).output);
  double volume = 0, betaE0 = 0;
  int used = 0;
  // Reading the numbers fails when the script printed none, and the message then points to a
  // missing numpy.
  ASSERT_TRUE(out >> volume >> betaE0 >> used) << testsupport::MissingPythonModules({"numpy"});
  EXPECT_EQ(results.drUsedCount, used);
  EXPECT_NEAR(results.drMicroporeVolume, volume, 1e-9 * volume);
  EXPECT_NEAR(results.drEnergy * kBeta, betaE0, 1e-9 * betaE0);
}

}  // namespace
