/*
 * Turns the log shown in an instrument log view into a report window. The view's own report
 * destination is pointed at the log file and offered in a modal dialog, and the confirmed choices
 * decide which entries are collected and how the report opens. The viewer reaches RunViewReport
 * through the pointer that InstallViewReportCommand hands over, so installing has to come first.
 */
#include "app/logreports/InstLogReportCommand.h"

#include "app/logreports/InstLogReport.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "security/instlog/InstLogView.h"
#include "security/log/ReportLogDlg.h"

namespace NInstLogReport {

namespace {
constexpr int kReportIconId = 200;
}  // namespace

void RunViewReport(CInstLogView& view) {
  std::shared_ptr<NInstLog::CInstLogBase> log = view.GetSharedLog();
  if (!log) return;
  NInstLog::CUnitConfig& unit = log->GetUnitConfig();
  // The unit lives as long as its log.
  std::shared_ptr<NInstLog::CUnitConfig> unitShared(log, &unit);
  const CFileSpec source(unit.GetDataFolder() + unit.GetFileSerial() + CStr(u".log"));
  // A reference into the view: the file name set next stays with the view even after a cancel.
  CReportDest& destination = view.GetDestination();
  destination.SetFileSpec(source);
  CReportLogDlg dialog(platform::win::System().GetMainWindow(), CReportLogDlg::kTemplateId, destination, unitShared,
                       false, {});
  if (!dialog.RunModal()) return;
  destination = dialog.GetDestination();
  const std::vector<NInstLog::SInstLogEntry> entries =
      CollectEntries(*log, view.GetFilter(), dialog.GetStartTime(), destination.GetKind());
  std::shared_ptr<CReportModel> model =
      BuildReport(entries, unit.GetSerialNumber(), unit.GetUnitNumber(), view.HasNumberColumn());
  if (model) CReportModelFrame::OpenReportWindow(kReportIconId, model, destination, source);
}

void InstallViewReportCommand() { CInstLogView::SetReportRunner(&RunViewReport); }

}  // namespace NInstLogReport
