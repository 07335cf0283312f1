/*
 * Computes the figures behind the charts: each function first takes the means, then sums the
 * deviations from them. Degenerate input gives zeros instead of a division by zero.
 */
#include "reports/spc/charts/SPCStatistics.h"

#include <algorithm>
#include <cmath>

namespace {

double Mean(std::span<const double> values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

}  // namespace

SSPCControlStats ComputeControlStats(std::span<const double> y) {
  SSPCControlStats stats;
  stats.n = y.size();
  // Leaves before Mean, which divides by the number of values and so must not be called with none.
  if (stats.n == 0) return stats;
  stats.mean = Mean(y);
  double squares = 0.0;
  for (double v : y) squares += (v - stats.mean) * (v - stats.mean);
  // For 2, 4 and 6 the mean is 4, the squares add up to 8, the variance is 8 / 2 = 4, s is 2 and
  // cv is 0.5.
  const double variance = stats.n >= 2 ? squares / static_cast<double>(stats.n - 1) : 0.0;
  stats.s = variance > 0.0 ? std::sqrt(variance) : 0.0;
  stats.cv = stats.mean != 0.0 ? stats.s / stats.mean : 0.0;
  return stats;
}

SSPCRegressionStats ComputeRegressionStats(std::span<const double> x, std::span<const double> y) {
  SSPCRegressionStats stats;
  const size_t n = std::min(x.size(), y.size());
  stats.n = n;
  if (n == 0) return stats;
  // Both spans are cut to the same n, so the means cover exactly the pairs that are summed.
  x = x.first(n);
  y = y.first(n);
  const double meanX = Mean(x);
  const double meanY = Mean(y);
  double sxx = 0.0;
  double syy = 0.0;
  double sxy = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double dx = x[i] - meanX;
    const double dy = y[i] - meanY;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  const auto count = static_cast<double>(n);
  // For x = 1, 2, 3 and y = 2, 4, 6: sxx is 2 and sxy is 4, so the slope is 2, the intercept 0 and
  // r is 1.
  stats.slope = sxx != 0.0 ? sxy / sxx : 0.0;
  stats.intercept = meanY - stats.slope * meanX;
  stats.sx = sxx > 0.0 ? std::sqrt(sxx / count) : 0.0;
  stats.sy = syy > 0.0 ? std::sqrt(syy / count) : 0.0;
  const double spread = stats.sx * stats.sy;
  stats.r = spread != 0.0 ? (sxy / count) / spread : 0.0;
  return stats;
}
