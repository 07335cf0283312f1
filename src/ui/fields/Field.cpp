/*
 * Implements the link between field objects and window controls: attaching, text, enabled and
 * shown state, focus, validation and repainting. State set before a control exists is remembered
 * in the field and applied when the control is subclassed. Gaining focus makes the field the
 * editor's current one; losing it validates a changed field, then commits it or reports the error.
 * Handles are checked before use because a control can disappear before its field does.
 */
#include "ui/fields/Field.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

uint32_t GetFieldErrorStringId(int code) {
  switch (code) {
    case kFieldValid: return 0;
    case kFieldEmpty: return 1701;
    case kFieldOutOfRange: return 1702;
    case kFieldCode3: return 1704;
    case kFieldRefusedChar: return 1705;
    case kFieldInconsistent: return 1706;
    case kFieldCode7: return 1708;
    case kFieldDirectory: return 1709;
    default: return 1700;
  }
}

// ---- CFieldWindow ----

CFieldWindow::~CFieldWindow() {
  // A control made by CreateControl is destroyed with this object, while one that was only
  // subclassed is detached and stays in its dialog.
  Hwnd h = GetSafeHwnd();
  if (h == kNoWindow) return;
  if (m_created) {
    Sys().DestroyWindow(h);
  } else {
    Sys().Detach(h, this);
  }
}

Hwnd CFieldWindow::GetSafeHwnd() const { return Sys().IsWindow(m_hwnd) ? m_hwnd : kNoWindow; }

bool CFieldWindow::SubclassDlgItem(int id, Hwnd parent) {
  Hwnd item = Sys().GetDlgItem(parent, id);
  if (item == kNoWindow || !Sys().Attach(item, this)) return false;
  m_hwnd = item;
  m_created = false;
  return true;
}

bool CFieldWindow::CreateControl(const std::u16string& className, const std::u16string& text, uint32_t style,
                                 const Rect& rect, Hwnd parent, int id) {
  CreateParams p;
  p.className = className;
  p.text = text;
  p.style = style;
  p.rect = rect;
  p.parent = parent;
  p.id = id;
  p.handler = this;
  Hwnd h = Sys().CreateWindowEx(p);
  if (h == kNoWindow) return false;
  m_hwnd = h;
  m_created = true;
  return true;
}

// Clearing m_created also gives up ownership, so the destructor will not destroy a control
// released here.
void CFieldWindow::UnsubclassWindow() {
  if (Hwnd h = GetSafeHwnd(); h != kNoWindow) Sys().Detach(h, this);
  m_hwnd = kNoWindow;
  m_created = false;
}

// ---- CHVField ----

bool CHVField::AttachToEditor(CHVEditorBase* editor) {
  // Without an editor, the answer is whether an earlier attach still has a live editor window.
  if (!editor) return m_editor && m_editor->GetEditorWindow() != kNoWindow;
  if (editor->GetEditorWindow() == kNoWindow) return false;
  m_editor = editor;
  return true;
}

void CHVField::SetText(const CStr& text) {
  // A caller may pass m_text itself to push the stored text to the control. The comparison must
  // then be skipped, because GetText would first overwrite m_text with what the control shows.
  if (&text != &m_text) {
    if (GetText().Compare(text) == 0) return;
    m_text = text;
  }
  if (Hwnd h = GetControl(); h != kNoWindow) {
    Sys().SetWindowText(h, m_text.Text());
    if (m_editor) m_editor->CheckCaptionSize(h);
  }
}

CStr CHVField::GetText() {
  // The stored text is refreshed on each read, so the last text read or set is still available
  // once the control is gone.
  if (Hwnd h = GetControl(); h != kNoWindow) m_text = CStr(Sys().GetWindowText(h));
  return m_text;
}

void CHVField::Enable(bool enable) {
  m_enableState = enable ? 3 : 4;
  if (Hwnd h = GetControl(); h != kNoWindow) Sys().EnableWindow(h, enable);
}

bool CHVField::IsEnabled() const {
  if (Hwnd h = GetControl(); h != kNoWindow) return Sys().IsWindowEnabled(h);
  // With no control, a field whose state was never set (0) counts as disabled; IsVisible likewise
  // answers false.
  return m_enableState == 3;
}

void CHVField::Show(bool show) {
  m_showState = show ? 1 : 2;
  if (Hwnd h = GetControl(); h != kNoWindow) Sys().ShowWindow(h, show ? SW_SHOW : SW_HIDE);
}

bool CHVField::IsVisible() const {
  if (Hwnd h = GetControl(); h != kNoWindow) return Sys().IsWindowVisible(h);
  return m_showState == 1;
}

bool CHVField::IsActive() const {
  Hwnd h = GetControl();
  return h != kNoWindow && Sys().IsWindowVisible(h) && Sys().IsWindowEnabled(h);
}

