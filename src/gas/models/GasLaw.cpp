/*
 * Converts between dosed and adsorbed gas quantities by working out how much gas sits in the free
 * space and subtracting or adding it. Three variants share that pattern: one takes Z from a gas
 * model, one uses a single free space with a linear factor, and one splits warm and cold zones
 * with a linear factor. The two split variants divide the cold free space through ColdZoneShare,
 * and the direction-taking functions at the end choose between a conversion and its reverse.
 * Nothing is kept between calls. The cold-zone pressure ratio is computed separately and is not
 * applied by the conversions.
 */
#include "gas/models/GasLaw.h"

#include <algorithm>
#include <cmath>

#include "gas/models/GasCompressibilityBase.h"

using NGasLaw::kMolarVolume;
using NGasLaw::kStandardPressure;
using NGasLaw::kStandardTemperature;

namespace {
// The test is written as z > 0 so that zero, negative and NaN answers all fall back to 1, which
// keeps the divisions by Z below defined.
double ValidZ(CGasCompressibilityBase& model, double pressure, double temperature) {
  double z = model.GetCompressibilityFactor(pressure, temperature);
  return z > 0 ? z : 1.0;
}
}  // namespace

double GasVolumeAtSTP(double pressure, double volume, double temperature, CGasCompressibilityBase& model) {
  double z = ValidZ(model, pressure, temperature);
  // With Z 1, 100 cm3 at 760 mmHg and 546.3 K comes to about 50 cm3 STP.
  return pressure * volume / (z * temperature) * kStandardTemperature / kStandardPressure;
}

double ColdZoneShare(double warm, double cold, double warmTemperature, double coldTemperature) {
  double e = cold;
  // Near-equal temperatures would make the divisor below almost 0, so the whole cold free space is
  // used then. For warm 20, cold 50, 300 K and 75 K the share is 30 / (1 - 0.25) = 40, leaving 10
  // for the warm zone.
  if (std::fabs(coldTemperature - warmTemperature) >= 1e-6)
    e = std::min(cold, (cold - warm) / (1 - coldTemperature / warmTemperature));
  return e < 0 ? 0.0 : e;
}

double FreeSpaceGasZ(double warm, double cold, double pressure, double warmTemperature, double coldTemperature,
                     CGasCompressibilityBase& model) {
  double e = ColdZoneShare(warm, cold, warmTemperature, coldTemperature);
  double zw = ValidZ(model, pressure, warmTemperature);
  double zc = ValidZ(model, pressure, coldTemperature);
  // Each zone is divided by its own Z, as gas with a lower Z is denser. Shares of 10 and 40 with Z
  // 1 and 0.95 give about 52.1 at 760 mmHg. The standard temperature cancels out, leaving P / 760
  // as the scale.
  return (pressure / kStandardTemperature) * ((cold - e) / zw + e / zc) * kStandardTemperature / kStandardPressure;
}

namespace {

// The liquid-volume divisor of the compressibility model; 1 when Z or the temperature is not usable.
double LiquidVolumeDivisor(double pressure, double coldTemperature, CGasCompressibilityBase& model, double liquidTerm) {
  // Takes the raw Z instead of ValidZ, because an unusable Z must switch the whole correction off,
  // not enter it as 1. A liquidTerm of 0 also gives a divisor of 1.
  const double z = model.GetCompressibilityFactor(pressure, coldTemperature);
  if (z <= 0 || coldTemperature <= 0) return 1;
  return 1 - pressure * liquidTerm * kStandardTemperature / (z * kMolarVolume * coldTemperature * kStandardPressure);
}

}  // namespace

double AdsorbedFromDosedZ(double dosed, double warm, double cold, double pressure, double warmTemperature,
                          double coldTemperature, CGasCompressibilityBase& model, double liquidTerm) {
  const double h = FreeSpaceGasZ(warm, cold, pressure, warmTemperature, coldTemperature, model);
  return (dosed - h) / LiquidVolumeDivisor(pressure, coldTemperature, model, liquidTerm);
}

double DosedFromAdsorbedZ(double adsorbed, double warm, double cold, double pressure, double warmTemperature,
                          double coldTemperature, CGasCompressibilityBase& model) {
  return adsorbed + FreeSpaceGasZ(warm, cold, pressure, warmTemperature, coldTemperature, model);
}

