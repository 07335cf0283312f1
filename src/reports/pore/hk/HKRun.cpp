// The HK run: each data set's engine input from its own sample's options, the engines with the run's
// messages, the reference calculations, the results the summary and SPC read, and the validation.
#include <algorithm>

#include "calc/pores/PoreDistribution.h"
#include "foundation/text/Format.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "sample/document/GasAdsSample.h"

namespace {

// This limit applies only to the file name that Heading appends, not to the text before it.
constexpr int kCompactNameLength = 54;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

// Gathers everything the engine needs for one data set. The options come from the HK record stored
// with that set, not from this report object, so overlaid samples may differ in range, adsorbent
// or pore model.
SHKInput CHKReportType::FillHKInput(const GAD& set) const {
  SHKInput input;
  const auto* own = dynamic_cast<const CHKReportType*>(set.FindReportType(kReportTypeId));
  // A set without HK options yields a default-built input. DoInitReport still builds a calculation
  // from it and acts on the resulting status.
  if (!own) return input;
  TPointPairs points;
  set.GetPointsInRange(points, kRelativeColumn, kReportTypeId, own->GetPressureRange(), kAdsorptionBranch, false);
  for (const auto& [p, q] : points) {
    input.m_pressures.push_back(p);
    input.m_quantities.push_back(q);
  }
  // The fit arrays come from a second read over 0 to 1 instead of the chosen range, so narrowing
  // the range changes m_pressures but not the points used for the fit.
  const CPressureRange whole(0.0, 1.0, 1);
  // The same vector serves both reads, so it is emptied to keep points of the first read out of
  // the fit arrays.
  points.clear();
  set.GetPointsInRange(points, kRelativeColumn, kReportTypeId, whole, kAdsorptionBranch, false);
  for (const auto& [p, q] : points) {
    input.m_fitPressures.push_back(p);
    input.m_fitQuantities.push_back(q);
  }
  input.m_adsorbent = own->GetPhysicalParams().GetAdsorbent().m_values;
  input.m_adsorbate = own->GetPhysicalParams().FindAdsorbate(set.GetGasName()).m_values;
  input.m_densityFactor = set.Record().m_densityConversionFactor;
  input.m_temperature = set.Record().m_analysisTemperature;
  input.m_poreModel = own->m_poreModel;
  input.m_smoothing = own->m_smoothDistribution != 0 ? 1 : 0;
  input.m_chengYang = own->m_chengYangCorrection != 0 ? 1 : 0;
  input.m_computeInteraction = own->m_ipSelection == kHKCalculatedIP ? 1 : 0;
  // The entered value is passed on only when it is to be used. With a calculated parameter the
  // input holds 0, so a leftover entry cannot travel along with it.
  input.m_enteredInteraction = input.m_computeInteraction != 0 ? 0.0 : own->m_enteredIP;
  return input;
}

// Index 0 gets a fixed text, later ones a text with the compacted file name. A missing set or
// sample leaves that text without a name.
CStr CHKReportType::Heading(const GADList& list, uint32_t n) const {
  if (n == 0) return Text(5422);
  const GAD* set = list.GetAt(n);
  CGasAdsSample* sample = set ? set->GetSample() : nullptr;
  return Text(5416).Concat(sample ? sample->GetFileName().GetCompactPath(kCompactNameLength) : CStr());
}

// Runs one calculation per data set and collects the messages. It returns false when there is
// nothing to run or when the first set failed; a failed overlay leaves its messages and the run
// goes on.
bool CHKReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  if (instanceCount == 0 || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  m_errorPart = 0;
  m_failed.fill(0);
  m_calcs.clear();
  m_absolutePressures.clear();
  // A run holds at most 26 data sets, whatever the count asks for.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t n = 0; n < count; ++n) {
    const GAD& set = *list.GetAt(n);
    m_notes.AddDataSetNote(*this, list, n);
    // The absolute pressures are kept for the first set only, and they are read with this report's
    // own range.
    if (n == 0) {
      TPointPairs points;
      set.GetPointsInRange(points, kAbsoluteColumn, kReportTypeId, GetPressureRange(), kAdsorptionBranch, false);
      for (const auto& point : points) m_absolutePressures.push_back(point.first);
    }
    auto calc = std::make_shared<CHKCalc>(FillHKInput(set));
    // The calculation is stored before its status is looked at, so index n in m_calcs stays data
    // set n even when a set fails.
    m_calcs.push_back(calc);
    const int32_t status = calc->m_status;
    if (status == CHKCalc::kComputed) continue;
    // The order of the status values matters: from kTooFewPressures upward a set counts as failed.
    // A lower status other than kComputed still adds messages but keeps its results, by the same
    // threshold as HasResults.
    m_failed[n] = status >= CHKCalc::kTooFewPressures ? 1 : 0;
    m_errorPart = 1;
    AddError(Heading(list, n));
    switch (status) {
      case CHKCalc::kTooFewFitPoints:
        AddError(Text(5932));
        AddError(Text(5935));
        break;
      case CHKCalc::kPoorLangmuirFit:
        AddError(Text(5933));
        AddError(Text(5935));
        break;
      case CHKCalc::kCapacityReached:
        AddError(Text(5934));
        AddError(Text(5936));
        break;
      case CHKCalc::kTooFewPressures: AddError(Text(5930)); break;
      default: AddError(Text(5938)); break;
    }
  }
  // The totals, the median and the SPC values are all read from the first set, so the run cannot
  // continue without it.
  if (IsFailed(0)) return false;
  // The reference calculations of the sample with the other pore models, as the plots ask.
  for (int model = 0; model < 3; ++model) {
    // Overlay choices 4, 5 and 6 stand for pore models 0, 1 and 2. If either plot has overlay 5,
    // model 1 is calculated.
    const int overlay = 4 + model;
    const bool asked = GetPlotData(0).GetOverlay() == overlay || GetPlotData(1).GetOverlay() == overlay;
    // The reset comes before the test, so a model that is no longer asked for does not keep the
    // calculation of an earlier run.
    m_modelCalcs[static_cast<size_t>(model)].reset();
    if (!asked) continue;
    // Only the pore model is replaced in the first set's input, so a reference result differs from
    // the main one through the model alone.
    SHKInput input = FillHKInput(*list.GetAt(0));
    input.m_poreModel = model;
    m_modelCalcs[static_cast<size_t>(model)] = std::make_shared<CHKCalc>(input);
  }
  return true;
}

