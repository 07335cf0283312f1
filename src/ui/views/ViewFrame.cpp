/*
 * Runs an MDI child window that holds an ordered row of views and passes the focus among them. The
 * frame's m_views and each view's m_frame point at each other without ownership, so the destructor
 * of either side clears the other's pointer. CreateFrame makes the window and then calls
 * BuildContents; OnMessage gives size, move and activation messages their default handling before
 * the matching hook. NextView and PreviousView start at m_currentView, and BringUp and a newly
 * active caption call its Activate. When the window goes, OnWindowGone deletes the frame unless
 * auto-delete is off.
 */
#include "ui/views/ViewFrame.h"

#include <algorithm>

#include "platform/win/commoncontrols/StatusBarControl.h"
#include "platform/win/mdi/MdiClient.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

CHVFrameInterface::~CHVFrameInterface() {
  if (m_frame) m_frame->RemoveView(this);
}

void CHVFrameInterface::ApplyTrackRects(win::MinMaxInfo& info) const {
  if (m_minTrackRect.Width() != 0) info.ptMinTrackSize.x = m_minTrackRect.Width();
  if (m_minTrackRect.Height() != 0) info.ptMinTrackSize.y = m_minTrackRect.Height();
  if (m_maxTrackRect.Width() != 0) info.ptMaxTrackSize.x = m_maxTrackRect.Width();
  if (m_maxTrackRect.Height() != 0) info.ptMaxTrackSize.y = m_maxTrackRect.Height();
}

CHVViewFrame::CHVViewFrame() : m_background(win::GetSysColor(win::COLOR_BTNFACE)) {}

CHVViewFrame::~CHVViewFrame() {
  // Views that outlive the frame must not call RemoveView on it from their own destructor.
  for (CHVFrameInterface* view : m_views)
    if (view) view->m_frame = nullptr;
  m_views.clear();
  m_currentView = nullptr;
  if (win::System().IsWindow(m_hwnd)) {
    // Keeps OnWindowGone from deleting the frame again inside its own destructor.
    m_autoDelete = false;
    win::System().DestroyWindow(m_hwnd);
  }
}

Hwnd CHVViewFrame::GetSafeHwnd() const { return win::System().IsWindow(m_hwnd) ? m_hwnd : kNoWindow; }

void CHVViewFrame::PutView(CHVFrameInterface* view, int index) {
  if (!view) return;
  // Taking the view out first keeps it in one slot. With views A and B, PutView(A, 3) leaves
  // empty, B, empty, A; a negative index appends. A view that was current stops being so.
  RemoveView(view);
  view->m_frame = this;
  if (index < 0) {
    m_views.push_back(view);
    return;
  }
  const size_t slot = static_cast<size_t>(index);
  if (slot >= m_views.size()) m_views.resize(slot + 1, nullptr);
  if (m_views[slot] && m_views[slot] != view) {
    if (m_currentView == m_views[slot]) m_currentView = nullptr;
  }
  m_views[slot] = view;
}

void CHVViewFrame::RemoveView(CHVFrameInterface* view) {
  for (CHVFrameInterface*& slot : m_views)
    if (slot == view) slot = nullptr;
  if (m_currentView == view) m_currentView = nullptr;
}

CHVFrameInterface* CHVViewFrame::FirstActivatableView() const {
  for (CHVFrameInterface* view : m_views)
    if (view && view->CanActivate()) return view;
  return nullptr;
}

CHVFrameInterface* CHVViewFrame::LastActivatableView() const {
  for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
    if (*it && (*it)->CanActivate()) return *it;
  return nullptr;
}

bool CHVViewFrame::NextView() {
  if (!m_currentView) return true;
  auto it = std::find(m_views.begin(), m_views.end(), m_currentView);
  // The first activatable view is the fallback when none follows, so the search wraps. With A, an
  // empty slot and B, it goes from A to B and from B back to A. If the current view alone can be
  // activated, it is chosen again.
  CHVFrameInterface* candidate = FirstActivatableView();
  if (it != m_views.end()) {
    for (++it; it != m_views.end(); ++it) {
      if (*it && (*it)->CanActivate()) {
        candidate = *it;
        break;
      }
    }
  }
  if (!candidate) return false;
  m_currentView = candidate;
  candidate->FocusFirst();
  candidate->Activate();
  return true;
}