// The non-ideality factor enlarges the free-space gas in proportion to pressure. With dosed 100,
// free space 50, 380 mmHg and factor 0.0001, the gas held is 1.038 * 25 = 25.95, so 74.05 is
// adsorbed.
double AdsorbedFromDosedSimple(double dosed, double freeSpace, double pressure, double nonIdeality) {
  return dosed - (pressure * nonIdeality + 1) * (freeSpace * pressure) / kStandardPressure;
}

double DosedFromAdsorbedSimple(double adsorbed, double freeSpace, double pressure, double nonIdeality) {
  return (pressure * nonIdeality + 1) * (freeSpace * pressure) / kStandardPressure + adsorbed;
}

double FreeSpaceGasFactor(double warm, double cold, double pressure, double temperature, double nonIdeality,
                          double factor2, double factor1) {
  double e = ColdZoneShare(warm, cold, NGasLaw::kWarmReference, temperature);
  // Exactly 170 K still uses the passed factors. Above it both become 0, so x is the full cold
  // free space plus the non-ideality term: cold 50, share 40 and pressure * nonIdeality 0.05 give
  // 52.
  if (temperature > NGasLaw::kNonIdealityThreshold) {
    factor1 = 0;
    factor2 = 0;
  }
  double x = e * pressure * nonIdeality * (1 - factor2) + (cold - e * factor1);
  return x * (pressure / kStandardTemperature) * kStandardTemperature / kStandardPressure;
}

double AdsorbedFromDosedFactor(double dosed, double warm, double cold, double pressure, double temperature,
                               double nonIdeality, double factor2, double factor1) {
  return dosed - FreeSpaceGasFactor(warm, cold, pressure, temperature, nonIdeality, factor2, factor1);
}

double DosedFromAdsorbedFactor(double adsorbed, double warm, double cold, double pressure, double temperature,
                               double nonIdeality, double factor2, double factor1) {
  return adsorbed + FreeSpaceGasFactor(warm, cold, pressure, temperature, nonIdeality, factor2, factor1);
}

double ColdZonePressure(double pressure, double sizeB, double sizeC, double coldTemperature, double warmTemperature,
                        double* factor) {
  double f = 1.0;
  // Non-positive input skips the formula, which would otherwise divide by or take the root of
  // unusable temperatures, and f stays 1.
  if (pressure > 0 && coldTemperature > 0 && warmTemperature > 0) {
    double r = std::sqrt(coldTemperature / warmTemperature);
    double x = sizeC * sizeC * (pressure * sizeB) * 1000 / ((coldTemperature + warmTemperature) * 0.5 * 2.33);
    // At x = 0 the divisor is 1 and f equals r; as x grows the divisor grows and f approaches 1.
    // For 77 K and 298 K, r is about 0.508, and x = 1 gives a divisor of about 1.445 and f of
    // about 0.66.
    f = 1 - (1 - r) / ((2.5 * x + 1) / (2 * x + 1) + 0.033 * x * x + 0.245 * x);
  }
  if (factor) *factor = f;
  return f * pressure;
}

double CompressibilityModelQuantities(EGasLawDirection direction, double quantity, double warm, double cold,
                                      double pressure, double warmTemperature, double coldTemperature,
                                      CGasCompressibilityBase& model, double liquidTerm) {
  if (direction == EGasLawDirection::AdsorbedFromDosed)
    return AdsorbedFromDosedZ(quantity, warm, cold, pressure, warmTemperature, coldTemperature, model, liquidTerm);
  const double h = FreeSpaceGasZ(warm, cold, pressure, warmTemperature, coldTemperature, model);
  // Multiplies before adding h, the reverse order of AdsorbedFromDosedZ. With h 20 and divisor
  // 0.8, dosed 100 becomes adsorbed 100, and 100 * 0.8 + 20 leads back to 100.
  return quantity * LiquidVolumeDivisor(pressure, coldTemperature, model, liquidTerm) + h;
}

double FreeSpaceModelTempCorrected(EGasLawDirection direction, double quantity, double warm, double cold,
                                   double pressure, double temperature, double nonIdeality, double correction,
                                   double reference) {
  return direction == EGasLawDirection::AdsorbedFromDosed
             ? AdsorbedFromDosedFactor(quantity, warm, cold, pressure, temperature, nonIdeality, correction, reference)
             : DosedFromAdsorbedFactor(quantity, warm, cold, pressure, temperature, nonIdeality, correction, reference);
}
