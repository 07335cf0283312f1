// CHVPostErrorDlg: the form dialog that shows a read-only text with configurable button captions.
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

// Shows the text in a modeless post-error dialog over the main window (it deletes itself when closed);
// answers the dialog, or none when no window could be made.
CHVPostErrorDlg* PostErrorDialog(const CStr& message);
