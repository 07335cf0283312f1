/*
 * Solves a pure fluid's equation of state for vapour density, for coexisting liquid and vapour,
 * and for points on the sublimation curve. The solvers work on reduced densities (density over the
 * reducing density) and take the residual Helmholtz terms from EvaluateResidual; PointAt turns a
 * result back into real densities and a pressure. The constructor fixes the two end pressures and
 * an anchor state just below the critical temperature, which the later const queries read. Queries
 * by temperature go through Coexist, and queries by pressure search for the temperature around it.
 * A query outside its range, or one that does not converge, returns an empty optional.
 */
#include "platform/fluid/Fluid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::fluid {

namespace {

// Shared cap for the density, coexistence and sublimation loops; the secant in
// SaturationAtPressure has its own limit of 60.
constexpr int kMaxIterations = 200;

// delta (1 + delta alpha_r_delta), p / (rhor R T), and its derivative.
double ReducedPressure(double delta, const Residual& r) { return delta * (1 + delta * r.ad); }
// Positive where the fluid is mechanically stable, zero on the spinodal. The solvers use its sign
// to reject roots on the unstable branch between vapour and liquid.
double ReducedPressureSlope(double delta, const Residual& r) { return 1 + 2 * delta * r.ad + delta * delta * r.add; }
// The density-dependent part of g / (R T); the rest depends on the temperature only.
double ReducedGibbs(double delta, const Residual& r) { return delta * r.ad + r.a + std::log(delta); }
// Equals ReducedPressureSlope divided by delta, so both slopes change sign at the same density.
double ReducedGibbsSlope(double delta, const Residual& r) { return 2 * r.ad + delta * r.add + 1 / delta; }

}  // namespace

// The order matters: Coexist reads the anchor and the critical pressure, so both must be settled
// before the triple point is solved through SaturationAtTemperature at the end. Listed pressures
// stand in wherever the equation gives no usable value.
Fluid::Fluid(FluidEquation equation) : equation_(std::move(equation)) {
  tripleSaturationPressure_ = equation_.triplePressure;
  const double tc = equation_.criticalTemperature;
  criticalSaturationPressure_ = Pressure(tc, equation_.criticalDensity);
  anchorTemperature_ = tc * (1 - 1e-3);
  // Calls the solver directly because Coexist depends on the anchor being found here.
  anchor_ = SolveCoexistence(anchorTemperature_, StartAt(anchorTemperature_));
  if (anchor_) anchorPressure_ = PointAt(anchorTemperature_, *anchor_).pressure;
  // The continued curve needs a pressure that rises from the anchor to the critical point. Without
  // that the anchor is dropped, the listed critical pressure becomes the upper end, and Coexist
  // solves the equation at every temperature. The negated comparison also catches NaN.
  if (!anchor_ || !(anchorPressure_ < criticalSaturationPressure_)) {
    anchor_.reset();
    anchorTemperature_ = tc;
    criticalSaturationPressure_ = equation_.criticalPressure;
  }
  // On failure tripleSaturationPressure_ keeps the listed value while equationTriplePressure_
  // stays 0, which tells callers that the equation has no solution there.
  if (auto triple = SaturationAtTemperature(equation_.tripleTemperature)) {
    tripleSaturationPressure_ = triple->pressure;
    equationTriplePressure_ = triple->pressure;
  }
}

double Fluid::LowestTemperature() const {
  return equation_.lowestTemperature > 0 ? equation_.lowestTemperature : equation_.tripleTemperature;
}

double Fluid::Pressure(double temperature, double density) const {
  const double delta = density / equation_.reducingDensity;
  const Residual r = EvaluateResidual(equation_, equation_.reducingTemperature / temperature, delta);
  return density * equation_.gasConstant * temperature * (1 + delta * r.ad);
}

double Fluid::Compressibility(double temperature, double density) const {
  const double delta = density / equation_.reducingDensity;
  const Residual r = EvaluateResidual(equation_, equation_.reducingTemperature / temperature, delta);
  return 1 + delta * r.ad;
}

