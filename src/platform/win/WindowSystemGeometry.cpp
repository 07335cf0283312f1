// WindowSystem: rectangles, positions, placement and fonts.
#include <algorithm>

#include "platform/win/WindowData.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

// Works out the border on each side of the client area from the style bits alone. The border tests
// form a chain, so one frame width applies and a sizing frame wins over a dialog frame or thin
// border; the client edge is then added to whichever was chosen. WS_CAPTION shares bits with
// WS_BORDER and WS_DLGFRAME, so it is compared as a whole mask: a plain border must not count as a
// caption.
Rect WindowSystem::NonClientInsets(std::uint32_t style, std::uint32_t exStyle) {
  int b = 0;
  if (style & WS_THICKFRAME)
    b = SM_CXFRAME;
  else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    b = SM_CXDLGFRAME;
  else if (style & WS_BORDER)
    b = SM_CXBORDER;
  if (exStyle & WS_EX_CLIENTEDGE) b += SM_CXEDGE;
  Rect r{b, b, b, b};
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += SM_CYCAPTION;
  return r;
}

// Grows a client rectangle outward by the style insets. A menu bar or scroll bars are not counted
// here; Insets adds those for an existing window.
Rect WindowSystem::AdjustWindowRectEx(Rect client, std::uint32_t style, std::uint32_t exStyle) {
  Rect in = NonClientInsets(style, exStyle);
  return Rect{client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
}

// Adds to the style insets what only a live window has. The menu row counts for parentless windows
// only, and each scroll bar takes space on the right or bottom just while it is shown.
Rect WindowSystem::Insets(const WindowData& w) const {
  Rect in = NonClientInsets(w.style, w.exStyle);
  if (w.menu != kNoMenu && w.parent == kNoWindow) in.top += SM_CYMENU;
  if (w.scrollShown[SB_VERT]) in.right += SM_CXVSCROLL;
  if (w.scrollShown[SB_HORZ]) in.bottom += SM_CYHSCROLL;
  return in;
}

Rect WindowSystem::GetNonClientInsets(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? Insets(*w) : Rect{};
}

Rect WindowSystem::GetRectInParent(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->rect : Rect{};
}

Rect WindowSystem::GetClientRect(Hwnd h) const {
  WindowData* w = Find(h);
  if (!w) return {};
  Rect in = Insets(*w);
  // A window smaller than its own frame gets an empty client area, not a negative one: width 6
  // with insets of 4 and 4 gives 0.
  return Rect{0, 0, std::max(0, w->rect.Width() - in.left - in.right),
              std::max(0, w->rect.Height() - in.top - in.bottom)};
}

// Climbs the parent chain. Each stored rect is relative to the parent's client area, so every
// level adds its position plus its left and top insets. An unknown window leaves the point
// unchanged.
Point WindowSystem::ClientToScreen(Hwnd h, Point p) const {
  WindowData* w = Find(h);
  while (w) {
    Rect in = Insets(*w);
    p.x += w->rect.left + in.left;
    p.y += w->rect.top + in.top;
    w = w->parent != kNoWindow ? Find(w->parent) : nullptr;
  }
  return p;
}

Point WindowSystem::ScreenToClient(Hwnd h, Point p) const {
  Point o = ClientToScreen(h, Point{0, 0});
  return Point{p.x - o.x, p.y - o.y};
}

Rect WindowSystem::GetWindowRect(Hwnd h) const {
  WindowData* w = Find(h);
  if (!w) return {};
  Rect r = w->rect;
  if (w->parent != kNoWindow) {
    // The stored rect of a child is in parent client coordinates, so it moves by the parent's
    // client origin; a top-level rect is already in screen coordinates.
    Point o = ClientToScreen(w->parent, Point{0, 0});
    r.Offset(o.x, o.y);
  }
  return r;
}

// Shifts by the difference of the two client origins, with kNoWindow standing for the screen.
// Origins (100, 50) and (30, 20) move the rectangle by (70, 30); its size stays the same.
Rect WindowSystem::MapRect(Hwnd from, Hwnd to, Rect r) const {
  Point a = from != kNoWindow ? ClientToScreen(from, Point{0, 0}) : Point{0, 0};
  Point b = to != kNoWindow ? ClientToScreen(to, Point{0, 0}) : Point{0, 0};
  r.Offset(a.x - b.x, a.y - b.y);
  return r;
}

Hwnd WindowSystem::WindowFromPoint(Point screen) const {
  // Topmost windows first, then the rest, each in z-order.
  std::vector<Hwnd> order;
  for (bool topmost : {true, false})
    for (Hwnd t : topLevel_)
      if (((GetExStyle(t) & WS_EX_TOPMOST) != 0) == topmost) order.push_back(t);
  for (Hwnd t : order) {
    if (!IsWindowVisible(t) || !GetWindowRect(t).Contains(screen)) continue;
    Hwnd at = t;
    // Descends one level per turn, taking the first visible child under the point, until no child
    // matches. Disabled windows are found too; MouseInput filters those with TakesMouse.
    for (bool deeper = true; deeper;) {
      deeper = false;
      const Point p = ScreenToClient(at, screen);
      // A point on the frame, menu or scroll bars belongs to this window itself, so its children
      // are not searched.
      if (!GetClientRect(at).Contains(p)) break;
      for (Hwnd c : Children(at)) {
        WindowData* w = Find(c);
        // A group box is transparent to the mouse: the controls it frames lie under it in z-order.
        const bool groupBox = w && w->className == u"Button" && (w->style & BS_TYPEMASK) == BS_GROUPBOX;
        if (w && !groupBox && (w->style & WS_VISIBLE) && w->rect.Contains(p)) {
          at = c;
          deeper = true;
          break;
        }
      }
    }
    return at;
  }
  return kNoWindow;
}

void WindowSystem::ApplyMinMax(Hwnd h, int& cx, int& cy) {
  WindowData* w = Find(h);
  // Child windows without a sizing frame are not asked for limits; their requested size passes
  // through unchanged.
  if (!w || (!(w->style & WS_THICKFRAME) && w->parent != kNoWindow)) return;
  MinMaxInfo info;
  info.ptMaxSize = Point{screen_.Width(), screen_.Height()};
  info.ptMaxTrackSize = info.ptMaxSize;
  info.ptMinTrackSize = Point{0, 0};
  SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&info));
  // std::clamp needs its upper bound to be no less than the lower, so the minimum wins a conflict:
  // with minimum 300 and maximum 200, the width becomes 300.
  cx = std::clamp(cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  cy = std::clamp(cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

// Stores the new rectangle, then reports the change and sends WM_MOVE and WM_SIZE, each only if
// that aspect changed. Handlers therefore already see the new geometry when they query it.
void WindowSystem::SetRect(Hwnd h, const Rect& r, bool repaint) {
  WindowData* w = Find(h);
  if (!w) return;
  const Rect old = w->rect;
  if (old == r) return;
  if (repaint) {
    // The area being left is invalidated in the parent, since rects are in its client coordinates.
    if (WindowData* p = Find(w->parent)) InvalidateRect(p->hwnd, &old, true);
  }
  w->rect = r;
  // Minimized and maximized rectangles must not overwrite the one used for restoring.
  if (w->state == kNormal) w->normalRect = r;
  if (old.left != r.left || old.top != r.top) Report(WindowChangeKind::Move, h, kNoWindow, r);
  if (old.Width() != r.Width() || old.Height() != r.Height()) Report(WindowChangeKind::Size, h, kNoWindow, r);
  if (old.left != r.left || old.top != r.top) SendMessage(h, WM_MOVE, 0, MakeLParam(r.left, r.top));
  // The WM_MOVE handler may have destroyed the window.
  if (!IsWindow(h)) return;
  if (old.Width() != r.Width() || old.Height() != r.Height()) {
    Rect c = GetClientRect(h);
    int type = w->state == kMaximized ? SIZE_MAXIMIZED : w->state == kMinimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessage(h, WM_SIZE, static_cast<WParam>(type), MakeLParam(c.Width(), c.Height()));
  }
  if (repaint && IsWindow(h)) InvalidateRect(h, nullptr, true);
}

bool WindowSystem::MoveWindow(Hwnd h, const Rect& r, bool repaint) {
  return SetWindowPos(h, kNoWindow, r.left, r.top, r.Width(), r.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

void WindowSystem::ZOrder(Hwnd h, Hwnd after) {
  WindowData* w = Find(h);
  if (!w) return;
  std::vector<Hwnd>& sibs = w->parent != kNoWindow ? Find(w->parent)->children : topLevel_;
  auto it = std::find(sibs.begin(), sibs.end(), h);
  if (it == sibs.end()) return;
  // Taken out before the new place is looked up, because erasing shifts the positions of the
  // siblings behind it.
  sibs.erase(it);
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    sibs.insert(sibs.begin(), h);
  } else if (after == HWND_BOTTOM) {
    sibs.push_back(h);
  } else {
    auto a = std::find(sibs.begin(), sibs.end(), after);
    // Goes directly behind the given sibling; a window that is not in this list sends it to the
    // end, the bottom of the z-order.
    sibs.insert(a == sibs.end() ? sibs.end() : a + 1, h);
  }
  Report(WindowChangeKind::ZOrder, h);
}

bool WindowSystem::SetWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int cx, int cy, unsigned flags) {
  WindowData* w = Find(h);
  if (!w) return false;
  Rect r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // Moves with the old size kept, so that the size step below can work from the new left and top
    // corner.
    r = Rect{x, y, x + r.Width(), y + r.Height()};
  }
  if (!(flags & SWP_NOSIZE)) {
    ApplyMinMax(h, cx, cy);
    r.right = r.left + std::max(0, cx);
    r.bottom = r.top + std::max(0, cy);
  }
  if (!(flags & SWP_NOZORDER)) {
    ZOrder(h, insertAfter);
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  }
  SetRect(h, r, !(flags & SWP_NOREDRAW));
  if (!IsWindow(h)) return true;
  if (flags & SWP_SHOWWINDOW) ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
  return true;
}

WindowPlacement WindowSystem::GetWindowPlacement(Hwnd h) const {
  WindowPlacement wp;
  WindowData* w = Find(h);
  if (!w) return wp;
  wp.flags = w->placementFlags;
  wp.showCmd = w->state == kMinimized ? SW_SHOWMINIMIZED : w->state == kMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // Only a normal window reports SW_HIDE when invisible; a hidden minimized or maximized one still
  // reports that state.
  if (!(w->style & WS_VISIBLE)) wp.showCmd = w->state == kNormal ? static_cast<unsigned>(SW_HIDE) : wp.showCmd;
  wp.ptMinPosition = w->minPos;
  wp.ptMaxPosition = w->maxPos;
  wp.rcNormalPosition = w->state == kNormal ? w->rect : w->normalRect;
  return wp;
}

bool WindowSystem::SetWindowPlacement(Hwnd h, const WindowPlacement& wp) {
  WindowData* w = Find(h);
  if (!w) return false;
  w->minPos = wp.ptMinPosition;
  w->maxPos = wp.ptMaxPosition;
  // In other states the current rectangle stays, and the new normal one is only stored below for a
  // later restore.
  if (w->state == kNormal) SetRect(h, wp.rcNormalPosition, true);
  // Looked up again because the messages sent by SetRect can destroy the window, which still
  // counts as success.
  if ((w = Find(h)) == nullptr) return true;
  w->normalRect = wp.rcNormalPosition;
  w->placementFlags = wp.flags & WPF_RESTORETOMAXIMIZED;
  ShowWindow(h, static_cast<int>(wp.showCmd));
  return true;
}

// ---- fonts ----

void WindowSystem::SetFont(Hwnd h, FontHandle font, bool redraw) {
  if (!IsWindow(h)) return;
  // The message carries a pointer to the local handle, so the receiver must copy the handle during
  // the call and not keep the pointer.
  SendMessage(h, WM_SETFONT, reinterpret_cast<WParam>(&font), redraw ? 1 : 0);
}

FontHandle WindowSystem::GetFont(Hwnd h) const {
  WindowData* w = Find(h);
  return (w && w->font) ? w->font : DefaultGuiFont();
}

int WindowSystem::TextWidthIn(Hwnd h, std::u16string_view text) const { return TextWidth(*GetFont(h), text); }

}  // namespace platform::win
