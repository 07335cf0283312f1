/*
 * Fits straight lines through the logarithms of an isotherm and derives capacity, energy, volume,
 * surface area and a pore-width distribution from slope and intercept. ComputeDataSet runs
 * ComputeAstakhov first and ComputeRadushkevich second on the same results. Both write
 * logQuantity, so the second run's values remain, and a failed second fit clears the valid flag
 * the first may have set. The Astakhov side can search for its exponent by repeated fits, and the
 * calculator remembers that exponent only after full success.
 */
#include "reports/isotherm/dubinin/DubininCalc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/LinearRegression.h"
#include "foundation/text/Format.h"

namespace {

constexpr double kLogSubstitute = 1e-9;
constexpr double kInterceptCap = 1e10;
// 2.2414e22 is the molar volume of 22414 cm³ times 1e18 nm² per m², so with a cross-section in nm²
// the factor comes to about 26.87.
constexpr double kAvogadroPerMolarVolume = 6.02214129e23 / 2.2414e22;
constexpr double kEnergyScale = 8969.0;
constexpr double kAreaScale = 20000.0;
const double kLineBound = std::log(std::numeric_limits<double>::max());

// log10(1/x), and log10 of a quantity, with the substitute where the logarithm cannot be taken.
double LogInverse(double x) {
  // A denormal x can overflow to an infinite inverse and an infinite x gives 0; both end in the
  // substitute. An x of 0.01 gives 2, an x of 10 gives -1.
  const double inverse = 1.0 / x;
  return x > 0 && inverse > 0 && std::isfinite(inverse) ? std::log10(inverse) : kLogSubstitute;
}
double LogQuantity(double w) { return w > 0 ? std::log10(w) : kLogSubstitute; }
// A positive base for the power: points with p/p0 of 1 or more give none.
double PowerBase(double x) {
  const double l = LogInverse(x);
  return l > 0 ? l : kLogSubstitute;
}
// Points with a relative pressure outside (0, 1) or no quantity have no logarithms and stay out of the fits.
bool Fittable(const CHVPoint& point) { return point.GetX() > 0 && point.GetX() < 1 && point.GetY() > 0; }

SDubininLine LineOf(const CLinearRegression& line) {
  // The cap works from above only; negative intercepts pass unchanged.
  return {line.m_slope, line.m_slopeError, std::min(line.m_intercept, kInterceptCap), line.m_interceptError,
          std::fabs(line.m_correlation)};
}

bool FitPowered(const std::vector<CHVPoint>& kept, double exponent, CLinearRegression& line) {
  std::vector<CHVPoint> powered;
  powered.reserve(kept.size());
  for (const CHVPoint& p : kept) powered.emplace_back(std::pow(p.GetX(), exponent), p.GetY());
  return line.Fit(powered.data(), static_cast<uint32_t>(powered.size()));
}

const char16_t kAstakhovFewPoints[] = u"1015- (INTERNAL) Cannot calculate Dubinin-Astakhov: Fewer than 2 points.";
const char16_t kExponentFailed[] = u"1013- (INTERNAL) Cannot calculate Astakhov exponent: Least Squares failed.";
const char16_t kRadushkevichFailed[] = u"1017- (INTERNAL) Cannot calculate Radushkevich: bad least squares data.";
const char16_t kTooFewPoints[] = u"1011- (INTERNAL) Cannot calc. Dubinin values for a data set: less than 3 points.";

}  // namespace

SDubininResults::SDubininResults(size_t count)
    : pointCount(count),
      daPoreWidth(count + 1),
      daDistribution(count + 1),
      daLogPowerX(count + 1),
      drLogSquareX(count + 1),
      logQuantity(count + 1),
      daUsed(count + 1),
      drUsed(count + 1) {}

double DubininGamma(double u) {
  static constexpr double kB[] = {-0.577191652, 0.988205891, -0.897056937, 0.918206857,
                                  -0.756704078, 0.482199394, -0.193527818, 0.035868343};
  double g = 0.0;
  // Horner's scheme from the highest power down. kB[0] belongs to u, not to the constant, so the 1
  // is added afterwards: u = 0 gives 1, and u = 1 gives 1 because the coefficients sum to 0.
  for (int i = 7; i >= 0; --i) g = (g + kB[i]) * u;
  return 1.0 + g;
}

double DubininDistributionAt(double width, double volume, double s, double exponent) {
  // At width 0 the negative powers below would be infinite and multiply an exponential of 0,
  // giving NaN.
  if (width <= 0) return 0.0;
  const double m = 3.0 * exponent;
  const double h = width / 2.0;
  // Derivative by width of volume·exp(-s·h^-m), the volume filled up to half-width h; the leading
  // 0.5 comes from h = width / 2.
  return 0.5 * std::exp(-s * std::pow(h, -m)) * std::pow(h, -(m + 1.0)) * m * volume * s;
}