bool CHVField::HasFocus() const {
  Hwnd h = GetControl();
  return h != kNoWindow && Sys().GetFocus() == h;
}

void CHVField::SetFocus() {
  Hwnd h = GetControl();
  if (h != kNoWindow && Sys().GetFocus() != h) Sys().SetFocus(h);
}

std::vector<Hwnd> CHVField::GetControls() const { return {GetControl()}; }

bool CHVField::EnableNotify(bool notify) {
  bool old = m_notify;
  m_notify = notify;
  return old;
}

bool CHVField::CommitChange() {
  if (!m_commitEnabled || !m_editor) return false;
  // Only the editor's modified mark depends on these flags; with notification off the field still
  // becomes not dirty and the commit succeeds.
  if (m_notify && m_marksModified) m_editor->SetModified(true);
  m_dirty = false;
  return true;
}

void CHVField::OnSetFocus(Hwnd) {
  if (!m_editor) return;
  m_editor->SetCurrentField(this);
  ShowError();
}

void CHVField::OnKillFocus(Hwnd) {
  if (!m_editor) return;
  if (m_dirty) {
    // Taken before m_code is overwritten, because the editor is told only when the field enters or
    // leaves the error state. Going from code 1 to code 2 changes the message but raises no new
    // report.
    const bool had = HasError();
    const int code = Validate();
    m_code = code;
    SetErrorMessage(code);
    if (code == kFieldValid) {
      CommitChange();
      if (had && m_editor) m_editor->OnFieldErrorCleared(this);
    } else if (!had) {
      m_editor->OnFieldError(this);
    }
  }
  // Another field may already have become the current one, and its entry must not be cleared.
  if (m_editor && m_editor->GetCurrentField() == this) m_editor->SetCurrentField(nullptr);
}

void CHVField::SetErrorMessage(int code) {
  const uint32_t id = GetFieldErrorStringId(code);
  m_errorText = id == 0 ? CStr() : CStr::CStrFromId(id);
}

void CHVField::ShowError() {
  if (m_editor && IsActive() && m_editor->GetCurrentField() == this) m_editor->ShowFieldMessage(m_errorText);
}

void CHVField::NotifyModified() {
  if (m_editor && m_marksModified) m_editor->SetModified(true);
}

// Acts only on a change between valid and error. A field already holding code 2 keeps it when
// called with code 1, and clearing a valid field does nothing.
void CHVField::UpdateValidation(bool clear, int code, bool show) {
  if (clear) {
    if (!HasError()) return;
    m_code = kFieldValid;
    if (m_editor) m_editor->OnFieldErrorCleared(this);
    if (show) {
      SetErrorMessage(kFieldValid);
      ShowError();
    }
  } else {
    if (HasError()) return;
    m_code = code;
    if (show) {
      SetErrorMessage(code);
      ShowError();
    }
    if (m_editor) m_editor->OnFieldError(this);
  }
}

void CHVField::Invalidate(bool erase) {
  if (Hwnd h = GetControl(); h != kNoWindow) Sys().InvalidateRect(h, nullptr, erase);
}

void CHVField::ApplyRememberedState() {
  // A state of 0 was never set by the program, so the control keeps what it has. This must run
  // after subclassing, since Show and Enable need the handle to reach the control.
  if (m_showState != 0) Show(m_showState == 1);
  if (m_enableState == 3)
    Enable(true);
  else if (m_enableState != 0)
    Disable();
}

// ---- CHVWindowField ----

bool CHVWindowField::AttachWindow(CHVEditorBase* editor, bool* newlyAttached) {
  if (newlyAttached) *newlyAttached = false;
  if (HasWindow()) return true;
  // The qualified call runs the base version, so a derived AttachToEditor can call AttachWindow
  // without recursing into itself.
  if (!CHVField::AttachToEditor(editor)) return false;
  if (m_controlId == 0 || !m_editor) return false;
  if (!SubclassDlgItem(m_controlId, m_editor->GetEditorWindow())) return false;
  ApplyRememberedState();
  if (newlyAttached) *newlyAttached = true;
  return true;
}

// ---- CRedrawLock ----

CRedrawLock::CRedrawLock(Hwnd window, bool repaint)
    : m_window(Sys().IsWindow(window) ? window : kNoWindow), m_repaint(repaint) {
  if (m_window != kNoWindow) Sys().SetRedraw(m_window, false);
}

CRedrawLock::~CRedrawLock() {
  // The window may have been destroyed during the bulk change. Painting is resumed before
  // invalidating, so that UpdateWindow can repaint at once.
  if (m_window == kNoWindow || !Sys().IsWindow(m_window)) return;
  Sys().SetRedraw(m_window, true);
  if (m_repaint) {
    Sys().InvalidateRect(m_window, nullptr, true);
    Sys().UpdateWindow(m_window);
  }
}
