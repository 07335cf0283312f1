/*
 * Puts the field messages of a form dialog into a status bar at its lower edge. AttachFields makes
 * the bar and the room for it, binds the fields and settles the focus. After that the error
 * callbacks and CanOk switch OK according to the visible errors, with m_keepOkDisabled overruling
 * them.
 */
#include "ui/dialogs/MessageFormDlg.h"

#include "foundation/runtime/VersionData.h"
#include "platform/win/commoncontrols/StatusBarControl.h"
#include "ui/fields/ButtonField.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

CMessageFormDlg::CMessageFormDlg(Hwnd parent, uint32_t templateId, bool keepOkDisabled, bool showOnAttach)
    : CHVFormDialog(parent, templateId), m_keepOkDisabled(keepOkDisabled), m_showOnAttach(showOnAttach) {}

Hwnd CMessageFormDlg::GetStatusBar() const { return Sys().IsWindow(m_statusBar) ? m_statusBar : kNoWindow; }

bool CMessageFormDlg::AttachFields() {
  const Hwnd h = GetEditorWindow();
  if (h == kNoWindow) return CHVFormDialog::AttachFields();
  const Rect client = Sys().GetClientRect(h);
  if (GetStatusBar() == kNoWindow) {
    CreateParams p;
    p.className = kStatusBarClass;
    p.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_NORESIZE | CCS_BOTTOM;
    // Lies just outside the client area until the window is made taller by kStatusBarHeight below.
    p.rect = Rect{0, client.Height(), client.Width(), client.Height() + kStatusBarHeight};
    p.parent = h;
    m_statusBar = Sys().CreateWindowEx(p);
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
    // The control found must also be one of this dialog's own fields; otherwise true leaves the
    // focus to the dialog manager.
    if (!field || !FindFieldById(field->GetControlId())) return true;
    SetCurrentField(field);
  }
  SetInitialFocus();
  return false;
}

void CMessageFormDlg::ShowFieldMessage(const CStr& text) {
  CHVFormDialog::ShowFieldMessage(text);
  // The base class gets the text in any case; the bar only while its window exists.
  if (Hwnd bar = GetStatusBar(); bar != kNoWindow) statusbar::SetText(bar, statusbar::SB_SIMPLEID, text.Text());
}

void CMessageFormDlg::OnFieldError(CHVField*) { DisableOk(); }

void CMessageFormDlg::OnFieldErrorCleared(CHVField*) {
  // OK comes back only when no field shows an error any more, and the empty text then clears the
  // bar.
  if (HasVisibleError() || m_keepOkDisabled) return;
  if (m_okField) m_okField->Enable(true);
  ShowFieldMessage(CStr());
}

bool CMessageFormDlg::CanOk() {
  if (HasVisibleError()) {
    // Repeats the disabling for callers that ask without a field having reported its error just
    // before.
    DisableOk();
    return false;
  }
  return CHVFormDialog::CanOk();
}

void CMessageFormDlg::DisableOk() {
  if (m_okField) m_okField->Disable();
}
