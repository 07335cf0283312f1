#include "platform/win/dialogs/PageHost.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win/dialogs/Dialog.h"

namespace platform::win {

namespace {

// The window grown (never shrunk) so that its client area reaches the size; the growth.
Size GrowTo(WindowSystem& s, Hwnd h, Size need) {
  const Rect client = s.GetClientRect(h);
  const Size grow{std::max(0, need.cx - client.right), std::max(0, need.cy - client.bottom)};
  if (grow.cx == 0 && grow.cy == 0) return grow;
  const Rect w = s.GetWindowRect(h);
  s.SetWindowPos(h, kNoWindow, 0, 0, w.Width() + grow.cx, w.Height() + grow.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return grow;
}

// The right and bottom edge of the window's children.
Size ChildExtent(WindowSystem& s, Hwnd h) {
  Size extent;
  for (Hwnd c : s.Children(h)) {
    const Rect r = s.GetRectInParent(c);
    extent.cx = std::max(extent.cx, r.right);
    extent.cy = std::max(extent.cy, r.bottom);
  }
  return extent;
}

}  // namespace

void ShowPageBeside(Hwnd host, Hwnd page) {
  WindowSystem& s = System();
  if (!s.IsWindow(host) || !s.IsWindow(page) || s.GetParent(page) != host) return;
  // The host's own controls: its children that are not pages.
  Rect own;
  bool any = false;
  for (Hwnd c : s.Children(host)) {
    if (IsDialogWindow(c)) {
      if (c != page && (s.GetStyle(c) & WS_VISIBLE)) s.ShowWindow(c, SW_HIDE);
      continue;
    }
    const Rect r = s.GetRectInParent(c);
    own = any ? own.Union(r) : r;
    any = true;
  }
  const Rect pr = s.GetRectInParent(page);
  const int x = any ? own.right : 0;
  s.SetWindowPos(page, HWND_TOP, x, 0, 0, 0, SWP_NOSIZE);
  s.ShowWindow(page, SW_SHOW);
  // The margins each ancestor keeps right of and below its children, before anything grows.
  std::vector<std::pair<Hwnd, Size>> ancestors;
  for (Hwnd w = host; (s.GetStyle(w) & WS_CHILD) && s.GetParent(w) != kNoWindow; w = s.GetParent(w)) {
    const Hwnd a = s.GetParent(w);
    const Rect client = s.GetClientRect(a);
    const Size extent = ChildExtent(s, a);
    ancestors.emplace_back(a, Size{std::max(0, client.right - extent.cx), std::max(0, client.bottom - extent.cy)});
  }
  // The page keeps the host's left margin on its right.
  Hwnd child = host;
  Rect before = s.GetRectInParent(host);
  Size grow = GrowTo(s, host, Size{x + pr.Width() + (any ? own.left : 0), pr.Height()});
  for (const auto& [parent, margin] : ancestors) {
    if (grow.cx == 0 && grow.cy == 0) break;
    // The controls below the grown child go down with its bottom edge and right with its right edge (they
    // stand in the corner), those right of it go right.
    for (Hwnd c : s.Children(parent)) {
      if (c == child) continue;
      const Rect r = s.GetRectInParent(c);
      const bool below = r.top >= before.bottom;
      const int dx = below || r.left >= before.right ? grow.cx : 0;
      const int dy = below ? grow.cy : 0;
      if (dx != 0 || dy != 0)
        s.SetWindowPos(c, kNoWindow, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const Size extent = ChildExtent(s, parent);
    child = parent;
    before = s.GetRectInParent(parent);
    grow = GrowTo(s, parent, Size{extent.cx + margin.cx, extent.cy + margin.cy});
  }
  // A grown top-level window stays on the screen where it can.
  if (!(s.GetStyle(child) & WS_CHILD)) {
    const Rect w = s.GetWindowRect(child);
    const Rect screen = s.GetScreenRect();
    if (!screen.IsEmpty() && w.right > screen.right) {
      const int left = std::max(screen.left, w.left - (w.right - screen.right));
      s.SetWindowPos(child, kNoWindow, left, w.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

}  // namespace platform::win