bool CHVViewFrame::PreviousView() {
  if (!m_currentView) return true;
  auto it = std::find(m_views.begin(), m_views.end(), m_currentView);
  // Mirror image of NextView: the search runs towards the front and wraps to the last activatable
  // view, which is entered through FocusLast.
  CHVFrameInterface* candidate = LastActivatableView();
  if (it != m_views.end()) {
    while (it != m_views.begin()) {
      --it;
      if (*it && (*it)->CanActivate()) {
        candidate = *it;
        break;
      }
    }
  }
  if (!candidate) return false;
  m_currentView = candidate;
  candidate->FocusLast();
  candidate->Activate();
  return true;
}

// Records the view and leaves the focus where it is. A view that is in no slot or cannot be
// activated leaves the current one unchanged.
void CHVViewFrame::SetCurrentView(CHVFrameInterface* view) {
  if (!view || view == m_currentView) return;
  if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) return;
  if (!view->CanActivate()) return;
  m_currentView = view;
}

void CHVViewFrame::SetMaxTrackRect(const win::Rect& r) {
  // A maximum set earlier has already removed the box. While there is no window, CreateFrame
  // leaves the box out of the style instead.
  if (m_maxTrackRect == win::Rect{}) {
    if (Hwnd h = GetSafeHwnd(); h != kNoWindow) win::System().ModifyStyle(h, win::WS_MAXIMIZEBOX, 0);
  }
  m_maxTrackRect = r;
}

bool CHVViewFrame::CreateFrame(const win::Rect& rect) {
  win::WindowSystem& s = win::System();
  m_created = true;
  win::Rect r = rect;
  if (r.Width() == 0 && r.Height() == 0) r = kDefaultRect;
  win::CreateParams p;
  p.className = win::kPlainWindowClass;
  p.style = kFrameStyle;
  if (m_maxTrackRect != win::Rect{}) p.style &= ~static_cast<uint32_t>(win::WS_MAXIMIZEBOX);
  p.rect = r;
  p.parent = s.GetMainWindow();
  // Under an MDI frame the frame is a child of its MDI client.
  if (const Hwnd client = win::mdi::ClientOf(p.parent); client != kNoWindow) {
    p.parent = client;
    p.exStyle |= win::WS_EX_MDICHILD;
  }
  p.handler = this;
  const Hwnd h = s.CreateWindowEx(p);
  if (h == kNoWindow) {
    if (m_autoDelete) delete this;
    return false;
  }
  m_hwnd = h;
  s.ModifyStyleEx(h, win::WS_EX_CLIENTEDGE, 0);
  if (!BuildContents()) {
    s.DestroyWindow(h);  // deletes the frame when auto-delete is on
    return false;
  }
  return true;
}

void CHVViewFrame::BringUp() {
  win::WindowSystem& s = win::System();
  const Hwnd h = GetSafeHwnd();
  if (h != kNoWindow) {
    // An MDI child is restored or activated by a message to its parent, the MDI client, with the
    // child's handle in wParam.
    const Hwnd client = s.GetParent(h);
    if (client != kNoWindow) {
      if (s.IsIconic(h))
        s.SendMessage(client, win::WM_MDIRESTORE, win::ToWParam(h), 0);
      else
        s.SendMessage(client, win::WM_MDIACTIVATE, win::ToWParam(h), 0);
    }
  }
  if (m_currentView) m_currentView->Activate();
}

void CHVViewFrame::SetStatusText(const CStr& text) {
  if (win::System().IsWindow(m_statusBar))
    win::statusbar::SetText(m_statusBar, win::statusbar::SB_SIMPLEID, text.Text());
}

