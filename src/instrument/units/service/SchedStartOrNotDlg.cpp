/*
 * Announces the due tests of one schedule entry and starts them through the callback it was given.
 * OK and the end of the countdown both lead to StartTests, which runs the callback once at most;
 * Cancel has the system plan again. The schedule is used up to the destructor, so it must be
 * non-null and outlive the dialog.
 */
#include "instrument/units/service/SchedStartOrNotDlg.h"

#include <utility>

#include "foundation/text/Format.h"
#include "instrument/units/InstrumentSystemBase.h"
#include "instrument/units/service/ScrScheduleDiagnosticData.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;

CSchedStartOrNotDlg::CSchedStartOrNotDlg(CInstrumentSystemBase* system, CScrScheduleDiagnosticData* schedule, int entry,
                                         std::function<void(int)> start)
    : CHVFormDialog(win::System().GetMainWindow(), kTemplateId),
      m_system(system),
      m_schedule(schedule),
      m_entry(entry),
      m_start(std::move(start)) {
  CStr list;
  for (const CFileSpec& test : m_schedule->GetTests(entry))
    list.Append(test.GetFullPath() + CStr(u" : ") + test.GetName() + CStr(u"\r\n"));
  m_message = FormatId(kTextMessage, CStr::CStrFromId(kTextFirstEntryName + static_cast<uint32_t>(entry)), list,
                       static_cast<int>(m_minutes));
  Add(std::make_unique<CHVStaticField>(kMessageControl, m_message));
  // A timeout passes through neither OnOK nor OnCancel, so the window is destroyed here after the
  // start.
  m_countdown.SetCallback([this] {
    StartTests();
    win::System().DestroyWindow(GetEditorWindow());
  });
  SetModeless(true);
}

CSchedStartOrNotDlg::~CSchedStartOrNotDlg() {
  // OfferScheduledTests marks the entry done before it makes the dialog, so entry 3 can be cleared
  // here even when its tests were cancelled.
  if (m_entry == 3 && m_schedule->IsDone(3)) {
    m_schedule->ClearEntry(3);
    m_schedule->Write();
  }
  m_countdown.Stop();
  if (m_system) m_system->ForgetScheduleDialog(this);
}

bool CSchedStartOrNotDlg::Show() {
  if (!CreateModeless(win::System().GetMainWindow())) return false;
  win::System().SetWindowText(GetEditorWindow(),
                              m_system ? m_system->GetConfiguration()->GetProgramTitle().Text() : std::u16string());
  win::System().ShowWindow(GetEditorWindow(), win::SW_SHOW);
  return true;
}

bool CSchedStartOrNotDlg::OnInitDialog(const win::MessageCall& call) {
  const bool focus = CHVFormDialog::OnInitDialog(call);
  // One minute gives 60,000 ms; the message was built from the same m_minutes, so text and timer
  // agree.
  m_countdown.Start(static_cast<int32_t>(m_minutes * 60000));
  return focus;
}

void CSchedStartOrNotDlg::StartTests() {
  m_countdown.Stop();
  if (m_started) return;
  // Set before the callback, so a second call made while it runs returns at once.
  m_started = true;
  if (m_start) m_start(m_entry);
}

void CSchedStartOrNotDlg::OnOK() {
  win::System().ShowWindow(GetEditorWindow(), win::SW_HIDE);
  StartTests();
  CHVFormDialog::OnOK();
}

void CSchedStartOrNotDlg::OnCancel() {
  // Stopped first, so the countdown cannot start the tests while the dialog closes.
  m_countdown.Stop();
  CHVFormDialog::OnCancel();
  if (m_system) m_system->ReplanSchedule();
}
