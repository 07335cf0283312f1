// The Freundlich fit q = K·p^(1/n): a straight line of log10 q against log10 p over one data set's
// (absolute pressure, quantity adsorbed) points in internal units, K expressed in display units.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/LinearRegression.h"
#include "gas/models/HVPoint.h"

// The display units of K: log10 of the quantity unit's factor and of the pressure unit's factor, and
// the monolayer capacity in its display unit that K is divided by (0: not divided).
struct SFreundlichUnits {
  double logQuantityOffset = 0.0;
  double logPressureOffset = 0.0;
  double capacity = 0.0;
};

struct SFreundlichResult {
  std::vector<CHVPoint> isothermPoints;  // (p, q) of the data set
  std::vector<CHVPoint> logPoints;       // (log10 p, log10 q) of the points with p > 0 and q > 0
  std::vector<CHVPoint> fittedPoints;    // (p, fitted q), internal units
  CLinearRegression line;
  double exponent = 0.0;  // n = 1/slope
  double exponentError = 0.0;
  double constant = 0.0;  // K in display units
  double constantError = 0.0;
  bool valid = false;
};

// Fits the points; false with the message id (7230) when fewer than two points have a positive
// pressure and quantity, or when their line is not valid or flat.
bool FitFreundlich(const std::vector<CHVPoint>& points, const SFreundlichUnits& units, SFreundlichResult& result,
                   uint32_t* messageId = nullptr);
