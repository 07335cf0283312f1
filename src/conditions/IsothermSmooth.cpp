/*
 * Smooths the low-pressure start of an isotherm by changing pressures and keeping quantities.
 * Smooth picks the leading points, resamples them at equal quantity steps, lets FitLowPressure
 * replace the lowest part with a fitted curve, runs Filter11 over the result and reads new
 * pressures back at the original quantities. Build has to run on a point list before ValueAt is
 * asked about it. Smooth answers 0 when it declines, and 1 when the points were replaced.
 */
#include "conditions/IsothermSmooth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/LinearRegression.h"

namespace {

constexpr int kPressure = 0;
constexpr int kQuantity = 1;

double P(const CHVPointList& t, uint16_t i) { return t.GetAt(i).GetCoordinate(kPressure); }
double Q(const CHVPointList& t, uint16_t i) { return t.GetAt(i).GetCoordinate(kQuantity); }
void SetP(CHVPointList& t, uint16_t i, double p) { t.GetPtrAt(i)->GetCoordinate(kPressure) = p; }

}  // namespace

int CIsothermSmooth::Smooth(double po, CHVPointList& points) {
  m_resampled = 0;
  const uint16_t n = points.GetCount();
  // The negated comparison also turns away a NaN po.
  if (n < 5 || !(po > 0.0)) return 0;
  uint16_t k = 0;
  while (k < n && P(points, k) / po <= 0.1) ++k;
  if (k == 0) return 0;

  // j will count the leading points up to 90 % of the quantity at the last point with P/po of at
  // most 0.1. If that quantity is 10, the run stops at the first point above 9.
  const double limit = 0.9 * Q(points, static_cast<uint16_t>(k - 1));
  double smallest = P(points, 0);
  uint16_t j = 0;
  for (; j < k; ++j) {
    if (Q(points, j) <= 0.0) return 0;
    if (Q(points, j) > limit) break;
    smallest = std::min(smallest, P(points, j));
  }
  if (j == 0) return 0;
  const auto m = static_cast<uint16_t>(std::min<int>(2 * j, kMaxResampled));
  // Five leading points give m = 10 and are declined.
  if (m < 11) return 0;

  // Work on a copy: a declined smoothing must leave the caller's pressures as they were.
  CHVPointList work = points;
  // The logarithms to come need positive pressures. All points move by the same amount, so their
  // differences stay, and the smallest leading one lands on kMinimumPressure.
  if (smallest <= 0.0)
    for (uint16_t i = 0; i < n; ++i) SetP(work, i, P(work, i) + kMinimumPressure - smallest);

  if (!Build(work, j, 0, kQuantity, false, false)) return 0;
  const double q0 = Q(work, 0);
  // Dividing by m − 1 puts the last sample on the quantity of point j − 1: quantities from 1 to 12
  // with m = 12 give a step of 1.
  const double step = (Q(work, static_cast<uint16_t>(j - 1)) - q0) / (m - 1);
  CHVPointList resampled;
  for (uint16_t i = 0; i < m; ++i) {
    const double q = q0 + i * step;
    resampled.Add(CHVPoint(ValueAt(q), q));
  }
  m_resampled = m;
  const bool fitted = FitLowPressure(resampled, smallest);
  Filter11(resampled, fitted);
  // Built anew, because the read-back must follow the filtered samples and not the earlier points.
  if (!Build(resampled, m, 0, kQuantity, false, false)) return 0;
  for (uint16_t i = 0; i < j; ++i) SetP(work, i, ValueAt(Q(work, i)));
  points = work;
  return 1;
}

// Fits p = 10^intercept × q^slope + c to the points up to 20 % of the last quantity, trying a row
// of offsets c and keeping the one with the best correlation. Points change only when a fit is
// accepted.
bool CIsothermSmooth::FitLowPressure(CHVPointList& points, double minimumPressure) {
  const uint16_t r = points.GetCount();
  if (r == 0) return false;
  const double limit = 0.2 * Q(points, static_cast<uint16_t>(r - 1));
  uint16_t q = 0;
  while (q < r && Q(points, q) <= limit) ++q;
  if (q < 5) return false;

  std::vector<double> x(q), weights(q);
  for (uint16_t i = 0; i < q; ++i) {
    x[i] = std::log10(Q(points, i));
    // Squared pressure as weight balances the logarithm, which stretches errors at small pressures
    // by about 1/p.
    weights[i] = P(points, i) * P(points, i);
  }
  double best = 0.0;
  bool found = false;
  double c = -0.0999;
  // Steps of 1e-4 counted, not summed, so the offsets do not drift.
  for (int step = 0;; ++step) {
    c = -0.0999 + step * 1e-4;
    CHVPointList fit;
    for (uint16_t i = 0; i < q; ++i) fit.Add(CHVPoint(x[i], std::log10(P(points, i) - c)));
    CLinearRegression regression;
    // A candidate must also rise with quantity and give the first point at least kMinimumPressure.
    if (regression.WeightedFit(fit, weights) && regression.m_correlation > best && regression.m_slope > 0.0 &&
        std::pow(10.0, regression.m_slope * x[0] + regression.m_intercept) + c >= kMinimumPressure) {
      best = regression.m_correlation;
      m_offset = c;
      m_slope = regression.m_slope;
      m_intercept = regression.m_intercept;
      found = true;
    }
    const double next = -0.0999 + (step + 1) * 1e-4;
    // The next offset is tested before use: it must stay below the minimum pressure, or the
    // logarithm would get no positive argument. With a minimum of 0.00305 the last offset tried is
    // 0.0030.
    if (!(std::fabs(next) < 0.1) || !(minimumPressure - next > 0.0)) break;
  }
  if (!found || !(best > 0.2)) return false;
  for (uint16_t i = 0; i < q; ++i) SetP(points, i, std::pow(10.0, m_slope * x[i] + m_intercept) + m_offset);
  return true;
}

void CIsothermSmooth::Filter11(CHVPointList& points, bool keepStart) {
  const uint16_t r = points.GetCount();
  // The end extension reaches back to v[r − 6], so six points are the least that work.
  if (r < 6) return;
  std::vector<double> v(r);
  for (uint16_t i = 0; i < r; ++i) v[i] = P(points, i);
  std::vector<double> e;
  e.reserve(r + 10);
  // Mirrors five values through the first point: 1 followed by 3 puts −1 before it. With keepStart
  // the first five points stay as fitted and need no such extension.
  if (!keepStart)
    for (int i = 5; i >= 1; --i) e.push_back(2 * v[0] - v[i]);
  e.insert(e.end(), v.begin(), v.end());
  for (int i = 2; i <= 6; ++i) e.push_back(2 * v[r - 1] - v[r - i]);
  // Index in e of the value of point i.
  const int offset = keepStart ? 0 : 5;
  // Sums read from the copy e, so values already filtered never enter a later window. The window
  // reaches five values to each side of point i.
  for (uint16_t i = keepStart ? 5 : 0; i < r; ++i) {
    double sum = 0.0;
    for (int w = 0; w < 11; ++w) sum += kFilterWeights[w] * e[i + offset - 5 + w];
    SetP(points, i, sum);
  }
}
