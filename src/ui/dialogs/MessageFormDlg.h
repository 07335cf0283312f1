// CMessageFormDlg: the form dialog with a status bar that shows field messages.
#pragma once

#include "ui/dialogs/FormDialog.h"

class CMessageFormDlg : public CHVFormDialog {
 public:
  CMessageFormDlg(platform::win::Hwnd parent, uint32_t templateId, bool keepOkDisabled = false,
                  bool showOnAttach = true);

  // Adds the status bar below the client area, binds the fields and places the focus.
  bool AttachFields() override;
  void ShowFieldMessage(const CStr& text) override;
  void OnFieldError(CHVField* field) override;
  void OnFieldErrorCleared(CHVField* field) override;
  // Refuses while an enabled field shows an error, and disables OK then.
  bool CanOk() override;

  // Other names used by callers.
  bool CanClose() { return CanOk(); }
  void DisableOk();

  platform::win::Hwnd GetStatusBar() const;

 private:
  bool m_keepOkDisabled;
  bool m_showOnAttach;
  platform::win::Hwnd m_statusBar = platform::win::kNoWindow;
};
