// Message dialogs of the form framework: CHVPostErrorDlg shows a read-only text with configurable
// button captions; CMessageFormDlg is the form dialog with a status bar that shows field messages.
#pragma once

#include "ui/dialogs/FormDialog.h"

class CHVTextEditField;

// Templates of the post-error dialog and the control of its text.
inline constexpr uint32_t kPostErrorTemplateId = 1259;
inline constexpr uint32_t kPostErrorAltTemplateId = 1263;
inline constexpr int kPostErrorTextId = 1007;

class CHVPostErrorDlg : public CHVFormDialog {
 public:
  // layout selects template 1259 (true) or 1263; empty captions keep the template's.
  CHVPostErrorDlg(platform::win::Hwnd parent, const CStr& message, bool layout = true, bool showCancel = true,
                  const CStr& okCaption = CStr(), const CStr& cancelCaption = CStr());

  CHVTextEditField* GetTextField() const { return m_textField; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  CHVTextEditField* m_textField = nullptr;
  CStr m_message;
  CStr m_okCaption;
  CStr m_cancelCaption;
  bool m_showCancel;
};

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
