/*
 * Runs a sample's report into a new model and opens a window on it, and connects the report
 * framework to the rest of the program through its installed services and hooks.
 */
#include "reports/framework/run/SampleReportRunner.h"

#include <memory>

#include "foundation/messages/UserMessage.h"
#include "reports/framework/destinations/ReportDestDlg.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/framework/run/SampleReportService.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/render/model/ReportModel.h"
#include "ui/fileselect/FileSelector.h"

namespace {

constexpr uint32_t kNothingToReport = 6460;

}  // namespace

bool CSampleReportRunner::RunSampleReport(CCoordSubset& subset, const CReportDest& dest, CWnd* parent) {
  auto model = std::make_shared<CReportModel>(subset.GetFileName().GetFileName());
  CSampleReportService::RunReports(subset, *model);
  // A subset that is not a gas adsorption sample leaves the model untouched, so it ends here too,
  // with the same message as an empty run.
  if (model->IsEmpty()) {
    ShowMessageBoxId(kNothingToReport, parent, kSeverityNormal);
    return false;
  }
  CReportModelFrame::OpenReportWindow(0, model, dest, subset.GetFileName());
  return true;
}

void CSampleReportRunner::CloseAllReportWindows() { CReportModelFrame::CloseAllReportWindows(); }

void InstallReportFramework() {
  // Static because only the address is handed over; the runner and the opener must outlive this
  // call.
  static CSampleReportRunner runner;
  CReportRunner::Install(&runner);
  static CSampleReportService opener;
  SetSampleReportOpener(&opener);
  InstallReportOptionsFactories();
  RegisterReportDescriptions();
  SetEditDestinationHook(EditDestinationInDialog);
}
