// Interpolation of y(x) through a table of points, along straight lines or with Akima's locally
// weighted slopes (kept between the two neighbouring table values). The one interpolator that the gas
// tables, the calculations and the report graphs share.
#pragma once

#include <cstdint>

#include "persistence/containers/DoubleArray.h"

class CInterpolationTable {
 public:
  enum EMode : int32_t { kLinear = 0, kAkima = 1 };

  explicit CInterpolationTable(int32_t mode = kLinear) : m_mode(mode) {}
  CInterpolationTable(const CDoubleArray& x, const CDoubleArray& y, int32_t mode);
  CInterpolationTable(uint32_t count, const double* x, const double* y, int32_t mode);

  // Copies the points, sorts them by x (stable) when they are not in order and replaces each run of
  // equal x by one point with the mean y. Points whose x is not a finite number are left out.
  void SetPoints(uint32_t count, const double* x, const double* y);
  void SetPoints(const CDoubleArray& x, const CDoubleArray& y);
  // Keeps the first point (with a finite x) and each later one whose x is above the last kept x; no
  // sorting or merging.
  void SetMonotonePoints(const CDoubleArray& x, const CDoubleArray& y);
  void SetMode(int32_t mode);
  int32_t GetMode() const { return m_mode; }

  // The interpolated y: 0 without points, the y of a single point. Linear mode extends the end
  // segments; Akima mode gives the end values beyond the ends.
  double ValueAt(double x) const;

  uint32_t GetCount() const { return m_x.GetCount(); }
  const CDoubleArray& GetX() const { return m_x; }
  const CDoubleArray& GetY() const { return m_y; }

 private:
  // Forgets the coefficients and the remembered segment, which may lie past the end of new points.
  void Changed();
  void ComputeAkima() const;
  uint32_t FindSegment(double x) const;

  int32_t m_mode;
  CDoubleArray m_x;
  CDoubleArray m_y;
  mutable uint32_t m_lastSegment = 0;
  mutable bool m_ready = false;
  mutable CDoubleArray m_slopes;       // segment k at k + 2, with two extended slopes at each end
  mutable CDoubleArray m_derivatives;  // one per point
};
