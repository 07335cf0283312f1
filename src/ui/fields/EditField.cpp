/*
 * Runs edit controls from keystroke to bound data. Refused characters are dropped at WM_CHAR, and
 * the control's change notification leads to OnTextChanged, which validates the text, updates the
 * error state and, for a valid user edit, marks the field dirty and sends an event. m_live tells a
 * user's edit from the program's own: SetText clears it while the control is written. The text
 * field adds the binding to a string or a fixed buffer, which CommitChange writes back.
 */
#include "ui/fields/EditField.h"

#include <algorithm>

#include "platform/win/Clipboard.h"
#include "platform/win/controls/EditControl.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
// Control characters such as Backspace (0x08) do not count as printable, so WM_CHAR passes them to
// the control whatever the field's character class.
bool IsPrintableKey(char16_t c) { return c >= 0x20 && c != 0x7F; }
}  // namespace

// ---- CHVEditField ----

CHVEditField::CHVEditField(int controlId, int labelId, int unitId)
    : CHVWindowField(controlId), m_labelId(labelId), m_unitId(unitId) {
  if (labelId != 0) m_label = std::make_unique<CHVStaticField>(labelId);
  if (unitId != 0) m_unit = std::make_unique<CHVStaticField>(unitId);
}

CHVEditField::CHVEditField(CHVEditorBase* editor, const Rect& rect, uint32_t style, int controlId, int labelId,
                           int unitId)
    : CHVEditField(controlId, labelId, unitId) {
  SetEditorPointer(editor);
  if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  if (editor && editor->GetEditorWindow() != kNoWindow)
    CreateControl(kEditClass, m_text.Text(), style | WS_CHILD, rect, editor->GetEditorWindow(), controlId);
}

CHVEditField::~CHVEditField() {
  // Stop seeing the control's messages before the field's parts go.
  if (HasWindow()) Sys().Detach(GetSafeHwnd(), this);
}

bool CHVEditField::AttachToEditor(CHVEditorBase* editor) {
  if (HasWindow()) return true;
  bool attached = false;
  if (!AttachWindow(editor, &attached)) return false;
  const Hwnd h = GetSafeHwnd();
  uint32_t add = 0;
  const uint32_t style = Sys().GetStyle(h);
  if ((style & ES_MULTILINE) && !(style & ES_WANTRETURN)) add |= ES_WANTRETURN;
  if ((m_options & kLowerCase) && !(style & ES_LOWERCASE)) add |= ES_LOWERCASE;
  if ((m_options & kUpperCase) && !(style & ES_UPPERCASE)) add |= ES_UPPERCASE;
  if (add) Sys().ModifyStyle(h, 0, add);
  if (m_label) m_label->AttachToEditor(m_editor);
  if (m_unit) m_unit->AttachToEditor(m_editor);
  SetText(m_text);
  return true;
}

void CHVEditField::SetText(const CStr& text) {
  // The control can report EN_CHANGE while its text is being set, so m_live must be off for the
  // call. The old value is restored rather than true, so a nested call does not switch it on
  // early.
  const bool live = m_live;
  m_live = false;
  CHVField::SetText(text);
  m_live = live;
}

void CHVEditField::Enable(bool enable) {
  CHVField::Enable(enable);
  if (m_label) m_label->Enable(enable);
  if (m_unit) m_unit->Enable(enable);
}

void CHVEditField::Show(bool show) {
  CHVField::Show(show);
  if (m_label) m_label->Show(show);
  if (m_unit) m_unit->Show(show);
}

std::vector<Hwnd> CHVEditField::GetControls() const {
  // The edit's own handle comes first even when it is kNoWindow; label and unit appear only once
  // they have windows.
  std::vector<Hwnd> out{GetControl()};
  if (m_label && m_label->GetControl() != kNoWindow) out.push_back(m_label->GetControl());
  if (m_unit && m_unit->GetControl() != kNoWindow) out.push_back(m_unit->GetControl());
  return out;
}

