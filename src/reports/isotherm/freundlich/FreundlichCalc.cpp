/*
 * Fits a power law in three steps: it keeps the points that have logarithms, regresses a line
 * through them, and derives the exponent, constant, errors and fitted curve from slope and
 * intercept. The result is overwritten at the start and marked valid only at the end, so a failed
 * fit still carries the input points and their logarithms.
 */
#include "reports/isotherm/freundlich/FreundlichCalc.h"

#include <cmath>
#include <numbers>

bool FitFreundlich(const std::vector<CHVPoint>& points, const SFreundlichUnits& units, SFreundlichResult& result,
                   uint32_t* messageId) {
  result = SFreundlichResult();
  result.isothermPoints = points;
  for (const CHVPoint& point : points)
    if (point.GetX() > 0 && point.GetY() > 0)
      result.logPoints.emplace_back(std::log10(point.GetX()), std::log10(point.GetY()));
  const auto fail = [messageId] {
    if (messageId) *messageId = 7230;
    return false;
  };
  if (result.logPoints.size() < 2) return fail();
  CLinearRegression& line = result.line;
  // A flat line has no finite exponent.
  if (!line.Fit(result.logPoints.data(), static_cast<uint32_t>(result.logPoints.size())) || line.m_slope == 0)
    return fail();
  const double s = line.m_slope;
  result.exponent = 1.0 / s;
  // The derivative of 1/s has the size 1/s². A slope of 0.5 with error 0.01 gives the exponent 2
  // with error 0.04.
  result.exponentError = line.m_slopeError / (s * s);
  // Changing units adds the quantity offset to log q and the pressure offset to log p; the latter
  // is multiplied by the slope, hence the subtraction.
  result.constant = std::pow(10.0, units.logQuantityOffset + line.m_intercept - s * units.logPressureOffset);
  result.constantError = std::numbers::ln10 * result.constant * line.m_interceptError;
  if (units.capacity > 0) {
    result.constant /= units.capacity;
    result.constantError /= units.capacity;
  }
  for (const CHVPoint& point : points) {
    const double x = point.GetX() > 0 ? std::log10(point.GetX()) : 1e-9;
    result.fittedPoints.emplace_back(point.GetX(), std::pow(10.0, s * x + line.m_intercept));
  }
  result.valid = true;
  return true;
}
