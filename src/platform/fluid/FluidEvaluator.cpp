#include "platform/fluid/FluidEvaluator.h"

#include <utility>

#include "platform/fluid/FluidFile.h"

namespace platform::fluid {

bool FluidEvaluator::Setup(const std::string& path, std::string& error) {
  fluid_.reset();
  FluidEquation equation;
  if (!ReadFluidFile(path, equation, error)) return false;
  fluid_.emplace(std::move(equation));
  return true;
}

std::optional<double> FluidEvaluator::Compressibility(double temperature, double pressure) const {
  if (!fluid_) return {};
  if (pressure == 0 && temperature > 0) return 1.0;  // the ideal-gas limit
  const auto density = fluid_->VapourDensity(temperature, pressure);
  if (!density) return {};
  return fluid_->Compressibility(temperature, *density);
}

std::optional<SaturationPoint> FluidEvaluator::SaturationAtTemperature(double temperature, bool solid) const {
  if (!fluid_) return {};
  return fluid_->SaturationAtTemperature(temperature, solid);
}

std::optional<SaturationPoint> FluidEvaluator::SaturationAtPressure(double pressure, bool solid) const {
  if (!fluid_) return {};
  return fluid_->SaturationAtPressure(pressure, solid);
}

std::string FluidEvaluator::VersionText() { return "Reference equation-of-state evaluator 1.0"; }

}  // namespace platform::fluid