bool CHVEditField::EnableNotify(bool notify) {
  CHVFieldChangedMixin::SetEnabled(notify);
  return CHVField::EnableNotify(notify);
}

bool CHVEditField::HasInvalidChar(const CStr& text) const {
  // Unlike the WM_CHAR filter, this also tests control characters, such as a line feed in pasted
  // text.
  return std::any_of(text.View().begin(), text.View().end(), [this](char16_t c) { return !IsCharAllowed(c); });
}

void CHVEditField::SetLabelText(const CStr& text) {
  if (m_label) m_label->SetText(text);
}

void CHVEditField::SetUnitText(const CStr& text) {
  if (m_unit) m_unit->SetText(text);
}

void CHVEditField::SetBackgroundColour(ColorRef colour, bool opaque) {
  m_customColour = colour;
  m_customOpaque = opaque;
}

LResult CHVEditField::CtlColor(DeviceContext* dc) {
  auto answer = [dc](ColorRef c, int mode) {
    if (dc) dc->SetBkMode(mode);
    return BrushResult(c);
  };
  const Hwnd h = GetSafeHwnd();
  // A disabled field takes no input, so it never shows an error colour.
  if (h != kNoWindow && !Sys().IsWindowEnabled(h)) return answer(GetSysColor(COLOR_BTNFACE), TRANSPARENT);
  // The validation state outranks a custom colour: only a valid field shows m_customColour or
  // white.
  if (m_code == kFieldInconsistent) return answer(kWarningColour, TRANSPARENT);
  if (m_code != kFieldValid) return answer(kErrorColour, TRANSPARENT);
  if (m_customColour) return answer(*m_customColour, m_customOpaque ? OPAQUE : TRANSPARENT);
  return answer(kNormalColour, OPAQUE);
}

// Looks at the clipboard before the control inserts it. Bad text marks the field but is not held
// back; the change notification then validates the whole text.
void CHVEditField::OnPaste() {
  auto text = platform::win::clipboard::GetText();
  if (!text || !HasInvalidChar(CStr(*text))) return;
  m_code = kFieldRefusedChar;
  SetErrorMessage(kFieldRefusedChar);
  ShowError();
  Invalidate(true);
}

// A first error is kept until the text is valid: if a text with a refused character is then
// emptied, kFieldEmpty does not replace the earlier code. The program's own changes are validated
// too, but do not mark the field dirty or send the event.
void CHVEditField::OnTextChanged() {
  const int code = Validate();
  if (m_live) NotifyModified();
  const bool held = HasError();
  if (code == kFieldValid) {
    if (held) UpdateValidation(true, kFieldValid, true);
    if (m_live) {
      m_dirty = true;
      if (m_commitOnKeystroke) OnLiveCommit();
      if (m_extraFlag != 0) CommitChange();
      CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventTextEdited, m_controlId);
    }
  } else if (!held) {
    UpdateValidation(false, code, true);
  }
  Invalidate(true);
}

LResult CHVEditField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case WM_CHAR: {
      const auto c = static_cast<char16_t>(m.wParam);
      if (IsPrintableKey(c) && !IsCharAllowed(c)) return 0;
      return call.Default();
    }
    case WM_PASTE: OnPaste(); return call.Default();
    case WM_KEYUP: {
      const LResult r = call.Default();
      if (m.wParam == VK_DELETE && HasWindow()) OnTextChanged();
      return r;
    }
    case WM_SETFOCUS: {
      const LResult r = call.Default();
      OnSetFocus(HwndFrom(m.wParam));
      if (HasWindow()) edit::SetSel(GetSafeHwnd(), 0, -1);
      return r;
    }
    case WM_KILLFOCUS: {
      // Taken before OnKillFocus, so that the value-changed event depends on the state in which
      // the user left the field.
      const bool wasDirty = m_dirty;
      OnKillFocus(HwndFrom(m.wParam));
      const LResult r = call.Default();
      if (m_editor && wasDirty && !HasError())
        CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventValueChanged, m_controlId);
      return r;
    }
    case kReflectBase + WM_COMMAND:
      if (static_cast<int>(HiWord(m.wParam)) == EN_CHANGE) {
        OnTextChanged();
        return 0;
      }
      return call.Default();
    case kReflectBase + WM_CTLCOLOREDIT:
    // Windows sends WM_CTLCOLORSTATIC for an edit that is read-only or disabled.
    case kReflectBase + WM_CTLCOLORSTATIC: return CtlColor(reinterpret_cast<DeviceContext*>(m.wParam));
    default: return call.Default();
  }
}

