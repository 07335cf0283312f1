// The degas conditions' tables in a sample's options report.
#include <string>
#include <vector>

#include "foundation/text/Format.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/degascond/DegasCond.h"

namespace {

constexpr int32_t kLeft = 75;
constexpr int32_t kRight = 775;

// Points at a member of the conditions being reported, so a row is meant to live no longer than
// the AddRows call it is built for.
struct SRow {
  uint32_t label;
  const TFormattedNumeric<double>* value;
};

// A backfill text id of 0 means no such row; otherwise it becomes the first row. With an empty row
// list the table consists of that text alone, as the backfill section uses it. The answer is the
// item the next table goes below.
CReportDataItemBase* AddRows(CReportPageData& page, bool showTitle, uint32_t titleId, const std::vector<SRow>& rows,
                             CReportDataItemBase* previous, uint32_t backfillText = 0) {
  CReportLabelValueTable table(showTitle, &page, CStr::CStrFromId(titleId), kLeft, kRight);
  if (backfillText != 0) table.AddTextRowByIds(8348, backfillText);
  for (const SRow& row : rows) table.AddTextRowById(row.label, row.value->FormatWithUnit());
  return table.PlaceAfter(previous);
}

// A value formatted as the member of its kind formats its own.
CStr ValueText(const TFormattedNumeric<double>& kind, double value) {
  // Only the definition is taken from the first argument; its current value plays no part. A
  // step's number thus gets the same decimals as the matching single value.
  return TFormattedNumeric<double>(kind.GetDefinitionPtr(), value).FormatValue();
}

}  // namespace

// Each section is a lambda that places its table below the item in last and then moves last on to
// the new table. The order of the calls is therefore the order on the page, and the layout decides
// which sections run.
CReportDataItemBase* CDegasCond::AddToOptionsReport(CReportPageData& page, const CExportOptions& options,
                                                    CReportDataItemBase* previous) const {
  const bool titles = options.ShowsHeadings();
  CReportLabelValueTable head(&page, CStr(), kLeft, kRight);
  head.AddTextRowById(8321, description);
  CReportDataItemBase* last = head.PlaceAfter(previous);

  auto evacuation = [&] {
    last = AddRows(page, titles, 8349,
                   {{8338, &evacRampRate},
                    {8339, &evacTargetTemp},
                    {8340, &evacRate},
                    {8341, &unrestrictedEvacFrom},
                    {8342, &vacuumSetPoint},
                    {8343, &evacTime}},
                   last);
  };
  // Built by hand instead of through AddRows, because SRow takes numbers of type double and the
  // soak time is an unsigned short.
  auto heating = [&] {
    CReportLabelValueTable table(true, &page, CStr::CStrFromId(8350), kLeft, kRight);
    table.AddTextRowById(8344, heatRampRate.FormatWithUnit());
    table.AddTextRowById(8345, heatTargetTemp.FormatWithUnit());
    table.AddTextRowById(8346, soakTime.FormatWithUnit());
    last = table.PlaceAfter(last);
  };
  auto stepTable = [&] {
    CReportColumnTable table(titles, &page, CStr::CStrFromId(8350), 4, kLeft, kRight);
    const CStr temperatureUnit = evacTargetTemp.GetUnitLabel();
    table.SetColumnHeadingText(0, CStr::CStrFromId(8325));
    table.SetColumnHeadingText(1, FormatId(8326, temperatureUnit));
    table.SetColumnHeadingText(2, FormatId(8327, temperatureUnit));
    table.SetColumnHeadingText(3, FormatId(8328, evacTime.GetUnitLabel()));
    // Cells are appended per column, so each pass must add exactly one to each of the four columns
    // or the rows would shift against each other.
    for (uint16_t i = 0; i < m_table.GetCount(); ++i) {
      // Steps count from 0 in the table but from 1 on the page.
      table.AppendCellText(0, CStr::FromUtf8(std::to_string(i + 1)));
      table.AppendCellText(1, ValueText(evacTargetTemp, GetRowSoakTemp(i)));
      table.AppendCellText(2, ValueText(heatRampRate, GetRowRampRate(i)));
      table.AppendCellText(3, ValueText(evacTime, GetRowSoakTime(i)));
    }
    last = table.PlaceAfter(last);
  };
  auto hold = [&] { last = AddRows(page, true, 8351, {{8347, &holdPressure}}, last); };
  auto backfillSection = [&] { last = AddRows(page, titles, 8474, {}, last, GetBackfillTextId()); };
  // Holds evacuation, hold pressure and backfill in one table, which is why layout 2 calls none of
  // those sections separately.
  auto combined = [&] {
    last = AddRows(page, titles, 8337,
                   {{8340, &evacRate},
                    {8341, &unrestrictedEvacFrom},
                    {8342, &vacuumSetPoint},
                    {8343, &evacTime},
                    {8338, &evacRampRate},
                    {8339, &evacTargetTemp},
                    {8347, &holdPressure}},
                   last, GetBackfillTextId());
  };
  switch (GetLayout()) {
    case 0:
      evacuation();
      heating();
      hold();
      backfillSection();
      break;
    case 1:
      evacuation();
      stepTable();
      hold();
      backfillSection();
      break;
    case 2:
      combined();
      stepTable();
      break;
    // Layout 3 shows the description and the steps, with no table of single values.
    default: stepTable(); break;
  }
  return last;
}
