// The BJH run: each data set's engine input from its own sample's options, the engines with the run's
// messages, and the results the summary reads.
#include <algorithm>
#include <cmath>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "sample/document/GasAdsSample.h"

namespace {

constexpr int kCompactNameLength = 54;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

// The method, the branch and the report type id come from this object, but the range, equation,
// correction and size limits come from the report type of the same id found in the data set. An
// overlay is therefore reduced with its own sample's settings and not with those of the report
// being run.
SBJHInput CBJHBaseReportType::BuildCalculationInput(const GAD& set) const {
  SBJHInput input;
  input.m_bjhMethod = IsBJHMethod() ? 1 : 0;
  input.m_adsorptionBranch = IsAdsorptionBranch() ? 1 : 0;
  const auto* own = dynamic_cast<const CBJHBaseReportType*>(set.FindReportType(GetReportTypeId()));
  // Without options of this type in the data set, the input carries only the two flags and no
  // points.
  if (!own) return input;
  TPointPairs points;
  set.GetPointsInRange(points, kRelativeColumn, GetReportTypeId(), own->GetPressureRange(),
                       IsAdsorptionBranch() ? kAdsorptionBranch : kDesorptionBranch, false);
  for (const auto& [p, q] : points) {
    input.m_pressures.push_back(p);
    input.m_quantities.push_back(q);
  }
  input.m_thickness = own->GetThicknessEquation();
  input.m_correction = own->GetCorrection();
  input.m_densityFactor = set.Record().m_densityConversionFactor;
  input.m_kelvinConstant = own->GetAdsorptionParameters().Find(set.GetGasName()).Value(0);
  // The open fraction counts only for the BJH method; any other method gets 0.0, whatever the
  // options store.
  input.m_openFraction = IsBJHMethod() ? own->GetStoredPoreFraction() : 0.0;
  input.m_maxDiameter = own->m_maxPoreSize;
  input.m_minDiameter = own->m_minPoreSize;
  return input;
}

// The wording takes the method and branch of this object, so it fits a status from any data set of
// the run. A status without a case gets the general text, built as "text: method branch".
CStr CBJHBaseReportType::FailureText(int32_t status) const {
  const CStr method = GetMethodName();
  const CStr branch = GetBranchName();
  switch (status) {
    case CBJHCalc::kTooFewPressures: return FormatId(5533, method, branch);
    case CBJHCalc::kTooFewPoints: return FormatId(5534, method, branch, method);
    case CBJHCalc::kNoInterval: return FormatId(5537, method);
    case CBJHCalc::kNoneInRange: return FormatId(5538, method);
    case CBJHCalc::kBadKelvinConstant: return Text(5539);
    case CBJHCalc::kBadDensityFactor: return Text(5540);
    default: return FormatStr(CStr(u"%1%: %2% %3%"), Text(3111), method, branch);
  }
}

// Fills m_calcs, which every result getter reads, so it must run before them. A failure of data
// set 0 ends the run with false, while a later one is reported and skipped. With three sets of
// which the second fails, m_calcs has three entries, m_failed starts 0, 1, 0 and the answer is
// true.
bool CBJHBaseReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  if (instanceCount == 0 || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  m_errorPart = 0;
  m_failed.fill(0);
  m_calcs.clear();
  // A run holds at most 26 data sets, whatever the count asks for.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t n = 0; n < count; ++n) {
    m_notes.AddDataSetNote(*this, list, n);
    auto calc = std::make_shared<CBJHCalc>(BuildCalculationInput(*list.GetAt(n)));
    // Stored before the status is checked, so that a failed set keeps its place and index n in
    // m_calcs stays the data set's index.
    m_calcs.push_back(calc);
    if (calc->m_status != CBJHCalc::kComputed) {
      m_failed[n] = 1;
      m_errorPart = 1;
      AddError(FormatId(n == 0 ? 5535 : 5536, GetMethodName()));
      AddError(FailureText(calc->m_status));
      if (n == 0) return false;
      continue;
    }
    m_notes.AddSuccessNote(*this);
  }
  return true;
}

// An index outside the run answers a shared default calculation, so callers need no null check but
// must test m_status before using the results.
const CBJHCalc& CBJHBaseReportType::GetCalc(size_t index) const {
  static const CBJHCalc kEmpty;
  return index < m_calcs.size() && m_calcs[index] ? *m_calcs[index] : kEmpty;
}