// ---- CHVTextEditField ----

CHVTextEditField::CHVTextEditField(int controlId, CStr* boundText, int maxLength, int labelId, int unitId)
    : CHVTextEditField(controlId, boundText, maxLength, kDefaultTextOptions, labelId, unitId) {}

CHVTextEditField::CHVTextEditField(int controlId, CStr* boundText, int maxLength, uint32_t options, int labelId,
                                   int unitId)
    : CHVEditField(controlId, labelId, unitId), m_bound(boundText), m_maxLength(maxLength) {
  m_options = options;
  StoreText(*m_bound);
}

CHVTextEditField::CHVTextEditField(CHVEditorBase* editor, const Rect& rect, uint32_t style, int controlId, int labelId,
                                   int unitId, CStr* boundText, int maxLength)
    : CHVEditField(editor, rect, style, controlId, labelId, unitId), m_bound(boundText), m_maxLength(maxLength) {
  // The base constructor may already have created the control, so the text goes through SetText
  // and not StoreText, with the options in place for the validation this can set off.
  m_options = kDefaultTextOptions;
  SetText(*m_bound);
}

CHVTextEditField::CHVTextEditField(int controlId, char16_t* buffer, int maxLength, uint32_t options, int labelId,
                                   int unitId)
    : CHVEditField(controlId, labelId, unitId), m_bound(&m_bufferText), m_maxLength(maxLength), m_buffer(buffer) {
  m_options = options;
  // The scan stops at maxLength, so a full buffer without a terminator is not overrun.
  int n = 0;
  while (n < maxLength && buffer[n] != 0) ++n;
  m_bufferText = CStr(std::u16string(buffer, static_cast<size_t>(n)));
  StoreText(m_bufferText);
}

bool CHVTextEditField::AttachToEditor(CHVEditorBase* editor) {
  if (!CHVEditField::AttachToEditor(editor)) return false;
  edit::LimitText(GetSafeHwnd(), m_maxLength);
  if (HasInvalidChar(GetText())) m_code = kFieldRefusedChar;
  SetErrorMessage(m_code);
  ShowError();
  Invalidate(true);
  return true;
}

void CHVTextEditField::UpdateControl() { SetText(*m_bound); }

int CHVTextEditField::Validate() {
  // With no options set, every text is valid. Otherwise blanks at the ends are trimmed from a
  // local copy, so a text of two blanks counts as empty.
  if (m_options == 0) return kFieldValid;
  CStr text = GetText();
  text.Trim();
  if (HasInvalidChar(text)) return kFieldRefusedChar;
  // An empty text is valid only where the field allows it.
  if (text.IsEmpty() && !(m_options & kEmptyAllowed)) return kFieldEmpty;
  return kFieldValid;
}

bool CHVTextEditField::CommitChange() {
  if (!CHVEditField::CommitChange()) return false;
  *m_bound = GetText();
  if (m_buffer && m_maxLength > 0) {
    // With a maxLength of 8 and a text of 8 characters, 7 are copied and the last element keeps
    // its zero from the fill.
    std::fill(m_buffer, m_buffer + m_maxLength, u'\0');
    const int n = std::min(m_bound->GetLength(), m_maxLength - 1);
    std::copy_n(m_bound->c_str(), n, m_buffer);
  }
  return true;
}

void* CHVTextEditField::GetBoundData() const {
  // With a buffer, m_bound points to the field's own m_bufferText, so the buffer is the address
  // the caller knows.
  return m_buffer ? static_cast<void*>(m_buffer) : static_cast<void*>(m_bound);
}
