/*
 * Gives an item view a real child window and the behaviour that item windows share. Creation
 * attaches the item first and then makes the window at the item's pixel rectangle; the three
 * placing methods later carry that rectangle over to the window. Messages enter at OnMessage, pass
 * the shared focus, mouse and key handling and then go on to the derived class's OnItemMessage.
 */
#include "reports/render/itemwin/ReportItemWindow.h"

#include "platform/win/WindowSystem.h"
#include "reports/render/itemwin/ReportWindowClass.h"

using namespace platform::win;

namespace {
constexpr const char16_t* kItemWindowClass = u"CReportItemWindow";
}  // namespace

CReportItemWindow::~CReportItemWindow() {
  // Derived parts are already destroyed here, so messages that reach this object while the window
  // goes away end in this class's own OnItemMessage.
  if (HasWindow()) System().DestroyWindow(m_hwnd);
}

bool CReportItemWindow::HasWindow() const { return m_hwnd != kNoWindow && System().IsWindow(m_hwnd); }

Point CReportItemWindow::ParentScroll() const {
  const Hwnd parent = System().GetParent(m_hwnd);
  return {System().GetScrollPos(parent, SB_HORZ), System().GetScrollPos(parent, SB_VERT)};
}

void CReportItemWindow::PlaceWindow() {
  if (!HasWindow()) return;
  const Rect r = GetScaledRect();
  const Point scroll = ParentScroll();
  // The scaled rectangle includes its right and bottom edges, hence the + 1: left 100 and right
  // 299 make 200 pixels. Subtracting the parent's scroll position turns page coordinates into
  // client coordinates.
  System().SetWindowPos(m_hwnd, kNoWindow, r.left - scroll.x, r.top - scroll.y, r.right - r.left + 1,
                        r.bottom - r.top + 1, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CReportItemWindow::MoveWindowToRect() {
  if (!HasWindow()) return;
  const Rect r = GetScaledRect();
  const Point scroll = ParentScroll();
  System().SetWindowPos(m_hwnd, kNoWindow, r.left - scroll.x, r.top - scroll.y, 0, 0,
                        SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

void CReportItemWindow::FitWindowToRect() {
  if (!HasWindow()) return;
  const Rect r = GetScaledRect();
  System().SetWindowPos(m_hwnd, kNoWindow, 0, 0, r.right - r.left + 1, r.bottom - r.top + 1,
                        SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

bool CReportItemWindow::CreateItemWindow(CReportDataItemBase* item, Hwnd parent) {
  // Comes first, because GetScaledRect below needs both the item and the screen resolution.
  AttachToParent(item, parent);
  CreateParams params;
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP;
  params.rect = item ? GetScaledRect() : Rect{};
  params.parent = parent;
  params.handler = this;
  m_hwnd = CreateReportWindow(kItemWindowClass, params);
  return m_hwnd != kNoWindow;
}

void CReportItemWindow::InvalidateWindow() {
  if (HasWindow()) System().InvalidateRect(m_hwnd, nullptr, true);
}

LResult CReportItemWindow::OnMessage(const MessageCall& call) {
  // The last message a window gets; forgetting the handle here keeps HasWindow from asking about a
  // dead one.
  if (call.Msg() == WM_NCDESTROY) {
    m_hwnd = kNoWindow;
    return call.Default();
  }
  LResult result = 0;
  if (FilterMessage(call, result)) return result;
  return OnItemMessage(call);
}

bool CReportItemWindow::FilterMessage(const MessageCall& call, LResult&) {
  switch (call.Msg()) {
    case WM_SETFOCUS:
      if (IsInteractive()) {
        TakeFocus();
        if (GetHost()) GetHost()->ScrollIntoView(*this);
      }
      break;
    case WM_KILLFOCUS:
      // wParam names the window that gets the focus; moving into a child of this window does not
      // count as losing it.
      if (IsInteractive() && !System().IsChild(m_hwnd, static_cast<Hwnd>(call.msg.wParam))) LoseFocus();
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (IsInteractive()) System().SetFocus(m_hwnd);
      break;
    case WM_KEYDOWN: OnKeyDown(static_cast<unsigned>(call.msg.wParam)); break;
    default: break;
  }
  return false;
}

// With a host, the arrow and page keys scroll the host window, sideways while Ctrl is down,
// whereas Home and End stay vertical. Tab works without a host too: Shift+Tab goes back, plain Tab
// forward, and Ctrl+Tab does nothing.
void CReportItemWindow::OnKeyDown(unsigned key) {
  WindowSystem& system = System();
  const bool ctrl = system.IsKeyDown(VK_CONTROL);
  if (GetHost()) {
    const Hwnd host = GetHost()->GetHostWindow();
    const unsigned bar = ctrl ? WM_HSCROLL : WM_VSCROLL;
    switch (key) {
      case VK_UP: system.SendMessage(host, bar, SB_LINEUP, 0); return;
      case VK_DOWN: system.SendMessage(host, bar, SB_LINEDOWN, 0); return;
      case VK_PRIOR: system.SendMessage(host, bar, SB_PAGEUP, 0); return;
      case VK_NEXT: system.SendMessage(host, bar, SB_PAGEDOWN, 0); return;
      case VK_HOME: system.SendMessage(host, WM_VSCROLL, SB_TOP, 0); return;
      case VK_END: system.SendMessage(host, WM_VSCROLL, SB_BOTTOM, 0); return;
      default: break;
    }
  }
  if (key != VK_TAB) return;
  if (system.IsKeyDown(VK_SHIFT))
    FocusPrevious();
  else if (!ctrl)
    FocusNext();
}
