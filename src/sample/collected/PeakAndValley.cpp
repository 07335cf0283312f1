/*
 * Finds a peak by climbing from the start index, or takes the start itself as the peak, then
 * follows the values down to the valley, tolerating small reversals on both ways.
 */
#include "sample/collected/PeakAndValley.h"

#include <algorithm>

SPeakAndValley FindPeakAndValley(const std::vector<double>& values, size_t start, bool climb) {
  SPeakAndValley result;
  if (values.empty() || start >= values.size()) return result;
  // Reversals up to 2% of the largest value are passed over: 2 for a maximum of 100.
  const double tolerance = 0.02 * *std::max_element(values.begin(), values.end());
  result.m_found = true;
  result.m_peak = start;
  size_t i = start + 1;
  if (climb) {
    double highest = values[start];
    for (; i < values.size() && values[i] >= highest - tolerance; ++i) {
      if (values[i] >= highest) {
        highest = values[i];
        result.m_peak = i;
      }
    }
  }
  result.m_valley = result.m_peak;
  double lowest = values[result.m_peak];
  for (; i < values.size() && values[i] <= lowest + tolerance; ++i) {
    if (values[i] <= lowest) {
      lowest = values[i];
      result.m_valley = i;
    }
  }
  return result;
}
