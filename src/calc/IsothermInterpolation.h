// An isotherm as a function of pressure: a reduced table of points with increasing x, interpolated
// linearly between them and clamped to the end values outside.
#pragma once

#include <cstddef>
#include <vector>

#include "gas/models/HVPoint.h"

class CIsothermInterpolation {
 public:
  void Reset() { m_points.clear(); }
  // Sorts the points by x, keeps one point per x (the first) and, above maxPoints, every k-th point
  // with the last; options 0 are the plain table. False with fewer than one point.
  bool Build(const std::vector<CHVPoint>& points, size_t count, int options, size_t maxPoints);
  // The interpolated y; the end values outside the table; 0 when not built.
  double ValueAt(double x) const;
  size_t GetCount() const { return m_points.size(); }

 private:
  std::vector<CHVPoint> m_points;
};
