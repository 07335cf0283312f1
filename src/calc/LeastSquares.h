// Straight-line least squares from running sums: the line fit of the calculation engines.
#pragma once

#include <cstdint>

// A fitted line with the standard errors of its slope and intercept.
struct SLineFit {
  double slope = 0;
  double slopeError = 0;
  double intercept = 0;
  double interceptError = 0;
  double correlation = 0;
};

class CLeastSquares {
 public:
  enum EMode : int32_t { kLine = 0, kThroughOrigin = 1 };

  // Zeroes the sums, stores the mode (2 and above mean a line) and adds the pairs.
  void Init(int32_t count, const double* x, const double* y, int32_t mode);
  void Reset(int32_t mode);
  void AddPoints(int32_t count, const double* x, const double* y);
  void AddPoint(double x, double y);

  double Slope() const;
  double Intercept() const;
  double SlopeVariance() const;
  double InterceptVariance() const;
  // Intercept of the regression of x on y (line mode only).
  double InverseIntercept() const;
  double Covariance() const;
  double Correlation() const;
  // Root-mean-square residual about the fitted line, dividing by the weight sum.
  double ResidualStdDev() const;
  // Divides the sums by the residual variance (count minus the fitted parameters as degrees of freedom),
  // so that the variances become those of the fitted parameters. A fit without residual, or with no
  // degree of freedom, gets variances of 0.
  void ScaleByResidualVariance();
  // Scales by the residual variance, then answers the line with the square roots of the variances.
  SLineFit ScaledFit();

  int32_t GetCount() const { return m_count; }
  int32_t GetMode() const { return m_mode; }

 private:
  double Denominator() const { return m_n * m_sumXX - m_sumX * m_sumX; }
  bool IsExact() const;

  int32_t m_count = 0;
  double m_n = 0;
  double m_sumX = 0;
  double m_sumXX = 0;
  double m_sumY = 0;
  double m_sumYY = 0;
  double m_sumXY = 0;
  int32_t m_mode = kLine;
  bool m_exact = false;  // set by the scaling when the points lie on the line
};

// Copies a fitted line into the like-named result fields of an engine.
template <typename TEngine>
void StoreFittedLine(const SLineFit& line, TEngine& engine) {
  engine.m_slope = line.slope;
  engine.m_slopeError = line.slopeError;
  engine.m_intercept = line.intercept;
  engine.m_interceptError = line.interceptError;
  engine.m_correlation = line.correlation;
}
