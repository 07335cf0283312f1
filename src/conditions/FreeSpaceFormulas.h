// The free-space formulas of the collected free-space options; each answers (warm, cold).
#pragma once

#include <utility>

namespace NFreeSpaceFormulas {

// 273.15 K as the single-precision value the instrument uses.
inline constexpr double kIcePoint = 273.1499938964844;
inline constexpr double kAmbientReference = 298.0;

// warm 0, cold d − a / b × (273.15 / t) (the term 0 when b or t is 0).
std::pair<double, double> ColdFreeSpaceOnly(double a, double b, double t, double d);
// (warm, cold) from two volumes; t = 0 answers the given pair unchanged.
std::pair<double, double> FreeSpaceFromVolumes(double a, double b, double t, std::pair<double, double> unchanged);
// (warm, cold) from two pressures b, c and a volume a; t = 0 answers the given pair unchanged.
std::pair<double, double> FreeSpaceFromPressures(double a, double b, double c, double t,
                                                 std::pair<double, double> unchanged);

}  // namespace NFreeSpaceFormulas
