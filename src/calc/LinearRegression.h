// Straight-line least-squares fit y = slope·x + intercept over a table of points, with standard errors,
// the correlation coefficient and a valid flag; also the weighted slope and intercept.
#pragma once

#include <cstdint>
#include <vector>

#include "gas/models/HVPoint.h"

class CLinearRegression {
 public:
  void Reset() { *this = CLinearRegression(); }
  bool Fit(const CHVPoint* points, uint32_t count);
  template <typename Table>
  bool FitTable(const Table& table) {
    if (table.GetCount() == 0) {
      m_valid = false;
      return false;
    }
    std::vector<CHVPoint> points;
    for (uint16_t i = 0; i < table.GetCount(); ++i) points.push_back(table.GetAt(i));
    return Fit(points.data(), static_cast<uint32_t>(points.size()));
  }
  // The weighted slope and intercept; the errors and the correlation stay those of the plain fit. With
  // as many weights as points only, else the plain fit stands.
  template <typename Table>
  bool WeightedFit(const Table& table, const std::vector<double>& weights) {
    if (!FitTable(table)) return false;
    if (weights.size() != table.GetCount()) return true;
    std::vector<CHVPoint> points;
    for (uint16_t i = 0; i < table.GetCount(); ++i) points.push_back(table.GetAt(i));
    return Weighted(points.data(), weights.data(), static_cast<uint32_t>(points.size()));
  }

  double m_slope = 0;
  double m_slopeError = 0;
  double m_intercept = 0;
  double m_interceptError = 0;
  double m_correlation = 0;
  bool m_valid = false;

 private:
  bool Weighted(const CHVPoint* points, const double* weights, uint32_t count);
};
