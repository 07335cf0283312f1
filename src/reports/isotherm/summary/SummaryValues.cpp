/*
 * Derives summary figures from isotherm points and finished results, then judges a figure against
 * its limits. Both lookups first cut the table to a pressure range and prefer an exact match;
 * without one, the first settles on a measured point while the second may interpolate. The area,
 * width, size and porosity functions are closed formulas with their unit factors folded in. For
 * pass/fail, MakePassFailRows obtains a verdict from EvaluatePassFail and turns it into text rows.
 * Nothing is kept between calls, so the order of calls is free.
 */
#include "reports/isotherm/summary/SummaryValues.h"

#include <cmath>

#include "foundation/text/Format.h"
#include "persistence/containers/InterpolationTable.h"

namespace {

constexpr double kAvogadro = 6.02214129e23;
constexpr double kMolarVolumeNm2 = 2.2414e22;  // 22414 cm³ per mole times 1e18 nm² per m²

constexpr uint32_t kPressureSuffixText = 6150;
constexpr uint32_t kNoLimitsText = 6164;
constexpr uint32_t kBelowLowerText = 6165;
constexpr uint32_t kAboveUpperText = 6166;
constexpr uint32_t kPassedText = 6167;

// Both bounds are inclusive and table order is kept, which the callers rely on for tie-breaking
// and for the first and last point.
std::vector<CHVPoint> PointsInRange(const std::vector<CHVPoint>& points, double low, double high) {
  std::vector<CHVPoint> inRange;
  for (const CHVPoint& point : points)
    if (point.GetX() >= low && point.GetX() <= high) inRange.push_back(point);
  return inRange;
}

// The result points into the vector passed in, so that vector must outlive it; the callers
// therefore hold the filtered copy in a local.
const CHVPoint* ExactPoint(const std::vector<CHVPoint>& points, double pressure) {
  for (const CHVPoint& point : points)
    if (point.GetX() == pressure) return &point;
  return nullptr;
}

// The margin takes the limit's definition, so it is shown in the same unit and format. The
// difference arrives in display units; the value SetValueClamped returns is what gets compared
// with the definition's bounds, and beyond a bound the margin becomes that bound.
TFormattedNumeric<double> Margin(const TFormattedNumeric<double>& limit, double displayDifference) {
  TFormattedNumeric<double> margin(limit.GetDefinitionPtr());
  const double value = margin.SetValueClamped(displayDifference);
  const STypedNumberDef<double>& definition = limit.GetDefinition();
  if (value < definition.minimum) margin.SetValue(definition.minimum);
  if (value > definition.maximum) margin.SetValue(definition.maximum);
  return margin;
}

}  // namespace

bool FindNearestIsothermPoint(const std::vector<CHVPoint>& points, double low, double high, double& pressure,
                              double& quantity) {
  const std::vector<CHVPoint> inRange = PointsInRange(points, low, high);
  const CHVPoint* best = ExactPoint(inRange, pressure);
  for (size_t i = 0; best == nullptr && i < inRange.size(); ++i) {
    const CHVPoint& point = inRange[i];
    bool nearest = true;
    // A point is rejected only when another is strictly closer, so equally distant points all
    // qualify and the outer loop stops at the first of them.
    for (const CHVPoint& other : inRange)
      if (std::fabs(other.GetX() - pressure) < std::fabs(point.GetX() - pressure)) nearest = false;
    if (nearest) best = &point;
  }
  if (best == nullptr) return false;
  pressure = best->GetX();
  quantity = best->GetY();
  return true;
}

bool FindQuantityAtPressure(const std::vector<CHVPoint>& points, double low, double high, double& pressure,
                            double& quantity) {
  const std::vector<CHVPoint> inRange = PointsInRange(points, low, high);
  if (const CHVPoint* exact = ExactPoint(inRange, pressure)) {
    quantity = exact->GetY();
    return true;
  }
  if (inRange.size() < 2) return false;
  const CHVPoint& first = inRange.front();
  const CHVPoint& last = inRange.back();
  // The product is negative exactly when pressure lies strictly between the two ends, whether the
  // table rises or falls: for 0.2 between 0.1 and 0.3 it is 0.1 · (−0.1). Zero cannot come from an
  // end point here, because an exact match has already returned.
  if ((pressure - first.GetX()) * (pressure - last.GetX()) < 0) {
    CDoubleArray x;
    CDoubleArray y;
    for (const CHVPoint& point : inRange) {
      x.Add(point.GetX());
      y.Add(point.GetY());
    }
    quantity = CInterpolationTable(x, y, CInterpolationTable::kAkima).ValueAt(pressure);
    return true;
  }
  // Outside the ends nothing is extrapolated. The caller's pressure is overwritten so that it
  // matches the quantity returned.
  const CHVPoint& end = std::fabs(pressure - first.GetX()) <= std::fabs(pressure - last.GetX()) ? first : last;
  pressure = end.GetX();
  quantity = end.GetY();
  return true;
}

