// The SPC report run: a report model of every selected SPC report type, built from the collected
// records of the options, and the report window that shows it.
#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCReports.h"
#include "security/log/LogUI.h"

namespace {

constexpr uint32_t kNoSamples = 2644;
constexpr uint32_t kNoParts = 3075;
constexpr uint32_t kErrorPage = 3111;
constexpr uint32_t kModelTitle = 2656;
constexpr uint32_t kNoTime = 2293;
constexpr int32_t kWarning = 2;
constexpr int kCompactPathChars = 54;

CStr TimeText(int64_t time) {
  // A time of 0 stands for "none" and gives a message text instead of a date.
  if (time == 0) return CStr::CStrFromId(kNoTime);
  CDateTime when(time);
  return when.FormatLocal();
}

}  // namespace

// BuildReport calls this for every page with the same first and last time, while the current time
// is read from the clock anew at each call.
void CSPCReportOpt::FillPageHeader(CReportHeaderData& header, int64_t firstTime, int64_t lastTime) {
  header.SetApplicationName(CLogUI::GetApplicationName());
  header.SetSampleLine(CStr(), CStr(), 0, 0, CStr());
  header.SetNumberCell(1);
  header.AddInfoRowById(2294, TimeText(firstTime));
  header.AddInfoRowById(2295, TimeText(lastTime));
  CDateTime now(platform::clock::WallTime());
  header.AddInfoRowById(2296, now.FormatLocal());
}

// Collects the records if needed, then adds one page per part of each report type that passes the
// checks. False means there were no records, which the user has been told, or that a page or its
// header could not be made. In the latter case pages added earlier stay in the model, so the
// caller must not show it.
bool CSPCReportOpt::BuildReport(CReportModel& model) {
  // Records from an earlier run are reused unless recollection is asked for or there are none.
  if (m_recollect != 0 || m_data.GetCount() == 0) m_data.Collect();
  if (m_data.GetCount() == 0) {
    ShowMessageBoxId(kNoSamples, nullptr, kWarning);
    return false;
  }
  const int64_t first = m_data.GetFirstTime();
  const int64_t last = m_data.GetLastTime();
  CReportListBase* list = GetReportList();
  // A missing list skips the loop and still gives true; the caller then finds the model empty.
  for (int i = 0; list && i < list->GetCount(); ++i) {
    auto* report = dynamic_cast<CSPCReport*>(list->GetTypeAt(i));
    if (!report || !IsSelected(report->GetReportTypeId()) || !report->IsOptionKeyOn()) continue;
    // Errors kept from an earlier run would otherwise appear on this run's error page.
    report->ClearErrors();
    const uint16_t parts = report->GetPartCount();
    if (parts == 0) report->AddErrorFromId(kNoParts);
    // A report without parts still gets one pass, which makes its error page: 0 parts run pass 0
    // only, 3 parts run passes 0 to 2.
    for (uint16_t part = 0; part < std::max<uint16_t>(parts, 1); ++part) {
      const CStr title = parts == 0
                             ? FormatStr(CStr(u"%1% : %2%"), report->GetDisplayName(), CStr::CStrFromId(kErrorPage))
                             : report->GetPartName(part);
      CReportPageData* page = model.AddPage(title);
      CReportHeaderData* header = page ? page->AddHeaderItem() : nullptr;
      if (!header) return false;
      FillPageHeader(*header, first, last);
      if (parts == 0)
        report->BuildErrorReportItem(*page, nullptr);
      else
        report->EmitPart(part, m_data, m_samples, *page);
    }
  }
  return true;
}

void CSPCReportOpt::GenerateReport() {
  platform::win::WindowSystem& system = platform::win::System();
  // The previous cursor is kept and must be put back on every way out, as the early return below
  // does; a new return needs the same.
  const int cursor = system.SetCursor(platform::win::kWaitCursor);
  const std::vector<CFileSpec> files = m_samples.GetFiles();
  if (files.empty()) {
    ShowMessageBoxId(kNoSamples, nullptr, kWarning);
    system.SetCursor(cursor);
    return;
  }
  // The PDF path is taken from the first sample file, with name and extension replaced by SPC and
  // PDF when its folder exists.
  CFileSpec pdf = files.front();
  if (pdf.FolderExists()) pdf.SetNameAndExtension(CStr(u"SPC"), CStr(u"PDF"));
  auto model =
      std::make_shared<CReportModel>(CStr::CStrFromId(kModelTitle) + GetFileName().GetCompactPath(kCompactPathChars));
  if (BuildReport(*model)) {
    // Every report that passes the checks in BuildReport adds at least one page, so an empty model
    // means that no report type was both selected and enabled.
    if (model->IsEmpty())
      ShowMessageBoxId(kNoParts, nullptr, kWarning);
    else
      CReportModelFrame::OpenReportWindow(GetFileKind(), model, GetReportDest(), pdf);
  }
  system.SetCursor(cursor);
}
