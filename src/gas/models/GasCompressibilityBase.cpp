/*
 * Retries a Z that is not positive once, at the saturation temperature.
 */
#include "gas/models/GasCompressibilityBase.h"

#include <cmath>

double CGasCompressibilityBase::GetCompressibilityFactor(double pressure, double temperature, double* temperatureUsed) {
  if (temperatureUsed) *temperatureUsed = temperature;
  double z = CalcCompressibility(pressure, temperature);
  if (z > 0) return z;
  double saturation = temperature;
  CalcSaturationTemperature(saturation, pressure, true);
  // A failed saturation lookup leaves the distance at 0, so the original temperature is simply
  // asked again.
  if (std::fabs(saturation - temperature) <= kRetryWindow) z = CalcCompressibility(pressure, saturation);
  if (temperatureUsed) *temperatureUsed = saturation;
  return z;
}
