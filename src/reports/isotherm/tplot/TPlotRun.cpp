// The t-plot run: the engine input of each data set with its total surface area, the run's messages,
// the validation checks and the named results.
#include <algorithm>

#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/isotherm/SurfaceAreaSource.h"
#include "reports/isotherm/tplot/TPlotReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

// Gathers the isotherm points, thickness options and total surface area into one engine input. A
// data set without a t-plot type of its own gives back the input as constructed, with nothing
// filled in.
STPlotInput CTPlotReportType::BuildCalcInput(const GAD& set) const {
  STPlotInput input;
  const auto* own = dynamic_cast<const CTPlotReportType*>(set.FindReportType(kReportTypeId));
  if (!own) return input;
  // The points are limited to the adsorption branch and to the pressure range chosen in the data
  // set's own options.
  set.GetPlotArrays(input.m_pressures, input.m_quantities, kRelativeColumn, kReportTypeId, own->GetPressureRange(),
                    kAdsorptionBranch);
  input.m_densityFactor = set.Record().m_densityConversionFactor;
  // The input holds a pointer to the equation inside the data set's report type, so it must not be
  // used after that type is gone.
  input.m_thickness = &own->GetThicknessEquation();
  input.m_minThickness = own->GetThicknessValue(kMinThickness);
  input.m_maxThickness = own->GetThicknessValue(kMaxThickness);
  input.m_areaCorrection = own->GetThicknessValue(kCorrection);
  // The total surface area by this object's choice.
  if (m_areaSource == kEnteredArea) {
    // The choice is read from this object, not from own, and so is the entered value.
    input.m_betSurfaceArea = m_enteredArea.GetValue();
  } else if (m_areaSource == kBetArea) {
    // The BET type is reached through the CSurfaceAreaSource interface and computes its area for
    // this same data set. If the data set has no such type, the area keeps its initial value.
    if (const auto* bet = dynamic_cast<const CSurfaceAreaSource*>(set.FindReportType(CBETReportType::kReportTypeId)))
      input.m_betSurfaceArea = bet->ComputeSurfaceArea(set);
  } else if (m_areaSource == kLangmuirArea) {
    if (const auto* langmuir =
            dynamic_cast<const CLangmuirReportType*>(set.FindReportType(CLangmuirReportType::kReportTypeId)))
      input.m_betSurfaceArea = langmuir->GetSurfaceArea(set).GetValue();
  }
  return input;
}

// Calculates each data set in turn, keeps each result, failed or not, and turns a failing status
// into an error message. Just the first data set can end the run early.
bool CTPlotReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  if (instanceCount == 0 || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  m_runFailed = 0;
  m_failed.fill(0);
  m_calcs.clear();
  // The smallest of the three limits wins: 30 instances over a list of 28 give 26. This bound
  // keeps m_failed[i] inside its array and GetAt(i) inside the list.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t i = 0; i < count; ++i) {
    m_notes.AddDataSetNote(*this, list, i);
    auto calc = std::make_shared<CTPlotCalc>(BuildCalcInput(*list.GetAt(i)));
    // Stored before the status is looked at, so that positions in m_calcs stay equal to data set
    // positions even after a failure.
    m_calcs.push_back(calc);
    const int32_t status = calc->m_status;
    if (status == CTPlotCalc::kComputed) {
      m_notes.AddSuccessNote(*this);
      continue;
    }
    m_runFailed = 1;
    m_failed[i] = 1;
    switch (status) {
      // Message 5577 belongs to the BET source; 5590 covers both the Langmuir and the entered
      // area.
      case CTPlotCalc::kNoBETArea: AddErrorFromId(m_areaSource == kBetArea ? 5577 : 5590); break;
      case CTPlotCalc::kNotComputed:
      case CTPlotCalc::kTooFewInRange: AddErrorFromId(5576); break;
      case CTPlotCalc::kTooFewPressures: AddErrorFromId(5575); break;
      case CTPlotCalc::kNoThickness: AddErrorFromId(5600); break;
      // Another status adds no message, but the data set has already been marked as failed above.
      default: break;
    }
    // For the first data set, a missing area or too few points in range still lets the run go on;
    // other failures end it. For example, kNoThickness at position 0 returns false with one
    // calculation stored, while at position 1 the loop continues and the run returns true.
    if (i == 0 && status != CTPlotCalc::kNoBETArea && status != CTPlotCalc::kTooFewInRange) return false;
  }
  return true;
}

