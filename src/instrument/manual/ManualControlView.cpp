/*
 * Draws the controls into an off-screen image that a paint copies to the window, and sends keys
 * and menu commands to the one control named by the focus index. Changed controls wait in a queue
 * until FlushRedraws draws them into the image and invalidates their area. A focus change takes
 * the old frame away under the old state, switches the index or flag, then draws the new frame.
 * Context menus act on the focused control, so the click handlers move the focus first. The queue
 * holds plain pointers, so ResetFocus must run before the controls are destroyed.
 */
#include "instrument/manual/ManualControlView.h"

#include "platform/picture/Image.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/menus/MenuTracking.h"
#include "platform/win/WindowSystem.h"
#include "ui/views/ViewFrame.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {

win::WindowSystem& Sys() { return win::System(); }

constexpr unsigned kVkF9 = 0x78;

// The words are signed: a point left of the client area can have a low word of 0xFFFE, which must
// become -2 and not 65534.
win::Point PointOf(win::LParam l) {
  return {static_cast<int16_t>(win::LoWord(static_cast<std::uintptr_t>(l))),
          static_cast<int16_t>(win::HiWord(static_cast<std::uintptr_t>(l)))};
}

}  // namespace

// ---- CManualControlObserver ----

CManualControlObserver::~CManualControlObserver() {
  if (m_view != nullptr) Detach(m_view);
}

void CManualControlObserver::Attach(CManualControlViewBase* view) {
  if (m_view != nullptr) Detach(m_view);
  m_view = view;
  if (view != nullptr) view->m_observers.insert(this);
}

void CManualControlObserver::Detach(CManualControlViewBase* view) {
  if (view != nullptr) view->m_observers.erase(this);
  if (m_view == view) m_view = nullptr;
}

// ---- CManualControlViewBase ----

CManualControlViewBase::CManualControlViewBase(CHVViewFrame* frame, const win::Rect& rect)
    : CHVDrawView(frame, rect, kBackground) {}

CManualControlViewBase::~CManualControlViewBase() {
  // Detach erases from the set being emptied, so the loop takes the first element anew each time
  // instead of iterating. The erase after it ends the loop even when an override of Detach does
  // not call the base.
  while (!m_observers.empty()) {
    CManualControlObserver* observer = *m_observers.begin();
    observer->Detach(this);
    m_observers.erase(observer);
  }
}

bool CManualControlViewBase::IsUsable(int index) const {
  const CMCControl* c = GetControl(index);
  return c != nullptr && c->IsEnabled() && c->IsVisible();
}

// An index of -1, or of a hidden or disabled control, leaves the focus where it is, so callers can
// pass a failed search straight in.
void CManualControlViewBase::FocusControl(int index) {
  if (IsUsable(index)) SetFocusControl(m_focus, index);
}

void CManualControlViewBase::ResetFocus() {
  m_focus = -1;
  m_pending.clear();
}

void CManualControlViewBase::QueueRedraw(CMCControl* control) {
  if (control == nullptr) return;
  for (CMCControl* c : m_pending)
    if (c == control) return;
  m_pending.push_back(control);
}

void CManualControlViewBase::DrawControl(CMCControl& control, win::DeviceContext& dc) const {
  if (control.IsVisible())
    control.Draw(dc);
  else
    control.DrawHidden(dc);
}

win::DeviceContext& CManualControlViewBase::Buffer(bool clear) {
  const win::Rect client = GetViewWindow() != kNoWindow ? Sys().GetClientRect(GetViewWindow()) : win::Rect{};
  const win::Size size{std::max(client.Width(), 1), std::max(client.Height(), 1)};
  const bool fresh = !m_buffer || m_bufferSize != size;
  if (fresh || clear) {
    m_buffer = win::PainterDeviceContext::OverImage(size.cx, size.cy, m_backgroundColor);
    m_bufferSize = size;
  }
  // A caller that did not ask for clearing draws only a part, so a new image gets all controls
  // first; one that did ask draws them itself.
  if (fresh && !clear)
    for (int i = 0; i < GetControlCount(); ++i)
      if (CMCControl* c = GetControl(i)) DrawControl(*c, *m_buffer);
  return *m_buffer;
}