// Newton's method inside a shrinking bracket. The bracket keeps the search on the vapour side,
// where a bare Newton step could jump across the unstable region to the liquid root.
std::optional<double> Fluid::VapourDensity(double temperature, double pressure) const {
  if (!(temperature > 0) || !(pressure > 0) || !std::isfinite(temperature) || !std::isfinite(pressure)) return {};
  const double tau = equation_.reducingTemperature / temperature;
  // The pressure in the units of ReducedPressure. It is also the ideal-gas reduced density, hence
  // its use as the first guess.
  const double target = pressure / (equation_.reducingDensity * equation_.gasConstant * temperature);
  // Below the critical temperature the vapour side ends before the critical density.
  const double criticalDelta = equation_.criticalDensity / equation_.reducingDensity;
  double lo = 0;
  // At or above the critical temperature there is no separate vapour side, so the search may run
  // to six times the critical density.
  double hi = temperature < equation_.criticalTemperature ? criticalDelta : 6 * criticalDelta;
  double x = target < hi ? target : 0.5 * hi;
  for (int i = 0; i < kMaxIterations; ++i) {
    const Residual r = EvaluateResidual(equation_, tau, x);
    const double j = ReducedPressure(x, r);
    const double slope = ReducedPressureSlope(x, r);
    if (!std::isfinite(j) || !std::isfinite(slope)) return {};
    // The slope test refuses a density that matches the pressure but lies on the unstable branch.
    if (std::abs(j - target) <= 1e-13 * target && slope > 0) return x * equation_.reducingDensity;
    if (slope <= 0 || j > target) {
      hi = x;  // past the root or past the spinodal
    } else {
      lo = x;
    }
    // The bracket has closed without a match: the pressure is above what the vapour side reaches
    // at this temperature.
    if (hi - lo <= 1e-15 * hi) return {};
    double next = slope > 0 ? x + (target - j) / slope : 0.5 * (lo + hi);
    // A Newton step that leaves the bracket, or is NaN, is replaced by bisection.
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    x = next;
  }
  return {};
}

double Fluid::EstimatePressure(double temperature) const {
  // ln p linear in 1 / T between the triple and the critical point.
  const double tt = equation_.tripleTemperature;
  const double tc = equation_.criticalTemperature;
  const double lt = std::log(equation_.triplePressure);
  const double lc = std::log(equation_.criticalPressure);
  // 0 at the triple point and 1 at the critical point. With tt = 200, tc = 400 and T = 300, f is
  // 2/3; pressures of 1 and 1000 at the ends then give 100.
  const double f = (1 / temperature - 1 / tt) / (1 / tc - 1 / tt);
  return std::exp(lt + f * (lc - lt));
}

Fluid::Coexistence Fluid::StartAt(double temperature) const {
  // Rectilinear-diameter and cube-root shape of the coexistence curve near the critical point.
  const double criticalDelta = equation_.criticalDensity / equation_.reducingDensity;
  // Clamped at 0, so at the critical temperature or above both densities start equal, a pair
  // SolveCoexistence rejects.
  const double th = std::max(0.0, 1 - temperature / equation_.criticalTemperature);
  Coexistence c;
  // At th = 0.001 the cube root is 0.1, so the liquid starts at 1.17575 and the vapour at 0.82575
  // times the critical density.
  c.liquid = criticalDelta * (1 + 0.75 * th + 1.75 * std::cbrt(th));
  const double nearVapour = criticalDelta * (1 + 0.75 * th - 1.75 * std::cbrt(th));
  if (th < 0.1 && nearVapour > 0) {
    c.vapour = nearVapour;
  } else {
    // Further from the critical point the cube-root shape no longer suits the thin vapour, so its
    // density comes from the estimated pressure, or from the ideal gas if that has no root.
    const double p = EstimatePressure(temperature);
    const auto vapour = VapourDensity(temperature, p);
    c.vapour = vapour ? *vapour / equation_.reducingDensity
                      : p / (equation_.reducingDensity * equation_.gasConstant * temperature);
  }
  return c;
}

