/*
 * Fits a straight line to quantity against ln p and converts its slope and intercept into b and
 * K_T. The line and the fitted points stay in internal units, while the constants are computed
 * from scaled copies of the coefficients.
 */
#include "reports/isotherm/temkin/TemkinCalc.h"

#include <cmath>

bool FitTemkin(const std::vector<CHVPoint>& points, double temperature, const STemkinUnits& units,
               STemkinResult& result, uint32_t* messageId) {
  // Clearing first removes any earlier fit; after a failure the result may hold points but valid
  // stays false.
  result = STemkinResult();
  result.isothermPoints = points;
  const auto fail = [messageId] {
    if (messageId) *messageId = 7273;
    return false;
  };
  for (const CHVPoint& point : points) {
    if (point.GetX() <= 0) return fail();
    result.transformedPoints.emplace_back(std::log(point.GetX()), point.GetY());
  }
  if (points.size() < 2) return fail();
  CLinearRegression& line = result.line;
  // A flat line has no finite b.
  if (!line.Fit(result.transformedPoints.data(), static_cast<uint32_t>(result.transformedPoints.size())) ||
      line.m_slope == 0)
    return fail();
  const double f = units.quantityFactor;
  const double s = line.m_slope * f, sError = line.m_slopeError * f;
  const double a = line.m_intercept * f, aError = line.m_interceptError * f;
  const double rt = temperature * kTemkinGasConstant;
  // At 300 K rt is about 2.494, so s = 5 gives b = 0.499; a capacity of 100 and a heat of 20 then
  // make it 2.494.
  result.b = rt / s;
  result.bError = rt * sError / (s * s);
  if (units.capacity > 0) {
    result.b *= units.capacity;
    result.bError *= units.capacity;
  }
  if (units.heatOfAdsorption > 0) {
    result.b /= units.heatOfAdsorption;
    result.bError /= units.heatOfAdsorption;
  }
  // Changing the pressure unit adds lnPressureOffset to ln p, which shifts the intercept by −s
  // times that offset. The quantity factor cancels in the ratio to s.
  const double shifted = a - s * units.lnPressureOffset;
  const double k = std::exp(shifted / s);
  result.bindingConstant = k;
  result.bindingConstantError = std::hypot(k * shifted * sError / (s * s), k * aError / s);
  for (const CHVPoint& point : points)
    result.fittedPoints.emplace_back(point.GetX(), line.m_slope * std::log(point.GetX()) + line.m_intercept);
  result.valid = true;
  return true;
}
