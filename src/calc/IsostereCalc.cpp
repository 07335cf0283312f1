/*
 * Reduces each isotherm to the one pressure at which it reaches the chosen quantity, then fits a
 * line through ln P against 1/T. AddIsotherm is called once per isotherm and must come before the
 * calculation is constructed, since the constructor does the whole fit.
 */
#include "calc/IsostereCalc.h"

#include <algorithm>
#include <cmath>

#include "calc/LeastSquares.h"
#include "persistence/containers/InterpolationTable.h"

void SIsostereInput::AddIsotherm(const std::vector<double>& pressures, const std::vector<double>& quantities,
                                 double temperature) {
  CDoubleArray p;
  CDoubleArray q;
  for (size_t i = 0; i < std::min(pressures.size(), quantities.size()); ++i) {
    // Only pressures above the last kept one enter, so a falling branch drops out: 1, 3, 2, 5
    // keeps 1, 3, 5.
    if (!p.IsEmpty() && !(pressures[i] > p[p.GetCount() - 1])) continue;
    p.Add(pressures[i]);
    q.Add(quantities[i]);
  }
  const uint32_t n = p.GetCount();
  // A quantity outside the kept range adds no pair at all. Passing this test also guarantees that
  // the search below stops inside the array.
  if (n == 0 || m_quantity < q[0] || m_quantity > q[n - 1]) return;
  CInterpolationTable table(CInterpolationTable::kAkima);
  table.SetMonotonePoints(p, q);
  uint32_t i = 0;
  while (i < n && q[i] < m_quantity) ++i;
  // The target at the first kept point has no point below it to bracket: it is that point's pressure.
  double mid = p[i];
  if (i > 0) {
    double lo = p[i - 1];
    double hi = p[i];
    // Bisection on the interpolated curve between the two bracketing points, ending on a narrow
    // interval or a close quantity, with 200 halvings as the limit.
    for (int step = 0; step < 200; ++step) {
      mid = (lo + hi) / 2;
      const double v = table.ValueAt(mid);
      if (hi - lo <= 1e-9 || std::fabs(v - m_quantity) <= 1e-6) break;
      (v < m_quantity ? lo : hi) = mid;
    }
  }
  if (mid > 0) {
    m_pressures.push_back(mid);
    m_temperatures.push_back(temperature);
  }
}

CIsostereCalc::CIsostereCalc(const SIsostereInput& input) : m_quantity(input.m_quantity) {
  const size_t n = std::min(input.m_pressures.size(), input.m_temperatures.size());
  CLeastSquares fit;
  fit.Reset(CLeastSquares::kLine);
  for (size_t i = 0; i < n; ++i) {
    const double p = input.m_pressures[i];
    m_points.emplace_back(1 / input.m_temperatures[i], p > 0 ? std::log(p) : 1e-9);
    fit.AddPoint(m_points.back().first, m_points.back().second);
  }
  if (m_points.size() < 2) return;
  const SLineFit line = fit.ScaledFit();
  m_slope = line.slope;
  m_slopeError = line.slopeError;
  m_intercept = line.intercept;
}
