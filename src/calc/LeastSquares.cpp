/*
 * Fits a line from running sums alone, so points can be added one by one and need not be kept. The
 * slope, intercept and variances are worked out from the sums on request. Before scaling, the
 * variances are only geometric factors; ScaledFit turns them into those of the fitted parameters.
 * Points belong before the scaling, since a later one would join the already divided sums at full
 * weight.
 */
#include "calc/LeastSquares.h"

#include <cmath>
#include <limits>

void CLeastSquares::Reset(int32_t mode) {
  *this = CLeastSquares();
  m_mode = (mode == kThroughOrigin) ? kThroughOrigin : kLine;
}

void CLeastSquares::Init(int32_t count, const double* x, const double* y, int32_t mode) {
  Reset(mode);
  AddPoints(count, x, y);
}

void CLeastSquares::AddPoints(int32_t count, const double* x, const double* y) {
  if (!x || !y) return;
  for (int32_t i = 0; i < count; ++i) AddPoint(x[i], y[i]);
}

void CLeastSquares::AddPoint(double x, double y) {
  ++m_count;
  m_n += 1.0;
  m_sumX += x;
  m_sumXX += x * x;
  m_sumY += y;
  m_sumYY += y * y;
  m_sumXY += x * y;
  // A new point may lie off the line, so an earlier finding of an exact fit no longer holds.
  m_exact = false;
}

double CLeastSquares::Slope() const {
  // Sums without spread in x give a slope of 0 instead of a division by zero.
  if (m_mode == kThroughOrigin) return m_sumXX == 0 ? 0 : m_sumXY / m_sumXX;
  const double d = Denominator();
  return d == 0 ? 0 : (m_n * m_sumXY - m_sumX * m_sumY) / d;
}

double CLeastSquares::Intercept() const {
  if (m_mode == kThroughOrigin) return 0;
  const double d = Denominator();
  return d == 0 ? 0 : (m_sumY * m_sumXX - m_sumXY * m_sumX) / d;
}

bool CLeastSquares::IsExact() const {
  if (m_exact) return true;
  // As many points as parameters, unscaled: the line passes through them.
  return m_mode == kLine ? (m_count == 2 && m_n == 2.0) : (m_count == 1 && m_n == 1.0);
}

double CLeastSquares::SlopeVariance() const {
  if (IsExact()) return 0;
  const double d = m_mode == kThroughOrigin ? m_sumXX : Denominator();
  if (d == 0) return 0;
  const double v = (m_mode == kThroughOrigin ? 1.0 : m_n) / d;
  return v < 0 ? 0 : v;
}

double CLeastSquares::InterceptVariance() const {
  if (m_mode == kThroughOrigin || IsExact()) return 0;
  const double d = Denominator();
  if (d == 0) return 0;
  const double v = m_sumXX / d;
  return v < 0 ? 0 : v;
}

// The formula of Intercept with x and y exchanged, which gives the x at which that regression
// meets y = 0.
double CLeastSquares::InverseIntercept() const {
  if (m_mode == kThroughOrigin) return 0;
  const double d = m_n * m_sumYY - m_sumY * m_sumY;
  return d == 0 ? 0 : (m_sumX * m_sumYY - m_sumXY * m_sumY) / d;
}

double CLeastSquares::Covariance() const {
  if (m_n == 0) return 0;
  return m_sumXY / m_n - (m_sumY / m_n) * (m_sumX / m_n);
}

double CLeastSquares::Correlation() const {
  double varX = 0;
  double varY = 0;
  if (m_n != 0) {
    varX = m_sumXX / m_n - (m_sumX / m_n) * (m_sumX / m_n);
    varY = m_sumYY / m_n - (m_sumY / m_n) * (m_sumY / m_n);
  }
  const double d = (varX < 0 ? 0 : varX) * (varY < 0 ? 0 : varY);
  return d > 0 ? Covariance() / std::sqrt(d) : 0;
}

double CLeastSquares::ResidualStdDev() const {
  if (m_n == 0) return 0;
  double meanSquare = 0;
  if (m_mode == kThroughOrigin) {
    if (m_sumXX == 0) return 0;
    meanSquare = (m_sumYY - m_sumXY * m_sumXY / m_sumXX) / m_n;
  } else {
    const double b = Slope();
    const double a = Intercept();
    // The sum of (y - a - b * x) squared, multiplied out so that the sums suffice. Rounding can
    // push it slightly below zero, hence the test before the root.
    meanSquare =
        (m_sumYY - 2 * a * m_sumY - 2 * b * m_sumXY + 2 * a * b * m_sumX + b * b * m_sumXX + a * a * m_n) / m_n;
  }
  return meanSquare > 0 ? std::sqrt(meanSquare) : 0;
}

// For (0,0), (1,1), (2,3) the squared residuals add up to 1/6 with one degree of freedom, so c is
// 1/6. The weight sum becomes 18, the denominator 216 and the slope variance 1/12. The slope stays
// 1.5, as its numerator and denominator shrink alike. A second call finds c equal to 1, apart from
// rounding.
void CLeastSquares::ScaleByResidualVariance() {
  const int32_t parameters = m_mode == kThroughOrigin ? 1 : 2;
  if (m_count <= parameters) return;
  const double s = ResidualStdDev();
  // A mean square within the rounding of the sums is no residual.
  const double roundoff = 64 * std::numeric_limits<double>::epsilon() * (m_n > 0 ? m_sumYY / m_n : 0);
  if (!(s * s > roundoff)) {
    m_exact = true;
    return;
  }
  // m_count is never scaled, because the degrees of freedom must come from the true number of
  // points.
  const double c = s * s * m_n / (m_count - parameters);
  m_n /= c;
  m_sumX /= c;
  m_sumXX /= c;
  m_sumY /= c;
  m_sumYY /= c;
  m_sumXY /= c;
}

SLineFit CLeastSquares::ScaledFit() {
  ScaleByResidualVariance();
  SLineFit line;
  line.slope = Slope();
  line.slopeError = std::sqrt(SlopeVariance());
  line.intercept = Intercept();
  line.interceptError = std::sqrt(InterceptVariance());
  line.correlation = Correlation();
  return line;
}
