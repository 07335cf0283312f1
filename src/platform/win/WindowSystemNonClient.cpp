// WindowSystem: the parts of the non-client area the model keeps, the menu bar and the scroll bars.
#include <algorithm>

#include "platform/win/menus/Menus.h"
#include "platform/win/WindowData.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

namespace {

bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT || bar == SB_CTL; }

// The furthest position is the one where the last page starts: a range of 0 to 99 with a page of
// 10 gives 99 - 9 = 90. Pages of 0 and 1 both give 99, and a page larger than the range gives min.
int MaxPos(const ScrollInfo& si) { return std::max(si.min, si.max - std::max(static_cast<int>(si.page) - 1, 0)); }

}  // namespace

bool WindowSystem::SetMenu(Hwnd h, Hmenu menu) {
  WindowData* w = Find(h);
  if (!w || w->parent != kNoWindow || (menu != kNoMenu && !IsMenu(menu))) return false;
  // Just gaining or losing the bar counts as a change of client size; swapping one menu for
  // another sends no WM_SIZE.
  const bool changed = (w->menu == kNoMenu) != (menu == kNoMenu);
  w->menu = menu;
  Report(WindowChangeKind::Style, h);
  if (changed) {
    const Rect c = GetClientRect(h);
    SendMessage(h, WM_SIZE, SIZE_RESTORED, MakeLParam(c.Width(), c.Height()));
  }
  // A WM_SIZE handler may have destroyed the window.
  if (IsWindow(h)) InvalidateRect(h, nullptr, true);
  return true;
}

Hmenu WindowSystem::GetMenu(Hwnd h) const {
  WindowData* w = Find(h);
  // A menu destroyed after it was set reads as no menu, though the window still holds the handle.
  if (!w || !IsMenu(w->menu)) return kNoMenu;
  return w->menu;
}

// Range, page and position are settled in that order, because each limit depends on the one
// before. The result is the position after clamping: asking for 95 in a range of 0 to 99 with a
// page of 10 returns 90.
int WindowSystem::SetScrollInfo(Hwnd h, int bar, const ScrollInfo& info, bool redraw) {
  WindowData* w = Find(h);
  if (!w || !ValidBar(bar)) return 0;
  ScrollInfo& si = w->scroll[bar];
  if (info.mask & SIF_RANGE) {
    si.min = info.min;
    si.max = std::max(info.min, info.max);
  }
  if (info.mask & SIF_PAGE) si.page = info.page;
  // A page can't exceed the number of positions, which is 100 for a range of 0 to 99.
  si.page = std::min<unsigned>(si.page, static_cast<unsigned>(si.max - si.min) + 1);
  if (info.mask & SIF_POS) si.pos = info.pos;
  si.pos = std::clamp(si.pos, si.min, MaxPos(si));
  si.trackPos = std::clamp(si.trackPos, si.min, MaxPos(si));
  if (bar != SB_CTL) {
    // The bar is needed while the page leaves something to scroll: over 0 to 99 a page of 99 shows
    // it and a page of 100 hides it.
    const bool scrolls = si.max > si.min && (si.page == 0 || si.page <= static_cast<unsigned>(si.max - si.min));
    // Copied now, because ShowScrollBar may send WM_SIZE, whose handlers can destroy the window
    // and si with it.
    const int pos = si.pos;
    ShowScrollBar(h, bar, scrolls || (info.mask & SIF_DISABLENOSCROLL));
    if (redraw && IsWindow(h)) InvalidateRect(h, nullptr, true);
    return pos;
  }
  if (redraw) InvalidateRect(h, nullptr, true);
  return si.pos;
}

bool WindowSystem::GetScrollInfo(Hwnd h, int bar, ScrollInfo& info) const {
  WindowData* w = Find(h);
  if (!w || !ValidBar(bar)) return false;
  const unsigned mask = info.mask;
  const ScrollInfo& si = w->scroll[bar];
  if (mask & SIF_RANGE) {
    info.min = si.min;
    info.max = si.max;
  }
  if (mask & SIF_PAGE) info.page = si.page;
  if (mask & SIF_POS) info.pos = si.pos;
  if (mask & SIF_TRACKPOS) info.trackPos = si.trackPos;
  return true;
}

// The mask names just the position, so range and page stay as they are.
int WindowSystem::SetScrollPos(Hwnd h, int bar, int pos, bool redraw) {
  const int old = GetScrollPos(h, bar);
  ScrollInfo si;
  si.mask = SIF_POS;
  si.pos = pos;
  SetScrollInfo(h, bar, si, redraw);
  return old;
}

int WindowSystem::GetScrollPos(Hwnd h, int bar) const {
  WindowData* w = Find(h);
  return (w && ValidBar(bar)) ? w->scroll[bar].pos : 0;
}

void WindowSystem::SetScrollTrackPos(Hwnd h, int bar, int pos) {
  WindowData* w = Find(h);
  if (!w || !ValidBar(bar)) return;
  ScrollInfo& si = w->scroll[bar];
  si.trackPos = std::clamp(pos, si.min, MaxPos(si));
}

bool WindowSystem::ShowScrollBar(Hwnd h, int bar, bool show) {
  WindowData* w = Find(h);
  if (!w || bar == SB_CTL || bar < SB_HORZ || bar > SB_BOTH) return false;
  bool changed = false;
  for (int b : {SB_HORZ, SB_VERT}) {
    if (bar != SB_BOTH && bar != b) continue;
    changed |= w->scrollShown[b] != show;
    w->scrollShown[b] = show;
    const std::uint32_t bit = b == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    w->style = show ? (w->style | bit) : (w->style & ~bit);
  }
  // The new state is stored before WM_SIZE goes out. A size handler that sets the same scroll
  // state again finds nothing changed, which ends the recursion.
  if (changed) {
    Report(WindowChangeKind::Style, h);
    const Rect c = GetClientRect(h);
    const int type = w->state == kMaximized ? SIZE_MAXIMIZED : w->state == kMinimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessage(h, WM_SIZE, static_cast<WParam>(type), MakeLParam(c.Width(), c.Height()));
  }
  return true;
}

bool WindowSystem::IsScrollBarShown(Hwnd h, int bar) const {
  WindowData* w = Find(h);
  return w && (bar == SB_HORZ || bar == SB_VERT) && w->scrollShown[bar];
}

}  // namespace platform::win
