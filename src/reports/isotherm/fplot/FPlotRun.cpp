// The f-plot run: each data set's points inside the reference's range with the reference quantity
// interpolated at each, and the run's messages.
#include <algorithm>

#include "calc/IsothermInterpolation.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/fplot/FPlotReportType.h"

// Clears the result before any check, so an error return never leaves points from an earlier call.
// The reference is passed in because overlays bring their own.
uint32_t CFPlotReportType::CalculateDataSet(const GAD& set, const std::vector<CHVPoint>& reference,
                                            SFPlotResult& result) const {
  result = SFPlotResult();
  // The order of the checks decides which message is given: no reference file, then no sample
  // points, then an empty reference table.
  if (m_referenceFile.GetFullPath().IsEmpty()) return 7346;
  std::vector<double> pressures;
  std::vector<double> quantities;
  set.GetPlotArrays(pressures, quantities, kRelativeColumn, kReportTypeId, GetPressureRange(), kAdsorptionBranch);
  if (pressures.empty()) return 7347;
  if (reference.empty()) return 7345;
  CIsothermInterpolation interpolation;
  interpolation.Build(reference, reference.size(), 0, kMaxReferencePoints);
  // From the first point's x (table order) to the largest x.
  const double first = reference.front().GetX();
  double last = 0.0;
  for (const CHVPoint& point : reference) last = std::max(last, point.GetX());
  for (size_t k = 0; k < pressures.size() && k < quantities.size(); ++k) {
    const double x = pressures[k];
    // Points outside the reference are dropped rather than extrapolated; both ends are kept.
    // Reference pressures 0.05, 0.9, 0.6 in table order give the range 0.05 to 0.9, so 0.02 and
    // 0.95 are left out.
    if (x < first || x > last) continue;
    result.isotherm.emplace_back(x, quantities[k]);
    result.reference.emplace_back(x, interpolation.ValueAt(x));
  }
  return result.reference.empty() ? 7344 : 0;
}

// Adds an entry even when the calculation fails, so that positions in m_results keep matching the
// order of the data sets run.
bool CFPlotReportType::RunDataSet(const GAD& set) {
  m_results.emplace_back();
  const uint32_t error = CalculateDataSet(set, GetReferencePoints(), m_results.back());
  if (error != 0) AddErrorFromId(static_cast<uint16_t>(error));
  return error == 0;
}

// Fills entry 0 when no result exists yet. The error id is dropped here, so no message is added.
void CFPlotReportType::EnsureFirstResult(const GAD& set) {
  if (!m_results.empty()) return;
  m_results.emplace_back();
  CalculateDataSet(set, GetReferencePoints(), m_results.back());
}

// The shared empty result lets callers read any index. A reference into m_results holds only until
// the vector grows or is cleared.
const SFPlotResult& CFPlotReportType::GetResult(size_t index) const {
  static const SFPlotResult kEmpty;
  return index < m_results.size() ? m_results[index] : kEmpty;
}
