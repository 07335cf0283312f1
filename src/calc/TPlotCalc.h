// t-plot: quantity adsorbed against statistical thickness over a thickness range.
#pragma once

#include <cstdint>
#include <vector>

// Carries one isotherm, a thickness rule and the fit limits into a t-plot, whose results stand as
// public fields beside a status.
class CThicknessFunction;

struct STPlotInput {
  std::vector<double> m_pressures;
  std::vector<double> m_quantities;
  double m_densityFactor = 0;  // D, cm³ liquid per cm³ STP
  // Borrowed: the struct has no destructor that frees it, so the rule must stay alive while the
  // input is in use.
  const CThicknessFunction* m_thickness = nullptr;
  double m_minThickness = 0;
  double m_maxThickness = 0;
  double m_betSurfaceArea = 0;
  double m_areaCorrection = 1;  // F
};

class CTPlotCalc {
 public:
  enum EStatus : int32_t {
    kComputed = 0,
    kNoBETArea = 1,
    kNotComputed = 2,
    kTooFewPressures = 3,
    kTooFewInRange = 4,
    kNoThickness = 5,
  };

  CTPlotCalc() = default;
  explicit CTPlotCalc(const STPlotInput& input);

  double m_slope = 0;
  double m_slopeError = 0;
  double m_intercept = 0;
  double m_interceptError = 0;
  double m_correlation = 0;
  double m_microporeVolume = 0;
  double m_microporeVolumeError = 0;
  double m_microporeArea = 0;
  double m_externalArea = 0;
  double m_externalAreaError = 0;
  double m_minThickness = 0;
  double m_maxThickness = 0;
  double m_densityFactor = 0;
  double m_areaCorrection = 0;
  double m_betSurfaceArea = 0;
  std::vector<double> m_pressures;
  std::vector<double> m_quantities;
  std::vector<double> m_thicknesses;
  // Zero means success here. The not-computed default tells an untouched object, whose slope and
  // areas are 0, from a computed result of 0.
  int32_t m_status = kNotComputed;
};
