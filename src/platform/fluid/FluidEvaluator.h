// The fluid-property evaluator: one fluid set up at a time from its fluid file, answering its constants,
// Z on the vapour side and the saturation curves. Units: K, kPa, mol/L, g/mol.
#pragma once

#include <optional>
#include <string>

#include "platform/fluid/Fluid.h"

namespace platform::fluid {

class FluidEvaluator {
 public:
  // Makes the fluid of the file current; when the file does not read, or its triple-point pressure does not
  // match its own equation's (a changed coefficient), no fluid is set up afterwards and error says why.
  bool Setup(const std::string& path, std::string& error);
  void Clear() { fluid_.reset(); }
  bool IsSetUp() const { return fluid_.has_value(); }
  // The current fluid's equation; null when none is set up.
  const FluidEquation* Equation() const { return fluid_ ? &fluid_->Equation() : nullptr; }

  // None below the equation's lowest temperature (the triple point unless the file names another).
  std::optional<double> Compressibility(double temperature, double pressure) const;
  std::optional<SaturationPoint> SaturationAtTemperature(double temperature, bool solid) const;
  std::optional<SaturationPoint> SaturationAtPressure(double pressure, bool solid) const;

  static std::string VersionText();

 private:
  std::optional<Fluid> fluid_;
};

}  // namespace platform::fluid
