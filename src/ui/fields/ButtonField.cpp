/*
 * Wraps a Win32 push button as a field: it takes over a dialog item, replaces one or builds one in
 * a view, and turns its messages into click events. The button's own notification comes back to it
 * as a reflected WM_COMMAND and, like the Return key, ends in the virtual OnClicked, which
 * dispatches to the listeners. The caption is stored in the field as well, so it can be held
 * before a window exists.
 */
#include "ui/fields/ButtonField.h"

#include <algorithm>
#include <map>

#include "platform/win/commoncontrols/TooltipControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/dialogs/DialogFont.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

CHVButtonField::CHVButtonField(CHVEditorBase* editor, int controlId, int iconId, uint32_t style)
    : CHVWindowField(editor, controlId) {
  Hwnd parent = editor ? editor->GetEditorWindow() : kNoWindow;
  Hwnd item = parent != kNoWindow ? Sys().GetDlgItem(parent, controlId) : kNoWindow;
  if (item == kNoWindow) return;
  // The caption and rectangle must be read before the old item is destroyed, as the new button is
  // built from them.
  const std::u16string caption = Sys().GetWindowText(item);
  const Rect rect = Sys().GetRectInParent(item);
  Sys().DestroyWindow(item);
  StoreText(CStr(caption));
  if (CreateControl(kButtonClass, caption, style | WS_CHILD, rect, parent, controlId) && iconId != 0)
    button::SetImage(GetSafeHwnd(), iconId);
}

CHVButtonField::~CHVButtonField() {
  // The button window owns the tooltip, and Windows destroys owned windows with their owner, so
  // the handle may already be dead here.
  if (Sys().IsWindow(m_tooltip)) Sys().DestroyWindow(m_tooltip);
}

std::unique_ptr<CHVButtonField> CHVButtonField::CreateWithTooltip(CHVEditorBase* editor, const Rect& rect,
                                                                  uint32_t style, int controlId, const CStr& caption,
                                                                  int iconId) {
  auto field = std::make_unique<CHVButtonField>(controlId);
  field->SetEditorPointer(editor);
  field->StoreText(caption);
  Hwnd parent = editor ? editor->GetEditorWindow() : kNoWindow;
  if (parent == kNoWindow) return field;
  // The default is chosen before BS_ICON is added: the icon bit would make a zero style non-zero,
  // and the button would then lack WS_VISIBLE and WS_TABSTOP.
  if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (iconId != 0) style |= BS_ICON;
  if (!field->CreateControl(kButtonClass, caption.Text(), style | WS_CHILD, rect, parent, controlId)) return field;
  Sys().SetFont(field->GetSafeHwnd(), CreateDialogFont());
  // Only an icon button gets a tooltip, since it does not show its caption.
  if (iconId != 0) {
    button::SetImage(field->GetSafeHwnd(), iconId);
    field->AddTooltip(caption);
  }
  return field;
}

void CHVButtonField::AddTooltip(const CStr& caption) {
  CreateParams p;
  p.className = kTooltipClass;
  p.style =
      static_cast<uint32_t>(WS_POPUP) | static_cast<uint32_t>(TTS_NOPREFIX) | static_cast<uint32_t>(TTS_ALWAYSTIP);
  p.exStyle = static_cast<uint32_t>(WS_EX_TOPMOST) | static_cast<uint32_t>(WS_EX_NOACTIVATE);
  p.parent = GetSafeHwnd();
  m_tooltip = Sys().CreateWindowEx(p);
  if (m_tooltip == kNoWindow) return;
  tooltip::ToolInfo info;
  info.size = 48;
  // The tool is identified by the button's window handle, and TTF_SUBCLASS lets the tooltip watch
  // that window's mouse messages itself.
  info.flags = tooltip::TTF_IDISHWND | tooltip::TTF_SUBCLASS;
  info.hwnd = m_editor ? m_editor->GetEditorWindow() : kNoWindow;
  info.id = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(GetSafeHwnd()));
  info.text = StripFirstAmpersand(caption.View());
  tooltip::AddTool(m_tooltip, info);
}

bool CHVButtonField::AttachButton(CHVEditorBase* editor, bool* newlyAttached) {
  if (!AttachWindow(editor, newlyAttached)) return false;
  // An empty stored text leaves the control the caption it already has.
  if (*newlyAttached && !m_text.IsEmpty()) SetText(m_text);
  return true;
}

bool CHVButtonField::AttachToEditor(CHVEditorBase* editor) {
  bool attached = false;
  return AttachButton(editor, &attached);
}

bool CHVButtonField::EnableNotify(bool notify) {
  CHVFieldClickedMixin::SetEnabled(notify);
  return CHVField::EnableNotify(notify);
}

void CHVButtonField::OnClicked() {
  CHVFieldClickedMixin::Dispatch(static_cast<CHVField*>(this), kEventClicked, m_controlId);
}

LResult CHVButtonField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case kReflectBase + WM_COMMAND:
      if (static_cast<int>(HiWord(m.wParam)) == BN_CLICKED) {
        OnClicked();
        return 0;
      }
      return call.Default();
    case WM_CHAR: {
      LResult r = call.Default();
      // Return counts as a click, once the control has processed the character.
      if (m.wParam == VK_RETURN) OnClicked();
      return r;
    }
    case WM_SETFOCUS: {
      LResult r = call.Default();
      OnSetFocus(HwndFrom(m.wParam));
      return r;
    }
    case WM_KILLFOCUS: OnKillFocus(HwndFrom(m.wParam)); return call.Default();
    default: return call.Default();
  }
}
