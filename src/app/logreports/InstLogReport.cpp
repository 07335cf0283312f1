/*
 * Reads instrument log entries into a list and lays such a list out as a one-page report.
 * CollectEntries runs the caller's filter over the log with its time range replaced, up to a limit
 * that depends on the destination. BuildReport needs no log, only the entries, and writes one row
 * for each in the order they come; joining the two steps is up to the caller.
 */
#include "app/logreports/InstLogReport.h"

#include <array>
#include <string>

#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/text/ReportHeaderData.h"
#include "security/instlog/InstLogViewFilter.h"
#include "security/log/LogUI.h"

namespace NInstLogReport {

namespace {

constexpr uint32_t kTitleId = 2260;
constexpr std::array<uint32_t, 4> kHeadingIds{2261, 2262, 2264, 2265};
constexpr std::array<int32_t, 4> kWidths{70, 100, 100, 400};
// Moves 30 from the text column to the category column to make room for the number; both sets add
// up to 670.
constexpr std::array<int32_t, 4> kWidthsWithNumber{70, 100, 130, 370};
constexpr int32_t kTableLeft = 75;
constexpr int32_t kTableRight = 775;
constexpr int32_t kFirstNumberedCategory = 8;

}  // namespace

std::vector<NInstLog::SInstLogEntry> CollectEntries(NInstLog::CInstLogBase& log, const NInstLog::SInstLogFilter& filter,
                                                    int64_t start, int32_t destinationKind) {
  // The copy takes the new time range, so the caller's filter stays unchanged; a start or end
  // already set in it has no effect here.
  NInstLog::SInstLogFilter f = filter;
  f.start = CDateTime(start);
  f.end = CDateTime(platform::clock::WallTime());
  std::vector<NInstLog::SInstLogEntry> entries;
  auto it = log.Iterate(destinationKind == 2 ? kMaxEntriesKind2 : kMaxEntries, f);
  // A null iterator gives an empty list, just as a log without matching entries does.
  for (; it && !it->AtEnd(); it->Next()) entries.push_back(it->Current());
  return entries;
}

std::shared_ptr<CReportModel> BuildReport(const std::vector<NInstLog::SInstLogEntry>& entries, const CStr& serialNumber,
                                          int32_t unitNumber, bool numberColumn) {
  const CStr title = CStr::CStrFromId(kTitleId);
  auto model = std::make_shared<CReportModel>(title);
  CReportPageData* page = model->AddPage(title);
  CReportHeaderData* header = page->AddHeaderItem();
  header->SetTitle(title);
  header->SetApplicationName(CLogUI::GetApplicationName());
  header->SetSampleLine(CLogUI::GetApplicationName(), serialNumber, unitNumber, 0, CStr());
  header->SetNumberCell(1);

  CReportColumnTable table(page, SUnitAwareText(), 4, kTableLeft, kTableRight);
  const auto& widths = numberColumn ? kWidthsWithNumber : kWidths;
  for (uint16_t i = 0; i < 4; ++i) {
    table.SetColumnHeadingText(i, CStr::CStrFromId(kHeadingIds[i]));
    table.GetColumnInfo(i)->width = widths[i];
    table.GetColumnInfo(i)->alignment = 0;
  }
  for (const NInstLog::SInstLogEntry& entry : entries) {
    CDateTime time = entry.time;
    const int32_t c = entry.GetCategory();
    CStr category = CStr::CStrFromId(NInstLog::CategoryLineNameId(c));
    if (numberColumn) {
      // Categories below 8 pass a blank in place of the number, so the padded field is appended in
      // either case: 7 passes " ", 8 passes "8".
      const CStr number = c < kFirstNumberedCategory ? CStr(u" ") : CStr::FromUtf8(std::to_string(c));
      category = category + FormatStr(CStr(u" %-8s"), number);
    }
    table.AppendCellText(0, time.GetDateText());
    table.AppendCellText(1, time.GetTimeText());
    table.AppendCellText(2, category);
    table.AppendCellText(3, entry.text);
  }
  table.PlaceAfter(header);
  return model;
}

}  // namespace NInstLogReport
