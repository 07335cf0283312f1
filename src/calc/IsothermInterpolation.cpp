/*
 * Builds a cleaned, optionally thinned table from raw points and evaluates it by straight lines
 * between neighbours.
 */
#include "calc/IsothermInterpolation.h"

#include <algorithm>
#include <cmath>

bool CIsothermInterpolation::Build(const std::vector<CHVPoint>& points, size_t count, int /*options*/,
                                   size_t maxPoints) {
  m_points.clear();
  std::vector<CHVPoint> sorted;
  for (size_t i = 0; i < count && i < points.size(); ++i)
    if (std::isfinite(points[i].GetX()) && std::isfinite(points[i].GetY())) sorted.push_back(points[i]);
  // The stable sort keeps input order among equal x, which is what makes the first of them the one
  // that survives below.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CHVPoint& a, const CHVPoint& b) { return a.GetX() < b.GetX(); });
  std::vector<CHVPoint> unique;
  for (const CHVPoint& p : sorted)
    if (unique.empty() || p.GetX() > unique.back().GetX()) unique.push_back(p);
  if (maxPoints >= 2 && unique.size() > maxPoints) {
    // The step is the size over maxPoints - 1, rounded up, leaving room for the last point. Ten
    // points with a limit of 4 give step 4 and keep indexes 0, 4, 8 and 9.
    const size_t step = (unique.size() + maxPoints - 2) / (maxPoints - 1);
    for (size_t i = 0; i + 1 < unique.size(); i += step) m_points.push_back(unique[i]);
    m_points.push_back(unique.back());
  } else {
    m_points = std::move(unique);
  }
  return !m_points.empty();
}

double CIsothermInterpolation::ValueAt(double x) const {
  if (m_points.empty()) return 0.0;
  if (x <= m_points.front().GetX()) return m_points.front().GetY();
  if (x >= m_points.back().GetX()) return m_points.back().GetY();
  // After the clamps x lies strictly inside the table, so upper has a neighbour on its left, and
  // strictly increasing x keeps the divisor above zero.
  const auto upper =
      std::upper_bound(m_points.begin(), m_points.end(), x, [](double v, const CHVPoint& p) { return v < p.GetX(); });
  const CHVPoint& b = *upper;
  const CHVPoint& a = *(upper - 1);
  return a.GetY() + (b.GetY() - a.GetY()) * (x - a.GetX()) / (b.GetX() - a.GetX());
}
