// The BET run: the calculation input of each data set, the results with the run's messages, the
// validation checks and the named results.
#include <algorithm>
#include <cmath>
#include <limits>

#include "persistence/containers/InterpolationTable.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"

namespace {

// Turns the data sets of a run into BET results and judges them. DoInitReport builds an input for
// each set, computes it, stores the result at the set's index and reports messages;
// GetResultValues and GetSPCValue then read what is stored, so they need a run first. The first
// data set decides whether the run succeeds, while later ones can fail singly. ComputeSurfaceArea
// and FailsValidation compute afresh and leave the stored results alone, whereas
// AddValidationItems performs a whole run.
constexpr int kCompactNameLength = 54;
constexpr uint32_t kFitRangeCutText = 5214;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// The low four bits of the status hold the stage reached and the bits above them the reason: 0x12
// is stage 2, not computed, with reason 1.
bool IsComputed(const CNumBETCalculation& result) { return (result.m_status & 0x0F) >= 3; }

// The leading table entries whose relative pressures do not decrease.
uint32_t AscendingCount(const CPressureTable& table) {
  double previous = -1.0;
  uint32_t m = 0;
  for (const CPressureData& point : table.Points()) {
    const double v = point.GetValue(kRelativeColumn);
    // Equal neighbours pass, and the first drop ends the count: 0.05, 0.125, 0.1, 0.2 gives 2, and
    // the later 0.2 is not looked at.
    if (v < previous) break;
    previous = v;
    ++m;
  }
  return m;
}

void AddRowAndNote(CReportLabelValueTable* table, uint32_t label, const CStr& value, uint32_t note) {
  // Without a table the checks only return their verdict, which FailsValidation relies on.
  if (!table) return;
  table->AddRowWithNote(SUnitAwareText(Text(label)), SUnitAwareText(value),
                        SUnitAwareText(note != 0 ? Text(note) : CStr()));
}

}  // namespace

// Input.

SBETInput CBETReportType::BuildCalculationInput(const GAD& set, std::vector<uint32_t>* notes) const {
  SBETInput input;
  input.m_crossSectionalArea = set.Record().m_crossSectionalArea;
  // The fit range, pressure range and exclusions come from the data set, but the pressure table
  // and its switch from this object. A set without BET options yields an input with no points.
  const auto* own = dynamic_cast<const CBETReportType*>(set.FindReportType(kReportTypeId));
  if (!own) return input;
  const double fitStart = own->GetFitRangeStart();
  const double fitEnd = own->GetFitRangeEnd();
  const CPressureRange& range = own->GetPressureRange();
  // The stored range may run either way, so its limits are put in order before use.
  const double low = std::min(range.GetStart(), range.GetEnd());
  const double high = std::max(range.GetStart(), range.GetEnd());

  std::vector<uint16_t> excluded;
  set.GetExclusions(true, kReportTypeId, excluded);
  const std::vector<CPressureData>& points = set.GetMainPoints();
  const size_t adsorption = std::min<size_t>(set.GetAdsorptionCount(), points.size());
  const size_t n = excluded.size();
  // The exclusion list sets the number of points. Entries past the adsorption branch keep their
  // place with zeros, so index k means the same in both lists.
  for (size_t k = 0; k < n; ++k) {
    const double p = k < adsorption ? points[k].GetValue(kRelativeColumn) : 0.0;
    const double q = k < adsorption ? points[k].GetValue(kQuantityColumn) : 0.0;
    uint16_t flags = kPresent;
    // Both limits are inclusive, but p must stay below 1, where the BET transform p/(Q(1-p)) has
    // no finite value.
    if (low <= p && p <= high && p < 1.0 && excluded[k] == 0) flags |= kConsidered;
    input.m_relativePressures.Add(p);
    input.m_quantities.Add(q);
    input.m_flags.Add(flags);
  }
  if (m_usePressureTable == 0 || IsInteractive()) {
    // Only points inside both ranges are fitted: a fit range that reaches past the report pressure range says so.
    if (notes && (std::min(fitStart, fitEnd) < low || std::max(fitStart, fitEnd) > high))
      notes->push_back(kFitRangeCutText);
    for (uint32_t k = 0; k < input.m_flags.GetCount(); ++k) {
      const double p = input.m_relativePressures[k];
      // Tests the fit range alone. With a pressure range of 0.05 to 0.3 and a fit range of 0.05 to
      // 0.4, a point at 0.2 ends with flags 7, one at 0.35 with 5.
      if (fitStart <= p && p <= fitEnd && p < 1.0) input.m_flags.SetAt(k, input.m_flags.GetAt(k) | kFitted);
    }
    return input;
  }
  const uint32_t m = AscendingCount(m_pressureTable);
  // Fewer than three usable table entries leave the measured points in the input with none marked
  // as fitted.
  if (m_pressureTable.Points().empty() || m < 3) {
    if (notes) notes->push_back(8120);
    return input;
  }
  if (!CheckPressureTableCoverage(set)) return input;
  CInterpolationTable curve(input.m_relativePressures, input.m_quantities, CInterpolationTable::kAkima);
  // The table's points replace the measured ones, with quantities read off the interpolated curve.
  // They are tested against the fit range but not the pressure range: flags are 15 inside the fit
  // range, 11 outside it and 9 from 1.0 up.
  SBETInput table;
  table.m_crossSectionalArea = input.m_crossSectionalArea;
  for (uint32_t k = 0; k < m; ++k) {
    const double v = m_pressureTable.GetPoint(k).GetValue(kRelativeColumn);
    table.m_relativePressures.Add(v);
    table.m_quantities.Add(curve.ValueAt(v));
    const uint16_t flags = v >= 1.0                       ? kPresent | kInterpolated
                           : fitStart <= v && v <= fitEnd ? kPresent | kConsidered | kFitted | kInterpolated
                                                          : kPresent | kConsidered | kInterpolated;
    table.m_flags.Add(flags);
  }
  return table;
}

