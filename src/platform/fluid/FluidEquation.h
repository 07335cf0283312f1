// A pure fluid's reference equation of state in reduced Helmholtz energy form, alpha(tau, delta) with
// tau = Tr / T and delta = rho / rhor, and the residual part with its density derivatives.
#pragma once

#include <string>
#include <vector>

namespace platform::fluid {

// n delta^d tau^t exp(-delta^l); l = 0 means no exponential.
struct PowerTerm {
  double n = 0, t = 0, d = 0;
  int l = 0;
};

// n delta^d tau^t exp(-eta (delta - epsilon)^2 - beta (tau - gamma)^2).
struct GaussianTerm {
  double n = 0, t = 0, d = 0, eta = 0, beta = 0, gamma = 0, epsilon = 0;
};

// n Delta^b delta psi, the critical-region term with Delta = theta^2 + B ((delta - 1)^2)^a,
// theta = (1 - tau) + A ((delta - 1)^2)^(1 / (2 beta)), psi = exp(-C (delta - 1)^2 - D (tau - 1)^2);
// A, B, C and D are thetaScale, deltaScale, densityDecay and temperatureDecay.
struct NonAnalyticTerm {
  double n = 0, a = 0, b = 0, beta = 0;
  double thetaScale = 0, deltaScale = 0, densityDecay = 0, temperatureDecay = 0;
};

// ln(p / pt) = (Tt / T) sum a (1 - T / Tt)^e, below the triple point.
struct SublimationTerm {
  double a = 0, e = 0;
};

// Units: K, kPa, mol/L, g/mol, J/(mol K).
struct FluidEquation {
  std::string formula;
  std::string name;
  std::string source;
  double molarMass = 0;
  double gasConstant = 0;
  double criticalTemperature = 0;
  double criticalPressure = 0;
  double criticalDensity = 0;
  double reducingTemperature = 0;
  double reducingDensity = 0;
  double tripleTemperature = 0;
  double triplePressure = 0;
  double lowestTemperature = 0;  // of the equation's range; 0: the triple point's
  std::vector<PowerTerm> power;
  std::vector<GaussianTerm> gaussian;
  std::vector<NonAnalyticTerm> nonAnalytic;
  double sublimationPressure = 0;  // pt of the sublimation curve; 0 when the fluid has none
  std::vector<SublimationTerm> sublimation;
};

// alpha_r and its first and second derivatives with respect to delta at constant tau.
struct Residual {
  double a = 0, ad = 0, add = 0;
};

Residual EvaluateResidual(const FluidEquation& equation, double tau, double delta);

}  // namespace platform::fluid
