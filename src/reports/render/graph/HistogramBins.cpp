/*
 * Counts values into equal bins, with separate counters for those outside. Init must come first,
 * as it orders the bounds and stores their transformed forms, which BinFor and BinCentres share.
 */
#include "reports/render/graph/HistogramBins.h"

#include <cmath>
#include <utility>

namespace {
constexpr int kMaxBins = 1 << 20;
}

void SHistogramBins::Init(int n, double lowBound, double highBound, int binKind) {
  kind = binKind;
  low = lowBound;
  high = highBound;
  if (low > high) std::swap(low, high);
  overflow = 0.0;
  underflow = 0.0;
  counts.clear();
  const bool logarithmic = kind == kLogarithmic;
  transformedLow = logarithmic && low > 0.0 ? std::log(low) : low;
  transformedHigh = logarithmic && high > 0.0 ? std::log(high) : high;
  // Without bins, BinFor still works, but returns only the underflow or overflow counter.
  if (low == high || (logarithmic && low <= 0.0) || !std::isfinite(low) || !std::isfinite(high) || n <= 0) return;
  counts.assign(static_cast<size_t>(n < kMaxBins ? n : kMaxBins), 0.0);
}

double& SHistogramBins::BinFor(double x) {
  if (x < low) return underflow;
  // The negated comparison also catches NaN.
  if (!(x < high) || counts.empty()) return overflow;
  const double t = kind == kLogarithmic ? std::log(x) : x;
  const double n = static_cast<double>(counts.size());
  // With 4 bins from 0 to 10, 6 gives floor(2.4), bin 2.
  const double index = std::floor(n * (t - transformedLow) / (transformedHigh - transformedLow));
  if (!(index >= 0.0) || index >= n) return index < 0.0 ? underflow : overflow;
  return counts[static_cast<size_t>(index)];
}

std::vector<double> SHistogramBins::BinCentres() const {
  std::vector<double> centres(counts.size());
  const double n = static_cast<double>(counts.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    // Centres are midpoints in transformed space: two logarithmic bins from 1 to 100 centre near
    // 3.16 and 31.6.
    const double t = transformedLow + (transformedHigh - transformedLow) * (static_cast<double>(i) + 0.5) / n;
    centres[i] = kind == kLogarithmic ? std::exp(t) : t;
  }
  return centres;
}
