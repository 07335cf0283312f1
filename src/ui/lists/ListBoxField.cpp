#include "ui/lists/ListBoxField.h"

#include <algorithm>

#include "platform/win/controls/ListBoxControl.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }

// Width of a text with tabs at every eight average character widths.
int TabbedTextWidth(Hwnd h, std::u16string_view text) {
  const int tab = 8 * std::max(1, GetFontMetricsModel().Metrics(*Sys().GetFont(h)).aveCharWidth);
  int width = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(u'\t', start);
    width += Sys().TextWidthIn(h, text.substr(start, end == std::u16string_view::npos ? end : end - start));
    if (end == std::u16string_view::npos) return width;
    width = (width / tab + 1) * tab;
    start = end + 1;
  }
}
}  // namespace

CHVListBoxField::CHVListBoxField(CHVEditorBase* editor, const Rect& rect, std::uint32_t style, int controlId)
    : CHVListBoxControlBase(editor, controlId) {
  Hwnd parent = editor ? editor->GetEditorWindow() : kNoWindow;
  if (parent == kNoWindow) return;
  if (!CreateControl(kListBoxClass, u"", style == 0 ? kDefaultViewStyle : style, rect, parent, controlId)) return;
  ApplyDialogFont();
  // A created list is attached from the start, so its input handling is on from the start too.
  m_inputEnabled = IsEnabled();
}

int CHVListBoxField::SelectItemByText(const CStr& text, bool select) { return SetSelection(FindItem(text), select); }

int CHVListBoxField::SetSelection(int index, bool select) {
  m_selection = SelectItemRaw(index, select);
  CommitChange();
  RaiseSelChanged(m_selection);
  return m_selection;
}

int CHVListBoxField::SelectItemRaw(int index, bool select) {
  if (!m_inputEnabled || !HasWindow()) return -1;
  const Hwnd h = GetSafeHwnd();
  bool failed;
  if (IsMultipleSelection())
    failed = !listbox::SetSel(h, index, select);
  else
    failed = listbox::SetCurSel(h, index) == LB_ERR;
  // A negative index (every item of a multiple-selection list) leaves no single item remembered.
  if (failed || index < 0) return -1;
  return index;
}

int CHVListBoxField::AddControlText(const CStr& text) {
  if (!HasWindow()) return -1;
  const int index = listbox::AddString(GetSafeHwnd(), text.Text());
  WidenExtent(text);
  return index;
}

int CHVListBoxField::InsertControlText(int index, const CStr& text) {
  if (!HasWindow()) return -1;
  const int i = listbox::InsertString(GetSafeHwnd(), index, text.Text());
  WidenExtent(text);
  return i;
}

void CHVListBoxField::WidenExtent(const CStr& text) {
  const Hwnd h = GetSafeHwnd();
  const int width = (Sys().GetStyle(h) & LBS_USETABSTOPS) ? TabbedTextWidth(h, text.View()) + 2
                                                          : Sys().TextWidthIn(h, text.View()) + 3;
  if (listbox::GetHorizontalExtent(h) < width) listbox::SetHorizontalExtent(h, width + 3);
}

// Input follows the window's enabled state from the start, so that pending selected items are
// selected in the control.
void CHVListBoxField::OnControlSubclassed() { m_inputEnabled = IsEnabled(); }

void CHVListBoxField::OnControlAttached() {
  m_inputEnabled = IsEnabled();
  ApplyDialogFont();
}

LResult CHVListBoxField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case kReflectBase + WM_COMMAND: {
      const int code = static_cast<int>(HiWord(m.wParam));
      if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return call.Default();
      if (!m_inputEnabled) return 0;
      const int caret = listbox::GetCaretIndex(GetSafeHwnd());
      if (code == LBN_SELCHANGE) {
        m_selection = caret;
        CommitChange();
        CanChangeSelection();
        RaiseSelChanged(caret);
      } else {
        RaiseClicked(kEventDoubleClicked, caret);
      }
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (!m_inputEnabled) return 0;
      return HandleFocusMessage(call);
    case WM_DROPFILES:
      if (!m_inputEnabled) return 0;
      HandleDroppedFiles(m);
      return 0;
    default: return call.Default();
  }
}

std::unique_ptr<CHVListBoxField> MakeUniqueListBoxField(int controlId) {
  return std::make_unique<CHVListBoxField>(controlId);
}
