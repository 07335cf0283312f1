/*
 * Computes (warm, cold) free-space pairs in stateless functions that scale volumes by kIcePoint
 * over a temperature.
 */
#include "conditions/FreeSpaceFormulas.h"

namespace NFreeSpaceFormulas {

std::pair<double, double> ColdFreeSpaceOnly(double a, double b, double t, double d) {
  const double e = b != 0.0 && t != 0.0 ? a / b * (kIcePoint / t) : 0.0;
  return {0.0, d - e};
}

std::pair<double, double> FreeSpaceFromVolumes(double a, double b, double t, std::pair<double, double> unchanged) {
  if (t == 0.0) return unchanged;
  // Multiplying bs by t again cancels the division, so the warm term is b × 273.15 / 298. With b =
  // 10 and t = 77.35, bs is about 35.3 while that term is about 9.17.
  const double bs = b * kIcePoint / t;
  const double as = a * kIcePoint / kAmbientReference;
  return {bs * t / kAmbientReference + as, bs + as};
}

std::pair<double, double> FreeSpaceFromPressures(double a, double b, double c, double t,
                                                 std::pair<double, double> unchanged) {
  if (t == 0.0) return unchanged;
  const double bs = (b - c) * kIcePoint;
  const double as = a * kIcePoint / kAmbientReference;
  return {bs / kAmbientReference + as, bs / t + as};
}

}  // namespace NFreeSpaceFormulas
