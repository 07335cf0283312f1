/*
 * Fills the form dialog with a message field and adjusts its buttons once the window exists. The
 * constructor only stores captions and the cancel choice; OnInitDialog applies them to the real
 * controls after the base class has set up the form.
 */
#include "ui/dialogs/PostErrorDlg.h"

#include <algorithm>

#include "foundation/runtime/VersionData.h"
#include "ui/fields/EditField.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

CHVPostErrorDlg::CHVPostErrorDlg(Hwnd parent, const CStr& message, bool layout, bool showCancel, const CStr& okCaption,
                                 const CStr& cancelCaption)
    : CHVFormDialog(parent, layout ? kPostErrorTemplateId : kPostErrorAltTemplateId),
      m_message(message),
      m_showCancel(showCancel) {
  SetTitle(CStr(GetProgramVersionData().productName));
  // The field gets the address of the member, not of the argument, which may be gone once the
  // constructor returns.
  m_textField = AddTextEditField(kPostErrorTextId, &m_message);
  if (!okCaption.IsEmpty()) m_okCaption = okCaption;
  if (!cancelCaption.IsEmpty()) m_cancelCaption = cancelCaption;
}

bool CHVPostErrorDlg::OnInitDialog(const MessageCall& call) {
  const bool answer = CHVFormDialog::OnInitDialog(call);
  const Hwnd h = GetEditorWindow();
  const Hwnd ok = Sys().GetDlgItem(h, IDOK);
  const Hwnd cancel = Sys().GetDlgItem(h, IDCANCEL);
  if (!m_okCaption.IsEmpty() && ok != kNoWindow) Sys().SetWindowText(ok, m_okCaption.Text());
  if (!m_cancelCaption.IsEmpty() && cancel != kNoWindow) Sys().SetWindowText(cancel, m_cancelCaption.Text());
  if (!m_showCancel && ok != kNoWindow && cancel != kNoWindow) {
    Rect r = Sys().GetRectInParent(ok);
    // A lone OK button moves halfway between the two left edges and keeps its width: with OK at 50
    // and Cancel at 110 it goes to 80.
    const int left = (r.left + Sys().GetRectInParent(cancel).left) / 2;
    Sys().MoveWindow(ok, Rect{left, r.top, left + r.Width(), r.bottom});
    Sys().ShowWindow(cancel, SW_HIDE);
  }
  return answer;
}

CHVPostErrorDlg* PostErrorDialog(const CStr& message) {
  auto* dialog = new CHVPostErrorDlg(Sys().GetMainWindow(), message);
  const Hwnd main = Sys().GetMainWindow();
  // Once created, the dialog deletes itself on closing, so the caller must not delete the answer.
  // Only a failed creation is cleaned up here.
  if (dialog->CreateModeless(main)) {
    dialog->ShowCentredOver(main);
    return dialog;
  }
  delete dialog;
  return nullptr;
}
