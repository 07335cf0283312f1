#include "platform/fluid/FluidEvaluator.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/fluid/FluidFile.h"

namespace platform::fluid {

namespace {

// How far the file's triple-point pressure may lie from the equation's own vapour pressure there: the
// published values of the reference equations agree within 0.2 %; a changed coefficient moves it further.
constexpr double kTriplePressureTolerance = 5e-3;

}  // namespace

bool FluidEvaluator::Setup(const std::string& path, std::string& error) {
  fluid_.reset();
  FluidEquation equation;
  if (!ReadFluidFile(path, equation, error)) return false;
  Fluid fluid(std::move(equation));
  const double stated = fluid.Equation().triplePressure;
  const double own = fluid.EquationTriplePressure();
  if (!(std::fabs(own / stated - 1) <= kTriplePressureTolerance)) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "the equation's vapour pressure at the triple point (%.6g kPa) does not match the file's "
                  "triple-point pressure (%.6g kPa)",
                  own, stated);
    error = path + ": " + text;
    return false;
  }
  fluid_.emplace(std::move(fluid));
  return true;
}

std::optional<double> FluidEvaluator::Compressibility(double temperature, double pressure) const {
  if (!fluid_) return {};
  // Below its range the equation answers nothing sound (a vapour root far from any real state).
  if (!(temperature >= fluid_->LowestTemperature())) return {};
  if (pressure == 0) return 1.0;  // the ideal-gas limit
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
