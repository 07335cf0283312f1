// The gas model: compressibility factor Z(P, T), saturation curves, liquid molar volume and a few
// fluid constants. Pressures in mmHg, temperatures in K. An evaluation may update caches of the model,
// so the operations are not const.
#pragma once

#include <cstdint>

class CGasCompressibilityBase {
 public:
  // Largest distance of the saturation temperature at which an invalid Z is asked again.
  static constexpr double kRetryWindow = 5.0;

  CGasCompressibilityBase() = default;
  CGasCompressibilityBase(const CGasCompressibilityBase&) = default;
  CGasCompressibilityBase& operator=(const CGasCompressibilityBase&) = default;
  virtual ~CGasCompressibilityBase() = default;

  // Z; a value <= 0 means that no valid value exists.
  virtual double CalcCompressibility(double pressure, double temperature) = 0;
  // Both answer whether a value was produced and leave the out value alone otherwise. The solid flag
  // asks for the sublimation curve where the model has one.
  virtual bool CalcSaturationPressure(double& pressure, double temperature, bool solid) = 0;
  virtual bool CalcSaturationTemperature(double& temperature, double pressure, bool solid) = 0;
  // cm3 per mole; 0 when none.
  virtual double CalcLiquidMolarVolume(double temperature) = 0;
  virtual int32_t GetNumberOfAtoms() = 0;
  virtual double GetMolarMass() = 0;
  virtual double GetCriticalTemperature() = 0;
  virtual double GetCriticalPressure() = 0;
  virtual double GetTriplePointTemperature() = 0;

  // Z at (P, T); when it is not positive, Z at the saturation temperature of P (solid branch) when
  // that lies within 5 K. The temperature asked last goes to temperatureUsed.
  double GetCompressibilityFactor(double pressure, double temperature, double* temperatureUsed = nullptr);
};
