// The alpha-s run: each data set's alpha-s values from the reference isotherm, the fit over the
// alpha-s range and the run's messages.
#include "calc/IsothermInterpolation.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

// Computes one set's result without storing it; RunDataSet, EnsureFirstResult and the plot part
// append it to m_results themselves.
SAlphaSResult CAlphaSReportType::CalculateDataSet(const GAD& set) {
  SAlphaSResult result;
  result.densityFactor = set.Record().m_densityConversionFactor;
  // The options come from the sample's own alpha-s type, not from this object. Without one the
  // result has just its density factor, and Succeeded is false.
  const auto* own = dynamic_cast<const CAlphaSReportType*>(set.FindReportType(kReportTypeId));
  if (!own) return result;
  std::vector<double> pressures;
  std::vector<double> quantities;
  set.GetPlotArrays(pressures, quantities, kRelativeColumn, kReportTypeId, own->GetPressureRange(), kAdsorptionBranch);
  for (size_t k = 0; k < pressures.size() && k < quantities.size(); ++k)
    result.isotherm.emplace_back(pressures[k], quantities[k]);

  const std::vector<CHVPoint>& reference = own->GetReferencePoints();
  const double low = own->GetFitLow();
  const double high = own->GetFitHigh();
  // With an empty reference both limits are 1e-9, so practically every measured pressure falls
  // outside. Otherwise the first and last points are taken as limits, which needs a table in
  // ascending pressure.
  const double first = reference.empty() ? 1e-9 : reference.front().GetX();
  const double last = reference.empty() ? 1e-9 : reference.back().GetX();
  CIsothermInterpolation interpolation;
  interpolation.Build(reference, reference.size(), 0, kMaxReferencePoints);

  std::vector<CHVPoint> fitPoints;
  for (const CHVPoint& point : result.isotherm) {
    const double x = point.GetX();
    // Does not extrapolate: with a reference from 0.05 to 0.8, a point at 0.9 gets the marker and
    // two zero flags. Adding these entries keeps the vectors aligned with isotherm.
    if (x < first || x > last) {
      result.alphaS.emplace_back(-1.0, -1.0);
      result.validFlags.push_back(0);
      result.fitFlags.push_back(0);
      continue;
    }
    const double a = interpolation.ValueAt(x);
    result.alphaS.emplace_back(a, point.GetY());
    result.validFlags.push_back(1);
    // Both ends belong to the range, so an alpha-s of exactly 0.4 is fitted with 0.2 to 0.4.
    const bool inFit = low <= a && a <= high;
    result.fitFlags.push_back(inFit ? 1 : 0);
    if (inFit) fitPoints.emplace_back(a, point.GetY());
  }
  // A straight line needs two points; with fewer, the error is reported and the fit is reset.
  if (fitPoints.size() < 2) {
    AddError(Text(7306));
    result.fit.Reset();
  } else {
    result.fit.Fit(fitPoints.data(), static_cast<uint32_t>(fitPoints.size()));
  }
  return result;
}

bool CAlphaSReportType::RunDataSet(const GAD& set) {
  m_results.push_back(CalculateDataSet(set));
  return m_results.back().Succeeded();
}

void CAlphaSReportType::EnsureFirstResult(const GAD& set) {
  if (m_results.empty()) m_results.push_back(CalculateDataSet(set));
}

const SAlphaSResult& CAlphaSReportType::GetResult(size_t index) const {
  // One shared empty result makes any index readable. A reference into m_results, however, lasts
  // just until the vector grows or is cleared.
  static const SAlphaSResult kEmpty;
  return index < m_results.size() ? m_results[index] : kEmpty;
}

bool CAlphaSReportType::ComputeSurfaceArea(DSurfaceArea0& area) const {
  area.SetValue(0.0);
  return false;
}

bool CAlphaSReportType::GetSPCValue(uint16_t variableId, double& value) const {
  DSurfaceArea0 area;
  // When the id does not match or no area is available, value is left untouched.
  if ((variableId != 136 && variableId != 137) || !ComputeSurfaceArea(area)) return false;
  value = area.GetValue();
  return true;
}
