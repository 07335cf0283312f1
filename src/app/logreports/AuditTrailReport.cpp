/*
 * Builds a paged report from logged messages. MakeReport queries a log file from the start time to
 * now, works out whether it is the application's current log, and passes the rows to BuildReport,
 * which makes one report page with its own header and table for each page of rows that the
 * pagination returns. Any other log has its file name put into the page titles, so a reader can
 * tell it from the current one.
 */
#include "app/logreports/AuditTrailReport.h"

#include <filesystem>
#include <system_error>

#include "app/settings/Defaults.h"
#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/text/ReportHeaderData.h"
#include "security/log/AuditTrailPages.h"
#include "security/log/LogUI.h"

namespace NAuditTrail {

namespace {

constexpr uint32_t kWhenHeadingId = 2263;
constexpr uint32_t kTextHeadingId = 2265;
constexpr int32_t kTableLeft = 75;
constexpr int32_t kTableRight = 775;
constexpr int32_t kWhenWidth = 200;
constexpr int32_t kTextWidth = 370;

// The own log by file identity, so that another spelling of the same file is not taken for an archive.
bool IsOwnLog(const CFileSpec& file) {
  // Without a current log no file counts as the own one, so the file name then appears in the
  // titles.
  const CLogUI* log = CLogUI::GetCurrent();
  if (!log) return false;
  // The path comparison comes first; the file system is asked only when it finds no match.
  if (log->GetDatabasePath().IsSamePath(file)) return true;
  std::error_code ec;
  const bool same =
      std::filesystem::equivalent(log->GetDatabasePath().GetFullPath().ToUtf8(), file.GetFullPath().ToUtf8(), ec);
  // An error while comparing counts as a different file.
  return !ec && same;
}

}  // namespace

std::shared_ptr<CReportModel> BuildReport(const std::vector<SMessageItem>& items, bool paging,
                                          const CStr& foreignFileName) {
  const CStr title = CStr::CStrFromId(kTitleId);
  auto model = std::make_shared<CReportModel>(title);
  const std::vector<TPage> pages = Paginate(items, paging);
  int number = 0;
  for (const TPage& rows : pages) {
    ++number;
    CStr pageTitle = pages.size() > 1 ? FormatStr(CStr(u"%1% - %2%"), title, number) : title;
    // Applied after the page number, so page 2 of title T from x.log reads "T - 2 - x.log", while
    // a report of a single page reads "T - x.log".
    if (!foreignFileName.IsEmpty()) pageTitle = FormatStr(CStr(u"%1% - %2%"), pageTitle, foreignFileName);
    CReportPageData* page = model->AddPage(pageTitle);
    CReportHeaderData* header = page->AddHeaderItem();
    header->SetTitle(pageTitle);
    header->SetApplicationName(CLogUI::GetApplicationName());
    header->SetNumberCell(number);

    CReportColumnTable table(page, SUnitAwareText(), 2, kTableLeft, kTableRight);
    table.SetColumnHeadingText(0, CStr::CStrFromId(kWhenHeadingId));
    table.SetColumnHeadingText(1, CStr::CStrFromId(kTextHeadingId));
    table.GetColumnInfo(0)->width = kWhenWidth;
    table.GetColumnInfo(1)->width = kTextWidth;
    for (const SRow& row : rows) {
      table.AppendCellText(0, row.when);
      table.AppendCellText(1, row.text);
    }
    table.PlaceAfter(header);
  }
  return model;
}

std::shared_ptr<CReportModel> MakeReport(const CFileSpec& file, int64_t start, bool paging) {
  const std::vector<SMessageItem> items = QueryAuditTrail(file.GetFullPath(), start, platform::clock::WallTime());
  return BuildReport(items, paging, IsOwnLog(file) ? CStr() : file.GetFileName());
}

CFileSpec GetDefaultExportFile() {
  CFileSpec file;
  // Without defaults the name below is set on an empty specification, so no settings folder goes
  // into it.
  if (const CDefaults* defaults = CDefaults::Get()) file = defaults->GetIniFileSpec();
  file.SetFileName(CStr(u"audit-trail"));
  return file;
}

}  // namespace NAuditTrail
