// Pore-size histograms over n + 1 boundaries and their cumulative and differential curves.
#pragma once

#include "persistence/containers/DoubleArray.h"

class CUnitList;
struct SReportCurve;

// In place: forward, each element adds the one before it; backward, the one after it.
void CumulativeSum(CDoubleArray& values, bool forward);

// Nine-point smoothing derivative stencil (quadratic least squares), for y(k − 4) .. y(k + 4).
inline constexpr double kDerivativeStencil[9] = {-4 / 60.0, -3 / 60.0, -2 / 60.0, -1 / 60.0, 0,
                                                 1 / 60.0,  2 / 60.0,  3 / 60.0,  4 / 60.0};

// Derivative of a cumulative curve over log10 of the boundaries, smoothed through a 200-point Akima grid
// and a nine-point stencil, evaluated at the given diameters; per decade with the log flag, else per
// unit diameter. Not forward negates the results.
void DistributionDerivative(const CDoubleArray& boundaries, const CDoubleArray& cumulative,
                            const CDoubleArray& diameters, CDoubleArray& result, bool forward, bool perLog);

// Turns a cumulative column into increments (see the imported distribution); false for a flat or
// undecidable column, or arrays of different length.
bool CumulativeToIncrements(const CDoubleArray& x, CDoubleArray& y, double& first, double& last);
inline bool CumulativeToIncremental(const CDoubleArray& x, CDoubleArray& y, double& first, double& last) {
  return CumulativeToIncrements(x, y, first, last);
}

class CPoreDistribution {
 public:
  CPoreDistribution() = default;
  // Copies the arrays only when they form a valid distribution.
  CPoreDistribution(const CDoubleArray& boundaries, const CDoubleArray& values);
  virtual ~CPoreDistribution() = default;
  CPoreDistribution(const CPoreDistribution&) = default;
  CPoreDistribution& operator=(const CPoreDistribution&) = default;

  virtual bool GetCumulative(CDoubleArray& out, bool forward) const;
  virtual bool GetDifferential(CDoubleArray& out, bool smoothed) const = 0;
  virtual bool GetLogDifferential(CDoubleArray& out, bool smoothed) const = 0;
  virtual bool GetCumulativeAtBounds(CDoubleArray& bounds, CDoubleArray& cumulative, bool forward) const;

  bool IsValid() const { return m_boundaries.GetCount() != 0 && m_boundaries.GetCount() == m_values.GetCount() + 1; }
  void Set(CDoubleArray boundaries, CDoubleArray values);
  // value(i) over the bin width, or over log10 of the bounds' ratio. A bin of no width has no density
  // (NaN, shown blank).
  bool GetBinDensities(CDoubleArray& out, bool perLog) const;
  bool GetSmoothedDensities(const CDoubleArray& diameters, CDoubleArray& out, bool perLog) const;

  const CDoubleArray& GetBoundaries() const { return m_boundaries; }
  const CDoubleArray& GetValues() const { return m_values; }

 protected:
  CDoubleArray m_boundaries;
  CDoubleArray m_values;
};

class CBJHPoreDistribution : public CPoreDistribution {
 public:
  using CPoreDistribution::CPoreDistribution;
  bool GetDifferential(CDoubleArray& out, bool smoothed) const override;
  bool GetLogDifferential(CDoubleArray& out, bool smoothed) const override;

 private:
  bool Differential(CDoubleArray& out, bool smoothed, bool perLog) const;
};

class CImportedPoreDistribution : public CPoreDistribution {
 public:
  using CPoreDistribution::CPoreDistribution;
  bool GetCumulative(CDoubleArray& out, bool forward) const override;
  bool GetDifferential(CDoubleArray& out, bool smoothed) const override;
  bool GetLogDifferential(CDoubleArray& out, bool smoothed) const override;
  bool GetCumulativeAtBounds(CDoubleArray& bounds, CDoubleArray& cumulative, bool forward) const override;
  bool GetPlotArrays(CDoubleArray& bounds, CDoubleArray& values) const;

  // Curve modes of FillCurve.
  enum ECurveMode : int {
    kCurveCumulative = 0,
    kCurveIncremental = 1,
    kCurveDifferential = 2,
    kCurveLogDifferential = 3
  };
  // Empties the curve's x and y columns and gives them the points of a form: cumulative (with the
  // cumulative option as its direction), incremental, or a differential form (the differential option
  // asks for the smoothed one) at the midpoints of neighbouring sizes, leaving out intervals without
  // width. Sizes go to the display unit of the units, volumes as they are; other modes give no points.
  void FillCurve(SReportCurve& curve, int mode, const CUnitList& units, bool cumulativeOption,
                 bool differentialOption) const;

  double m_startValue = 0;
  double m_endValue = 0;

 private:
  bool Differential(CDoubleArray& out, bool smoothed, bool perLog) const;
  // The values with the start value in front, or the end value appended.
  CDoubleArray Extended() const;
};
