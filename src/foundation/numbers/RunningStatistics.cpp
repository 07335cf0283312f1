/*
 * Keeps the count, the extremes and the sums of the first four powers, from which mean and spread
 * are worked out on request.
 */
#include "foundation/numbers/RunningStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

void CRunningStatistics::Reset() {
  m_count = m_sum = m_sumSquares = m_sumCubes = m_sumFourth = 0.0;
  // The extremes start reversed so that the first value replaces both.
  m_minimum = std::numeric_limits<double>::max();
  m_maximum = -std::numeric_limits<double>::max();
}

void CRunningStatistics::Add(double x) {
  if (x > m_maximum) m_maximum = x;
  if (x < m_minimum) m_minimum = x;
  m_count += 1.0;
  double x2 = x * x;
  m_sum += x;
  m_sumSquares += x2;
  m_sumCubes += x2 * x;
  m_sumFourth += x2 * x2;
}

double CRunningStatistics::GetMean() const { return m_count > 0.0 ? m_sum / m_count : 0.0; }

double CRunningStatistics::GetStandardDeviation() const {
  if (m_count <= 0.0) return 0.0;
  double mean = m_sum / m_count;
  // Rounding can push the difference slightly below zero for equal values. For 2 and 4 it is 10 -
  // 9 = 1.
  return std::sqrt(std::max(0.0, m_sumSquares / m_count - mean * mean));
}

double CRunningStatistics::GetCoefficientOfVariation() const {
  double mean = GetMean();
  return (m_count > 0.0 && mean > 0.0) ? GetStandardDeviation() / mean : 0.0;
}