// Damped Newton iteration on two unknowns, the liquid and vapour densities, driving the
// differences in pressure (f1) and Gibbs energy (f2) to zero together.
std::optional<Fluid::Coexistence> Fluid::SolveCoexistence(double temperature, Coexistence c) const {
  const double tau = equation_.reducingTemperature / temperature;
  for (int i = 0; i < kMaxIterations; ++i) {
    const Residual rl = EvaluateResidual(equation_, tau, c.liquid);
    const Residual rv = EvaluateResidual(equation_, tau, c.vapour);
    const double jl = ReducedPressure(c.liquid, rl), jv = ReducedPressure(c.vapour, rv);
    const double f1 = jv - jl;
    const double f2 = ReducedGibbs(c.vapour, rv) - ReducedGibbs(c.liquid, rl);
    if (!std::isfinite(f1) || !std::isfinite(f2)) return {};
    const double jdl = ReducedPressureSlope(c.liquid, rl), jdv = ReducedPressureSlope(c.vapour, rv);
    if (std::abs(f1) <= 1e-13 * std::abs(jv) && std::abs(f2) <= 1e-13) {
      // Two equal densities satisfy both equations trivially, so a pair closer than one part in a
      // million is refused, as is a phase with a non-positive pressure slope.
      if (jdl <= 0 || jdv <= 0 || c.liquid - c.vapour < 1e-6 * c.liquid) return {};
      return c;
    }
    const double kdl = ReducedGibbsSlope(c.liquid, rl), kdv = ReducedGibbsSlope(c.vapour, rv);
    // Determinant of the 2 by 2 Newton system. It vanishes when the densities meet or either phase
    // sits on its spinodal, and no step can then be computed.
    const double det = jdv * kdl - jdl * kdv;
    if (det == 0 || !std::isfinite(det)) return {};
    const double dl = (jdv * f2 - kdv * f1) / det;
    const double dv = (jdl * f2 - kdl * f1) / det;
    double step = 1;
    // Halves the step until the vapour keeps over a tenth and the liquid over half of its density,
    // with the liquid still denser. This keeps the logarithm's argument positive and the phases
    // from swapping.
    for (int k = 0; k < 60; ++k, step *= 0.5) {
      const double l = c.liquid + step * dl, v = c.vapour + step * dv;
      if (v > 0.1 * c.vapour && l > 0.5 * c.liquid && l > v) break;
    }
    c.liquid += step * dl;
    c.vapour += step * dv;
    if (!(c.vapour > 0) || !(c.liquid > c.vapour)) return {};
    // The liquid's pressure is a small difference of large terms: its rounding can stall the residual
    // above the test, when the step has already become negligible.
    if (step == 1 && std::abs(dl) <= 1e-12 * c.liquid && std::abs(dv) <= 1e-12 * c.vapour) {
      // The densities have just moved, so stability must be tested with residuals at the new
      // point.
      const Residual rl2 = EvaluateResidual(equation_, tau, c.liquid);
      const Residual rv2 = EvaluateResidual(equation_, tau, c.vapour);
      if (ReducedPressureSlope(c.liquid, rl2) <= 0 || ReducedPressureSlope(c.vapour, rv2) <= 0) return {};
      if (c.liquid - c.vapour < 1e-6 * c.liquid) return {};
      return c;
    }
  }
  return {};
}