const CTPlotCalc& CTPlotReportType::GetCalc(size_t index) const {
  // One shared object, made on first use, lets callers read a result without testing for a missing
  // one.
  static const CTPlotCalc kEmpty;
  return index < m_calcs.size() && m_calcs[index] ? *m_calcs[index] : kEmpty;
}

void CTPlotReportType::GetResultValues(std::vector<std::pair<CStr, double>>& values, int dataSetIndex) {
  if (dataSetIndex < 0 || dataSetIndex >= kMaxDataSets) return;
  const CTPlotCalc& calc = GetCalc(static_cast<size_t>(dataSetIndex));
  // Overwrites the entry of that name if the list already has one and appends otherwise, so
  // repeated calls don't pile up duplicates.
  const auto set = [&values](const char16_t* name, double value) {
    for (auto& entry : values)
      if (entry.first == CStr(name)) {
        entry.second = value;
        return;
      }
    values.emplace_back(CStr(name), value);
  };
  set(u"external surface area", calc.m_externalArea);
  set(u"micropore volume", calc.m_microporeVolume);
}

// Validation.

CReportDataItemBase* CTPlotReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                          CReportDataItemBase* after) {
  // Validation performs a complete run of its own, replacing the results of the previous one,
  // before it reads data set 0.
  if (!DoInitReport(list, GetInstanceCount(list))) {
    CReportTextData* text = page.AddTextItem();
    text->SetText(FormatStr(CStr(u"%1% not generated."), GetReportTitle()));
    text->SetRect(SItemRect{0, 0, 775, 25}, false);
    if (after)
      text->AnchorTo(after, 12);
    else
      text->ResetPlacement();
    return text;
  }
  const CTPlotCalc& calc = GetCalc(0);
  CReportLabelValueTable table(&page, SUnitAwareText(GetReportTitle()), 75, 775);
  for (const auto& [label, value] :
       {std::pair<uint32_t, double>{5545, calc.m_externalArea}, std::pair<uint32_t, double>{5574, calc.m_microporeArea},
        std::pair<uint32_t, double>{5573, calc.m_microporeVolume}}) {
    // Zero counts as acceptable: 0.0 gets text 10022 and an empty note, -0.01 gets text 8029 with
    // note 8030. FailsValidation uses the same strict comparison, and the two must agree.
    const bool negative = value < 0.0;
    table.AddRowWithNote(SUnitAwareText(Text(label)), SUnitAwareText(Text(negative ? 8029 : 10022)),
                         SUnitAwareText(negative ? Text(8030) : CStr()));
  }
  table.AddBlankRow();
  return table.PlaceAfter(after);
}

bool CTPlotReportType::FailsValidation(const GADList& /*list*/) const {
  const CTPlotCalc& calc = GetCalc(0);
  return calc.m_externalArea < 0.0 || calc.m_microporeArea < 0.0 || calc.m_microporeVolume < 0.0;
}

bool CTPlotReportType::GetSPCValue(uint16_t variableId, double& value) const {
  const CTPlotCalc& calc = GetCalc(0);
  // On this and the unknown-variable path the caller's value is left untouched, so it means
  // something only after a true answer.
  if (calc.m_status != CTPlotCalc::kComputed) return false;
  switch (variableId) {
    case 110: value = calc.m_microporeArea; return true;
    case 111: value = calc.m_externalArea; return true;
    case 116: value = calc.m_microporeVolume; return true;
    default: return false;
  }
}
