// Gas quantities (cm3 STP) from pressures (mmHg), temperatures (K) and free spaces (cm3 STP per
// 760 mmHg): with the compressibility factor of a gas model, with a linear non-ideality factor, and the
// cold-zone (thermal transpiration) pressure correction. An invalid Z counts as 1.
#pragma once

class CGasCompressibilityBase;

namespace NGasLaw {
// The single-precision value of 273.15 K.
constexpr double kStandardTemperature = 273.1499938964844;
constexpr double kStandardPressure = 760.0;
constexpr double kMolarVolume = 22414.0;
constexpr double kWarmReference = 298.0;
constexpr double kNonIdealityThreshold = 170.0;
}  // namespace NGasLaw

double GasVolumeAtSTP(double pressure, double volume, double temperature, CGasCompressibilityBase& model);

// The part of the cold free space that lies in the cold zone: Fc when the temperatures are equal
// (within 1e-6 K), else min(Fc, (Fc - Fw) / (1 - Tc / Tw)), never below 0.
double ColdZoneShare(double warm, double cold, double warmTemperature, double coldTemperature);

// Gas held in the free space, with Z at both temperatures.
double FreeSpaceGasZ(double warm, double cold, double pressure, double warmTemperature, double coldTemperature,
                     CGasCompressibilityBase& model);
// liquidTerm is the adsorbed phase's molar volume times 22414, or 0.
double AdsorbedFromDosedZ(double dosed, double warm, double cold, double pressure, double warmTemperature,
                          double coldTemperature, CGasCompressibilityBase& model, double liquidTerm);
double DosedFromAdsorbedZ(double adsorbed, double warm, double cold, double pressure, double warmTemperature,
                          double coldTemperature, CGasCompressibilityBase& model);

double AdsorbedFromDosedSimple(double dosed, double freeSpace, double pressure, double nonIdeality);
double DosedFromAdsorbedSimple(double adsorbed, double freeSpace, double pressure, double nonIdeality);

// Gas held in the free space with the linear non-ideality factor a and the warm zone at 298 K; the
// factors F1 and F2 apply at 170 K and below.
double FreeSpaceGasFactor(double warm, double cold, double pressure, double temperature, double nonIdeality,
                          double factor2, double factor1);
double AdsorbedFromDosedFactor(double dosed, double warm, double cold, double pressure, double temperature,
                               double nonIdeality, double factor2, double factor1);
double DosedFromAdsorbedFactor(double adsorbed, double warm, double cold, double pressure, double temperature,
                               double nonIdeality, double factor2, double factor1);

// P times the cold-zone pressure ratio f (1 unless P, Tc and Tw are positive; sqrt(Tc / Tw) at low
// pressure, 1 at high pressure); f also goes to the out argument when given.
double ColdZonePressure(double pressure, double sizeB, double sizeC, double coldTemperature, double warmTemperature,
                        double* factor = nullptr);

// Which way a gas-law model converts.
enum class EGasLawDirection { AdsorbedFromDosed, DosedFromAdsorbed };

// The compressibility model both ways. Backwards it undoes the forward conversion exactly, the
// liquid-volume divisor included (with liquidTerm 0 that is DosedFromAdsorbedZ).
double CompressibilityModelQuantities(EGasLawDirection direction, double quantity, double warm, double cold,
                                      double pressure, double warmTemperature, double coldTemperature,
                                      CGasCompressibilityBase& model, double liquidTerm = 0);
// The free-space model with the temperature correction (warm zone at 298 K, the non-ideality
// correction and the reference value applying at 170 K and below) both ways.
double FreeSpaceModelTempCorrected(EGasLawDirection direction, double quantity, double warm, double cold,
                                   double pressure, double temperature, double nonIdeality, double correction,
                                   double reference);

// Names used by callers elsewhere.
inline double ThermalTranspirationFactor(double pressure, double a, double b, double t1, double t2,
                                         double* factor = nullptr) {
  return ColdZonePressure(pressure, a, b, t1, t2, factor);
}
inline double ThermalTranspirationCorrection(double pressure, double diameter, double hardSphere, double analysis,
                                             double ambient, double* factor = nullptr) {
  return ColdZonePressure(pressure, diameter, hardSphere, analysis, ambient, factor);
}
inline double SplitAnalysisFreeSpace(double warm, double cold, double ambient, double analysis) {
  return ColdZoneShare(warm, cold, ambient, analysis);
}
// The warm and cold temperatures of these follow the argument order (..., T, T2): T is the warm one.
inline double FreeSpaceGasAmount(double warm, double cold, double pressure, double t, double t2,
                                 CGasCompressibilityBase& model) {
  return FreeSpaceGasZ(warm, cold, pressure, t, t2, model);
}
inline double FreeSpaceCorrectedAdsorbed(double dosed, double warm, double cold, double pressure, double t, double t2,
                                         CGasCompressibilityBase& model, double liquidTerm) {
  return AdsorbedFromDosedZ(dosed, warm, cold, pressure, t, t2, model, liquidTerm);
}
inline double FreeSpaceCorrectedDosed(double adsorbed, double warm, double cold, double pressure, double t, double t2,
                                      CGasCompressibilityBase& model) {
  return DosedFromAdsorbedZ(adsorbed, warm, cold, pressure, t, t2, model);
}
inline double TwoZoneAdsorbed(double dosed, double warm, double cold, double pressure, double temperature, double b,
                              double c, double r) {
  return AdsorbedFromDosedFactor(dosed, warm, cold, pressure, temperature, b, c, r);
}
inline double TwoZoneDosed(double adsorbed, double warm, double cold, double pressure, double temperature, double b,
                           double c, double r) {
  return DosedFromAdsorbedFactor(adsorbed, warm, cold, pressure, temperature, b, c, r);
}
inline double DeductFreeSpaceSimple(double quantity, double freeSpace, double pressure, double nonIdeality) {
  return AdsorbedFromDosedSimple(quantity, freeSpace, pressure, nonIdeality);
}
inline double AddFreeSpaceSimple(double quantity, double freeSpace, double pressure, double nonIdeality) {
  return DosedFromAdsorbedSimple(quantity, freeSpace, pressure, nonIdeality);
}
