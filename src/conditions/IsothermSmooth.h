// Smoothing of the low-pressure part of an isotherm: the pressures of the leading points (relative
// pressure up to 0.1) are read back from a resampled, power-law fitted and filtered curve of pressure
// against quantity adsorbed. Points: coordinate 0 the absolute pressure, 1 the quantity adsorbed.
#pragma once

#include "calc/Akima.h"
#include "gas/models/HVPoint.h"

class CIsothermSmooth : public CAkima {
 public:
  static constexpr double kFilterWeights[11] = {0.0029918, 0.020005, 0.061858, 0.12503,  0.18509,  0.21005,
                                                0.18509,   0.12503,  0.061858, 0.020005, 0.0029918};
  static constexpr double kMinimumPressure = 5e-5;
  static constexpr uint16_t kMaxResampled = 1000;

  CIsothermSmooth() = default;

  // 1 when the leading pressures were replaced; 0 when declined, the table then unchanged.
  int Smooth(double po, CHVPointList& points);
  // Fits pressure = c + 10^intercept × quantity^slope to the leading points (quantity up to 20 % of the
  // last) and puts the fitted pressures in; false when no fit was good enough (nothing changed).
  bool FitLowPressure(CHVPointList& points, double minimumPressure);
  // The eleven-weight filter over the pressures; keepStart leaves the first five as they are. Tables
  // of fewer than six points are left alone.
  static void Filter11(CHVPointList& points, bool keepStart);

  // Points of the last resampled curve (0 when the last smoothing declined before resampling).
  uint16_t GetResampledCount() const { return m_resampled; }
  // The last fit's values (after FitLowPressure answered true).
  double GetFitOffset() const { return m_offset; }
  double GetFitSlope() const { return m_slope; }
  double GetFitIntercept() const { return m_intercept; }

 private:
  uint16_t m_resampled = 0;
  double m_offset = 0.0;
  double m_slope = 0.0;
  double m_intercept = 0.0;
};
