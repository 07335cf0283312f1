// The Temkin fit q = (RT/b)·ln(K_T·p): a straight line of the quantity adsorbed against ln p over one
// data set's (absolute pressure, quantity adsorbed) points in internal units, at the analysis
// temperature; b and K_T in display units.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/LinearRegression.h"
#include "gas/models/HVPoint.h"

// The gas constant of the fit, kJ/(mol K).
inline constexpr double kTemkinGasConstant = 0.00831441;

// The display units: the quantity unit's factor, ln of the pressure unit's factor, and the scalings
// of b (monolayer capacity multiplies, heat of adsorption divides; 0: not applied), display values.
struct STemkinUnits {
  double quantityFactor = 1.0;
  double lnPressureOffset = 0.0;
  double capacity = 0.0;
  double heatOfAdsorption = 0.0;
};

struct STemkinResult {
  std::vector<CHVPoint> isothermPoints;     // (p, q)
  std::vector<CHVPoint> transformedPoints;  // (ln p, q)
  std::vector<CHVPoint> fittedPoints;       // (p, fitted q), internal units
  CLinearRegression line;                   // internal units
  double b = 0.0;
  double bError = 0.0;
  double bindingConstant = 0.0;  // K_T, per display pressure unit
  double bindingConstantError = 0.0;
  bool valid = false;
};

// Fits the points at the temperature (K); false with the message id (7273) when a pressure is not
// positive, fewer than two points are given, or their line is not valid or flat.
bool FitTemkin(const std::vector<CHVPoint>& points, double temperature, const STemkinUnits& units,
               STemkinResult& result, uint32_t* messageId = nullptr);
