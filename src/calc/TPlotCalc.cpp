/*
 * Converts the pressures to thicknesses, fits quantity against thickness within the chosen range
 * and derives areas and a micropore volume from the line. All of it happens in the constructor,
 * and the status tells how far it got.
 */
#include "calc/TPlotCalc.h"

#include <algorithm>
#include <cmath>

#include "calc/LeastSquares.h"
#include "calc/ThicknessFunction.h"

CTPlotCalc::CTPlotCalc(const STPlotInput& input)
    : m_minThickness(input.m_minThickness),
      m_maxThickness(input.m_maxThickness),
      m_densityFactor(input.m_densityFactor),
      m_areaCorrection(input.m_areaCorrection),
      m_betSurfaceArea(input.m_betSurfaceArea),
      m_pressures(input.m_pressures),
      m_quantities(input.m_quantities) {
  const CThicknessFunction* thickness = input.m_thickness;
  if (!thickness || !thickness->IsUsable()) {
    m_status = kNoThickness;
    return;
  }
  const size_t n = std::min(m_pressures.size(), m_quantities.size());
  if (n < 2) {
    m_status = kTooFewPressures;
    return;
  }
  m_thicknesses.resize(m_pressures.size());
  for (size_t i = 0; i < m_pressures.size(); ++i) m_thicknesses[i] = thickness->Thickness(m_pressures[i]);

  CLeastSquares fit;
  fit.Reset(CLeastSquares::kLine);
  for (size_t i = 0; i < n; ++i) {
    const double t = m_thicknesses[i];
    // Both limits are inclusive, and negative quantities are left out.
    if (t >= m_minThickness && t <= m_maxThickness && m_quantities[i] >= 0) fit.AddPoint(t, m_quantities[i]);
  }
  if (fit.GetCount() < 2) {
    m_status = kTooFewInRange;
    return;
  }
  StoreFittedLine(fit.ScaledFit(), *this);

  // With a density factor of 0.001 and an area correction of 1 this is 10, so a slope of 2 gives
  // an external area of 20.
  const double areaPerSlope = m_densityFactor * 1e10 / (m_areaCorrection * 1e6);
  m_externalArea = areaPerSlope * m_slope;
  m_externalAreaError = areaPerSlope * m_slopeError;
  m_microporeArea = m_betSurfaceArea - m_externalArea;
  m_microporeVolume = m_densityFactor * m_intercept;
  m_microporeVolumeError = m_densityFactor * m_interceptError;
  // Without a BET area the fitted results are still stored; only the status marks the difference.
  m_status = m_betSurfaceArea > 0 ? kComputed : kNoBETArea;
}