// For p = 0.3, V = 100 and σ = 0.162 this gives 0.7 · 100 · 0.162 · 26.868, about 304.7 m²/g.
double SinglePointSurfaceArea(double relativePressure, double quantity, double crossSectionNm2) {
  return (1.0 - relativePressure) * quantity * crossSectionNm2 * kAvogadro / kMolarVolumeNm2;
}

double AveragePoreWidth4VA(double poreVolume, double surfaceArea) {
  if (surfaceArea == 0.0) return 0.0;
  // 1e-6 turns cm³ into m³ and 1e10 turns metres into ångström: 0.5 cm³/g over 200 m²/g gives 100
  // Å.
  return poreVolume * 4.0 / surfaceArea * 1e-6 * 1e10;
}

DNanoparticleSize MakeNanoparticleSize(double surfaceArea, double density) {
  const double product = surfaceArea * density;
  // m²/g times g/cm³ is m²/cm³, whose reciprocal is 1e-6 m, or 10000 Å. An area of 100 with a
  // density of 2 gives 300 Å.
  return DNanoparticleSize(product == 0.0 ? 0.0 : 6.0 / product * 10000.0);
}

DPctPorosity MakePorosity(double poreVolume, double density) {
  if (density == 0.0) return DPctPorosity(0.0);
  // 1/ρ is the solid's volume per gram, so total is solid plus pores: density 2 and pore volume
  // 0.5 add up to 1.0, hence 50 %.
  const double total = 1.0 / density + poreVolume;
  return DPctPorosity(total == 0.0 ? 0.0 : 100.0 * poreVolume / total);
}

SPassFailVerdict EvaluatePassFail(const CSummaryPassFail& entry, double value) {
  SPassFailVerdict verdict;
  // Set before the early return so that a verdict without a failure still carries a margin of 0
  // with a definition behind it.
  verdict.margin = TFormattedNumeric<double>(entry.m_lowerLimit.GetDefinitionPtr(), 0.0);
  if (!entry.m_lowerLimitOn && !entry.m_upperLimitOn) return verdict;
  // The value borrows the lower limit's definition even when only the upper limit is on, so it is
  // rounded by that definition's display rules.
  TFormattedNumeric<double> tested(entry.m_lowerLimit.GetDefinitionPtr());
  tested.SetValue(value);
  const double lower = entry.m_lowerLimit.GetRoundedDisplayValue();
  const double upper = entry.m_upperLimit.GetRoundedDisplayValue();
  const double rounded = tested.GetRoundedDisplayValue();
  // Comparing rounded values keeps the outcome consistent with the printed figures: if 9.96 and a
  // lower limit of 10 both display as 10.0, the test passes.
  if (entry.m_lowerLimitOn && lower > rounded) {
    verdict.outcome = EPassFailOutcome::BelowLower;
    verdict.margin = Margin(entry.m_lowerLimit, lower - rounded);
  } else if (entry.m_upperLimitOn && rounded > upper) {
    verdict.outcome = EPassFailOutcome::AboveUpper;
    verdict.margin = Margin(entry.m_upperLimit, rounded - upper);
  } else {
    verdict.outcome = EPassFailOutcome::Passed;
  }
  return verdict;
}

CStr GetPassFailTestName(const CSummaryPassFail& entry) {
  CStr name = GetPassFailKindName(entry);
  if (entry.GetKind() == EPassFailType::SinglePointAdsPoreVolume)
    name += FormatId(kPressureSuffixText, DPressureRel(entry.m_adsPoreVolumePressure).FormatValue());
  else if (entry.GetKind() == EPassFailType::SinglePointDesPoreVolume)
    name += FormatId(kPressureSuffixText, DPressureRel(entry.m_desPoreVolumePressure).FormatValue());
  return name;
}

std::vector<SPassFailRow> MakePassFailRows(const CSummaryPassFail& entry, double value) {
  std::vector<SPassFailRow> rows;
  if (!entry.m_enabled) return rows;
  const CStr name = GetPassFailTestName(entry);
  const SPassFailVerdict verdict = EvaluatePassFail(entry, value);
  const bool below = verdict.outcome == EPassFailOutcome::BelowLower;
  switch (verdict.outcome) {
    case EPassFailOutcome::NoLimits: rows.push_back({name, CStr::CStrFromId(kNoLimitsText)}); break;
    case EPassFailOutcome::Passed: rows.push_back({name, CStr::CStrFromId(kPassedText)}); break;
    case EPassFailOutcome::BelowLower:
    case EPassFailOutcome::AboveUpper: {
      // From here below alone picks the limit, message and text, so the three always belong to the
      // same side.
      const TFormattedNumeric<double>& limit = below ? entry.m_lowerLimit : entry.m_upperLimit;
      const CStr& message = below ? entry.m_lowerFailMessage : entry.m_upperFailMessage;
      rows.push_back({name, FormatId(below ? kBelowLowerText : kAboveUpperText, limit.FormatWithUnit(),
                                     verdict.margin.FormatWithUnit())});
      if (message.IsEmpty())
        rows.push_back({name, CStr(u" ")});
      else
        rows.push_back({CStr(), message});
      break;
    }
  }
  return rows;
}
