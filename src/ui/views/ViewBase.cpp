/*
 * Carries a view's window messages to the editor's field handling and to the owning frame.
 * OnMessage treats focus, Alt keys and size limits itself and passes the messages through
 * OnViewMessage, which a view kind can override. Two sentinel fields at the ends of the tab order
 * turn a Tab past the last or first field into the frame's NextView or PreviousView. Destroying
 * the object destroys its window, and losing the window deletes the object while auto-delete is
 * on.
 */
#include "ui/views/ViewBase.h"

#include <algorithm>
#include <cstdint>

#include "platform/win/dialogs/Dialog.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {
win::WindowSystem& Sys() { return win::System(); }
}  // namespace

bool CHVTabField::Create(Hwnd parent) {
  win::WindowSystem& s = Sys();
  const win::Rect client = s.GetClientRect(parent);
  const bool bottom = GetControlId() == kBottomTabSentinelId;
  // Both rectangles are empty; the bottom one sits in the client's lower right corner, the top one
  // at the origin.
  const win::Rect r = bottom ? win::Rect{client.right, client.bottom, client.right, client.bottom} : win::Rect{};
  if (!CreateControl(win::kPlainWindowClass, u"TAB", win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP, r, parent,
                     GetControlId()))
    return false;
  // Dialog keyboard handling walks the child windows in z-order, so HWND_TOP makes the sentinel
  // the first stop and HWND_BOTTOM the last.
  s.SetWindowPos(GetSafeHwnd(), bottom ? win::HWND_BOTTOM : win::HWND_TOP, 0, 0, 0, 0,
                 win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  return true;
}

bool CHVTabField::AttachToEditor(CHVEditorBase* editor) {
  SetEditorPointer(editor);
  return HasWindow();
}

win::LResult CHVTabField::WindowProc(const win::MessageCall& call) {
  switch (call.Msg()) {
    case win::WM_SETFOCUS: {
      // The default handling comes first because the frame then moves the focus away again.
      // SetCurrentView must come before NextView or PreviousView, which start their search at the
      // current view.
      const win::LResult r = call.Default();
      if (CHVViewFrame* frame = m_host ? m_host->GetFrame() : nullptr) {
        frame->SetCurrentView(m_host);  // the focus is inside the host
        if (GetControlId() == kBottomTabSentinelId)
          frame->NextView();
        else
          frame->PreviousView();
      }
      return r;
    }
    case win::kReflectBase + win::WM_CTLCOLORSTATIC:
    case win::kReflectBase + win::WM_CTLCOLORBTN:
    case win::kReflectBase + win::WM_CTLCOLOREDIT:
    case win::kReflectBase + win::WM_CTLCOLORDLG: return win::BrushResult(m_background);
    default: return call.Default();
  }
}

CHVViewBase::CHVViewBase(CHVViewFrame* frame, uint32_t templateId)
    : CHVEditorBase(templateId), CHVFrameInterface(frame), m_background(win::GetSysColor(win::COLOR_BTNFACE)) {}

CHVViewBase::~CHVViewBase() {
  if (Hwnd h = GetEditorWindow(); h != kNoWindow) {
    // Without this, OnWindowGone would delete the object a second time while it is being
    // destroyed.
    m_autoDelete = false;
    Sys().DestroyWindow(h);
  }
}

void CHVViewBase::FocusFirst() { SetCurrentField(PreferredOrFirstField()); }

void CHVViewBase::FocusLast() { SetCurrentField(PreferredOrLastField()); }

void CHVViewBase::MakeTabSentinels() {
  const Hwnd window = GetEditorWindow();
  // Each sentinel is added once: a second call finds its id and changes nothing. While the view
  // has no window, the field is inserted without a control.
  if (!FindFieldById(kTopTabSentinelId)) {
    auto top = std::make_unique<CHVTabField>(kTopTabSentinelId, this, m_background);
    if (window != kNoWindow) top->Create(window);
    CHVField* kept = InsertField(std::move(top), 0);
    if (kept) kept->AttachToEditor(this);
  }
  if (!FindFieldById(kBottomTabSentinelId)) {
    auto bottom = std::make_unique<CHVTabField>(kBottomTabSentinelId, this, m_background);
    if (window != kNoWindow) bottom->Create(window);
    CHVField* kept = InsertField(std::move(bottom), GetFieldCount());
    if (kept) kept->AttachToEditor(this);
  }
}

bool CHVViewBase::PreTranslateMessage(win::Message& m) {
  const Hwnd view = GetEditorWindow();
  if (view == kNoWindow) return false;
  win::WindowSystem& s = Sys();
  if (m.msg == win::WM_KEYDOWN && m.wParam == win::VK_TAB) {
    if (s.IsKeyDown(win::VK_CONTROL) && !s.IsKeyDown(win::VK_MENU)) return false;  // left to the frame
    return win::IsDialogMessage(view, m);
  }
  if (m.msg == win::WM_SYSCHAR) {
    if (win::IsDialogMessage(view, m)) return true;
    // Alt+key typed here that no control of this view takes: the view's mnemonics, then the frame.
    if (m.hwnd == s.GetFocus()) {
      s.SendMessage(view, win::WM_SYSCOMMAND, win::SC_KEYMENU, static_cast<win::LParam>(m.wParam));
      return true;
    }
  }
  return false;
}

win::LResult CHVViewBase::OnMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  switch (m.msg) {
    case win::WM_SETFOCUS: {
      // The frame learns of the new current view before the focus moves on to one of its fields.
      if (CHVViewFrame* frame = GetFrame()) frame->SetCurrentView(this);
      const win::LResult r = OnViewMessage(call);
      FocusCurrentField();
      return r;
    }
    case win::WM_SYSCOMMAND: {
      const win::LResult r = OnViewMessage(call);
      // The system uses the low four bits of this wParam itself, so they are masked off before the
      // comparison. The typed character is in lParam.
      if ((m.wParam & 0xFFF0) == static_cast<win::WParam>(win::SC_KEYMENU)) {
        const char16_t c = static_cast<char16_t>(m.lParam);
        if (!HandleMnemonic(c)) {
          if (CHVViewFrame* frame = GetFrame(); frame && frame->GetSafeHwnd() != kNoWindow)
            Sys().SendMessage(frame->GetSafeHwnd(), win::WM_SYSCOMMAND, win::SC_KEYMENU, m.lParam);
        }
      }
      return r;
    }
    case win::WM_GETMINMAXINFO: {
      const win::LResult r = OnViewMessage(call);
      if (m.lParam) GetMinMaxInfo(*reinterpret_cast<win::MinMaxInfo*>(m.lParam));
      return r;
    }
    default: return OnViewMessage(call);
  }
}

void CHVViewBase::OnWindowGone(Hwnd) {
  SetEditorWindow(kNoWindow);
  // The object is gone after this line; nothing may touch a member.
  if (m_autoDelete) delete this;
}

win::LResult CHVViewBase::OnViewMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  if (m.msg != win::WM_SIZE) return call.Default();
  const win::LResult r = call.Default();
  // The size comes packed in lParam as two 16-bit halves: 0x00F00140 gives 320 by 240.
  OnSized(static_cast<int>(m.wParam), static_cast<short>(win::LoWord(static_cast<std::uintptr_t>(m.lParam))),
          static_cast<short>(win::HiWord(static_cast<std::uintptr_t>(m.lParam))));
  return r;
}