bool CBETReportType::CheckPressureTableCoverage(const GAD& set) const {
  const std::vector<CPressureData>& entries = m_pressureTable.Points();
  // A table this short counts as covered because BuildCalculationInput reports it with its own
  // note.
  if (m_usePressureTable == 0 || entries.size() < 3) return true;
  const std::vector<CPressureData>& points = set.GetMainPoints();
  const size_t adsorption = std::min<size_t>(set.GetAdsorptionCount(), points.size());
  if (adsorption == 0) return false;
  const double first = entries.front().GetValue(kRelativeColumn);
  // A measured point must lie above the last entry but one, not above the last: for 0.05, 0.125,
  // 0.2, 0.275, 0.35 an isotherm reaching 0.3 is enough, provided it starts below 0.05.
  const double secondToLast = entries[entries.size() - 2].GetValue(kRelativeColumn);
  if (!(first > points[0].GetValue(kRelativeColumn))) return false;
  for (size_t k = 1; k < adsorption; ++k)
    if (points[k].GetValue(kRelativeColumn) > secondToLast) return true;
  return false;
}

// Run.

bool CBETReportType::AllDataSetsInRun() const {
  return IsPerDataSet() || (IsInteractive() && IsInteractivePerDataSet());
}

void CBETReportType::AddNotes(const GADList& list, uint32_t i) {
  if (i == 0) {
    const CStr note = Text(5422);
    // The remembered notes are not cleared between runs, so repeating a run does not repeat the
    // message.
    if (note != m_sampleNote) {
      AddError(note);
      m_sampleNote = note;
    }
    return;
  }
  if (!IsPerDataSet()) return;
  const GAD* set = list.GetAt(i);
  CGasAdsSample* sample = set ? set->GetSample() : nullptr;
  const CStr note = Text(5416).Concat(sample ? sample->GetFileName().GetCompactPath(kCompactNameLength) : CStr());
  for (const CStr& remembered : m_overlayFileNotes)
    if (remembered == note) return;
  AddErrorFromId(5417);
  AddError(note);
  // The 25 places match data sets 1 to 25 of a run. Once all are taken, a new note is still
  // reported but not remembered.
  for (CStr& remembered : m_overlayFileNotes)
    if (remembered.IsEmpty()) {
      remembered = note;
      break;
    }
}

bool CBETReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  if (instanceCount == 0 || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  m_errorPart = 0;
  m_failed.fill(0);
  m_results.clear();
  // Counts beyond the list or the 26 data sets of a run are cut to them.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t i = 0; i < count; ++i) {
    const GAD& set = *list.GetAt(i);
    AddNotes(list, i);
    std::vector<uint32_t> notes;
    auto result = std::make_shared<CNumBETCalculation>(BuildCalculationInput(set, &notes));
    for (uint32_t note : notes) AddErrorFromId(static_cast<uint16_t>(note));
    // Stored even when the calculation failed, so that position i stays data set i.
    m_results.push_back(result);
    const bool computed = IsComputed(*result);
    if (!computed) {
      // A status of 0x21 gives reason 2 and message 5213, as does every reason above 1.
      const uint16_t reason = static_cast<uint16_t>(result->m_status >> 4);
      AddErrorFromId(reason == 0 ? 5211 : reason == 1 ? 5212 : 5213);
    }
    const bool covered = CheckPressureTableCoverage(set);
    if (!covered) AddErrorFromId(5150);
    const bool succeeded = computed && covered;
    // Without a result for the first data set there is no report, so the remaining sets are not
    // computed.
    if (i == 0 && !succeeded) {
      m_errorPart = 1;
      AddNotProducedError();
      return false;
    }
    // Unless the run covers each data set, a later failure leaves only its messages, not a failed
    // mark or an error part.
    if (!AllDataSetsInRun()) continue;
    m_failed[i] = succeeded ? 0 : 1;
    if (succeeded) {
      const CStr note = Text(5420);
      if (note != m_overlayNote) {
        AddError(note);
        m_overlayNote = note;
      }
    } else {
      m_errorPart = 1;
    }
  }
  return true;
}

const CNumBETCalculation& CBETReportType::GetResult(size_t index) const {
  // The returned reference is to a stored result and lasts only until the next run clears the
  // list; the shared empty one stays valid.
  static const CNumBETCalculation kEmpty;
  return index < m_results.size() && m_results[index] ? *m_results[index] : kEmpty;
}