std::optional<Fluid::Coexistence> Fluid::Coexist(double temperature, std::optional<Coexistence> hint) const {
  if (temperature > anchorTemperature_ && anchor_) {
    // In the last thousandth below the listed critical temperature an equation may have no two-phase
    // solution (its own critical point lies a little apart): the curve goes on from there to the critical
    // point, the density difference with the critical exponent and the pressure linear in T.
    const double tc = equation_.criticalTemperature;
    const double criticalDelta = equation_.criticalDensity / equation_.reducingDensity;
    // 1 at the anchor and 0 at the critical temperature, so the continuation joins the solved
    // curve and closes at the critical density.
    const double f = (tc - temperature) / (tc - anchorTemperature_);
    // Halfway, f = 0.5 gives s of about 0.80: the pressure has covered half its way while the
    // densities have closed only a fifth of their gap.
    const double s = std::pow(f, 0.325);
    Coexistence c{criticalDelta + (anchor_->liquid - criticalDelta) * s,
                  criticalDelta + (anchor_->vapour - criticalDelta) * s};
    // Stored because these interpolated densities do not solve the equation; PointAt must take
    // this pressure instead of computing one.
    c.pressure = criticalSaturationPressure_ + (anchorPressure_ - criticalSaturationPressure_) * f;
    return c;
  }
  // A hint from a nearby temperature saves iterations; if it fails, the general start below is
  // still tried.
  if (hint) {
    if (auto c = SolveCoexistence(temperature, *hint)) return c;
  }
  return SolveCoexistence(temperature, StartAt(temperature));
}

SaturationPoint Fluid::PointAt(double temperature, const Coexistence& c) const {
  SaturationPoint point;
  point.temperature = temperature;
  point.liquidDensity = c.liquid * equation_.reducingDensity;
  point.vapourDensity = c.vapour * equation_.reducingDensity;
  // Computed from the vapour density, since the liquid's pressure is sensitive to rounding.
  point.pressure = c.pressure > 0 ? c.pressure : Pressure(temperature, point.vapourDensity);
  return point;
}

std::optional<SaturationPoint> Fluid::SaturationAtTemperature(double temperature) const {
  const double tc = equation_.criticalTemperature;
  // Written as negated comparisons so that NaN is refused too.
  if (!(temperature >= equation_.tripleTemperature) || !(temperature <= tc)) return {};
  const auto c = Coexist(temperature, std::nullopt);
  if (!c) return {};
  const SaturationPoint point = PointAt(temperature, *c);
  if (!(point.pressure > 0) || !std::isfinite(point.pressure)) return {};
  return point;
}

std::optional<SaturationPoint> Fluid::SaturationAtPressure(double pressure) const {
  const double tt = equation_.tripleTemperature, tc = equation_.criticalTemperature;
  const double pc = criticalSaturationPressure_;
  if (!(pressure > 0) || !(pressure <= pc)) return {};
  if (pressure == pc) return SaturationAtTemperature(tc);
  if (pressure < tripleSaturationPressure_) {
    // A published triple-point pressure may lie a little below the equation's own: within 1e-4 it is the
    // triple point.
    if (pressure < tripleSaturationPressure_ * (1 - 1e-4)) return {};
    auto triple = SaturationAtTemperature(tt);
    // The point reports the pressure asked for, with the temperature and densities of the triple
    // point.
    if (triple) triple->pressure = pressure;
    return triple;
  }
  const double target = std::log(pressure);
  // Secant on ln p against 1 / T, started from the triple-to-critical line.
  const double lt = std::log(equation_.triplePressure), lc = std::log(pc);
  double x0 = 1 / tt + (target - lt) / (lc - lt) * (1 / tc - 1 / tt);
  // The line starts from the listed triple pressure, which can differ from the equation's own, so
  // the guess may fall outside the curve.
  x0 = std::clamp(x0, 1 / tc, 1 / tt);
  // Returns the error in ln p at T = 1 / x together with the densities, which seed the next solve.
  auto solve = [&](double x, std::optional<Coexistence> hint) -> std::optional<std::pair<double, Coexistence>> {
    const double t = 1 / x;
    const std::optional<Coexistence> c = Coexist(t, hint);
    if (!c) return {};
    const double p = PointAt(t, *c).pressure;
    if (!(p > 0) || !std::isfinite(p)) return {};
    return std::make_pair(std::log(p) - target, *c);
  };
  auto a = solve(x0, std::nullopt);
  if (!a) return {};
  double x1 = x0 * (1 - 1e-4);
  // The second point is slightly hotter, or slightly colder when that would pass the critical
  // temperature.
  if (x1 < 1 / tc) x1 = x0 * (1 + 1e-4);
  auto b = solve(x1, a->second);
  if (!b) return {};
  for (int i = 0; i < 60; ++i) {
    // An error of 1e-12 in ln p is a relative error of 1e-12 in the pressure.
    if (std::abs(b->first) <= 1e-12) return PointAt(1 / x1, b->second);
    const double denom = b->first - a->first;
    // Equal errors leave the secant without a direction, for example when both points were clamped
    // to the same end.
    if (denom == 0) return {};
    double x2 = x1 - b->first * (x1 - x0) / denom;
    x2 = std::clamp(x2, 1 / tc, 1 / tt);
    x0 = x1;
    a = b;
    x1 = x2;
    b = solve(x1, a->second);
    if (!b) return {};
  }
  return {};
}

