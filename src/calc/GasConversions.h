// Gas corrections of whole isotherms, point by point: relative and absolute pressures, quantities dosed
// and adsorbed (ideal, non-ideal and two-zone), and the thermal-transpiration correction of pressures.
// Pressures in mmHg, quantities in cm³ STP, free spaces in cm³, temperatures in K; m is the divisor
// (the sample mass). A value past the end of a shorter pressure or key vector counts as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CPoAndT;
class CTemperatureInfo;
class CFreeSpace;
class CGasCompressibilityBase;

// out(i) = in(i) / Po(key(i)); false at the first Po ≤ 0, the elements before it filled.
bool DivideBySaturationPressure(std::vector<double>& out, const std::vector<double>& in,
                                const std::vector<uint32_t>& keys, const CPoAndT& source);
bool MultiplyBySaturationPressure(std::vector<double>& out, const std::vector<double>& in,
                                  const std::vector<uint32_t>& keys, const CPoAndT& source);

std::size_t AdsorbedFromDosed(std::vector<double>& out, const std::vector<double>& dosed,
                              const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                              double alpha);
void DosedFromAdsorbed(std::vector<double>& out, const std::vector<double>& adsorbed,
                       const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace, double alpha);
// T is the ambient and T2 the analysis temperature of the source; where Z(P, T) is not positive, T2
// stands for T from that point on.
std::size_t AdsorbedFromDosedNonIdeal(std::vector<double>& out, const std::vector<double>& dosed,
                                      const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                                      const CTemperatureInfo& temperatures, CGasCompressibilityBase& compressibility,
                                      double b);
void DosedFromAdsorbedNonIdeal(std::vector<double>& out, const std::vector<double>& adsorbed,
                               const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                               const CTemperatureInfo& temperatures, CGasCompressibilityBase& compressibility);
// At the analysis temperature, with the free space's factor as r.
std::size_t AdsorbedFromDosedTwoZone(std::vector<double>& out, const std::vector<double>& dosed,
                                     const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                                     const CTemperatureInfo& temperatures, double b, double c);
void DosedFromAdsorbedTwoZone(std::vector<double>& out, const std::vector<double>& adsorbed,
                              const std::vector<double>& pressures, double m, const CFreeSpace& freeSpace,
                              const CTemperatureInfo& temperatures, double b, double c);
// Each pressure times its transpiration factor (analysis against ambient temperature) until a factor
// reaches the threshold; that point and every later one keep the measured pressure.
void TranspirationCorrected(std::vector<double>& out, const std::vector<double>& pressures, double a, double b,
                            const CTemperatureInfo& temperatures, double threshold);
