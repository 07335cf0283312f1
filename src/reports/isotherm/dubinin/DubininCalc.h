// The Dubinin-Radushkevich and Dubinin-Astakhov calculations of one data set: straight lines of log W
// against log²(p0/p) and logⁿ(p0/p), the Astakhov exponent fixed or searched, and the micropore
// capacity, volume, characteristic energy, surface area and Astakhov pore-width distribution.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "gas/models/HVPoint.h"

// 2.303·R with R in kJ/(mol K).
inline constexpr double kDubininEnergyFactor = 0.01914808623;

struct SDubininInput {
  double densityFactor = 0.0;  // liquid volume per unit of quantity adsorbed
  double crossSection = 0.0;   // nm²
  double temperature = 0.0;    // K
  double affinity = 0.0;       // beta
  double radushkevichMin = 0.0001, radushkevichMax = 0.05;
  double astakhovMin = 0.0001, astakhovMax = 0.05;
  std::vector<CHVPoint> isothermPoints;  // (relative pressure, quantity adsorbed)
  std::vector<CHVPoint> pressurePoints;  // (absolute pressure, quantity adsorbed) of the same points
  bool HasPoints() const { return isothermPoints.size() >= 2; }
};

struct SDubininMethods {
  bool astakhov = true;
  bool radushkevich = false;
  bool fitExponent = true;
  double fixedExponent = 2.0;
};

struct SDubininLine {
  double slope = 0.0, slopeError = 0.0;
  double intercept = 0.0, interceptError = 0.0;  // intercept stored at most 1e10
  double correlation = 0.0;                      // absolute
};

struct SDubininResults {
  explicit SDubininResults(size_t pointCount = 0);

  size_t pointCount = 0;
  // Per point (pointCount + 1 entries).
  std::vector<double> daPoreWidth, daDistribution, daLogPowerX, drLogSquareX, logQuantity;
  std::vector<uint16_t> daUsed, drUsed;

  uint16_t daUsedCount = 0;
  SDubininLine daLine;
  double daEnergy = 0.0, daLimitingCapacity = 0.0, daMicroporeVolume = 0.0, daMicroporeVolumeError = 0.0;
  double daModalWidth = 0.0, daMaxDistribution = 0.0, daAverageWidth = 0.0, daSurfaceArea = 0.0;
  double daExponent = 0.0;
  int daFitCount = 0;  // straight lines fitted by the exponent search

  uint16_t drUsedCount = 0;
  SDubininLine drLine;
  double drLimitingCapacity = 0.0, drMicroporeVolume = 0.0, drMicroporeVolumeError = 0.0;
  double drSurfaceArea = 0.0, drEnergy = 0.0;

  bool valid = false;
};

// Gamma(1 + u) for 0 <= u <= 1 by the eight-term polynomial (error at most 3e-7).
double DubininGamma(double u);
// The Astakhov distribution dV/dw at the width w for the micropore volume, s = (8969/E0)^n and n.
double DubininDistributionAt(double width, double volume, double s, double exponent);

// Keeps the exponent of the last successful Astakhov calculation between data sets and runs.
class CDubininCalc {
 public:
  // Both calculations (always both); the answer follows the selected methods. Messages go to messages.
  bool ComputeDataSet(const SDubininInput& input, const SDubininMethods& methods, SDubininResults& results,
                      std::vector<CStr>& messages);
  bool ComputeAstakhov(const SDubininInput& input, const SDubininMethods& methods, SDubininResults& results,
                       std::vector<CStr>& messages);
  bool ComputeRadushkevich(const SDubininInput& input, SDubininResults& results, std::vector<CStr>& messages);

  double GetLastExponent() const { return m_lastExponent; }
  void SetLastExponent(double exponent) { m_lastExponent = exponent; }

 private:
  double m_lastExponent = 2.0;
};
