/*
 * Turns volumes held per size interval into running totals and slopes, and a cumulative column
 * back into increments. Plain densities divide each value by its bin width; smoothed ones sum the
 * intervals, pair the sums with boundaries through the virtual GetCumulativeAtBounds and
 * differentiate that curve over log10 of the size. A distribution is either valid, with one
 * boundary more than values, or not, and then the bool getters clear their outputs and return
 * false. The imported kind adds one start or end amount, so its cumulative curve has a point at
 * each boundary.
 */
#include "calc/pores/PoreDistribution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/numbers/UnitSelection.h"
#include "persistence/containers/InterpolationTable.h"
#include "reports/render/graph/ReportCurve.h"

namespace {

constexpr int kGrid = 200;
constexpr double kNoDensity = std::numeric_limits<double>::quiet_NaN();

// A size of zero or less gets 1e-9, practically the logarithm of 1, which keeps log10 from
// yielding minus infinity or NaN.
double Log10OrTiny(double v) { return v > 0 ? std::log10(v) : 1e-9; }

}  // namespace

void CumulativeSum(CDoubleArray& values, bool forward) {
  const uint32_t n = values.GetCount();
  if (n < 2) return;
  if (forward) {
    for (uint32_t i = 1; i < n; ++i) values[i] += values[i - 1];
  } else {
    // The test decrements the unsigned index, so the body runs from n - 2 down to 0 without
    // wrapping.
    for (uint32_t i = n - 1; i-- > 0;) values[i] += values[i + 1];
  }
}

void DistributionDerivative(const CDoubleArray& boundaries, const CDoubleArray& cumulative,
                            const CDoubleArray& diameters, CDoubleArray& result, bool forward, bool perLog) {
  const uint32_t n = std::min(boundaries.GetCount(), cumulative.GetCount());
  result.SetCount(diameters.GetCount());
  if (n == 0) {
    for (double& r : result.Values()) r = 0;
    return;
  }
  CDoubleArray x{std::vector<double>(n)};
  CDoubleArray y{std::vector<double>(n)};
  for (uint32_t i = 0; i < n; ++i) {
    // Backward reads both arrays from the far end, so boundaries that fall from large to small
    // reach the table with rising x.
    const uint32_t k = forward ? i : n - 1 - i;
    x[i] = Log10OrTiny(boundaries[k]);
    y[i] = cumulative[k];
  }
  const CInterpolationTable table(x, y, CInterpolationTable::kAkima);
  const double h = (x[n - 1] - x[0]) / (kGrid - 1);
  double gx[kGrid];
  double gy[kGrid];
  for (int k = 0; k < kGrid; ++k) {
    gx[k] = x[0] + k * h;
    gy[k] = table.ValueAt(gx[k]);
  }
  // Odd reflection about both ends.
  const auto at = [&](int k) {
    // Point -1 becomes 2 * gy[0] - gy[1]: values 5, 7 continue to 3, so a straight slope holds up
    // to the edge.
    if (k < 0) return 2 * gy[0] - gy[-k];
    if (k >= kGrid) return 2 * gy[kGrid - 1] - gy[2 * (kGrid - 1) - k];
    return gy[k];
  };
  double gd[kGrid];
  for (int k = 0; k < kGrid; ++k) {
    double d = 0;
    for (int j = -4; j <= 4; ++j) d += kDerivativeStencil[j + 4] * at(k + j);
    // The stencil sum is the change per grid step. Dividing by h makes it per decade; per unit
    // diameter also divides by D * ln 10, since dD = D * ln 10 * d(log10 D).
    const double divisor = perLog ? h : std::pow(10.0, gx[k]) * std::log(10.0) * h;
    gd[k] = divisor == 0 ? 0 : d / divisor;
  }
  const CInterpolationTable derivative(kGrid, gx, gd, CInterpolationTable::kAkima);
  for (uint32_t i = 0; i < diameters.GetCount(); ++i) {
    const double v = derivative.ValueAt(Log10OrTiny(diameters[i]));
    // A forward sum over falling sizes grows as the size shrinks, so its slope is negative; the
    // sign change makes the density positive.
    result[i] = forward ? v : -v;
  }
}