double CBETReportType::ComputeSurfaceArea(const GAD& set) const {
  const CNumBETCalculation result(BuildCalculationInput(set));
  return IsComputed(result) ? result.m_surfaceArea : 0.0;
}

void CBETReportType::GetResultValues(std::vector<std::pair<CStr, double>>& values, int dataSetIndex) {
  if (dataSetIndex < 0 || dataSetIndex >= kMaxDataSets) return;
  const CNumBETCalculation& result = GetResult(static_cast<size_t>(dataSetIndex));
  if (!IsComputed(result)) return;
  // An existing entry of the same name is overwritten, so asking for a second data set with the
  // same list replaces the first set's values.
  const auto set = [&values](const char16_t* name, double value) {
    for (auto& entry : values)
      if (entry.first == CStr(name)) {
        entry.second = value;
        return;
      }
    values.emplace_back(CStr(name), value);
  };
  set(u"surface area", result.m_surfaceArea);
  set(u"bet constant", result.m_c);
  set(u"monolayer capacity", result.m_qm);
}

// Validation.

bool CBETReportType::CheckBETConstant(const CNumBETCalculation& result, CReportLabelValueTable* table) {
  // A constant of -20 gets a row with a note, 350 a row without one, and exactly 300 still passes.
  if (result.m_c < 0.0) {
    AddRowAndNote(table, 8003, Text(8004), 8005);
    return true;
  }
  if (result.m_c > 300.0) {
    AddRowAndNote(table, 8003, Text(8006), 0);
    return true;
  }
  AddRowAndNote(table, 8003, Text(10022), 0);
  return false;
}

bool CBETReportType::CheckCorrelation(const CNumBETCalculation& result, CReportLabelValueTable* table) {
  if (result.m_correlation < 0.9975) {
    AddRowAndNote(table, 5180, FormatId(8007, Text(6065)), 8009);
    return true;
  }
  AddRowAndNote(table, 5180, Text(10022), 0);
  return false;
}

bool CBETReportType::CheckSurfaceArea(const CNumBETCalculation& result, CReportLabelValueTable* table) {
  if (result.m_surfaceArea < 0.0) {
    AddRowAndNote(table, 8010, Text(8011), 8012);
    return true;
  }
  AddRowAndNote(table, 8010, Text(10022), 0);
  return false;
}

bool CBETReportType::CheckPressureRange(const CNumBETCalculation& result, CReportLabelValueTable* table) {
  const CDoubleArray& fitted = result.m_selectedPressures;
  // With no fitted points there is nothing to judge: no row is added and no problem flagged.
  if (fitted.IsEmpty()) return false;
  // Only the first and last pressures are compared, which takes the list as ascending. Fitted
  // points from 0.06 to 0.32 are flagged because of the upper end; 0.05 and 0.3 themselves pass.
  if (fitted[0] < 0.05 || fitted[fitted.GetCount() - 1] > 0.3) {
    AddRowAndNote(table, 8013, Text(8014), 8015);
    return true;
  }
  AddRowAndNote(table, 8013, Text(10022), 0);
  return false;
}

CReportDataItemBase* CBETReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                        CReportDataItemBase* after) {
  // This replaces the stored results and may add messages to the run.
  if (!DoInitReport(list, GetInstanceCount(list))) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(FormatStr(CStr(u"%1% not generated."), GetReportTitle()));
    note->SetRect(SItemRect{0, 0, 775, 25}, false);
    if (after)
      note->AnchorTo(after, 12);
    else
      note->ResetPlacement();
    return note;
  }
  CReportLabelValueTable table(&page, SUnitAwareText(GetReportTitle()), 75, 775);
  const CNumBETCalculation& result = GetResult(0);
  CheckBETConstant(result, &table);
  CheckCorrelation(result, &table);
  CheckSurfaceArea(result, &table);
  CheckPressureRange(result, &table);
  table.AddBlankRow();
  return table.PlaceAfter(after);
}

bool CBETReportType::FailsValidation(const GADList& list) const {
  // The checks judge the first data set's fit; computed afresh so that a check changes no run state.
  const GAD* first = list.GetAt(0);
  if (!first) return false;
  const CNumBETCalculation result(BuildCalculationInput(*first));
  bool flagged = CheckBETConstant(result, nullptr);
  // The check stands to the left of the || so that it runs even when an earlier one has already
  // flagged the result.
  flagged = CheckCorrelation(result, nullptr) || flagged;
  flagged = CheckSurfaceArea(result, nullptr) || flagged;
  return CheckPressureRange(result, nullptr) || flagged;
}

bool CBETReportType::GetSPCValue(uint16_t variableId, double& value) const {
  const CNumBETCalculation& result = GetResult(0);
  // Without a computed result, or for an unknown variable, value is left untouched.
  if (!IsComputed(result)) return false;
  switch (variableId) {
    case 108: value = result.m_surfaceArea; return true;
    case 119: value = result.m_c; return true;
    case 120: value = result.m_qm; return true;
    case 121: value = result.m_correlation; return true;
    default: return false;
  }
}
