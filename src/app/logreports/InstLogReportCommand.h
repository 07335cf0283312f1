// The report button of the instrument log viewer: the log report dialog in unit mode over the main
// window, then the report of the viewer's filter from the chosen start to now in a report window.
#pragma once

class CInstLogView;

namespace NInstLogReport {

// Runs the report of the view; nothing when the dialog is cancelled.
void RunViewReport(CInstLogView& view);
// Makes RunViewReport the viewers' report command.
void InstallViewReportCommand();

}  // namespace NInstLogReport
