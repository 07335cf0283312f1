// The analysis wizard's report destinations, edited from the selection step.
#include "instrument/analysis/AnalysisWizard.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/destinations/ReportDestDlg.h"

namespace {
constexpr uint32_t kTextDestinationsTitle = 8112;
}  // namespace

bool CAnalysisWizard::OpenReportDestinations() {
  CAnalysisWizardRecord& record = *m_record;
  // Copies are taken before the dialog receives the record's destinations, and a cancelled dialog
  // puts them back.
  const CReportDest first = record.firstDest;
  const CReportDest second = record.secondDest;
  CReportDestDlg dialog(platform::win::System().GetMainWindow(), record.firstDest, record.secondDest);
  dialog.SetTitle(CStr().LoadString(kTextDestinationsTitle));
  if (!dialog.RunModal()) {
    record.firstDest = first;
    record.secondDest = second;
  }
  // True after a cancel too, so the result does not tell a caller whether the destinations
  // changed.
  return true;
}
