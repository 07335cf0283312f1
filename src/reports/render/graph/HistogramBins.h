// Counts values into equal bins between two bounds, on a linear or a logarithmic scale.
#pragma once

#include <vector>

struct SHistogramBins {
  enum EKind : int { kLinear = 0, kLogarithmic = 1 };

  // Bounds put in order; no bins when they are equal, and on a logarithmic scale when the low bound
  // is not above 0 (it has no logarithm).
  void Init(int n, double lowBound, double highBound, int binKind);
  // The counter for x: underflow below low, overflow at or above high (and for NaN).
  double& BinFor(double x);
  void Add(double x) { BinFor(x) += 1.0; }
  std::vector<double> BinCentres() const;
  int GetBinCount() const { return static_cast<int>(counts.size()); }

  int kind = kLinear;
  double low = 0.0;
  double high = 0.0;
  double overflow = 0.0;
  double underflow = 0.0;
  std::vector<double> counts;
  double transformedLow = 0.0;
  double transformedHigh = 0.0;
};
