/*
 * Builds two message dialogs on the form dialog. The first shows its text through a field and
 * adjusts the captions and places of its buttons once the window exists. The second enlarges its
 * window for a status bar, sends field messages there and holds OK disabled while an error shows
 * or when it was constructed to do so.
 */
#include "ui/dialogs/MessageDialog.h"

#include "foundation/runtime/VersionData.h"
#include "platform/win/controls/StatusBarControl.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

// ---- CHVPostErrorDlg ----

CHVPostErrorDlg::CHVPostErrorDlg(Hwnd parent, const CStr& message, bool layout, bool showCancel,
                                 const CStr& okCaption, const CStr& cancelCaption)
    : CHVFormDialog(parent, layout ? kPostErrorTemplateId : kPostErrorAltTemplateId),
      m_message(message),
      m_showCancel(showCancel) {
  SetTitle(CStr(GetProgramVersionData().productName));
  // The field gets the address of the member, not of the parameter, which may be gone before the
  // window opens.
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
    // Without Cancel, OK moves halfway between the two left edges: from 100 and 200 to 150. For
    // buttons of equal width that is the middle of the pair. Cancel is only hidden, so IDCANCEL
    // still reaches OnCancel.
    const int left = (r.left + Sys().GetRectInParent(cancel).left) / 2;
    Sys().MoveWindow(ok, Rect{left, r.top, left + r.Width(), r.bottom});
    Sys().ShowWindow(cancel, SW_HIDE);
  }
  return answer;
}

// ---- CMessageFormDlg ----

CMessageFormDlg::CMessageFormDlg(Hwnd parent, uint32_t templateId, bool keepOkDisabled, bool showOnAttach)
    : CHVFormDialog(parent, templateId), m_keepOkDisabled(keepOkDisabled), m_showOnAttach(showOnAttach) {}

// A handle whose window is gone counts as no bar, so AttachFields makes a new one and
// ShowFieldMessage skips the text.
Hwnd CMessageFormDlg::GetStatusBar() const { return Sys().IsWindow(m_statusBar) ? m_statusBar : kNoWindow; }

bool CMessageFormDlg::AttachFields() {
  const Hwnd h = GetEditorWindow();
  if (h == kNoWindow) return CHVFormDialog::AttachFields();
  const Rect client = Sys().GetClientRect(h);
  if (GetStatusBar() == kNoWindow) {
    CreateParams p;
    p.className = kStatusBarClass;
    p.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_NORESIZE | CCS_BOTTOM;
    // The bar starts where the client area ends. The window then grows by the same height, so the
    // bar covers no control. CCS_NORESIZE makes it keep this rectangle.
    p.rect = Rect{0, client.Height(), client.Width(), client.Height() + kStatusBarHeight};
    p.parent = h;
    m_statusBar = Sys().CreateWindowEx(p);
    // Simple mode shows one single text, the one ShowFieldMessage writes through SB_SIMPLEID.
    if (m_statusBar != kNoWindow) statusbar::SetSimple(m_statusBar, true);
  }
  const Rect w = Sys().GetRectInParent(h);
  Sys().MoveWindow(h, Rect{w.left, w.top, w.right, w.bottom + kStatusBarHeight});
  Sys().ShowWindow(h, m_showOnAttach ? SW_SHOW : SW_HIDE);
  CHVFormDialog::AttachFields();
  if (m_keepOkDisabled) DisableOk();
  if (!GetCurrentField()) {
    const Hwnd first = GetNextDlgTabItem(h, kNoWindow, false);
    CHVField* field = first == kNoWindow ? nullptr : Sys().FindHandler<CHVField>(first);
    // Without a usable first field the answer true lets the dialog manager place the focus; false
    // at the end tells it that the focus is already set.
    if (!field || !FindFieldById(field->GetControlId())) return true;
    SetCurrentField(field);
  }
  SetInitialFocus();
  return false;
}

void CMessageFormDlg::ShowFieldMessage(const CStr& text) {
  CHVFormDialog::ShowFieldMessage(text);
  if (Hwnd bar = GetStatusBar(); bar != kNoWindow) statusbar::SetText(bar, statusbar::SB_SIMPLEID, text.Text());
}

void CMessageFormDlg::OnFieldError(CHVField*) { DisableOk(); }

void CMessageFormDlg::OnFieldErrorCleared(CHVField*) {
  // With m_keepOkDisabled set, a cleared error never enables OK.
  if (HasVisibleError() || m_keepOkDisabled) return;
  if (m_okField) m_okField->Enable(true);
  ShowFieldMessage(CStr());
}

bool CMessageFormDlg::CanOk() {
  // OnOK has tested this already, but CanClose comes here directly.
  if (HasVisibleError()) {
    DisableOk();
    return false;
  }
  return CHVFormDialog::CanOk();
}

void CMessageFormDlg::DisableOk() {
  if (m_okField) m_okField->Disable();
}
