// The statistics of the SPC charts, computed with two-pass sums so that data far from zero (times,
// large masses) keep their precision.
#pragma once

#include <cstddef>
#include <span>

// A control chart's values: the sample standard deviation divides by n - 1; s is 0 for fewer than two
// values, cv is s / mean and 0 for a mean of 0.
struct SSPCControlStats {
  size_t n = 0;
  double mean = 0.0;
  double s = 0.0;
  double cv = 0.0;
};

SSPCControlStats ComputeControlStats(std::span<const double> y);

// The least-squares line of y on x over pairs; sx and sy divide by n. With equal x values the slope is
// 0 and the intercept the mean of y; r is 0 when either spread is 0. Every result is 0 without pairs.
struct SSPCRegressionStats {
  size_t n = 0;
  double slope = 0.0;
  double intercept = 0.0;
  double sx = 0.0;
  double sy = 0.0;
  double r = 0.0;
};

// x and y of equal length (the shorter length counts).
SSPCRegressionStats ComputeRegressionStats(std::span<const double> x, std::span<const double> y);
