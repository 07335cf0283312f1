// The service side of an instrument system: its diagnostic schedule with the re-planning timer, the offer
// of a due entry, and the service commands of the unit menu.
#include <algorithm>

#include "foundation/runtime/DateTime.h"
#include "instrument/model/InstLog.h"
#include "instrument/units/InstrumentSystemBase.h"
#include "instrument/units/service/ProblemDiagnosticData.h"
#include "instrument/units/service/SchedStartOrNotDlg.h"
#include "instrument/units/service/ScrScheduleDiagnosticData.h"
#include "platform/os/Clock.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

constexpr int32_t kDiagnosticScriptsDirectory = 4;
constexpr int32_t kHourMs = 3600000;

std::tm Now() { return CDateTime(platform::clock::WallTime()).ToTm(); }

}  // namespace

void CInstrumentSystemBase::CreateDiagnosticsData() {
  if (!m_config) return;
  // Only with a directory for the user's diagnostic scripts.
  if (GetDirectoryInfo(kDiagnosticScriptsDirectory).GetLocation().IsEmpty()) return;
  m_schedule = std::make_unique<CScrScheduleDiagnosticData>(m_config->GetScheduledTestsFile(),
                                                            m_config->GetScheduledTestsFile().GetName());
  m_problemData = std::make_unique<CProblemDiagnosticData>(m_config->GetProblemDiagnosticFile());
  if (!m_schedule->Read()) m_schedule->Write();
  if (!m_problemData->Read()) m_problemData->Write();
  m_schedule->Initialise();
}

void CInstrumentSystemBase::RegisterServiceCommands() {
  if (m_serviceCommandsBound || !m_config) return;
  CHVMenu* menu = CInstConfigBase::GetCommandMenu();
  if (!menu) return;
  // The service-test file and report commands belong to the service tests, which this program lacks:
  // only the system's own commands are bound.
  BindMenuCommand(kCmdServiceReports, [this] { OpenServiceReports(); });
  BindMenuCommand(kCmdEditSchedule, [this] { EditScheduleCommand(); });
  BindMenuCommand(kCmdProblemPackage, [this] { ProblemPackageCommand(); });
  const auto first = static_cast<unsigned>(m_config->GetFirstCommandId());
  menu->GetEventServer().AddBinding(this, kEventMenuInit, first + kCmdServiceFile, first + kCmdServiceFile3,
                                    [this](zEvent*) {
                                      UpdateMenuStates();
                                      return 0;
                                    });
  m_serviceCommandsBound = true;
}

void CInstrumentSystemBase::UnregisterServiceCommands() {
  // The service bindings are this system's; RemoveUnitMenu removes the rest with them.
  m_serviceCommandsBound = false;
}

void CInstrumentSystemBase::EditScheduleCommand() {
  m_scheduleTimer.Stop();
  if (!m_schedule) return;
  m_schedule->Read();
}

void CInstrumentSystemBase::ProblemPackageCommand() {
  if (!m_problemData) return;
  m_problemData->Read();
  if (m_problemData->RunPackageDialog(*this, m_instLog.get()))
    m_problemData->Write();
  else
    m_problemData->Read();
}

bool CInstrumentSystemBase::IsScheduleEntryDue(int entry, const std::tm& now) const {
  return m_schedule && ::IsScheduleEntryDue(m_schedule->GetPlan(), entry, now);
}

void CInstrumentSystemBase::ReplanSchedule() {
  m_scheduleTimer.Stop();
  if (!m_schedule) return;
  const std::tm now = Now();
  m_schedule->ClearExpiredDoneMarks(now);
  if (!m_schedule->AnyEntryHasTests()) return;
  const SSchedulePlan plan = PlanSchedule(m_schedule->GetPlan(), now);
  if (plan.dueEntry >= 0) return OfferScheduledTests(plan.dueEntry);
  if (plan.timerMs > 0) m_scheduleTimer.Start(plan.timerMs);
}

void CInstrumentSystemBase::OfferScheduledTests(int entry) {
  m_scheduleTimer.Stop();
  if (!m_schedule) return;
  if (m_schedule->GetTests(entry).empty()) return ReplanSchedule();
  // A busy unit is offered its tests when it becomes idle; without a scheduled-test runner nothing is
  // offered.
  if (!m_config || m_config->GetBusyWord() != 0 || !m_testStarter || m_scheduleDialog) return;
  m_schedule->MarkDone(entry, Now());
  m_schedule->Write();
  auto* dialog = new CSchedStartOrNotDlg(this, m_schedule.get(), entry, m_testStarter);
  m_scheduleDialog = dialog;
  if (!dialog->Show()) m_scheduleDialog = nullptr;
}