double Fluid::SublimationLogPressure(double temperature) const {
  const double tt = equation_.tripleTemperature;
  // Must not be negative, as a fractional power would give NaN; callers stay at or below the
  // triple temperature.
  const double theta = 1 - temperature / tt;
  double sum = 0;
  for (const SublimationTerm& term : equation_.sublimation) sum += term.a * std::pow(theta, term.e);
  return std::log(equation_.sublimationPressure) + tt / temperature * sum;
}

std::optional<SaturationPoint> Fluid::SublimationPoint(double temperature, double pressure) const {
  // Also catches an exponential that underflowed to 0 at a very low temperature.
  if (!(pressure > 0) || !std::isfinite(pressure)) return {};
  SaturationPoint point;
  point.temperature = temperature;
  point.pressure = pressure;
  const auto vapour = VapourDensity(temperature, pressure);
  // Falls back to the ideal-gas density when the equation has no vapour root here.
  point.vapourDensity = vapour ? *vapour : pressure / (equation_.gasConstant * temperature);
  return point;
}

std::optional<SaturationPoint> Fluid::SublimationAtTemperature(double temperature) const {
  if (!(temperature > 0) || !(temperature < equation_.tripleTemperature)) return {};
  return SublimationPoint(temperature, std::exp(SublimationLogPressure(temperature)));
}

// Bisects on temperature, relying on the sublimation pressure rising with it. The start bracket
// narrows to 1e-13 of the triple temperature in about 44 halvings.
std::optional<SaturationPoint> Fluid::SublimationAtPressure(double pressure) const {
  const double tt = equation_.tripleTemperature;
  if (!(pressure > 0) || !(pressure < equation_.sublimationPressure)) return {};
  const double target = std::log(pressure);
  double lo = 1e-3 * tt, hi = tt;
  // The target lies below the pressure at the cold end, so the bracket holds no root.
  if (!(SublimationLogPressure(lo) < target)) return {};
  for (int i = 0; i < kMaxIterations && hi - lo > 1e-13 * tt; ++i) {
    const double mid = 0.5 * (lo + hi);
    (SublimationLogPressure(mid) < target ? lo : hi) = mid;
  }
  return SublimationPoint(0.5 * (lo + hi), pressure);
}

std::optional<SaturationPoint> Fluid::SaturationAtTemperature(double temperature, bool solid) const {
  if (solid && !equation_.sublimation.empty() && temperature < equation_.tripleTemperature) {
    return SublimationAtTemperature(temperature);
  }
  return SaturationAtTemperature(temperature);
}

std::optional<SaturationPoint> Fluid::SaturationAtPressure(double pressure, bool solid) const {
  // With a saturation triple pressure of 10 and a sublimation one of 9.9, a request for 9.8 uses
  // the sublimation curve, 9.95 gives the triple point, and 10 or more goes to the liquid curve.
  if (solid && !equation_.sublimation.empty() && pressure < tripleSaturationPressure_) {
    if (pressure < equation_.sublimationPressure) return SublimationAtPressure(pressure);
    // Between the two curves' triple-point pressures: the triple point itself.
    if (auto triple = SaturationAtTemperature(equation_.tripleTemperature)) {
      triple->pressure = pressure;
      return triple;
    }
    return {};
  }
  return SaturationAtPressure(pressure);
}

}  // namespace platform::fluid
