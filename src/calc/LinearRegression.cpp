/*
 * Fits a line in one pass over the points and derives the standard errors and correlation from
 * sums taken about the means. The weighted variant runs after the plain fit and replaces only its
 * slope and intercept.
 */
#include "calc/LinearRegression.h"

#include <cmath>

bool CLinearRegression::Fit(const CHVPoint* points, uint32_t count) {
  Reset();
  if (count == 0 || !points) return false;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const double x = points[i].GetX();
    const double y = points[i].GetY();
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  const double n = count;
  const double d = n * sxx - sx * sx;
  // A single point, or points sharing one x, has no defined slope.
  if (d == 0) return false;
  m_slope = (n * sxy - sx * sy) / d;
  m_intercept = (sy - m_slope * sx) / n;
  const double qxx = sxx - sx * sx / n;
  const double qyy = syy - sy * sy / n;
  const double qxy = sxy - sx * sy / n;
  m_correlation = qxx > 0 && qyy > 0 ? qxy / std::sqrt(qyy * qxx) : 0;
  // Two points leave no degree of freedom, so both errors stay at the 0 set by Reset.
  if (count > 2) {
    if (qxx == 0) return false;
    const double s2 = (qyy - qxy * qxy / qxx) / (n - 2);
    m_slopeError = s2 / qxx > 0 ? std::sqrt(s2 / qxx) : 0;
    // The intercept is the line's value at x = 0, so its error grows with the distance of the mean
    // x from zero.
    const double v = ((sx / n) * (sx / n) / qxx + 1 / n) * s2;
    m_interceptError = v > 0 ? std::sqrt(v) : 0;
  }
  m_valid = true;
  return true;
}

// A point of weight 0 drops out of every sum.
bool CLinearRegression::Weighted(const CHVPoint* points, const double* weights, uint32_t count) {
  double w = 0, swx = 0, swy = 0, swxx = 0, swxy = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const double x = points[i].GetX();
    const double y = points[i].GetY();
    w += weights[i];
    swx += weights[i] * x;
    swy += weights[i] * y;
    swxx += weights[i] * x * x;
    swxy += weights[i] * x * y;
  }
  const double d = w * swxx - swx * swx;
  if (d == 0 || w == 0) return false;
  m_slope = (w * swxy - swx * swy) / d;
  m_intercept = (swy - m_slope * swx) / w;
  m_valid = true;
  return true;
}
