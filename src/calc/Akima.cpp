/*
 * Thins one isotherm branch to a table that advances in x, derives secant slopes and Akima
 * tangents from it, and evaluates a piecewise cubic. BuildFrom has to succeed before ValueAt can
 * give anything but 0. Accepted points sit at indices 1 to n, between helper points, and the
 * secant array is shifted against them. ValueAt remembers its last x and segment, so a query
 * changes the object, and nearby queries need few search steps.
 */
#include "calc/Akima.h"

#include <algorithm>
#include <cmath>

CHVPoint CAkima::Transformed(const CHVPoint& p) const {
  CHVPoint t = p;
  double& x = t.GetCoordinate(m_xColumn);
  double& y = t.GetCoordinate(m_yColumn);
  // Zero and negative values have no logarithm and are placed at -9, where 1e-9 would be.
  if (m_logX) x = x > 0 ? std::log10(x) : -9;
  if (m_logY) y = y > 0 ? std::log10(y) : -9;
  return t;
}

bool CAkima::BuildFrom(uint16_t available, uint16_t count, int32_t branch, uint16_t xColumn, bool logX, bool logY,
                       uint16_t maximum) {
  m_built = false;
  m_cachedIndex = 0;
  m_lastX = -308.0;
  m_xColumn = xColumn & 1;
  m_yColumn = static_cast<uint16_t>(1 - m_xColumn);
  m_logX = logX;
  m_logY = logY;
  m_branch = branch;
  m_inputCount = count;
  m_maximum = maximum;
  // With 6000 points and a maximum of 2500 this is 5999 / 2500 + 1 = 3, in integer division.
  m_stride = maximum > 0 && count > 0 ? static_cast<uint16_t>((count - 1) / maximum + 1) : 1;
  m_points.clear();
  m_pointCount = 0;
  if (available < count || count == 0 || maximum <= 2) return false;

  std::vector<CHVPoint> accepted{Transformed(m_input[0])};
  double lastTaken = m_input[0].GetCoordinate(m_xColumn);
  for (uint32_t i = 1; i < count && accepted.size() < static_cast<size_t>(maximum - 1); i += m_stride) {
    const double x = m_input[i].GetCoordinate(m_xColumn);
    // The test uses raw x, before any logarithm: on branch 0, 0.1, 0.3, 0.2, 0.4 keeps 0.1, 0.3
    // and 0.4.
    if (branch == 1 ? x < lastTaken : x > lastTaken) {
      accepted.push_back(Transformed(m_input[i]));
      lastTaken = x;
    }
  }
  // ValueAt searches upward in x, so a decreasing branch is turned round.
  if (branch == 1) std::reverse(accepted.begin(), accepted.end());
  const size_t n = accepted.size();
  m_points.assign(1, CHVPoint(0, 0));
  m_points.insert(m_points.end(), accepted.begin(), accepted.end());
  m_pointCount = static_cast<uint16_t>(n + 2);
  if (n == 1) {
    m_built = true;
    return true;
  }
  const double d = X(n) - X(n - 1);
  const double e = Y(n) - Y(n - 1);
  for (int k = 1; k <= 2; ++k) {
    CHVPoint end;
    end.GetCoordinate(m_xColumn) = X(n) + k * d;
    end.GetCoordinate(m_yColumn) = Y(n) + k * e;
    m_points.push_back(end);
  }
  m_points[0].GetCoordinate(m_xColumn) = 2 * X(1) - X(2);
  m_points[0].GetCoordinate(m_yColumn) = 0;

  std::vector<double>& s = m_secants;
  s.assign(n + 6, 0.0);
  // s[i] is the slope from point i - 2 to point i - 1, so s[3] belongs to points 1 and 2.
  for (size_t i = 3; i <= n + 3; ++i) s[i] = (Y(i - 1) - Y(i - 2)) / (X(i - 1) - X(i - 2));
  s[n + 4] = 2 * s[n + 3] - s[n + 2];
  s[n + 5] = 2 * s[n + 4] - s[n + 3];
  // The front slopes are extrapolated, not taken from point 0, whose y is only a filler: slopes 4
  // and 3 give 5, then 6.
  s[2] = 2 * s[3] - s[4];
  s[1] = 2 * s[2] - s[3];
  s[0] = 0;
  m_tangents.assign(n + 3, 0.0);
  for (size_t j = 1; j <= n + 2; ++j) {
    const double a = std::fabs(s[j + 1] - s[j]);
    const double b = std::fabs(s[j + 3] - s[j + 2]);
    // Each side's slope is weighted by the change on the opposite side. Slopes 1, 1, 3, 3 make
    // both weights 0, so the plain mean 2 avoids 0 / 0.
    m_tangents[j] = a + b == 0 ? (s[j + 1] + s[j + 2]) / 2 : (s[j + 2] * a + s[j + 1] * b) / (a + b);
  }
  m_built = true;
  return true;
}

double CAkima::ValueAt(double x) {
  if (!m_built) return 0;
  if (m_pointCount <= 3) return Y(1);
  const size_t last = m_pointCount - 2;
  if (x < X(1)) return Y(1);
  if (x > X(last)) return Y(last);
  size_t c = m_cachedIndex;
  if (x >= m_lastX) {
    while (c < m_pointCount && x >= X(c)) ++c;
  } else {
    while (c > 1 && x < X(c - 1)) --c;
  }
  c = std::max<size_t>(c, 1);
  const double x0 = X(c - 1);
  const double y0 = Y(c - 1);
  const double y1 = Y(c);
  const double h = X(c) - x0;
  const double u = x - x0;
  const double slope = m_secants[c + 1];
  const double t0 = m_tangents[c - 1];
  const double t1 = m_tangents[c];
  // The cubic meets y0 with slope t0 at u = 0 and y1 with slope t1 at u = h.
  const double v = y0 + t0 * u + (3 * slope - 2 * t0 - t1) * u * u / h + (t0 + t1 - 2 * slope) * u * u * u / (h * h);
  m_lastX = x;
  m_cachedIndex = static_cast<uint16_t>(c);
  return std::clamp(v, std::min(y0, y1), std::max(y0, y1));
}
