/*
 * Fits a measured isotherm as a non-negative combination of a model's kernel columns and reports
 * pore area and volume by width. A constructor loads or takes the model, prepares it for the
 * isotherm and hands it to Fit; two isotherms are first merged into one model. Fit has
 * BuildDFTSystem assemble the equations with optional smoothing rows, solves them and spreads the
 * solution over the result arrays. The density and total methods then read those arrays and do no
 * fitting. Checks run in order, and an early failure leaves its reason in m_status and skips the
 * fit.
 */
#include "calc/pores/DFTCalc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/pores/NumNNLS.h"

namespace {

// A ratio that is zero or negative gives a tiny positive step instead of an invalid logarithm. A
// ratio of 1, from a repeated width, still gives 0, which callers have to handle.
double LogOf(double ratio) { return ratio > 0 ? std::log10(ratio) : 1e-9; }

// A bin of no width (repeated widths) has no density; reports leave it blank.
constexpr double kNoDensity = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double LogBinWidth(const CDoubleArray& widths, uint32_t i) {
  const uint32_t n = widths.GetCount();
  // A width of 1 leaves a value unchanged when it is divided by the bin.
  if (n == 0 || i >= n) return 1;
  const auto end = [](double ratio) { return ratio > 0 ? std::log10(ratio) : 1e-9; };
  if (n == 1) return 1;
  if (i == 0) return end(widths[1] / widths[0]);
  if (i == n - 1) return end(widths[i] / widths[i - 1]);
  // An inner bin reaches halfway to both neighbours on the log scale, while an end bin takes the
  // full step to its one neighbour. Widths of 10, 20 and 40 all get 0.301.
  const double ratio = widths[i + 1] / widths[i - 1];
  return ratio > 0 ? 0.5 * std::log10(ratio) : 5e-10;
}

double LogRoughness(const CDoubleArray& widths, const CDoubleArray& values) {
  const uint32_t n = widths.GetCount();
  if (values.GetCount() != n || n < 3) return 0;
  // The mean log step over the first n − 1 widths. For 10, 20, 40 and 80 it is log10(40 / 10) / 2
  // = 0.301.
  const double b = LogOf(widths[n - 2] / widths[0]) / (n - 2);
  double sum = 0;
  for (uint32_t i = 1; i + 1 < n; ++i) {
    const double d = LogOf(widths[i] / widths[i - 1]) / b;
    const double f = LogOf(widths[i + 1] / widths[i]) / b;
    const double u = (d + f) / 2;
    // On an evenly log-spaced grid the divisors are all 1, and this is the plain second difference
    // v0 − 2·v1 + v2. Uneven steps weight each value by its own bin and spacing.
    const double term = values[i - 1] / (LogBinWidth(widths, i - 1) / b * d * u) -
                        2 * values[i] / (LogBinWidth(widths, i) / b * f * d) +
                        values[i + 1] / (LogBinWidth(widths, i + 1) / b * f * u);
    sum += term * term;
  }
  return std::sqrt(sum / (n - 2));
}

SDFTSystem BuildDFTSystem(const CDFTModelBase& model, double lambda, bool logSpacing) {
  SDFTSystem out;
  const uint32_t allWidths = model.m_widths.GetCount();
  for (uint32_t j = 0; j < allWidths && j < model.m_widthMask.size(); ++j)
    if (model.m_widthMask[j]) out.m_columns.push_back(j);
  for (uint32_t i = 0; i < model.m_pressureMask.size(); ++i)
    if (model.m_pressureMask[i]) out.m_rows.push_back(i);
  const std::vector<uint32_t>& columns = out.m_columns;
  const std::vector<uint32_t>& rows = out.m_rows;
  const uint32_t m = static_cast<uint32_t>(columns.size());
  const uint32_t p = static_cast<uint32_t>(rows.size());
  // A second difference needs three widths, so a smaller fit goes without smoothing whatever
  // lambda is.
  const bool penalty = lambda != 0 && m >= 3;
  CDoubleMatrix& system = out.m_matrix;
  RealMatrixResize(system, p + (penalty ? m - 2 : 0), m);
  CDoubleArray& rhs = out.m_rhs;
  // The smoothing rows keep the target 0, which pulls the second differences of the solution
  // towards 0.
  rhs.Values().assign(system.GetRowCount(), 0.0);
  double squares = 0;
  for (uint32_t r = 0; r < p; ++r) {
    for (uint32_t c = 0; c < m; ++c) {
      const double a = model.m_kernel.GetAt(rows[r], columns[c]);
      system.SetAt(r, c, a);
      squares += a * a;
    }
    rhs[r] = model.m_targets.GetAt(rows[r]);
  }
  if (!penalty) return out;
  // A row of 1, −2, 1 has a sum of squares of 6, so lambda = 1 gives the smoothing rows the same
  // total weight as the kernel. With five widths and squares = 72, s is sqrt(72 / 18) = 2.
  const double s = lambda * std::sqrt(squares / ((m - 2) * 6.0));
  CDoubleArray used;
  for (uint32_t c : columns) used.Add(model.m_widths[c]);
  const double f = LogOf(used[m - 2] / used[0]) / (m - 2);
  for (uint32_t j = 1; j + 1 < m; ++j) {
    double c0 = s, c1 = -2 * s, c2 = s;
    if (logSpacing) {
      const double e = LogOf(used[j] / used[j - 1]) / f;
      const double d = LogOf(used[j + 1] / used[j]) / f;
      const double mu = (d + e) / 2;
      double d0 = LogBinWidth(used, j - 1) / f * mu * e;
      double d1 = LogBinWidth(used, j) / f * d * e;
      double d2 = LogBinWidth(used, j + 1) / f * mu * d;
      // Repeated widths make a log step 0. The row falls back to plain second differences, and the
      // flag lets Fit record this in its status.
      if (d0 == 0 || d1 == 0 || d2 == 0) {
        out.m_zeroLogDivisor = true;
        d0 = d1 = d2 = 1;
      }
      c0 = s / d0;
      c1 = -2 * s / d1;
      c2 = s / d2;
    }
    // Smoothing rows follow the p measured rows, the first one, for j = 1, at row p.
    system.SetAt(p + j - 1, j - 1, c0);
    system.SetAt(p + j - 1, j, c1);
    system.SetAt(p + j - 1, j + 1, c2);
  }
  return out;
}

CDFTCalc::CDFTCalc(const SDFTInput& input) : m_lambda(input.m_regularisation), m_dual(input.m_model2.m_read) {
  if (!input.m_model1.m_read) return;
  m_kind = input.m_model1.m_kind;
  CDFTModel model(input.m_model1.m_path);
  if (!model.IsValid()) return;
  // Set before the checks, so that each failure below, or a finding in Fit, can overwrite it. The
  // returns above leave the initial status.
  m_status = kComputed;
  m_measuredPressures.Values() = input.m_pressures1;
  m_measuredQuantities.Values() = input.m_quantities1;
  // Counts the first isotherm alone. In a dual fit it marks where the second one begins in the
  // joined arrays.
  m_pointCount = static_cast<int32_t>(input.m_pressures1.size());
  if (m_dual) {
    m_measuredPressures.Values().insert(m_measuredPressures.Values().end(), input.m_pressures2.begin(),
                                        input.m_pressures2.end());
    m_measuredQuantities.Values().insert(m_measuredQuantities.Values().end(), input.m_quantities2.begin(),
                                         input.m_quantities2.end());
  }
  if (!model.m_header.GasMatches(input.m_gas1)) {
    m_status = kGasMismatch;
    return;
  }
  if (!model.m_header.TemperatureMatches(input.m_temperature1)) {
    m_status = kTemperatureMismatch;
    return;
  }
  if (model.PrepareForIsotherm(input.m_pressures1, input.m_quantities1) != CDFTModel::kValid) {
    m_status = kPreparationFailed;
    return;
  }
  if (m_dual) {
    CDFTModel second(input.m_model2.m_path);
    if (!second.IsValid()) {
      m_status = kDualFailed;
      return;
    }
    if (!second.m_header.GasMatches(input.m_gas2)) {
      m_status = kGas2Mismatch;
      return;
    }
    if (!second.m_header.TemperatureMatches(input.m_temperature2)) {
      m_status = kTemperature2Mismatch;
      return;
    }
    if (second.PrepareForIsotherm(input.m_pressures2, input.m_quantities2) != CDFTModel::kValid) {
      m_status = kPreparationFailed;
      return;
    }
    const CDFTDualModel dual(&model, &second);
    if (!dual.IsValid()) {
      m_status = kDualFailed;
      return;
    }
    // Fit takes a single model, so the combined data must be in it before this block ends and
    // destroys both second and dual.
    model.CopyBaseFrom(dual);
  }
  Fit(model, input.m_logSpacing != 0);
}

CDFTCalc::CDFTCalc(CDFTModel& model, const std::vector<double>& pressures, const std::vector<double>& quantities,
                   double regularisation, bool logSpacing)
    : m_lambda(regularisation), m_kind(model.GetKind()) {
  if (!model.IsValid()) return;
  m_status = kComputed;
  m_measuredPressures.Values() = pressures;
  m_measuredQuantities.Values() = quantities;
  m_pointCount = static_cast<int32_t>(pressures.size());
  // Prepares the caller's own model in place. Unlike the other constructor, this one compares
  // neither gas nor temperature.
  if (model.PrepareForIsotherm(pressures, quantities) != CDFTModel::kValid) {
    m_status = kPreparationFailed;
    return;
  }
  Fit(model, logSpacing);
}

void SetUpDFTSolver(CNumNNLS& nnls, const SDFTSystem& system) {
  const size_t m = system.m_columns.size();
  const size_t p = system.m_rows.size();
  double largest = 0;
  for (uint32_t r = 0; r < p; ++r) largest = std::max(largest, system.m_rhs[r]);
  // With more pressures than widths (a measured isotherm on a kernel) the all-free start factors every width,
  // then drops most of them again round by round and adds them back one by one: the solve starts from none
  // there, its entering test tight enough to end where the free start ends (scipy's nnls, to 1e-7). A square
  // or wide system, whose free start may settle on another of its solutions, keeps the free start.
  const bool fromZero = p > m;
  nnls.SetStartMode(fromZero ? CNumNNLS::kAllZero : CNumNNLS::kAllFree);
  nnls.SetTolerance(1e-7);
  // Scaled by the largest target, so the test does not depend on the size of the quantities. A
  // largest target of 100 gives 1e-9 from the empty start and 1e-3 from the free one.
  nnls.SetGradientThreshold((fromZero ? 1e-11 : 1e-5) * largest);
  nnls.SetMaxIterations(100);
}

void CDFTCalc::Fit(CDFTModel& model, bool logSpacing) {
  const uint32_t allWidths = model.m_widths.GetCount();
  m_modelWidths = model.m_widths.Values();
  // Compares neighbours, so equal widths must be adjacent to be found. The fit still runs, but
  // without log spacing.
  for (uint32_t j = 1; j < allWidths; ++j)
    if (m_modelWidths[j] == m_modelWidths[j - 1]) m_status = kRepeatedWidth;
  const bool useLog = logSpacing && model.GetKind() != 1 && m_status != kRepeatedWidth;

  SDFTSystem built = BuildDFTSystem(model, m_lambda, useLog);
  if (built.m_zeroLogDivisor) m_status = kDualFailed;
  const CDoubleMatrix& system = built.m_matrix;
  const CDoubleArray& rhs = built.m_rhs;
  const uint32_t m = static_cast<uint32_t>(built.m_columns.size());
  const uint32_t p = static_cast<uint32_t>(built.m_rows.size());
  // The solver is given pointers into built, and x below refers to the solver's own solution, so
  // both must live until the results are copied.
  CNumNNLS nnls(&system, &rhs);
  SetUpDFTSolver(nnls, built);
  nnls.Run();
  const CDoubleArray& x = nnls.GetSolution();

  for (int32_t i = model.m_firstPressure; i <= model.m_lastPressure && i >= 0; ++i) {
    // Takes row k of the system as pressure m_firstPressure + k, which needs the mask to select
    // that range without gaps.
    const uint32_t k = static_cast<uint32_t>(i - model.m_firstPressure);
    m_fitPressures.Add(model.m_pressures.GetAt(static_cast<uint32_t>(i)));
    m_fitTargets.Add(model.m_targets.GetAt(static_cast<uint32_t>(i)));
    double fitted = 1.0;
    if (k < p && x.GetCount() == m) {
      fitted = 0;
      for (uint32_t c = 0; c < m; ++c) fitted += system.GetAt(k, c) * x[c];
    }
    m_fitQuantities.Add(fitted);
  }
  m_firstModelRows =
      model.m_firstModelRows > 0 ? model.m_firstModelRows : static_cast<int32_t>(m_fitPressures.GetCount());

  // Widths the fit did not use have no solution value.
  uint32_t position = 0;
  double volumeBelow = 0;
  for (uint32_t j = 0; j < allWidths; ++j) {
    const bool used = j < model.m_widthMask.size() && model.m_widthMask[j];
    // The solution has entries for used widths alone, so position counts those while j runs over
    // the whole model.
    const double area = used && position < x.GetCount() ? x[position] : 0;
    if (used) ++position;
    const double factor = model.GetGeometry(static_cast<int32_t>(j)) == 1 ? 4 : 2;
    // Volume is A·d / 4 for a cylinder and A·w / 2 between parallel walls, and 1e-4 takes m² times
    // Å to cm³. An area of 100 m² at 20 Å gives 0.05 or 0.1 cm³.
    const double volume = area / factor * model.m_widths[j] * 1e-4;
    const int32_t index = static_cast<int32_t>(j);
    // Widths outside the reported range are not listed: narrower ones keep their volume, wider
    // ones their area.
    if (index < model.m_firstWidth) {
      volumeBelow += volume;
    } else if (index <= model.m_lastWidth) {
      m_widths.Add(model.m_widths[j]);
      m_areaIncrements.Add(area);
      m_volumeIncrements.Add(volume);
    } else {
      m_areaBeyond += area;
    }
  }
  m_volumeBelow = volumeBelow;
  double area = 0;
  // For kind 0 the running volume starts with the pores below the range, so TotalVolume includes
  // them. The running area starts at 0 in every case.
  double volume = model.GetKind() == 0 ? volumeBelow : 0;
  for (uint32_t i = 0; i < m_widths.GetCount(); ++i) {
    area += m_areaIncrements[i];
    volume += m_volumeIncrements[i];
    m_cumulativeArea.Add(area);
    m_cumulativeVolume.Add(volume);
  }
  // Measures roughness on the scale that the smoothing used: log-weighted over the reported
  // widths, or plain second differences over the whole solution.
  if (useLog) {
    m_roughness = LogRoughness(m_widths, m_areaIncrements);
  } else if (m >= 3 && x.GetCount() == m) {
    double sum = 0;
    for (uint32_t i = 2; i < m; ++i) {
      const double d = x[i - 2] - 2 * x[i - 1] + x[i];
      sum += d * d;
    }
    m_roughness = std::sqrt(sum / (m - 2));
  }
  m_widerExcluded = model.m_lastWidth < static_cast<int32_t>(allWidths) - 1;
  m_narrowerExcluded = model.m_firstWidth > 0;
}

double CDFTCalc::PerWidth(const CDoubleArray& values, uint32_t i) const {
  const uint32_t n = m_widths.GetCount();
  if (n < 2 || i >= n) return 0;
  // Widths of 10, 12 and 16 give bins of 2, 3 and 4: a full step at the ends and half the span
  // between neighbours inside.
  const double bin = i == 0       ? m_widths[1] - m_widths[0]
                     : i == n - 1 ? m_widths[n - 1] - m_widths[n - 2]
                                  : (m_widths[i + 1] - m_widths[i - 1]) / 2;
  return bin == 0 ? kNoDensity : values.GetAt(i) / bin;
}

double CDFTCalc::PerLogWidth(const CDoubleArray& values, uint32_t i) const {
  const double bin = LogBinWidth(m_widths, i);
  return bin == 0 ? kNoDensity : values.GetAt(i) / bin;
}

double CDFTCalc::TotalVolume() const {
  const uint32_t n = m_cumulativeVolume.GetCount();
  return n ? m_cumulativeVolume[n - 1] : 0;
}

double CDFTCalc::TotalArea() const {
  const uint32_t n = m_cumulativeArea.GetCount();
  double total = n ? m_cumulativeArea[n - 1] : 0;
  // The running sum stops at the widest reported pore, so the area beyond it is added here, except
  // for kind 1.
  if (m_widerExcluded && m_kind != 1) total += m_areaBeyond;
  return total;
}

double CDFTCalc::FitStandardDeviation() const {
  const uint32_t n = m_fitTargets.GetCount();
  double sum = 0;
  for (uint32_t i = 0; i < n; ++i) sum += Residual(i) * Residual(i);
  // The test on sum also covers an empty fit, where dividing by n would be 0 / 0.
  return sum > 0 ? std::sqrt(sum / n) : 0;
}

double CDFTCalc::RelativeResidual(uint32_t i) const {
  const double target = m_fitTargets.GetAt(i);
  if (target == 0) return 0;
  // A small target can make the ratio huge: a residual of 2 on a target of 0.1 is 20 and is
  // returned as 9.9999.
  return std::clamp(Residual(i) / target, -9.9999, 9.9999);
}