bool CumulativeToIncrements(const CDoubleArray& x, CDoubleArray& y, double& first, double& last) {
  const uint32_t n = y.GetCount();
  if (x.GetCount() != n) return false;
  uint32_t up = 0;
  uint32_t down = 0;
  for (uint32_t i = 1; i < n; ++i) {
    if (y[i] > y[i - 1]) ++up;
    if (y[i] < y[i - 1]) ++down;
  }
  // Fewer than two points also end here, so y[n - 1] below exists. On failure y, first and last
  // stay untouched.
  if (up == 0 && down == 0) return false;
  bool falling = up == 0;
  if (up > 0 && down > 0) {
    // The minority direction is tolerated if it is under a third of the other, or at most two
    // steps and fewer than the other. With 10 rises, 3 falls pass as rising; with 9 rises, 3 falls
    // are undecidable.
    if (down >= up || (3 * down >= up && down > 2)) {
      if (up >= down || (3 * up >= down && up > 2)) return false;
      falling = true;
    }
  }
  CDoubleArray increments;
  if (falling) {
    // 10, 7, 3 leaves increments 3, 4 and last 3; the rising 2, 5, 9 leaves first 2 and the same
    // increments.
    last = y[n - 1];
    first = 0;
    for (uint32_t i = 0; i + 1 < n; ++i) increments.Add(y[i] - y[i + 1]);
  } else {
    first = y[0];
    last = 0;
    for (uint32_t i = 1; i < n; ++i) increments.Add(y[i] - y[i - 1]);
  }
  y = increments;
  return true;
}

CPoreDistribution::CPoreDistribution(const CDoubleArray& boundaries, const CDoubleArray& values) {
  Set(boundaries, values);
}

void CPoreDistribution::Set(CDoubleArray boundaries, CDoubleArray values) {
  m_boundaries = std::move(boundaries);
  m_values = std::move(values);
  if (!IsValid()) {
    m_boundaries.RemoveAll();
    m_values.RemoveAll();
  }
}

bool CPoreDistribution::GetCumulative(CDoubleArray& out, bool forward) const {
  out.RemoveAll();
  if (!IsValid()) return false;
  out = m_values;
  CumulativeSum(out, forward);
  return true;
}

bool CPoreDistribution::GetCumulativeAtBounds(CDoubleArray& bounds, CDoubleArray& cumulative, bool forward) const {
  bounds.RemoveAll();
  if (!GetCumulative(cumulative, forward)) return false;
  // Going forward, sum i covers bins 0 to i, so it belongs to the far boundary i + 1; the first
  // boundary has no sum.
  bounds.Values().assign(m_boundaries.Values().begin() + 1, m_boundaries.Values().end());
  return true;
}

bool CPoreDistribution::GetBinDensities(CDoubleArray& out, bool perLog) const {
  out.RemoveAll();
  if (!IsValid()) return false;
  const uint32_t n = m_values.GetCount();
  out.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    const double a = m_boundaries[i];
    const double b = m_boundaries[i + 1];
    // Expects falling boundaries: 10 and 8 with value 4 give 2, while rising ones give a negative
    // density. Per log, 100 and 10 divide by 1.
    double divisor = a - b;
    if (perLog) {
      const double ratio = a / b;
      divisor = ratio > 0 ? std::log10(ratio) : 1e-9;
    }
    out[i] = divisor == 0 ? kNoDensity : m_values[i] / divisor;
  }
  return true;
}

bool CPoreDistribution::GetSmoothedDensities(const CDoubleArray& diameters, CDoubleArray& out, bool perLog) const {
  out.RemoveAll();
  CDoubleArray bounds;
  CDoubleArray cumulative;
  // The virtual call lets the imported kind supply its extra point; the derivative then reads
  // backward to match falling sizes.
  if (!GetCumulativeAtBounds(bounds, cumulative, true)) return false;
  DistributionDerivative(bounds, cumulative, diameters, out, false, perLog);
  return true;
}

bool CBJHPoreDistribution::Differential(CDoubleArray& out, bool smoothed, bool perLog) const {
  if (!smoothed) return GetBinDensities(out, perLog);
  if (!IsValid()) {
    out.RemoveAll();
    return false;
  }
  const CDoubleArray at(std::vector<double>(m_boundaries.Values().begin() + 1, m_boundaries.Values().end()));
  return GetSmoothedDensities(at, out, perLog);
}

