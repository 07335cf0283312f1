/*
 * Sums the residual Helmholtz energy of a fluid and its first two density derivatives in closed
 * form, term by term. EvaluateResidual starts from a zero Residual and passes it through one
 * helper per term kind; each helper adds its value and both derivatives, so the order of terms
 * carries no meaning. delta must be above 0, since the helpers divide by it or raise it to
 * negative powers.
 */
#include "platform/fluid/FluidEquation.h"

#include <cmath>

namespace platform::fluid {

namespace {

void AddPower(const PowerTerm& term, double tau, double delta, Residual& r) {
  // The power is d - 2 so that all three sums share one factor: times delta squared it is the
  // term, times delta its first derivative's scale.
  const double base = term.n * std::pow(tau, term.t) * std::pow(delta, term.d - 2);
  if (term.l == 0) {
    r.a += base * delta * delta;
    r.ad += base * delta * term.d;
    r.add += base * term.d * (term.d - 1);
    return;
  }
  const double dl = std::pow(delta, term.l);
  const double e = base * std::exp(-dl);
  // k is delta times the logarithmic derivative. With d = 1, l = 1, delta = 1 it is 0, and the
  // second derivative's bracket is 0 - 1 = -1.
  const double k = term.d - term.l * dl;
  r.a += e * delta * delta;
  r.ad += e * delta * k;
  r.add += e * (k * (k - 1) - term.l * term.l * dl);
}

void AddGaussian(const GaussianTerm& term, double tau, double delta, Residual& r) {
  const double dd = delta - term.epsilon;
  const double dt = tau - term.gamma;
  const double f =
      term.n * std::pow(delta, term.d) * std::pow(tau, term.t) * std::exp(-term.eta * dd * dd - term.beta * dt * dt);
  // g is the logarithmic derivative f' / f, so f'' is f (g^2 + g').
  const double g = term.d / delta - 2 * term.eta * dd;
  r.a += f;
  r.ad += f * g;
  r.add += f * (g * g - term.d / (delta * delta) - 2 * term.eta);
}

void AddNonAnalytic(const NonAnalyticTerm& term, double tau, double delta, Residual& r) {
  double x = delta - 1;
  if (std::abs(x) < 1e-12) x = 1e-12;  // the expressions below divide by (delta - 1); the limit is finite
  const double x2 = x * x;
  const double psi = std::exp(-term.densityDecay * x2 - term.temperatureDecay * (tau - 1) * (tau - 1));
  const double psiD = -2 * term.densityDecay * x * psi;
  const double psiDD = (2 * term.densityDecay * x2 - 1) * 2 * term.densityDecay * psi;
  const double m = 1 / (2 * term.beta);
  const double theta = (1 - tau) + term.thetaScale * std::pow(x2, m);
  double big = theta * theta + term.deltaScale * std::pow(x2, term.a);
  // With b below 1, a zero base would make the negative powers below infinite.
  if (big < 1e-300) big = 1e-300;
  const double bigD = x * (term.thetaScale * theta * (2 / term.beta) * std::pow(x2, m - 1) +
                           2 * term.deltaScale * term.a * std::pow(x2, term.a - 1));
  const double inner = term.thetaScale / term.beta * std::pow(x2, m - 1);
  const double bigDD =
      bigD / x + x2 * (4 * term.deltaScale * term.a * (term.a - 1) * std::pow(x2, term.a - 2) + 2 * inner * inner +
                       term.thetaScale * theta * (4 / term.beta) * (m - 1) * std::pow(x2, m - 2));
  const double powB = std::pow(big, term.b);
  const double powBD = term.b * std::pow(big, term.b - 1) * bigD;
  const double powBDD =
      term.b * (std::pow(big, term.b - 1) * bigDD + (term.b - 1) * std::pow(big, term.b - 2) * bigD * bigD);
  r.a += term.n * powB * delta * psi;
  r.ad += term.n * (powB * (psi + delta * psiD) + powBD * delta * psi);
  r.add += term.n * (powB * (2 * psiD + delta * psiDD) + 2 * powBD * (psi + delta * psiD) + powBDD * delta * psi);
}

}  // namespace

Residual EvaluateResidual(const FluidEquation& equation, double tau, double delta) {
  Residual r;
  for (const PowerTerm& term : equation.power) AddPower(term, tau, delta, r);
  for (const GaussianTerm& term : equation.gaussian) AddGaussian(term, tau, delta, r);
  for (const NonAnalyticTerm& term : equation.nonAnalytic) AddNonAnalytic(term, tau, delta, r);
  return r;
}

}  // namespace platform::fluid
