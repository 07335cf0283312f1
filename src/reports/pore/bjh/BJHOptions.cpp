// The BJH types' section of the options report and their validation checks.
#include <algorithm>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/common/PorePlotNames.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }
CStr PoreDimensionWord() { return GetUnitSelection_BJHPoreDim()->GetSelectedText(); }

// A check's row: the verdict and its advice when it flags, string 10022 and no advice when it passes.
bool CheckRow(CReportLabelValueTable* table, const CStr& label, bool flags, const CStr& verdict, uint32_t advice) {
  // The table is optional: with null the function only answers whether the check flags.
  // FailsValidation relies on this to run the same checks without output, so the rule and its
  // printed row can't drift apart.
  if (table) {
    table->AddTextRow(label, flags ? verdict : Text(10022));
    // The advice row is written even when the check passes, with an empty value, so each check
    // takes up the same three rows.
    table->AddTextRow(CStr(u" "), flags ? Text(advice) : CStr());
    table->AddBlankRow();
  }
  return flags;
}

}  // namespace

// Adds the type's settings tables and returns the last item placed. Each table is anchored to the
// one before it through last, so a new table has to update last as well or the next one would be
// laid over it.
CReportDataItemBase* CBJHBaseReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                        CReportDataItemBase* after) {
  const bool titles = options.ShowsHeadings();
  auto table =
      CReportLabelValueTable::CReportLabelValueTableShowTitle(titles, &page, SUnitAwareText(GetDisplayName()), 75, 775);
  if (const Equation* equation = GetThicknessEquation()) equation->AddToOptionsTable(*table);
  const CStr word = PoreDimensionWord();
  // The limits are passed as DPoreSize values for the placeholder, not as finished text, so the
  // text keeps the typed size and not a number already rounded.
  table->AddRow(SUnitAwareText(FormatId(5360, word)), SUnitAwareText(CStr(u"{%0%}"), {DPoreSize(m_minPoreSize)}));
  table->AddRow(SUnitAwareText(FormatId(5361, word)), SUnitAwareText(CStr(u"{%0%}"), {DPoreSize(m_maxPoreSize)}));
  // The fraction is printed for the BJH method only; the Dollimore-Heal types skip the row here
  // and in the tabular report.
  if (IsBJHMethod()) table->AddNumberRow(5362, 2, m_poreFraction);
  table->AddTextRow(Text(5531), Text(m_poreDimensionFlag != 0 ? 10348 : 10349));
  table->AddTextRow(Text(5532), Text(m_cumulativePlotData != 0 ? 5459 : 5448));
  table->AddBlankRow();
  const CStr length = GetUT_SmallLength().GetLabel();
  table->AddTextRow(CStr(u" "), Text(5523));
  table->AddTextRow(Text(5524), FormatId(5525, length));
  // Unused entries are left out. The stored value is converted to the display length to agree with
  // the unit label printed beside it.
  for (const AdsData& entry : m_adsParameters.GetEntries())
    if (!entry.IsEmpty())
      table->AddNumberRowText(entry.GetName(), 5, GetUT_SmallLength().ToDisplay(entry.Value(0)), length);
  table->AddBlankRow();
  const uint32_t tabularLabel = IsBJHMethod() ? 5270 : 7850;
  table->AddYesNoRow(tabularLabel, m_parts[0] != 0);
  // Part words count from 1 for the plots because word 0 is the tabular report, so word i belongs
  // to plot i - 1.
  for (int i = 1; i <= kPlotCount; ++i)
    table->AddYesNoRowText(GetOverlayName(GetPlotData(i - 1).GetYQuantity()), m_parts[static_cast<size_t>(i)] != 0);
  table->AddBlankRow();
  CReportDataItemBase* last = table->PlaceAfter(after);

  if (m_parts[0] != 0) {
    auto tabular = CReportLabelValueTable::CReportLabelValueTableShowTitle(titles, &page,
                                                                           SUnitAwareText(Text(tabularLabel)), 75, 775);
    tabular->AddTextRow(Text(5526), m_tabularKind != 0 ? Text(5530) : FormatId(5527, word));
    tabular->AddTextRow(Text(6420), CStr());
    for (int i = 0; i < 6; ++i) {
      const int kind = m_columns.GetColumn(i);
      // A kind above 11 names no column and gets no row. The row label depends on the position i,
      // so the columns after it keep their own numbers: position 2 uses text 6423 even if position
      // 1 was skipped.
      if (kind > 11) continue;
      const auto id = static_cast<uint32_t>(5380 + kind);
      CStr value = CStr::CStrFromId(id);
      // The texts for pore sizes need the selected dimension's word, and the four differential
      // ones its label; the other texts have no placeholder to fill.
      if (kind == 1 || kind == 11) value = FormatId(id, word);
      if (kind == 4 || kind == 5 || kind == 8 || kind == 9) value = FormatId(id, GetUT_BJHPoreDim().GetLabel());
      tabular->AddTextRow(Text(static_cast<uint32_t>(6421 + i)), value);
    }
    if (m_tabularKind == 0) m_fixedTable.PrintOptions(*tabular);
    last = tabular->PlaceAfter(last);
  }
  const CUnitList xUnits = GetUT_SmallLength().Compose(GetUT_BJHPoreDim());
  for (int i = 0; i < kPlotCount; ++i) {
    // Only plots that are switched on describe their axes and overlay, with the same shift between
    // part word and plot index as above.
    if (m_parts[static_cast<size_t>(i + 1)] == 0) continue;
    const CBJHPlotData& plot = GetPlotData(i);
    const CStr name = GetOverlayName(plot.GetYQuantity());
    last = plot.AppendAxisSummary(page, last, xUnits, plot.GetYUnits(), name, true, false, titles);
    auto overlay = CReportLabelValueTable::CReportLabelValueTableShowTitle(
        titles, &page, SUnitAwareText(name.Concat(Text(3073))), 75, 775);
    overlay->AddTextRow(Text(6385), GetOverlayName(plot.GetOverlay()));
    last = overlay->PlaceAfter(last);
  }
  return last;
}

