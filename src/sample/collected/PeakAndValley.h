// The turning points of an isotherm branch: the highest value reached while climbing and the lowest
// reached after it, each within a tolerance of 2 % of the largest value.
#pragma once

#include <cstddef>
#include <vector>

struct SPeakAndValley {
  bool m_found = false;
  size_t m_peak = 0;
  size_t m_valley = 0;
};

SPeakAndValley FindPeakAndValley(const std::vector<double>& values, size_t start, bool climb);