void CBJHBaseReportType::GetIncrementalDistribution(SNamedDataSeries& series, size_t n) const {
  // Such an index leaves the series untouched, even its name.
  if (n >= static_cast<size_t>(kMaxDataSets)) return;
  series.name = CStr(u"incremental distribution");
  const CBJHCalc& calc = GetCalc(n);
  // A set without results gives a single NaN point. The message is repeated only for a set the run
  // reached; an index past m_calcs gets the NaN point in silence.
  if (calc.m_status != CBJHCalc::kComputed) {
    series.xs.push_back(std::nan(""));
    series.ys.push_back(std::nan(""));
    // The data set's failure as the run reported it.
    if (n < m_calcs.size())
      NotifyMessage(FormatId(n == 0 ? 5535 : 5536, GetMethodName()) + CStr(u"\r\n") + FailureText(calc.m_status), 2);
    return;
  }
  CDoubleArray boundaries;
  CDoubleArray increments;
  calc.GetBoundaryDiameters(boundaries);
  calc.GetVolumeIncrements(increments);
  // Increment k lies between boundaries k and k + 1 and is plotted at the second one. Four
  // boundaries and three increments give points at boundaries 1, 2 and 3; the second condition
  // stops the loop if there are too few boundaries.
  for (uint32_t k = 0; k < increments.GetCount() && k + 1 < boundaries.GetCount(); ++k) {
    series.xs.push_back(boundaries[k + 1]);
    series.ys.push_back(increments[k]);
  }
}

// The totals are -1 until the engine computed them.
bool CBJHBaseReportType::HasTotals() const {
  // Only data set 0 supplies the totals. The area must be above zero because GetAverageWidth
  // divides by it, whereas a volume of zero is accepted.
  const CBJHCalc& calc = GetCalc(0);
  return calc.m_status == CBJHCalc::kComputed && calc.m_totalArea > 0.0 && calc.m_totalVolume >= 0.0;
}

DSurfaceArea CBJHBaseReportType::GetCumulativeArea() const {
  return DSurfaceArea(HasTotals() ? GetCalc(0).m_totalArea : 0.0);
}

DPoreVolume CBJHBaseReportType::GetCumulativeVolume() const {
  return DPoreVolume(HasTotals() ? GetCalc(0).m_totalVolume : 0.0);
}

// 4V/A: cm³/g over m²/g in angstroms.
DPoreWidth3 CBJHBaseReportType::GetAverageWidth() const {
  if (!HasTotals()) return DPoreWidth3(0.0);
  const CBJHCalc& calc = GetCalc(0);
  // The factor 1e-6 turns cm³ into m³ and 1e10 turns metres into angstroms. A volume of 0.5 and an
  // area of 200 give 4 * 0.5 / 200 = 0.01, times 1e4 = 100 angstroms.
  return DPoreWidth3(4.0 * calc.m_totalVolume / calc.m_totalArea * 1e-6 * 1e10);
}

double CBJHBaseReportType::GetPoreSizeAtPressure(double relativePressure, const CStr& adsorptiveName) const {
  const Equation* equation = GetThicknessEquation();
  const double factor = m_adsParameters.Find(adsorptiveName).Value(0);
  // The negated comparison also turns away a NaN factor, which a test for factor <= 0.0 would let
  // through.
  if (!equation || !equation->IsUsable() || !(factor > 0.0)) return 0.0;
  return BJHPoreDiameter(relativePressure, factor, *equation);
}

// On false the caller's value is left as it was. The row is chosen by report type id and the
// column by variable id: type 107 with variable 118 answers the cumulative volume, but type 106
// with 118 answers false.
bool CBJHBaseReportType::GetSPCValue(uint16_t variableId, double& value) const {
  if (!HasTotals()) return false;
  struct SIds {
    int type;
    uint16_t area, volume, size;
  };
  static constexpr SIds kIds[] = {
      {106, 112, 117, 125}, {107, 113, 118, 126}, {120, 147, 149, 151}, {121, 148, 150, 152}};
  for (const SIds& ids : kIds) {
    if (ids.type != GetReportTypeId()) continue;
    if (variableId == ids.area)
      value = GetCumulativeArea().GetValue();
    else if (variableId == ids.volume)
      value = GetCumulativeVolume().GetValue();
    else if (variableId == ids.size)
      value = GetAverageWidth().GetValue();
    else
      return false;
    return true;
  }
  return false;
}