// Validation.

bool CBJHBaseReportType::CheckPressureCoverage(const GAD& set, CReportLabelValueTable* table) const {
  TPointPairs points;
  CPressureRange whole;
  // The check uses a range with default settings, not the type's own pressure range.
  whole.SetDefaults();
  set.GetPointsInRange(points, kRelativeColumn, GetReportTypeId(), whole,
                       IsAdsorptionBranch() ? kAdsorptionBranch : kDesorptionBranch, false);
  bool flags = false;
  // With no points there is nothing to judge, so neither a row nor a flag results.
  if (!points.empty()) {
    // Adsorption is judged by its last point and desorption by its first. A pressure of 0.93 flags
    // and 0.95 passes.
    const double tested = IsAdsorptionBranch() ? points.back().first : points.front().first;
    flags = CheckRow(table, Text(8013), tested < 0.95, FormatId(8031, GetMethodName()), 8032);
  }
  if (IsAdsorptionBranch()) {
    const bool closure = std::any_of(points.begin(), points.end(),
                                     [](const auto& point) { return point.first >= 0.40 && point.first <= 0.45; });
    // CheckRow stands on the left so that its row is written even when flags is already true; the
    // other way round, || would skip the call.
    flags = CheckRow(table, Text(8039), closure, Text(8040), 8041) || flags;
  }
  return flags;
}

bool CBJHBaseReportType::CheckLowerSizeLimit(CReportLabelValueTable* table) const {
  const int32_t choice = GetUnitSelection_BJHPoreDim()->GetSelectedId();
  const uint32_t word = choice == 29 ? 10107 : choice == 31 ? 10009 : 10011;
  // Compares the stored size, so the chosen display unit has no effect on the verdict: 16.9 flags
  // and 17.0 passes. Only the label depends on the selected dimension.
  return CheckRow(table, FormatId(5360, Text(word)), m_minPoreSize < 17.0, Text(8033), 8034);
}

bool CBJHBaseReportType::CheckThicknessCurve(CReportLabelValueTable* table) const {
  return CheckRow(table, Text(6394), m_thicknessCurve == CThicknessFunction::kCarbonBlack, Text(8035), 8036);
}

bool CBJHBaseReportType::FailsValidation(const GADList& list) const {
  const GAD* first = list.GetAt(0);
  // Without tables the checks can stop at the first one that flags. An empty list skips the
  // pressure check but still tests the two settings.
  return (first && CheckPressureCoverage(*first, nullptr)) || CheckLowerSizeLimit(nullptr) ||
         CheckThicknessCurve(nullptr);
}

CReportDataItemBase* CBJHBaseReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                            CReportDataItemBase* after) {
  CReportDataItemBase* note = AddNotGeneratedNote(list, page, after);
  // A result other than after means that a note was placed instead of a report, so there is
  // nothing to validate and the note becomes the last item.
  if (note != after) return note;
  CReportLabelValueTable table(&page, SUnitAwareText(GetDisplayName()), 75, 775);
  // Unlike FailsValidation, this runs each check even after one has flagged, so the reader sees
  // all the verdicts.
  if (const GAD* first = list.GetAt(0)) CheckPressureCoverage(*first, &table);
  CheckLowerSizeLimit(&table);
  CheckThicknessCurve(&table);
  return table.PlaceAfter(after);
}
