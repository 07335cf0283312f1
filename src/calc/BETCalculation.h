// BET surface area of one isotherm from the points the report selected.
#pragma once

#include <cstdint>

#include "persistence/containers/DoubleArray.h"
#include "persistence/containers/ShortArray.h"

struct SBETInput {
  CDoubleArray m_relativePressures;
  CDoubleArray m_quantities;  // cm³ STP per gram
  CShortArray m_flags;
  double m_crossSectionalArea = 0.162;  // nm²
};

class CNumBETCalculation {
 public:
  // Flag bits of a point.
  static constexpr uint16_t kUsable = 2;
  static constexpr uint16_t kInFitRange = 4;
  // Status: low four bits the level (4 computed, 3 with a warning, 1 not computed), above them the reason.
  static constexpr uint16_t kComputed = 4;
  static constexpr uint16_t kPointAtSaturation = 35;
  static constexpr uint16_t kTooFewPoints = 1;
  static constexpr uint16_t kZeroIntercept = 17;

  CNumBETCalculation() = default;
  explicit CNumBETCalculation(const SBETInput& input);

  double m_crossSectionalArea = 1.0;
  CDoubleArray m_relativePressures;
  CDoubleArray m_quantities;
  CShortArray m_flags;
  double m_surfaceArea = 0;
  double m_surfaceAreaError = 0;
  double m_slope = 0;
  double m_slopeError = 0;
  double m_intercept = 0;
  double m_interceptError = 0;
  double m_c = 0;
  double m_qm = 0;
  double m_correlation = 0;
  uint16_t m_status = kTooFewPoints;
  CDoubleArray m_selectedQuantities;
  CDoubleArray m_selectedPressures;
  CDoubleArray m_otherQuantities;
  CDoubleArray m_otherPressures;
  CDoubleArray m_betCurve;
  CDoubleArray m_selectedTransform;
  CDoubleArray m_otherTransform;
  CDoubleArray m_selectedRouquerol;
  CDoubleArray m_otherRouquerol;

 private:
  void Fit();
};

// Avogadro's number over the molar volume in cm³ STP: molecules per cm³ STP.
inline constexpr double kAvogadro = 6.02214129e23;
inline constexpr double kMolarVolume = 22414.0;
