/*
 * Adapts the shared fluid binding to the gas model interface for one gas. The constructor resolves
 * the gas name to a fluid stem and copies its constants, and later calls pass that stem to the
 * binding, which switches fluid as needed. The binding is held by plain pointer and must outlive
 * the model.
 */
#include "gas/models/NISTRefPropCompressibility.h"

#include "gas/models/NISTRefProp.h"

CNISTRefPropCompressibility::CNISTRefPropCompressibility(const CStr& gasName)
    : CNISTRefPropCompressibility(gasName, GetRefProp()) {}

CNISTRefPropCompressibility::CNISTRefPropCompressibility(const CStr& gasName, CNISTRefProp& binding)
    : m_binding(&binding), m_fluid(binding.FindFluidFile(gasName)) {
  // For a gas not in the list the constants keep their initial 0, so both saturation methods below
  // answer false for any temperature or pressure.
  m_binding->GetFluidInfo(m_fluid, m_molarMass, m_triplePointTemperature, m_criticalTemperature, m_criticalPressure);
}

double CNISTRefPropCompressibility::CalcCompressibility(double pressure, double temperature) {
  return m_binding->CalcZ(m_fluid, pressure, temperature);
}

bool CNISTRefPropCompressibility::CalcSaturationPressure(double& pressure, double temperature, bool solid) {
  if (temperature > m_criticalTemperature || temperature <= 0) return false;
  double volume = 0;
  // The binding also returns the liquid molar volume, which is dropped here.
  return m_binding->CalcSaturationPressureAt(m_fluid, temperature, pressure, volume, solid);
}

bool CNISTRefPropCompressibility::CalcSaturationTemperature(double& temperature, double pressure, bool solid) {
  if (pressure > m_criticalPressure || pressure <= 0) return false;
  return m_binding->CalcSaturationTemperatureAt(m_fluid, temperature, pressure, solid);
}

double CNISTRefPropCompressibility::CalcLiquidMolarVolume(double temperature) {
  double pressure = 0;
  double volume = 0;
  // Asks for the liquid branch, hence solid is false; a failed lookup gives 0.
  return m_binding->CalcSaturationPressureAt(m_fluid, temperature, pressure, volume, false) ? volume : 0;
}
