/*
 * Clips each segment in floating point, rounds the visible part to pixels and gathers touching
 * parts into a run that Flush draws. The exact pen position is kept beside the rounded run, so
 * rounding does not add up.
 */
#include "reports/render/graph/painters/ClippedPen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

bool ClipSegment(const SClipBox& box, double x0, double y0, double x1, double y1, double& t0, double& t1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  // One entry per side: a negative p enters across that side, a positive one leaves. In a box 0 to
  // 10 wide, a segment from x = -5 to 15 gets t0 = 0.25 and t1 = 0.75.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
  t0 = 0.0;
  t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  return std::isfinite(t0) && std::isfinite(t1);
}

platform::win::Point CClippedPen::Round(double x, double y) {
  constexpr double kLimit = 1e9;
  return {static_cast<int>(std::floor(std::clamp(x, -kLimit, kLimit) + 0.5)),
          static_cast<int>(std::floor(std::clamp(y, -kLimit, kLimit) + 0.5))};
}

bool CClippedPen::Continues(platform::win::Point a, platform::win::Point b, platform::win::Point c) {
  // Rounded coordinates reach 1e9 either way, so differences and products need 64 bits.
  const int64_t ux = int64_t{b.x} - a.x;
  const int64_t uy = int64_t{b.y} - a.y;
  const int64_t vx = int64_t{c.x} - b.x;
  const int64_t vy = int64_t{c.y} - b.y;
  return ux * vy == uy * vx && ux * vx + uy * vy > 0;
}

void CClippedPen::Flush() {
  if (m_run.size() == 2) {
    m_dc.MoveTo(m_run[0]);
    m_dc.LineTo(m_run[1]);
  } else if (m_run.size() > 2) {
    m_dc.Polyline(m_run);
    // Polyline leaves the device's current position alone, so it is set to where LineTo would have
    // left it.
    m_dc.MoveTo(m_run.back());
  }
  m_run.clear();
}

void CClippedPen::StartRun(platform::win::Point p) {
  Flush();
  m_run.push_back(p);
}

void CClippedPen::MoveTo(double x, double y) {
  m_x = x;
  m_y = y;
  StartRun(Round(x, y));
}

void CClippedPen::LineTo(double x, double y) {
  double t0 = 0.0;
  double t1 = 0.0;
  const double x0 = m_x;
  const double y0 = m_y;
  if (!ClipSegment(m_box, x0, y0, x, y, t0, t1)) {
    MoveTo(x, y);
    return;
  }
  const double dx = x - x0;
  const double dy = y - y0;
  if (t0 > 0.0 || m_run.empty()) StartRun(Round(x0 + t0 * dx, y0 + t0 * dy));
  const platform::win::Point end = Round(x0 + t1 * dx, y0 + t1 * dy);
  // A segment that stays on its pixel draws nothing; one that goes on in the direction of the last one
  // moves the run's end (a smoothed curve gives a point per pixel column, many of them on a straight line).
  const platform::win::Point& last = m_run.back();
  if (end.x != last.x || end.y != last.y) {
    if (m_run.size() >= 2 && Continues(m_run[m_run.size() - 2], last, end))
      m_run.back() = end;
    else
      m_run.push_back(end);
  }
  m_x = x;
  m_y = y;
  // The run ends here; its new lone point outside draws nothing.
  if (t1 < 1.0) StartRun(Round(x, y));
}
