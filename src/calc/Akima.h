// Akima interpolation over a reduced, strictly increasing table of isotherm points; a value never leaves
// the range of the segment it falls in.
#pragma once

#include <cstdint>
#include <vector>

#include "gas/models/HVPoint.h"

class CAkima {
 public:
  static constexpr uint16_t kDefaultMaximum = 2500;

  // Builds over the first count points of a point table: every stride-th point that advances in x
  // (adsorption branch 0: increasing x; 1: decreasing), at most maximum − 1 of them.
  template <typename Table>
  bool Build(const Table& points, uint16_t count, int32_t branch, uint16_t xColumn, bool logX, bool logY,
             uint16_t maximum = kDefaultMaximum) {
    m_input.clear();
    for (uint16_t i = 0; i < points.GetCount() && i < count; ++i) m_input.push_back(points.GetAt(i));
    return BuildFrom(static_cast<uint16_t>(points.GetCount()), count, branch, xColumn, logX, logY, maximum);
  }
  // x in the stored space (log10 of x when the table was built with log x); 0 when not built.
  double ValueAt(double x);

  bool IsBuilt() const { return m_built; }
  uint16_t GetStride() const { return m_stride; }
  // Accepted points, without the added front and end points.
  uint16_t GetAcceptedCount() const { return m_pointCount >= 2 ? static_cast<uint16_t>(m_pointCount - 2) : 0; }
  const std::vector<CHVPoint>& GetPoints() const { return m_points; }

 private:
  bool BuildFrom(uint16_t available, uint16_t count, int32_t branch, uint16_t xColumn, bool logX, bool logY,
                 uint16_t maximum);
  CHVPoint Transformed(const CHVPoint& p) const;
  double X(size_t i) const { return m_points[i].GetCoordinate(m_xColumn); }
  double Y(size_t i) const { return m_points[i].GetCoordinate(m_yColumn); }

  double m_lastX = -308.0;
  uint16_t m_cachedIndex = 0;
  uint16_t m_pointCount = 0;
  bool m_built = false;
  uint16_t m_xColumn = 0;
  uint16_t m_yColumn = 1;
  std::vector<CHVPoint> m_points;
  std::vector<double> m_secants;
  std::vector<double> m_tangents;
  uint16_t m_inputCount = 0;
  uint16_t m_maximum = kDefaultMaximum;
  uint16_t m_stride = 1;
  bool m_logX = false;
  bool m_logY = false;
  int32_t m_branch = 0;
  std::vector<CHVPoint> m_input;
};

// The name the analysis conditions and the isotherm smoothing use.
using CIsothermInterpolation = CAkima;