void CHVViewFrame::GetMinMaxInfo(win::MinMaxInfo& info) {
  // A zero side leaves the system's value: a minimum of 300 by 0 sets x to 300 and keeps y.
  if (m_minTrackRect.Width() != 0) info.ptMinTrackSize.x = m_minTrackRect.Width();
  if (m_minTrackRect.Height() != 0) info.ptMinTrackSize.y = m_minTrackRect.Height();
  if (m_maxTrackRect.Width() != 0) info.ptMaxTrackSize.x = m_maxTrackRect.Width();
  if (m_maxTrackRect.Height() != 0) info.ptMaxTrackSize.y = m_maxTrackRect.Height();
}

bool CHVViewFrame::EraseBackground(win::DeviceContext& dc) {
  dc.FillRect(win::System().GetClientRect(m_hwnd), m_background);
  return true;
}

void CHVViewFrame::OfferMnemonic(char16_t character) {
  // Views may go while one of them handles the key; walk a copy.
  const std::vector<CHVFrameInterface*> views = m_views;
  for (CHVFrameInterface* view : views) {
    // RemoveView empties the slot of a view that went, so its stale pointer is no longer found and
    // is skipped before use. The first view that takes the key ends the walk.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) continue;
    if (view && view->CanActivate() && view->HandleMnemonic(character)) return;
  }
}

win::LResult CHVViewFrame::OnMessage(const win::MessageCall& call) {
  // Messages arrive while CreateWindowEx is still running, before CreateFrame stores the handle,
  // and the code below already needs it.
  if (m_hwnd == kNoWindow) m_hwnd = call.Window();
  const win::Message& m = call.msg;
  switch (m.msg) {
    case win::WM_SIZE: {
      const win::LResult r = call.Default();
      OnSized(static_cast<int>(m.wParam), static_cast<short>(win::LoWord(static_cast<std::uintptr_t>(m.lParam))),
              static_cast<short>(win::HiWord(static_cast<std::uintptr_t>(m.lParam))));
      return r;
    }
    case win::WM_MOVE: {
      const win::LResult r = call.Default();
      OnMoved(static_cast<short>(win::LoWord(static_cast<std::uintptr_t>(m.lParam))),
              static_cast<short>(win::HiWord(static_cast<std::uintptr_t>(m.lParam))));
      return r;
    }
    case win::WM_CLOSE:
      // Answering 0 without the default handling keeps the window open, since that handling is
      // what destroys it.
      if (!CanClose()) return 0;
      OnClosing();
      return call.Default();
    case win::WM_DESTROY: OnDestroying(); return call.Default();
    case win::WM_MDIACTIVATE: {
      const win::LResult r = call.Default();
      // In a child's WM_MDIACTIVATE, lParam names the window being activated and wParam the one
      // being deactivated.
      const Hwnd activated = win::HwndFrom(m.lParam);
      OnMDIActivated(activated == m_hwnd, activated, win::HwndFrom(m.wParam));
      return r;
    }
    case win::WM_NCACTIVATE: {
      const win::LResult r = call.Default();
      // A non-zero wParam means that the caption turns active; the current view is then activated
      // along with it.
      if (m.wParam && m_currentView) m_currentView->Activate();
      return r;
    }
    case win::WM_ERASEBKGND:
      if (m.wParam) return EraseBackground(*reinterpret_cast<win::DeviceContext*>(m.wParam)) ? 1 : 0;
      return 1;
    case win::WM_GETMINMAXINFO: {
      const win::LResult r = call.Default();
      if (m.lParam) GetMinMaxInfo(*reinterpret_cast<win::MinMaxInfo*>(m.lParam));
      return r;
    }
    case win::WM_SYSCOMMAND: {
      const win::LResult r = call.Default();
      if ((m.wParam & 0xFFF0) == static_cast<win::WParam>(win::SC_KEYMENU))
        OfferMnemonic(static_cast<char16_t>(m.lParam));
      return r;
    }
    case win::WM_MOUSEWHEEL: return OnMouseWheel(call);
    default: return call.Default();
  }
}

void CHVViewFrame::OnWindowGone(Hwnd) {
  m_hwnd = kNoWindow;
  m_statusBar = kNoWindow;
  if (m_autoDelete) delete this;
}
