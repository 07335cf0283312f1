// A high-pressure gas model for tests: Z = 1 at every state, nitrogen's molar mass and critical
// temperature, and a saturation pressure of 700 below it.
#pragma once

#include "foundation/text/Str.h"
#include "sample/imports/HighPressureImport.h"

class CIdealHighPressureGas : public NZerith::CHighPressureGasModel {
 public:
  explicit CIdealHighPressureGas(const CStr& name) : m_name(name) {}
  CStr GetFluidName() const override { return m_name; }
  double GetCompressibilityFactor(double, double) const override { return 1.0; }
  bool GetSaturationPressure(double& p, double) const override {
    p = 700.0;
    return true;
  }
  double GetMolarMass() const override { return 28.0134; }
  double GetCriticalTemperature() const override { return 126.19; }

 private:
  CStr m_name;
};
