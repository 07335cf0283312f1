// The report style dialog (report fonts and grid style) belongs to the report types; the viewer runs it
// through this slot, which they install at start-up.
#pragma once

#include "foundation/runtime/ServiceSlot.h"
#include "platform/win/WindowTypes.h"

class CReportStyleDialogRunner : public TServiceSlot<CReportStyleDialogRunner> {
 public:
  CReportStyleDialogRunner(const CReportStyleDialogRunner&) = delete;
  CReportStyleDialogRunner& operator=(const CReportStyleDialogRunner&) = delete;
  virtual ~CReportStyleDialogRunner() = default;

  // Runs the dialog modally over the parent; true when it ended with OK.
  virtual bool RunReportStyleDialog(platform::win::Hwnd parent) = 0;

 protected:
  CReportStyleDialogRunner() = default;
};

// Runs the installed dialog; false when none is installed.
inline bool RunReportStyleDialog(platform::win::Hwnd parent) {
  CReportStyleDialogRunner* runner = CReportStyleDialogRunner::Get();
  return runner != nullptr && runner->RunReportStyleDialog(parent);
}