void CManualControlViewBase::ShowBuffer(win::DeviceContext* window, const win::Rect* area) {
  if (!m_buffer) return;
  if (window != nullptr) {
    window->BitBlt(win::Rect{0, 0, m_bufferSize.cx, m_bufferSize.cy}, *m_buffer, {0, 0});
    return;
  }
  // Outside a paint the changed part is shown by the paint that follows, from the copy.
  if (const Hwnd h = GetViewWindow(); h != kNoWindow) Sys().InvalidateRect(h, area, false);
}

bool CManualControlViewBase::BufferIsCurrent() const {
  if (!m_buffer || GetViewWindow() == kNoWindow) return false;
  const win::Rect client = Sys().GetClientRect(GetViewWindow());
  return m_bufferSize == win::Size{std::max(client.Width(), 1), std::max(client.Height(), 1)};
}

void CManualControlViewBase::DrawContent(win::DeviceContext& dc) {
  if (BufferIsCurrent())
    ShowBuffer(&dc, nullptr);
  else
    DrawAll(dc);
}

void CManualControlViewBase::DrawAllToBuffer() {
  win::DeviceContext& buffer = Buffer(true);
  for (int i = 0; i < GetControlCount(); ++i)
    if (CMCControl* c = GetControl(i)) DrawControl(*c, buffer);
  // The focus comes last so that its dots lie over the neighbours. Handing over the buffer keeps
  // DrawFocusFrame from invalidating the window, which during a paint would ask for another paint.
  if (FocusIsDrawn()) {
    if (CMCControl* c = GetControl(m_focus)) c->Select();
    DrawFocusFrame(m_focus, true, &buffer);
  }
}

void CManualControlViewBase::DrawAll(win::DeviceContext& dc) {
  DrawAllToBuffer();
  ShowBuffer(&dc, nullptr);
}

void CManualControlViewBase::RedrawAll() {
  DrawAllToBuffer();
  ShowBuffer(nullptr, nullptr);
}

void CManualControlViewBase::FlushRedraws() {
  if (m_pending.empty()) return;
  win::DeviceContext& buffer = Buffer(false);
  // The queue is emptied before drawing, so a control queued by a Draw waits for the next flush
  // and does not disturb this loop.
  const std::vector<CMCControl*> pending = std::move(m_pending);
  m_pending.clear();
  win::Rect changed{};
  for (CMCControl* c : pending) {
    DrawControl(*c, buffer);
    changed = changed.IsEmpty() ? c->GetRect() : changed.Union(c->GetRect());
  }
  ShowBuffer(nullptr, &changed);
}

