/*
 * Evaluates y(x) from a sorted table of points. The setters rebuild the points and drop whatever
 * was derived from the old ones; the first ValueAt afterwards computes the Akima slopes if that
 * mode is set, and later calls reuse them. The derived arrays and the last segment found are
 * mutable, so const calls write to them.
 */
#include "persistence/containers/InterpolationTable.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

CInterpolationTable::CInterpolationTable(const CDoubleArray& x, const CDoubleArray& y, int32_t mode) : m_mode(mode) {
  SetPoints(x, y);
}

CInterpolationTable::CInterpolationTable(uint32_t count, const double* x, const double* y, int32_t mode)
    : m_mode(mode) {
  SetPoints(count, x, y);
}

void CInterpolationTable::Changed() {
  m_ready = false;
  m_lastSegment = 0;
  m_slopes.RemoveAll();
  m_derivatives.RemoveAll();
}

void CInterpolationTable::SetPoints(const CDoubleArray& x, const CDoubleArray& y) {
  const uint32_t count = std::min(x.GetCount(), y.GetCount());
  SetPoints(count, x.Values().data(), y.Values().data());
}

void CInterpolationTable::SetPoints(uint32_t count, const double* x, const double* y) {
  std::vector<std::pair<double, double>> points;
  if (x && y) {
    points.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
      if (std::isfinite(x[i])) points.emplace_back(x[i], y[i]);
  }
  if (!std::is_sorted(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; }))
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // The input is already copied into points, so x and y may point into this table's own arrays.
  m_x.RemoveAll();
  m_y.RemoveAll();
  for (size_t i = 0; i < points.size();) {
    size_t end = i + 1;
    double sum = points[i].second;
    while (end < points.size() && points[end].first == points[i].first) sum += points[end++].second;
    m_x.Add(points[i].first);
    // Points (1, 2), (1, 4), (3, 5) become (1, 3), (3, 5). Without equal neighbours in x, no
    // segment has zero width to divide by.
    m_y.Add(sum / static_cast<double>(end - i));
    i = end;
  }
  Changed();
}

void CInterpolationTable::SetMonotonePoints(const CDoubleArray& x, const CDoubleArray& y) {
  const uint32_t count = std::min(x.GetCount(), y.GetCount());
  m_x.RemoveAll();
  m_y.RemoveAll();
  for (uint32_t i = 0; i < count; ++i) {
    // The negated comparison also drops a NaN x, for which every ordering test is false.
    if (m_x.IsEmpty() ? !std::isfinite(x[i]) : !(x[i] > m_x[m_x.GetCount() - 1])) continue;
    m_x.Add(x[i]);
    m_y.Add(y[i]);
  }
  Changed();
}

void CInterpolationTable::SetMode(int32_t mode) {
  m_mode = mode;
  Changed();
}

void CInterpolationTable::ComputeAkima() const {
  const uint32_t n = m_x.GetCount();
  if (n < 2) return;
  m_slopes.SetCount(n + 4);
  CDoubleArray& s = m_slopes;
  for (uint32_t k = 0; k + 1 < n; ++k) s[k + 2] = (m_y[k + 1] - m_y[k]) / (m_x[k + 1] - m_x[k]);
  // The right end repeats the last slope, while the left end continues the trend of the first two.
  // Points (0, 0), (1, 1), (2, 4) have slopes 1 and 3, giving s = -3, -1, 1, 3, 3, 3.
  s[n + 1] = s[n];
  s[n + 2] = s[n + 1];
  if (n >= 3) {
    s[1] = 2 * s[2] - s[3];
    s[0] = 2 * s[1] - s[2];
  } else {
    s[1] = s[2];
    s[0] = s[1];
  }
  m_derivatives.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    const double w1 = std::fabs(s[i + 3] - s[i + 2]);
    const double w2 = std::fabs(s[i + 1] - s[i]);
    // The side whose slopes change less gets more weight. Equal slopes on both sides would give
    // 0/0, so the plain mean is used.
    m_derivatives[i] = w1 + w2 == 0 ? (s[i + 1] + s[i + 2]) / 2 : (w1 * s[i + 1] + w2 * s[i + 2]) / (w1 + w2);
  }
}

// Needs at least two points, or the unsigned subtraction wraps. The walk starts at the last
// segment found, so nearby queries take few steps; x beyond the table ends in the first or last
// segment.
uint32_t CInterpolationTable::FindSegment(double x) const {
  const uint32_t last = m_x.GetCount() - 2;
  uint32_t i = std::min(m_lastSegment, last);
  while (i > 0 && x < m_x[i]) --i;
  while (i < last && x > m_x[i + 1]) ++i;
  m_lastSegment = i;
  return i;
}

double CInterpolationTable::ValueAt(double x) const {
  if (!m_ready) {
    m_ready = true;
    if (m_mode == kAkima) ComputeAkima();
  }
  const uint32_t n = m_x.GetCount();
  if (n == 0) return 0;
  if (n == 1) return m_y[0];
  const uint32_t i = FindSegment(x);
  const double x0 = m_x[i];
  const double y0 = m_y[i];
  const double y1 = m_y[i + 1];
  if (m_mode != kAkima) return y0 + (y1 - y0) * (x - x0) / (m_x[i + 1] - x0);

  if (x <= m_x[0]) return m_y[0];
  if (x >= m_x[n - 1]) return m_y[n - 1];
  const double h = m_x[i + 1] - x0;
  const double d = x - x0;
  const double m = m_slopes[i + 2];
  const double t0 = m_derivatives[i];
  const double t1 = m_derivatives[i + 1];
  // The cubic passes through both points, with slope t0 at d = 0 and t1 at d = h.
  const double v = y0 + t0 * d + (3 * m - 2 * t0 - t1) * d * d / h + (t0 + t1 - 2 * m) * d * d * d / (h * h);
  return std::clamp(v, std::min(y0, y1), std::max(y0, y1));
}