// An index out of range or an empty slot yields one shared default calculation, so callers can
// read a status without testing for null.
const CHKCalc& CHKReportType::GetCalc(size_t index) const {
  static const CHKCalc kEmpty;
  return index < m_calcs.size() && m_calcs[index] ? *m_calcs[index] : kEmpty;
}

// Null means that the model number is out of range or that no plot asked for this model in the
// run.
const CHKCalc* CHKReportType::GetModelCalc(int model) const {
  return model >= 0 && model < 3 ? m_modelCalcs[static_cast<size_t>(model)].get() : nullptr;
}

void CHKReportType::GetIncrementalDistribution(SNamedDataSeries& series, size_t i) const {
  if (i >= static_cast<size_t>(kMaxDataSets) || GetCalc(i).m_status >= CHKCalc::kTooFewPressures) return;
  series.name = CStr(u"incremental distribution");
  const CHKCalc& calc = GetCalc(i);
  // This is a copy because CumulativeToIncremental rewrites the array in place, and the stored
  // calculation must keep its cumulative volumes.
  CDoubleArray increments = calc.m_cumulativeVolumes;
  double first = 0.0;
  double last = 0.0;
  if (!CumulativeToIncremental(calc.m_widths, increments, first, last)) return;
  CImportedPoreDataSet distribution;
  distribution.SetArrays(calc.m_widths, increments, first, last);
  CDoubleArray widths;
  CDoubleArray values;
  // The series pairs xs and ys by position, so arrays of unequal length are refused. The name is
  // already set by then, but the points stay as they were.
  if (!distribution.GetPlotArrays(widths, values) || widths.GetCount() != values.GetCount()) return;
  series.xs = widths.Values();
  series.ys = values.Values();
}

bool CHKReportType::HasResults() const { return GetCalc(0).m_status < CHKCalc::kTooFewPressures; }

DPoreVolume CHKReportType::GetTotalPoreVolume() const {
  return DPoreVolume(HasResults() ? GetCalc(0).m_totalVolume : 0.0);
}

DPressureRel CHKReportType::GetPressureAtTotalPoreVolume() const {
  return DPressureRel(HasResults() ? GetCalc(0).m_totalVolumePressure : 0.0);
}

DPoreWidth3 CHKReportType::GetMedianPoreWidth() const {
  return DPoreWidth3(HasResults() ? GetCalc(0).m_medianWidth : 0.0);
}

// Variable 141 is the total pore volume and 142 the median pore width. For another id, or without
// results, value is left untouched.
bool CHKReportType::GetSPCValue(uint16_t variableId, double& value) const {
  if (!HasResults()) return false;
  if (variableId == 141)
    value = GetTotalPoreVolume().GetValue();
  else if (variableId == 142)
    value = GetMedianPoreWidth().GetValue();
  else
    return false;
  return true;
}

// Validation.

bool CHKReportType::CheckPressures(const GADList& list, CReportLabelValueTable* table) const {
  const GAD* first = list.GetAt(0);
  if (!first) return false;
  TPointPairs points;
  first->GetPointsInRange(points, kRelativeColumn, kReportTypeId, GetPressureRange(), kAdsorptionBranch, false);
  if (points.empty()) {
    if (table) table->AddTextRow(CStr(), CStr());
    return false;
  }
  // One point at or above 0.1 is enough: pressures 0.05 and 0.12 raise the flag, and so does 0.1
  // itself. A false result therefore means that all points lie below 0.1 or that there are none.
  const bool flags = std::any_of(points.begin(), points.end(), [](const auto& point) { return point.first >= 0.1; });
  if (table) {
    table->AddTextRow(Text(8013), flags ? Text(8042) : Text(10022));
    table->AddTextRow(CStr(u" "), flags ? Text(8043) : CStr());
  }
  return flags;
}

CReportDataItemBase* CHKReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                       CReportDataItemBase* after) {
  CReportDataItemBase* note = AddNotGeneratedNote(list, page, after);
  // A returned item other than the anchor is the note itself, and it takes the place of the table.
  if (note != after) return note;
  CReportLabelValueTable table(&page, SUnitAwareText(GetDisplayName()), 75, 775);
  // Called for the rows it adds; the returned flag is not needed here.
  CheckPressures(list, &table);
  table.AddBlankRow();
  return table.PlaceAfter(after);
}
