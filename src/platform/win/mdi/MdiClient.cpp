/*
 * Manages the children of an MDI client window: which one is active, how they are laid out and
 * scrolled, and how the Window menu lists them. Most commands in the mdi namespace send a WM_MDI
 * message, which ClientProc passes to a helper above it; all share the ClientData attached to the
 * window. ActivateChild carries out the activations, and CalcChildScroll runs directly or through
 * one posted message that stands for several changes. RefreshWindowMenu fills the list that
 * ActivateFromCommand later uses to turn a command id into a child.
 */
#include "platform/win/mdi/MdiClient.h"

#include <algorithm>
#include <cmath>

#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::S;

namespace {

struct ClientData : ControlData {
  // Can name a window that is already destroyed, so it is tested with IsWindow before use.
  Hwnd active = kNoWindow;
  Hmenu windowMenu = kNoMenu;
  unsigned firstId = mdi::kFirstChildId;
  std::vector<Hwnd> listed;  // the children the Window menu lists now, in its order
  // Zero means the client does not scroll, and CalcChildScroll then does nothing.
  std::uint32_t bars = 0;    // WS_HSCROLL, WS_VSCROLL: the bars it scrolls the children with
  bool calculating = false;  // the bars are being set (which sizes the client again)
  // A kCalcChildScroll is waiting in the queue, so no second one is posted.
  bool calcPosted = false;
};

// Posted to the client after a child moved or was sized.
constexpr unsigned kCalcChildScroll = WM_USER + 0x3F;
constexpr int kScrollLine = 16;

ClientData* Cd(Hwnd h) { return S().Data<ClientData>(h); }
// The class is checked before the mdi functions read ClientData from a handle that a caller passed
// in.
bool IsClient(Hwnd h) { return S().IsWindow(h) && S().GetClassName(h) == kMdiClientClass; }

// Keeps the order of Children, which NextChild treats as the z-order. Hidden children are left
// out.
std::vector<Hwnd> Arrangeable(Hwnd client, bool minimized, bool skipDisabled = false) {
  std::vector<Hwnd> out;
  for (Hwnd c : S().Children(client))
    if (S().IsWindowVisible(c) && S().IsIconic(c) == minimized && (!skipDisabled || S().IsWindowEnabled(c)))
      out.push_back(c);
  return out;
}

// Switches the active child: the old one is told first, then the new one is raised, focused and
// told. Passing kNoWindow only deactivates. The messages run the children's own code, so state is
// checked again after them.
void ActivateChild(Hwnd client, Hwnd child) {
  WindowSystem& s = S();
  ClientData* d = Cd(client);
  if (!d || (child != kNoWindow && s.GetParent(child) != client)) return;
  const Hwnd old = s.IsWindow(d->active) ? d->active : kNoWindow;
  // Activating the active child again sends nothing.
  if (child == old) return;
  const bool wasMaximized = old != kNoWindow && s.IsZoomed(old);
  // Set before any message goes out, so a handler that asks for the active child gets the new one.
  d->active = child;
  if (old != kNoWindow) {
    s.InvalidateRect(old, nullptr, false);  // its caption shows it inactive
    s.SendMessage(old, WM_NCACTIVATE, 0, 0);
    s.SendMessage(old, WM_MDIACTIVATE, ToWParam(old), ToLParam(child));
  }
  // The old child's handlers may have destroyed the new child or the client, or activated another
  // child; in those cases this activation stops here.
  if (child == kNoWindow || !s.IsWindow(child) || (d = Cd(client)) == nullptr || d->active != child) return;
  s.SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The maximised state passes to the new child, which is maximised before the old one is
  // restored.
  if (wasMaximized) {
    s.ShowWindow(child, SW_SHOWMAXIMIZED);
    if (s.IsWindow(old)) s.ShowWindow(old, SW_RESTORE);
  }
  const Hwnd focus = s.GetFocus();
  // A focus already inside the child stays where it is.
  if (focus != child && !s.IsChild(child, focus)) s.SetFocus(child);
  if (!s.IsWindow(child)) return;
  s.InvalidateRect(child, nullptr, false);
  s.SendMessage(child, WM_NCACTIVATE, 1, 0);
  s.SendMessage(child, WM_MDIACTIVATE, ToWParam(old), ToLParam(child));
}

void OnChildGone(Hwnd client, Hwnd child) {
  ClientData* d = Cd(client);
  if (!d || d->active != child) return;
  // Cleared first, so ActivateChild sends no deactivation to the child that is going away.
  d->active = kNoWindow;
  for (Hwnd c : S().Children(client))
    if (c != child && S().IsWindowVisible(c)) return ActivateChild(client, c);
}

void NextChild(Hwnd client, bool previous) {
  WindowSystem& s = S();
  ClientData* d = Cd(client);
  std::vector<Hwnd> kids = Arrangeable(client, false);
  for (Hwnd c : Arrangeable(client, true)) kids.push_back(c);
  if (!d || kids.size() < 2) return;
  // The two lists were gathered separately, so sorting brings them back into z-order.
  std::sort(kids.begin(), kids.end(), [&](Hwnd a, Hwnd b) {
    const auto z = s.Children(client);
    return std::find(z.begin(), z.end(), a) < std::find(z.begin(), z.end(), b);
  });
  const Hwnd current = d->active;
  // With the order A, B, C and A active, next picks B and sends A to the bottom, giving B, C, A;
  // previous picks C, giving C, A, B.
  const Hwnd target = previous ? kids.back() : (kids.front() == current ? kids[1] : kids.front());
  ActivateChild(client, target);
  if (!previous && s.IsWindow(current))
    s.SetWindowPos(current, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void RestoreActiveIfMaximized(Hwnd client) {
  const Hwnd a = mdi::GetActive(client);
  if (a != kNoWindow && S().IsZoomed(a)) S().ShowWindow(a, SW_RESTORE);
}

void CascadeChildren(Hwnd client) {
  WindowSystem& s = S();
  RestoreActiveIfMaximized(client);
  std::vector<Hwnd> kids = Arrangeable(client, false);
  // The bottom child is placed first and each later one goes on top of it, so the stacking order
  // survives.
  std::reverse(kids.begin(), kids.end());
  const Rect area = s.GetClientRect(client);
  const int step = SM_CYCAPTION + SM_CXFRAME;
  const int w = area.Width() * 3 / 4;
  const int h = area.Height() * 3 / 4;
  // Counts the offsets that fit before the cascade starts over at the corner. With an 800 by 600
  // area and a step of 27, windows are 600 by 450, the smaller quotient is 150 / 27 = 5, and fit
  // is 6. It is at least 1, as the modulo below needs.
  const int fit = std::max(1, std::min((area.Width() - w) / step, (area.Height() - h) / step) + 1);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const int at = static_cast<int>(i % static_cast<std::size_t>(fit)) * step;
    s.SetWindowPos(kids[i], HWND_TOP, at, at, w, h, SWP_NOACTIVATE);
  }
}

void TileChildren(Hwnd client, unsigned how) {
  WindowSystem& s = S();
  RestoreActiveIfMaximized(client);
  const std::vector<Hwnd> kids = Arrangeable(client, false, (how & MDITILE_SKIPDISABLED) != 0);
  const int n = static_cast<int>(kids.size());
  if (n == 0) return;
  Rect area = s.GetClientRect(client);
  if (!Arrangeable(client, true).empty()) area.bottom -= SM_CYCAPTION + 2 * SM_CXFRAME;  // room for the icons
  const bool columns = (how & MDITILE_HORIZONTAL) == 0;
  // Up to three children get a lane each. Five give ceil(sqrt(5)) = 3 lanes, holding 1, 2 and 2
  // children.
  const int across = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int extent = columns ? area.Width() : area.Height();
  const int depth = columns ? area.Height() : area.Width();
  int placed = 0;
  for (int a = 0; a < across; ++a) {
    // The first lanes take the smaller share; the rest one more each.
    const int inLane = n / across + (a >= across - n % across ? 1 : 0);
    // Multiplying before dividing makes neighbouring lanes share an edge and the last one end
    // exactly at extent: 100 over three lanes gives 0, 33, 66, 100.
    const int a0 = extent * a / across;
    const int a1 = extent * (a + 1) / across;
    for (int k = 0; k < inLane && placed < n; ++k, ++placed) {
      const int d0 = depth * k / inLane;
      const int d1 = depth * (k + 1) / inLane;
      const Rect r = columns ? Rect{a0, d0, a1, d1} : Rect{d0, a0, d1, a1};
      s.SetWindowPos(kids[placed], kNoWindow, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void ScrollChildren(Hwnd client, int bar, unsigned code, int thumb) {
  WindowSystem& s = S();
  ScrollInfo si;
  const ClientData* d = Cd(client);
  if (!d || !(d->bars & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) || !s.GetScrollInfo(client, bar, si)) return;
  const int page = static_cast<int>(si.page);
  // The highest position that still shows a full page: for 0 to 999 with a page of 400 it is 999 -
  // 399 = 600. It never falls below si.min, which the clamp further down requires.
  const int last = std::max(si.min, si.max - std::max(page - 1, 0));
  int to = si.pos;
  switch (code) {
    case SB_LINEUP: to -= kScrollLine; break;
    case SB_LINEDOWN: to += kScrollLine; break;
    case SB_PAGEUP: to -= std::max(1, page); break;
    case SB_PAGEDOWN: to += std::max(1, page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = thumb; break;
    case SB_TOP: to = si.min; break;
    case SB_BOTTOM: to = last; break;
    default: return;
  }
  const int delta = std::clamp(to, si.min, last) - si.pos;
  if (delta == 0) return;
  // Scrolling moves the children themselves, against the direction of delta: a line down lifts
  // each by up to 16 pixels. CalcChildScroll then shifts the range, while the position goes back
  // to 0.
  for (Hwnd c : s.Children(client)) {
    const Rect r = s.GetRectInParent(c);
    s.SetWindowPos(c, kNoWindow, r.left - (bar == SB_HORZ ? delta : 0), r.top - (bar == SB_VERT ? delta : 0), 0, 0,
                   SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  mdi::CalcChildScroll(client);
  s.InvalidateRect(client, nullptr, true);
}

void ArrangeIcons(Hwnd client) {
  WindowSystem& s = S();
  const Rect area = s.GetClientRect(client);
  const int w = 160;
  const int h = SM_CYCAPTION + 2 * SM_CXFRAME;
  // Icons fill rows from the bottom left upwards. A width of 500 holds three per row, so the
  // fourth starts the second row from the bottom at x = 0.
  const int perRow = std::max(1, area.Width() / w);
  int i = 0;
  for (Hwnd c : Arrangeable(client, true)) {
    const int x = (i % perRow) * w;
    const int y = area.bottom - h * (1 + i / perRow);
    s.SetWindowPos(c, kNoWindow, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    ++i;
  }
}

LResult ClientProc(WindowSystem& s, const Message& m) {
  ClientData* d = Cd(m.hwnd);
  if (!d) return s.DefWindowProc(m);
  const Hwnd child = HwndFrom(m.wParam);
  switch (m.msg) {
    case WM_MDIACTIVATE: ActivateChild(m.hwnd, child); return 0;
    case WM_MDIGETACTIVE: {
      const Hwnd a = s.IsWindow(d->active) ? d->active : kNoWindow;
      // lParam may be null; otherwise it must point to a bool, as GetActive passes it.
      if (m.lParam) *reinterpret_cast<bool*>(m.lParam) = a != kNoWindow && s.IsZoomed(a);
      return ToLParam(a);
    }
    case WM_MDINEXT: NextChild(m.hwnd, m.lParam != 0); return 0;
    case WM_MDIMAXIMIZE:
      // A window that is not a direct child of this client is ignored.
      if (s.GetParent(child) == m.hwnd) {
        s.ShowWindow(child, SW_SHOWMAXIMIZED);
        ActivateChild(m.hwnd, child);
      }
      return 0;
    case WM_MDIRESTORE:
      if (s.GetParent(child) == m.hwnd) {
        s.ShowWindow(child, SW_RESTORE);
        ActivateChild(m.hwnd, child);
      }
      return 0;
    case WM_MDIDESTROY:
      if (s.GetParent(child) == m.hwnd) s.DestroyWindow(child);
      return 0;
    case WM_MDICASCADE: CascadeChildren(m.hwnd); return 1;
    case WM_MDITILE: TileChildren(m.hwnd, static_cast<unsigned>(m.wParam)); return 1;
    case WM_MDIICONARRANGE: ArrangeIcons(m.hwnd); return 0;
    case WM_PARENTNOTIFY:
      if (LoWord(m.wParam) == WM_DESTROY) {
        OnChildGone(m.hwnd, HwndFrom(m.lParam));
        // Posted rather than run now, because the dying child may still be among the children. If
        // posting fails the flag stays false, and a later change can try again.
        if (!d->calcPosted) d->calcPosted = s.PostMessage(m.hwnd, kCalcChildScroll, 0, 0);
      }
      return 0;
    case kCalcChildScroll:
      // Cleared before the calculation, so a change made during it can post again.
      d->calcPosted = false;
      mdi::CalcChildScroll(m.hwnd);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A zero lParam marks the client's own bars rather than a scroll bar control. The thumb
      // position is read as signed, since the range starts below zero when a child lies left of or
      // above the client area.
      if (m.lParam == 0)
        ScrollChildren(m.hwnd, m.msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LoWord(m.wParam),
                       static_cast<short>(HiWord(m.wParam)));
      return 0;
    case WM_SIZE: {
      // Runs before the client rectangle is read, because showing or hiding a bar changes that
      // rectangle.
      mdi::CalcChildScroll(m.hwnd);
      const Hwnd a = d->active;
      if (s.IsWindow(a) && s.IsZoomed(a)) {
        const Rect in = s.GetNonClientInsets(a);
        const Rect c = s.GetClientRect(m.hwnd);
        // Pushes the maximised child's frame outside the client so that only its contents show.
        // With insets of 4, 27, 4 and 4 and an 800 by 600 client, it goes to (-4, -27) at 808 by
        // 631.
        s.SetWindowPos(a, kNoWindow, -in.left, -in.top, c.Width() + in.left + in.right, c.Height() + in.top + in.bottom,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      // wParam carries a pointer to a DeviceContext here.
      if (m.wParam) reinterpret_cast<DeviceContext*>(m.wParam)->FillSysColor(s.GetClientRect(m.hwnd), COLOR_BTNSHADOW);
      return 1;
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterMdiClientClass(WindowSystem& s) {
  // Must run before CreateClient, which makes a window of this class. Cd reads back the ClientData
  // set up here.
  s.RegisterClass(kMdiClientClass, ClientProc, controls::MakeData<ClientData>());
}

namespace mdi {

Hwnd CreateClient(Hwnd frame, int id) {
  WindowSystem& s = S();
  CreateParams p;
  p.className = kMdiClientClass;
  p.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  p.exStyle = WS_EX_CLIENTEDGE;
  p.parent = frame;
  p.id = id;
  // Scroll bar styles on the frame move to the client, which does the scrolling in its place.
  const std::uint32_t bars = s.GetStyle(frame) & (WS_HSCROLL | WS_VSCROLL);
  if (bars) {
    s.ModifyStyle(frame, bars, 0);
    p.style |= bars;
  }
  const Rect c = s.GetClientRect(frame);
  p.rect = c;
  const Hwnd client = s.CreateWindowEx(p);
  if (ClientData* d = client != kNoWindow ? Cd(client) : nullptr) {
    // Until this is set, the calculations that sizing triggers during creation do nothing, hence
    // the explicit call after it.
    d->bars = bars;
    CalcChildScroll(client);
  }
  return client;
}

void FitToFrame(Hwnd client) {
  WindowSystem& s = S();
  if (!IsClient(client)) return;
  s.MoveWindow(client, s.GetClientRect(s.GetParent(client)));
}

Hwnd ClientOf(Hwnd frame) {
  for (Hwnd c : S().Children(frame))
    if (IsClient(c)) return c;
  return kNoWindow;
}

Hwnd CreateChild(Hwnd client, CreateParams p) {
  WindowSystem& s = S();
  if (!IsClient(client)) return kNoWindow;
  bool maximized = false;
  // Asked before the new window exists, so that it can open maximised if the active child is.
  GetActive(client, &maximized);
  p.parent = client;
  // Created hidden; ShowWindow below shows it in the right state. WS_POPUP is removed because it
  // cannot go together with WS_CHILD.
  p.style = (p.style | WS_CHILD | WS_CLIPSIBLINGS) & ~static_cast<std::uint32_t>(WS_VISIBLE | WS_POPUP);
  p.exStyle |= WS_EX_MDICHILD;
  const Hwnd h = s.CreateWindowEx(p);
  if (h == kNoWindow) return kNoWindow;
  s.ShowWindow(h, maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
  // Showing and activating run the child's own code, which may destroy it, so it is tested again
  // before each step and before the return.
  if (s.IsWindow(h)) ActivateChild(client, h);
  if (s.IsWindow(h)) CalcChildScroll(client);
  return s.IsWindow(h) ? h : kNoWindow;
}

std::vector<Hwnd> Children(Hwnd client) { return IsClient(client) ? S().Children(client) : std::vector<Hwnd>{}; }

Hwnd GetActive(Hwnd client, bool* maximized) {
  bool m = false;
  // Going through the message filters out a destroyed active child; a window that is not a client
  // yields kNoWindow and false.
  const Hwnd a = IsClient(client) ? HwndFrom(S().SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LParam>(&m)))
                                  : kNoWindow;
  if (maximized) *maximized = m;
  return a;
}

// This and the wrappers below send rather than post, so ClientProc has done the work by the time
// they return.
void Activate(Hwnd client, Hwnd child) { S().SendMessage(client, WM_MDIACTIVATE, ToWParam(child), 0); }
void Next(Hwnd client, bool previous) { S().SendMessage(client, WM_MDINEXT, 0, previous ? 1 : 0); }
void Maximize(Hwnd client, Hwnd child) { S().SendMessage(client, WM_MDIMAXIMIZE, ToWParam(child), 0); }
void Restore(Hwnd client, Hwnd child) { S().SendMessage(client, WM_MDIRESTORE, ToWParam(child), 0); }
void Cascade(Hwnd client) { S().SendMessage(client, WM_MDICASCADE, 0, 0); }
void Tile(Hwnd client, unsigned how) { S().SendMessage(client, WM_MDITILE, how, 0); }
void IconArrange(Hwnd client) { S().SendMessage(client, WM_MDIICONARRANGE, 0, 0); }

void CalcChildScroll(Hwnd client) {
  WindowSystem& s = S();
  ClientData* d = IsClient(client) ? Cd(client) : nullptr;
  // Setting a bar can resize the client, whose WM_SIZE calls this function again; the calculating
  // flag ends that inner call.
  if (!d || d->calculating || !d->bars) return;
  const std::uint32_t style = d->bars;
  d->calculating = true;
  bool maximized = false;
  GetActive(client, &maximized);
  // Twice: a bar that comes or goes changes the client area the other one spans.
  for (int pass = 0; pass < 2 && s.IsWindow(client); ++pass) {
    const Rect c = s.GetClientRect(client);
    Rect u = c;
    // With a maximised child the range stays the client area itself, so there is nothing to
    // scroll.
    if (!maximized)
      for (Hwnd k : s.Children(client)) {
        // Tests the style bit rather than IsWindowVisible, which would also be false while the
        // frame is hidden.
        if (!(s.GetStyle(k) & WS_VISIBLE) || s.IsIconic(k)) continue;
        const Rect r = s.GetRectInParent(k);
        u = Rect{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
      }
    for (int bar : {SB_HORZ, SB_VERT}) {
      if (!(style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) continue;
      ScrollInfo si;
      si.mask = SIF_ALL;
      // The range spans the client area and its children. With a client 400 wide and a child from
      // -50 to 300, it runs from -50 to 399 with a page of 400. The maximum is inclusive, hence
      // the - 1 below.
      si.min = bar == SB_HORZ ? u.left : u.top;
      si.max = (bar == SB_HORZ ? u.right : u.bottom) - 1;
      si.page = static_cast<unsigned>(std::max(0, bar == SB_HORZ ? c.Width() : c.Height()));
      si.pos = 0;
      s.SetScrollInfo(client, bar, si, true);
    }
  }
  // Fetched again because the client may have been destroyed while its bars were being set.
  if ((d = Cd(client)) != nullptr) d->calculating = false;
}

void ChildGeometryChanged(Hwnd child) {
  WindowSystem& s = S();
  const Hwnd client = s.GetParent(child);
  ClientData* d = IsClient(client) ? Cd(client) : nullptr;
  // Several moves in a row lead to a single calculation, and none at all if the client has no
  // bars.
  if (!d || d->calcPosted || !d->bars) return;
  d->calcPosted = s.PostMessage(client, kCalcChildScroll, 0, 0);
}

// Climbs from h to the window directly below an MDI client, which may be h itself. When none is
// found, *client is left untouched.
Hwnd ChildFrameOf(Hwnd h, Hwnd* client) {
  WindowSystem& s = S();
  for (Hwnd x = h; x != kNoWindow; x = s.GetParent(x)) {
    const Hwnd p = s.GetParent(x);
    if (IsClient(p)) {
      if (client) *client = p;
      return x;
    }
  }
  return kNoWindow;
}

void SetWindowMenu(Hwnd client, Hmenu menu, unsigned firstChildId) {
  ClientData* d = IsClient(client) ? Cd(client) : nullptr;
  if (!d) return;
  d->windowMenu = menu;
  d->firstId = firstChildId;
  // Old command ids stop resolving until RefreshWindowMenu builds the list again.
  d->listed.clear();
}

Hmenu GetWindowMenu(Hwnd client) {
  ClientData* d = IsClient(client) ? Cd(client) : nullptr;
  // A menu destroyed in the meantime counts as none.
  return d && IsMenu(d->windowMenu) ? d->windowMenu : kNoMenu;
}

void RefreshWindowMenu(Hwnd client) {
  const Hmenu menu = GetWindowMenu(client);
  if (menu == kNoMenu) return;
  ClientData* d = Cd(client);
  // Out with the old list and its separator.
  for (std::size_t i = 0; i < d->listed.size(); ++i)
    DeleteMenu(menu, d->firstId + static_cast<unsigned>(i), MF_BYCOMMAND);
  const int count = GetMenuItemCount(menu);
  // Only a separator at the very end goes, and only if children were listed before, so one
  // belonging to the menu itself survives a first refresh.
  if (!d->listed.empty() && count > 0 &&
      (GetMenuState(menu, static_cast<unsigned>(count - 1), MF_BYPOSITION) & MF_SEPARATOR))
    DeleteMenu(menu, static_cast<unsigned>(count - 1), MF_BYPOSITION);
  // Handles grow with each window made: their order is the order of making.
  std::vector<Hwnd> children = Children(client);
  std::sort(children.begin(), children.end());
  // Nine at most, because each entry gets a single digit as its access key.
  if (children.size() > 9) children.resize(9);
  d->listed = children;
  if (children.empty()) return;
  AppendMenu(menu, MF_SEPARATOR);
  const Hwnd active = GetActive(client);
  for (std::size_t i = 0; i < children.size(); ++i) {
    // With firstId 100, a second child titled "Report" becomes "&2 Report" with the id 101.
    const std::u16string text =
        u"&" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u" " + S().GetWindowText(children[i]);
    AppendMenu(menu, MF_STRING | (children[i] == active ? MF_CHECKED : MF_UNCHECKED),
               d->firstId + static_cast<unsigned>(i), text);
  }
}

bool ActivateFromCommand(Hwnd client, unsigned id) {
  ClientData* d = IsClient(client) ? Cd(client) : nullptr;
  // Answers false for ids outside the list, so the caller can treat them as other commands. With
  // firstId 100 and three children listed, 100 to 102 are accepted.
  if (!d || id < d->firstId || id >= d->firstId + d->listed.size()) return false;
  const Hwnd child = d->listed[id - d->firstId];
  // The list dates from the last refresh, so the child may have gone since then.
  if (!S().IsWindow(child) || S().GetParent(child) != client) return false;
  if (S().IsIconic(child)) Restore(client, child);
  Activate(client, child);
  return true;
}

}  // namespace mdi

}  // namespace platform::win