bool CBJHPoreDistribution::GetDifferential(CDoubleArray& out, bool smoothed) const {
  return Differential(out, smoothed, false);
}

bool CBJHPoreDistribution::GetLogDifferential(CDoubleArray& out, bool smoothed) const {
  return Differential(out, smoothed, true);
}

CDoubleArray CImportedPoreDistribution::Extended() const {
  CDoubleArray values;
  // A positive start value goes in whatever the end value is, and two zeros give a leading 0.
  // Start 2 with values 3, 4 sums forward to 2, 5, 9; start 0 and end 3 with the same values sums
  // backward to 10, 7, 3.
  if (m_startValue > 0 || m_endValue == 0) values.Add(m_startValue);
  for (double v : m_values.Values()) values.Add(v);
  if (!(m_startValue > 0 || m_endValue == 0)) values.Add(m_endValue);
  return values;
}

bool CImportedPoreDistribution::GetCumulative(CDoubleArray& out, bool forward) const {
  out.RemoveAll();
  if (!IsValid()) return false;
  out = Extended();
  CumulativeSum(out, forward);
  return true;
}

bool CImportedPoreDistribution::GetCumulativeAtBounds(CDoubleArray& bounds, CDoubleArray& cumulative,
                                                      bool forward) const {
  bounds.RemoveAll();
  if (!GetCumulative(cumulative, forward)) return false;
  bounds = m_boundaries;
  if (bounds.GetCount() != cumulative.GetCount()) {
    bounds.RemoveAll();
    cumulative.RemoveAll();
    return false;
  }
  return true;
}

bool CImportedPoreDistribution::GetPlotArrays(CDoubleArray& bounds, CDoubleArray& values) const {
  bounds.RemoveAll();
  values.RemoveAll();
  if (!IsValid()) return false;
  bounds = m_boundaries;
  values = Extended();
  return true;
}

bool CImportedPoreDistribution::Differential(CDoubleArray& out, bool smoothed, bool perLog) const {
  if (!smoothed) return GetBinDensities(out, perLog);
  if (!IsValid()) {
    out.RemoveAll();
    return false;
  }
  CDoubleArray mid;
  for (uint32_t i = 0; i + 1 < m_boundaries.GetCount(); ++i) mid.Add((m_boundaries[i] + m_boundaries[i + 1]) / 2);
  return GetSmoothedDensities(mid, out, perLog);
}

bool CImportedPoreDistribution::GetDifferential(CDoubleArray& out, bool smoothed) const {
  return Differential(out, smoothed, false);
}

bool CImportedPoreDistribution::GetLogDifferential(CDoubleArray& out, bool smoothed) const {
  return Differential(out, smoothed, true);
}

void CImportedPoreDistribution::FillCurve(SReportCurve& curve, int mode, const CUnitList& units, bool cumulativeOption,
                                          bool differentialOption) const {
  const std::shared_ptr<CDataSetColumn> xColumn = curve.GetXColumn();
  const std::shared_ptr<CDataSetColumn> yColumn = curve.GetYColumn();
  // Clearing comes first, so a failed or unknown mode leaves empty columns, not the old points.
  if (xColumn) xColumn->Clear();
  if (yColumn) yColumn->Clear();
  CDoubleArray x;
  CDoubleArray y;
  bool formed = false;
  switch (mode) {
    case kCurveCumulative: formed = GetCumulativeAtBounds(x, y, cumulativeOption); break;
    case kCurveIncremental: formed = GetPlotArrays(x, y); break;
    case kCurveDifferential:
    case kCurveLogDifferential:
      formed = mode == kCurveDifferential ? GetDifferential(y, differentialOption)
                                          : GetLogDifferential(y, differentialOption);
      for (uint32_t i = 0; i + 1 < m_boundaries.GetCount(); ++i) x.Add((m_boundaries[i] + m_boundaries[i + 1]) / 2);
      break;
    default: break;
  }
  if (!formed || !xColumn || !yColumn) return;
  const uint32_t n = std::min(x.GetCount(), y.GetCount());
  for (uint32_t i = 0; i < n; ++i) {
    // Skipping the whole pair keeps both columns the same length.
    if (!std::isfinite(y[i])) continue;
    xColumn->AppendNumber(units.ToDisplay(x[i]));
    yColumn->AppendNumber(y[i]);
  }
}
