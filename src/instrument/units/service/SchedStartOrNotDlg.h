// CSchedStartOrNotDlg: the modeless announcement of a due scheduled test (dialog 1250). It lists the entry's
// tests and starts them after its countdown (one minute) or at OK; Cancel re-plans the schedule. When it
// goes, a done once-only entry (3) is cleared.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

class CInstrumentSystemBase;
class CScrScheduleDiagnosticData;

class CSchedStartOrNotDlg : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 1250;
  static constexpr int kMessageControl = 1007;
  static constexpr uint32_t kTextMessage = 2810;
  static constexpr uint32_t kTextFirstEntryName = 2800;
  static constexpr uint32_t kCountdownMinutes = 1;

  // start runs the entry's tests.
  CSchedStartOrNotDlg(CInstrumentSystemBase* system, CScrScheduleDiagnosticData* schedule, int entry,
                      std::function<void(int entry)> start);
  ~CSchedStartOrNotDlg() override;

  // Shows the dialog over the main window; false when it could not be made (the object is then gone).
  bool Show();
  const CStr& GetMessage() const { return m_message; }
  int GetEntry() const { return m_entry; }
  bool HaveTestsStarted() const { return m_started; }

  void OnOK() override;
  void OnCancel() override;

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  void StartTests();

  CStr m_message;
  CInstrumentSystemBase* m_system;
  CScrScheduleDiagnosticData* m_schedule;
  int m_entry;
  std::function<void(int)> m_start;
  CTickTimer m_countdown;
  uint32_t m_minutes = kCountdownMinutes;
  bool m_started = false;
};