bool CDubininCalc::ComputeDataSet(const SDubininInput& input, const SDubininMethods& methods, SDubininResults& results,
                                  std::vector<CStr>& messages) {
  if (input.isothermPoints.size() < 3) {
    messages.emplace_back(kTooFewPoints);
    return false;
  }
  const bool astakhov = ComputeAstakhov(input, methods, results, messages);
  const bool radushkevich = ComputeRadushkevich(input, results, messages);
  bool ok = true;
  // An unselected method can still add messages but does not affect the answer; with neither
  // selected the answer is true.
  if (methods.astakhov) ok = astakhov;
  if (methods.radushkevich) ok = ok && radushkevich;
  return ok;
}

bool CDubininCalc::ComputeRadushkevich(const SDubininInput& input, SDubininResults& results,
                                       std::vector<CStr>& messages) {
  results.drUsedCount = 0;
  if (input.isothermPoints.size() < 2) {
    messages.push_back(CStr::CStrFromId(5753));
    results.valid = false;
    return false;
  }
  if (input.affinity == 0) {
    messages.push_back(CStr::CStrFromId(5773));
    return false;
  }
  std::vector<CHVPoint> fit;
  for (size_t j = 0; j < input.isothermPoints.size() && j < results.pointCount; ++j) {
    const CHVPoint& point = input.isothermPoints[j];
    const double l = LogInverse(point.GetX());
    const double x = l * l;
    const double w = j < input.pressurePoints.size() ? input.pressurePoints[j].GetY() : point.GetY();
    const double y = LogQuantity(w);
    results.drLogSquareX[j] = x;
    results.logQuantity[j] = y;
    // Both range ends are inclusive. The default limits 0.0001 and 0.05 correspond to log² values
    // of 16 and about 1.69.
    const bool used = Fittable(CHVPoint(point.GetX(), w)) && point.GetX() >= input.radushkevichMin &&
                      point.GetX() <= input.radushkevichMax;
    results.drUsed[j] = used ? 1 : 0;
    if (used) fit.emplace_back(x, y);
  }
  results.drUsedCount = static_cast<uint16_t>(fit.size());
  CLinearRegression line;
  // A flat line has no finite energy.
  if (!line.Fit(fit.data(), static_cast<uint32_t>(fit.size())) || line.m_slope == 0) {
    messages.emplace_back(kRadushkevichFailed);
    results.valid = false;
    return false;
  }
  // The intercept lies at log²(1/x) = 0, that is at relative pressure 1, so its antilog is the
  // limiting capacity: 2 gives 100.
  const double w0 = std::pow(10.0, line.m_intercept);
  results.drLimitingCapacity = w0;
  results.drMicroporeVolume = input.densityFactor * w0;
  // An error in the logarithm becomes a relative error: 0.01 gives 10^0.01 - 1, about 2.3 % of the
  // volume.
  results.drMicroporeVolumeError = (std::pow(10.0, line.m_interceptError) - 1.0) * results.drMicroporeVolume;
  // The slope magnitude times 2.303 is the square of 2.303·R·T / (affinity·energy), solved here
  // for the energy. At 77 K, slope -0.1 and affinity 0.33 it is about 9.31.
  results.drEnergy =
      input.temperature * kDubininEnergyFactor / std::sqrt(std::fabs(line.m_slope) * 2.303) / input.affinity;
  results.drSurfaceArea = input.crossSection * w0 * kAvogadroPerMolarVolume;
  results.drLine = LineOf(line);
  return true;
}

