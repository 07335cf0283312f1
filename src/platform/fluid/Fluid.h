// Properties of one pure fluid from its equation of state. Units: K, kPa, mol/L.
#pragma once

#include <optional>

#include "platform/fluid/FluidEquation.h"

namespace platform::fluid {

struct SaturationPoint {
  double temperature = 0;
  double pressure = 0;
  double liquidDensity = 0;  // 0 on the sublimation curve (no liquid)
  double vapourDensity = 0;
};

class Fluid {
 public:
  explicit Fluid(FluidEquation equation);

  const FluidEquation& Equation() const { return equation_; }
  // The equation's own vapour pressure at the triple temperature; 0 when it has no coexistence there.
  double EquationTriplePressure() const { return equationTriplePressure_; }
  // The lowest temperature the equation answers for: the file's, else the triple point's.
  double LowestTemperature() const;

  double Pressure(double temperature, double density) const;
  // Z = 1 + delta d(alpha_r)/d(delta), with the equation's own gas constant.
  double Compressibility(double temperature, double density) const;
  // The vapour-side root of p(T, rho) = p; none above the vapour spinodal or at T or p <= 0.
  std::optional<double> VapourDensity(double temperature, double pressure) const;

  // Coexisting liquid and vapour (equal pressure and Gibbs energy) from the triple to the critical point.
  std::optional<SaturationPoint> SaturationAtTemperature(double temperature) const;
  std::optional<SaturationPoint> SaturationAtPressure(double pressure) const;
  // With solid: the sublimation curve below the triple point where the fluid has one, else as above.
  std::optional<SaturationPoint> SaturationAtTemperature(double temperature, bool solid) const;
  std::optional<SaturationPoint> SaturationAtPressure(double pressure, bool solid) const;

 private:
  struct Coexistence {
    double liquid = 0, vapour = 0;  // reduced densities
    double pressure = 0;            // set on the continued curve near the critical point
  };
  std::optional<Coexistence> SolveCoexistence(double temperature, Coexistence start) const;
  std::optional<Coexistence> Coexist(double temperature, std::optional<Coexistence> hint) const;
  Coexistence StartAt(double temperature) const;
  SaturationPoint PointAt(double temperature, const Coexistence& c) const;
  double EstimatePressure(double temperature) const;
  double SublimationLogPressure(double temperature) const;
  std::optional<SaturationPoint> SublimationPoint(double temperature, double pressure) const;
  std::optional<SaturationPoint> SublimationAtTemperature(double temperature) const;
  std::optional<SaturationPoint> SublimationAtPressure(double pressure) const;

  FluidEquation equation_;
  // The equation's own vapour pressures at the triple and the critical temperature.
  double tripleSaturationPressure_ = 0;
  double equationTriplePressure_ = 0;
  double criticalSaturationPressure_ = 0;
  // The last solved coexistence below the critical point, where the curve's continuation starts.
  double anchorTemperature_ = 0;
  double anchorPressure_ = 0;
  std::optional<Coexistence> anchor_;
};

}  // namespace platform::fluid
