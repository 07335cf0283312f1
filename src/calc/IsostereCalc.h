// Isosteres: ln P against 1/T at one quantity adsorbed, over isotherms measured at several temperatures.
#pragma once

#include <utility>
#include <vector>

struct SIsostereInput {
  explicit SIsostereInput(double quantity = 0) : m_quantity(quantity) {}
  // Adds the pressure at which the isotherm's adsorption branch reaches the quantity, with the temperature.
  void AddIsotherm(const std::vector<double>& pressures, const std::vector<double>& quantities, double temperature);

  double m_quantity;
  std::vector<double> m_pressures;
  std::vector<double> m_temperatures;
};

class CIsostereCalc {
 public:
  static constexpr double kGasConstant = 0.00831441;  // kJ/(mol·K)

  explicit CIsostereCalc(const SIsostereInput& input);

  bool HasFit() const { return m_points.size() >= 2; }
  double Quantity() const { return m_quantity; }
  double Intercept() const { return m_intercept; }
  double IsostericHeat() const { return HasFit() ? -m_slope * kGasConstant : 0; }
  double IsostericHeatError() const { return HasFit() ? m_slopeError * kGasConstant : 0; }

  double m_quantity;
  std::vector<std::pair<double, double>> m_points;  // 1/T, ln P
  double m_slope = 0;
  double m_slopeError = 0;
  double m_intercept = 0;
};