bool CDubininCalc::ComputeAstakhov(const SDubininInput& input, const SDubininMethods& methods, SDubininResults& results,
                                   std::vector<CStr>& messages) {
  const size_t n = std::min(input.isothermPoints.size(), results.pointCount);
  results.daUsedCount = 0;
  // Until an exponent is chosen below, the results show the last successful one, also on the early
  // exits.
  results.daExponent = m_lastExponent;
  results.daFitCount = 0;
  if (n < 2) {
    messages.emplace_back(kAstakhovFewPoints);
    results.valid = false;
    return false;
  }
  if (input.affinity == 0) {
    messages.push_back(CStr::CStrFromId(5773));
    return false;
  }
  std::vector<CHVPoint> kept;  // (log(1/x), log W)
  for (size_t j = 0; j < n; ++j) {
    const CHVPoint& point = input.isothermPoints[j];
    const bool used = Fittable(point) && point.GetX() >= input.astakhovMin && point.GetX() <= input.astakhovMax;
    results.daUsed[j] = used ? 1 : 0;
    if (used) kept.emplace_back(LogInverse(point.GetX()), LogQuantity(point.GetY()));
  }
  results.daUsedCount = static_cast<uint16_t>(kept.size());

  CLinearRegression line;
  if (methods.fitExponent) {
    // Two points lie exactly on a line for any exponent, so their correlation could not rank the
    // trials.
    if (kept.size() < 3) {
      messages.push_back(CStr::CStrFromId(5756));
      messages.push_back(FormatId(5757, input.astakhovMin, input.astakhovMax));
      results.valid = false;
    } else {
      // A refinement around the best exponent: 37 lines at step 0.25, then two per halved step.
      double lower = 1.0, upper = 10.0, step = 0.25, bestCorrelation = 0.0, bestExponent = 0.0;
      do {
        // The best exponent of the previous pass is not fitted again (lower + k·step may miss it by a
        // rounding).
        const double centre = bestExponent;
        // The small allowance keeps the upper end from being lost to rounding. The first pass runs
        // from 1 to 10 with centre 0, so nothing is skipped there.
        for (int k = 0; lower + k * step <= upper + step * 1e-9; ++k) {
          const double e = lower + k * step;
          if (std::fabs(e - centre) < step * 1e-6) continue;
          CLinearRegression trial;
          ++results.daFitCount;
          if (!FitPowered(kept, e, trial)) {
            messages.emplace_back(kExponentFailed);
            return false;
          }
          // The winning line is kept together with its exponent, which avoids a refit. On equal
          // correlation the earlier trial stays.
          if (std::fabs(trial.m_correlation) > bestCorrelation) {
            bestCorrelation = std::fabs(trial.m_correlation);
            bestExponent = e;
            line = trial;
          }
        }
        step /= 2.0;
        // The window spans one new step to each side, clipped to 1 and 10. A best exponent of 3
        // after the first pass leads to trials at 2.875 and 3.125.
        lower = std::max(1.0, bestExponent - step);
        upper = std::min(10.0, bestExponent + step);
      } while (step > 7.62939454e-06);
      results.daExponent = bestExponent;
    }
  } else {
    results.daExponent = methods.fixedExponent;
    if (kept.size() > 2) FitPowered(kept, results.daExponent, line);
  }

  // The upper limits also turn away NaN, since comparisons with NaN are false.
  const bool accepted = line.m_valid && line.m_slope != 0 && line.m_slope <= kLineBound &&
                        line.m_intercept <= kLineBound && line.m_interceptError <= kLineBound &&
                        results.daUsedCount >= 3;
  results.daLine = accepted ? LineOf(line) : SDubininLine();
  if (!accepted) messages.push_back(CStr::CStrFromId(5770));

  const double exponent = results.daExponent;
  // Filled before the rejection exit, so the transformed points exist even without an accepted
  // line.
  for (size_t j = 0; j < n; ++j) {
    results.daLogPowerX[j] = std::pow(PowerBase(input.isothermPoints[j].GetX()), exponent);
    results.logQuantity[j] = LogQuantity(input.isothermPoints[j].GetY());
  }
  if (!accepted) {
    results.valid = false;
    return false;
  }
  if (exponent == 0) {
    messages.emplace_back(kExponentFailed);
    return false;
  }

  const double w0 = std::pow(10.0, results.daLine.intercept);
  const double volume = input.densityFactor * w0;
  results.daLimitingCapacity = w0;
  results.daMicroporeVolume = volume;
  results.daMicroporeVolumeError = (std::pow(10.0, results.daLine.interceptError) - 1.0) * volume;
  // Same relation as for Radushkevich, with the root of order exponent in place of the square
  // root.
  results.daEnergy = input.temperature * kDubininEnergyFactor /
                     std::pow(std::fabs(results.daLine.slope) * 2.303, 1.0 / exponent) / input.affinity;
  const double e = results.daEnergy / kEnergyScale;
  const double s = std::pow(1.0 / e, exponent);
  const double m = 3.0 * exponent;
  const double g = DubininGamma(1.0 / m);
  // Width where the derivative of the distribution is zero. For exponent 2, m is 6 and the inner
  // ratio is 6/7.
  results.daModalWidth = 2.0 * std::cbrt(std::pow(m / (m + 1.0), 1.0 / exponent) / e);
  // Closed form of DubininDistributionAt at the modal width, where s·h^-m equals (m + 1) / m.
  results.daMaxDistribution =
      std::pow((m + 1.0) / m, 1.0 / m) * 0.5 * volume * (m + 1.0) * std::exp(-(m + 1.0) / m) * std::cbrt(e);
  results.daAverageWidth = 2.0 * std::cbrt(1.0 / e) / g;
  results.daSurfaceArea = volume * kAreaScale * std::cbrt(e) * g;

  for (size_t j = 0; j < n; ++j) {
    const double liquid = input.isothermPoints[j].GetY() * input.densityFactor;
    // At or above the micropore volume the logarithm below would not be negative and no width
    // exists. The previous width is repeated, so the column does not jump back to 0.
    if (liquid >= volume || input.isothermPoints[j].GetY() <= 0) {
      results.daPoreWidth[j] = j > 0 ? results.daPoreWidth[j - 1] : 0.0;
      results.daDistribution[j] = 0.0;
      continue;
    }
    // Inverts liquid = volume·exp(-s·h^-m) for h and doubles it to a full width.
    const double width = 2.0 * std::pow(-(s / std::log(liquid / volume)), 1.0 / m);
    results.daPoreWidth[j] = width;
    results.daDistribution[j] = DubininDistributionAt(width, volume, s, exponent);
  }
  m_lastExponent = exponent;
  results.valid = true;
  return true;
}