void CManualControlViewBase::DrawFocusFrame(int index, bool on, win::DeviceContext* dc) {
  CMCControl* control = GetControl(index);
  if (control == nullptr) return;
  win::DeviceContext& target = dc != nullptr ? *dc : Buffer(false);
  DrawControl(*control, target);
  const win::Rect r = control->GetRect();
  // A control at (8, 8, 24, 24) gets its frame on (6, 6, 26, 26): dots at x 6, 8 and so on to 24,
  // along y 6 and y 25, since right and bottom lie just outside.
  const win::Rect grown{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
  if (!control->DrawsOwnFocus()) {
    const win::ColorRef ink = on ? 0x000000 : 0xFFFFFF;
    const auto dot = [&](int x, int y) {
      // Only pure black and pure white pixels change, so coloured parts crossing the frame survive
      // both its drawing and its removal.
      if (const auto p = target.GetPixel({x, y}); p && (*p == 0x000000 || *p == 0xFFFFFF)) target.SetPixel({x, y}, ink);
    };
    for (int x = grown.left; x < grown.right; x += 2) {
      dot(x, grown.top);
      dot(x, grown.bottom - 1);
    }
    for (int y = grown.top; y < grown.bottom; y += 2) {
      dot(grown.left, y);
      dot(grown.right - 1, y);
    }
  }
  if (dc == nullptr) ShowBuffer(nullptr, &grown);
}

// The old frame is taken from m_focus; the first argument is ignored. Deselect comes before
// DrawFocusFrame because that draws the control again.
void CManualControlViewBase::SetFocusControl(int /*oldIndex*/, int newIndex) {
  if (FocusIsDrawn()) {
    if (CMCControl* c = GetControl(m_focus)) c->Deselect();
    DrawFocusFrame(m_focus, false);
  }
  m_focus = newIndex;
  if (newIndex >= 0 && IsActive() && IsFocusShown()) {
    if (CMCControl* c = GetControl(newIndex)) c->Select();
    DrawFocusFrame(newIndex, true);
  }
  // A callback may attach or detach observers, so the loop runs over a copy and skips those that
  // have left the set meanwhile. They are told even when the frame is not drawn or the index is
  // the same.
  const std::set<CManualControlObserver*> observers = m_observers;
  for (CManualControlObserver* o : observers)
    if (m_observers.count(o) != 0) o->OnFocusChanged(newIndex);
}

void CManualControlViewBase::ShowFocus(bool on) {
  if (FocusIsDrawn()) {
    if (CMCControl* c = GetControl(m_focus)) c->Deselect();
    DrawFocusFrame(m_focus, false);
  }
  // The flag changes only after the old frame is gone, because FocusIsDrawn reads it.
  m_focusShown = on ? 1 : 0;
  if (on && FocusIsDrawn()) {
    if (CMCControl* c = GetControl(m_focus)) c->Select();
    DrawFocusFrame(m_focus, true);
  }
}

void CManualControlViewBase::TakeFocus() {
  ShowFocus(true);
  if (const Hwnd h = GetViewWindow(); h != kNoWindow) Sys().SetFocus(h);
}

void CManualControlViewBase::SetActive(bool on) {
  if (FocusIsDrawn()) {
    if (CMCControl* c = GetControl(m_focus)) c->Deselect();
    DrawFocusFrame(m_focus, false);
  }
  // Set before the focus search, which returns at once while the view is inactive. Switching off
  // keeps m_focus but no longer draws it.
  m_active = on ? 1 : 0;
  if (on) {
    if (CHVViewFrame* frame = GetFrame()) frame->SetCurrentView(this);
    FocusFirstControl();
    if (m_focus < 0) FocusFirstControl();
  }
  if (FocusIsDrawn()) {
    if (CMCControl* c = GetControl(m_focus)) c->Select();
    DrawFocusFrame(m_focus, true);
  }
}

void CManualControlViewBase::FocusFirstOrLast(bool last) {
  if (!IsActive()) return;
  const std::vector<CMCControl*>& order = GetFocusOrder();
  const auto pick = [&](CMCControl* c) {
    if (c == nullptr || !c->IsEnabled() || !c->IsVisible()) return false;
    // The focus order holds pointers in its own sequence, so the control is looked up again to get
    // the index that FocusControl needs.
    for (int i = 0; i < GetControlCount(); ++i)
      if (GetControl(i) == c) {
        FocusControl(i);
        return true;
      }
    return false;
  };
  if (last) {
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (pick(*it)) break;
  } else {
    for (CMCControl* c : order)
      if (pick(c)) break;
  }
  TakeFocus();
}

void CManualControlViewBase::FocusFirstControl() { FocusFirstOrLast(false); }
void CManualControlViewBase::FocusLastControl() { FocusFirstOrLast(true); }

int CManualControlViewBase::FindControlAt(win::Point p) const {
  int best = -1;
  int bestDistance = 0;
  for (int i = 0; i < GetControlCount(); ++i) {
    const CMCControl* c = GetControl(i);
    if (c == nullptr || !c->IsVisible() || !c->IsEnabled() || !c->HitTest(p)) continue;
    const int distance = p.x - c->GetPosition().x;
    // Where controls overlap, the one whose left edge is nearest wins: at x 30, edges at 8 and 24
    // give distances 22 and 6, so the second is taken. Equal distances keep the lower index.
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void CManualControlViewBase::OnLButtonDown(win::Point p) {
  const int i = FindControlAt(p);
  if (i < 0) return;
  TakeFocus();
  FocusControl(i);
}

void CManualControlViewBase::ActivateFocused() {
  if (CMCControl* c = GetControl(m_focus)) c->Activate(this);
}

void CManualControlViewBase::OnLButtonDblClk(win::Point p) {
  const int i = FindControlAt(p);
  if (i < 0) return;
  FocusControl(i);
  if (AreCommandsAllowed()) ActivateFocused();
}

void CManualControlViewBase::OnRButtonUp(win::Point p) {
  const int i = FindControlAt(p);
  if (i < 0) return;
  FocusControl(i);
  ShowContextMenu(p);
}

void CManualControlViewBase::OnMouseMove(win::Point p) {
  if (!AreCommandsAllowed()) return;
  const int i = FindControlAt(p);
  if (const CMCControl* c = GetControl(i); c != nullptr && c->GetCursorId() != 0) Sys().SetCursor(c->GetCursorId());
}

void CManualControlViewBase::ShowContextMenu(win::Point p) {
  CMCControl* control = GetControl(m_focus);
  if (control == nullptr || !AreCommandsAllowed()) return;
  TakeFocus();
  if (control->GetMenuId() == 0) return;
  const win::Hmenu menu = win::LoadMenu(control->GetMenuId());
  if (menu == win::Hmenu{}) return;
  if (const win::Hmenu popup = win::GetSubMenu(menu, 0); popup != win::Hmenu{}) {
    const win::Point screen = Sys().ClientToScreen(GetViewWindow(), p);
    control->UpdateMenu(popup);
    win::TrackPopupMenu(popup, win::TPM_RIGHTBUTTON, screen.x, screen.y, GetViewWindow());
  }
  // The popup is part of the loaded menu and goes with it, so this comes only after the tracking
  // call.
  win::DestroyMenu(menu);
}

bool CManualControlViewBase::OnCommand(unsigned id, unsigned code) {
  // A menu choice has code 0; commands with another code, such as control notifications, are
  // swallowed as handled.
  if (code != 0) return true;
  if (CMCControl* c = GetControl(m_focus)) c->OnCommand(id, this);
  return true;
}

void CManualControlViewBase::OnKeyDown(unsigned key) {
  CMCControl* control = GetControl(m_focus);
  if (control == nullptr) return;
  const win::WindowSystem& s = Sys();
  const bool shift = s.IsKeyDown(win::VK_SHIFT), ctrl = s.IsKeyDown(win::VK_CONTROL), alt = s.IsKeyDown(win::VK_MENU);
  if (!alt && !ctrl) {
    // -2 means that no arrow key was pressed, while -1 is a step that found no control:
    // FocusControl ignores it, but the key still counts as used.
    int next = -2;
    if (!shift) {
      switch (key) {
        case win::VK_SPACE:
          if (AreCommandsAllowed()) ActivateFocused();
          return;
        case win::VK_LEFT: next = FocusLeft(m_focus); break;
        case win::VK_UP: next = FocusUp(m_focus); break;
        case win::VK_RIGHT: next = FocusRight(m_focus); break;
        case win::VK_DOWN: next = FocusDown(m_focus); break;
        default: break;
      }
    }
    if (next != -2) {
      FocusControl(next);
      return;
    }
    if (key == win::VK_TAB) {
      next = shift ? FocusPrevious(m_focus) : FocusNext(m_focus);
      if (next >= 0) {
        FocusControl(next);
      } else if (CHVViewFrame* frame = GetFrame()) {
        if (shift)
          frame->PreviousView();
        else
          frame->NextView();
      }
      return;
    }
    if (shift && key == kVkF9) {
      ShowContextMenu(control->GetPosition());
      return;
    }
  }
  // What gets here includes keys with Ctrl or Alt and shifted arrows or space; the control
  // receives them with their modifiers. While commands are not allowed, the key only brings the
  // focus frame and the keyboard here.
  if (AreCommandsAllowed())
    control->OnKey(key, (shift ? win::kShift : 0u) | (ctrl ? win::kCtrl : 0u) | (alt ? win::kAlt : 0u));
  else
    TakeFocus();
}

bool CManualControlViewBase::PreTranslateMessage(win::Message& m) {
  if (m.msg == win::WM_KEYDOWN && m.hwnd == GetViewWindow()) return false;
  return CHVDrawView::PreTranslateMessage(m);
}

win::LResult CManualControlViewBase::OnViewMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  switch (m.msg) {
    case win::WM_MOUSEMOVE: OnMouseMove(PointOf(m.lParam)); return 0;
    case win::WM_RBUTTONUP: OnRButtonUp(PointOf(m.lParam)); return 0;
    case win::WM_LBUTTONDOWN: OnLButtonDown(PointOf(m.lParam)); return 0;
    case win::WM_LBUTTONDBLCLK: OnLButtonDblClk(PointOf(m.lParam)); return 0;
    case win::WM_KEYUP: OnKeyUp(static_cast<unsigned>(m.wParam)); return 0;
    case win::WM_KEYDOWN: OnKeyDown(static_cast<unsigned>(m.wParam)); return 0;
    case win::WM_COMMAND:
      OnCommand(win::LoWord(static_cast<std::uintptr_t>(m.wParam)), win::HiWord(static_cast<std::uintptr_t>(m.wParam)));
      return 0;
    default: return CHVDrawView::OnViewMessage(call);
  }
}
