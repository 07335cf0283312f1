// The gas model of one gas answered by the fluid-property evaluator through the binding.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "gas/models/GasCompressibilityBase.h"

class CNISTRefProp;

class CNISTRefPropCompressibility : public CGasCompressibilityBase {
 public:
  // Through the process-wide binding (GetRefProp).
  explicit CNISTRefPropCompressibility(const CStr& gasName);
  CNISTRefPropCompressibility(const CStr& gasName, CNISTRefProp& binding);

  double CalcCompressibility(double pressure, double temperature) override;
  bool CalcSaturationPressure(double& pressure, double temperature, bool solid) override;
  bool CalcSaturationTemperature(double& temperature, double pressure, bool solid) override;
  double CalcLiquidMolarVolume(double temperature) override;
  int32_t GetNumberOfAtoms() override { return 1; }
  double GetMolarMass() override { return m_molarMass; }
  double GetCriticalTemperature() override { return m_criticalTemperature; }
  double GetCriticalPressure() override { return m_criticalPressure; }
  double GetTriplePointTemperature() override { return m_triplePointTemperature; }

  const CStr& GetFluid() const { return m_fluid; }

 private:
  CNISTRefProp* m_binding;
  CStr m_fluid;  // empty when the gas is not in the fluid list
  double m_molarMass = 0;
  double m_criticalTemperature = 0;
  double m_criticalPressure = 0;
  double m_triplePointTemperature = 0;
};
