#include "platform/win/menus/MenuTracking.h"

#include <algorithm>

#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/menus/MenuData.h"

namespace platform::win {

using controls::S;
using controls::X;
using controls::Y;

namespace {

constexpr const char16_t* kMenuLoopClass = u"#MenuLoop";
constexpr int kCheckColumn = 20;
constexpr int kArrowColumn = 20;
constexpr int kShortcutGap = 20;
constexpr int kBarItemPadding = 7;
constexpr int kSeparatorHeight = 9;

struct PopupData : ControlData {
  Hmenu menu = kNoMenu;
  int hot = -1;
};

struct Tracker {
  Hwnd owner = kNoWindow;
  Hwnd barWindow = kNoWindow;  // a menu bar's window, else none
  int barIndex = -1;
  unsigned flags = 0;
  Hwnd loop = kNoWindow;
  std::vector<Hwnd> levels;  // open pop-up windows, top level first
  unsigned chosen = 0;
  bool done = false;
};
Tracker* g_tracker = nullptr;

PopupData* Pd(Hwnd h) { return S().Data<PopupData>(h); }
bool Notify(const Tracker& t) { return !(t.flags & TPM_NONOTIFY); }

int TextHeight() { return GetFontMetricsModel().Metrics(*DefaultGuiFont()).height; }
int Width(std::u16string_view text) { return TextWidth(*DefaultGuiFont(), text); }

void SendMenuSelect(const Tracker& t, Hmenu menu, int index) {
  if (!Notify(t)) return;
  const MenuData* m = FindMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
  const MenuItem& it = m->items[index];
  const unsigned state = (it.flags & ~MF_DEFAULT) | MF_HILITE | (it.popup != kNoMenu ? MF_POPUP : 0u);
  const unsigned item = it.popup != kNoMenu ? static_cast<unsigned>(index) : it.id;
  S().SendMessage(t.owner, WM_MENUSELECT, MakeWParam(item, state), static_cast<LParam>(menu));
}

void SetHot(Tracker& t, Hwnd level, int index) {
  PopupData* d = Pd(level);
  if (!d || d->hot == index) return;
  d->hot = index;
  S().InvalidateRect(level, nullptr, true);
  SendMenuSelect(t, d->menu, index);
}

void CloseLevelsAfter(Tracker& t, std::size_t keep) {
  while (t.levels.size() > keep) {
    const Hwnd h = t.levels.back();
    t.levels.pop_back();
    S().DestroyWindow(h);
  }
}

// Opens the pop-up as the next level at a screen point (beside `beside` for a sub-menu).
void OpenLevel(Tracker& t, Hmenu menu, int positionInParent, Point at, const Rect* beside) {
  WindowSystem& s = S();
  if (Notify(t)) s.SendMessage(t.owner, WM_INITMENUPOPUP, static_cast<WParam>(menu), MakeLParam(positionInParent, 0));
  if (t.done || !IsMenu(menu)) return;
  const Size c = menu::PopupClientSize(menu);
  const Rect in = WindowSystem::NonClientInsets(WS_POPUP | WS_BORDER, 0);
  const int w = c.cx + in.left + in.right;
  const int h = c.cy + in.top + in.bottom;
  const Rect screen = s.GetScreenRect();
  int x = at.x;
  int y = at.y;
  if (beside) {
    x = beside->right;
    y = beside->top;
    if (x + w > screen.right) x = beside->left - w;
  } else if (t.levels.empty() && t.barWindow == kNoWindow) {
    if (t.flags & TPM_RIGHTALIGN)
      x -= w;
    else if (t.flags & TPM_CENTERALIGN)
      x -= w / 2;
    if (t.flags & TPM_BOTTOMALIGN) y -= h;
  }
  x = std::clamp(x, screen.left, std::max(screen.left, screen.right - w));
  y = std::clamp(y, screen.top, std::max(screen.top, screen.bottom - h));
  CreateParams p;
  p.className = kPopupMenuClass;
  p.style = WS_POPUP | WS_BORDER;
  p.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  p.rect = Rect{x, y, x + w, y + h};
  p.parent = t.owner;
  const Hwnd popup = s.CreateWindowEx(p);
  if (popup == kNoWindow) return;
  Pd(popup)->menu = menu;
  t.levels.push_back(popup);
  s.ShowWindow(popup, SW_SHOWNA);
}

void Finish(Tracker& t, unsigned chosen) {
  t.chosen = chosen;
  t.done = true;
  S().EndModal(t.loop, 0);
}

// Opens the bar item's pop-up as the top level.
void OpenBarItem(Tracker& t, int index) {
  CloseLevelsAfter(t, 0);
  const Hmenu bar = S().GetMenu(t.barWindow);
  const int n = GetMenuItemCount(bar);
  if (n <= 0) return Finish(t, 0);
  t.barIndex = (index % n + n) % n;
  S().InvalidateRect(t.barWindow, nullptr, false);
  const Hmenu sub = GetSubMenu(bar, t.barIndex);
  if (sub == kNoMenu) return;  // a command on the bar: highlighted, chosen by Enter
  const std::vector<Rect> rects = menu::MenuBarItemRects(t.barWindow);
  OpenLevel(t, sub, t.barIndex, Point{rects[t.barIndex].left, rects[t.barIndex].bottom}, nullptr);
}

Rect ItemScreenRect(Hwnd level, int index) {
  const PopupData* d = Pd(level);
  const std::vector<Rect> rects = menu::PopupItemRects(d->menu);
  Rect r = rects[index];
  const Point o = S().ClientToScreen(level, Point{0, 0});
  r.Offset(o.x, o.y);
  return r;
}

// Enter, a mnemonic or a click on an item of a level.
void ActivateItem(Tracker& t, std::size_t levelIndex, int index) {
  const Hwnd level = t.levels[levelIndex];
  const MenuData* m = FindMenu(Pd(level)->menu);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
  SetHot(t, level, index);
  const MenuItem it = m->items[index];
  if (it.IsSeparator() || !it.IsEnabled()) return;
  if (it.popup == kNoMenu) return Finish(t, it.id);
  CloseLevelsAfter(t, levelIndex + 1);
  const Rect r = ItemScreenRect(level, index);
  OpenLevel(t, it.popup, index, Point{}, &r);
  if (!t.done && t.levels.size() > levelIndex + 1) {
    const MenuData* sub = FindMenu(it.popup);
    for (int i = 0; sub && i < static_cast<int>(sub->items.size()); ++i)
      if (!sub->items[i].IsSeparator()) {
        SetHot(t, t.levels.back(), i);
        break;
      }
  }
}

void MoveHot(Tracker& t, Hwnd level, int step) {
  PopupData* d = Pd(level);
  const MenuData* m = d ? FindMenu(d->menu) : nullptr;
  if (!m || m->items.empty()) return;
  const int n = static_cast<int>(m->items.size());
  int i = d->hot;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
    if (!m->items[i].IsSeparator()) return SetHot(t, level, i);
  }
}

void OnKey(Tracker& t, unsigned vk) {
  if (t.levels.empty() && t.barWindow == kNoWindow) return Finish(t, 0);
  const Hwnd level = t.levels.empty() ? kNoWindow : t.levels.back();
  const bool top = t.levels.size() <= 1;
  switch (vk) {
    case VK_DOWN:
    case VK_UP:
      if (level != kNoWindow) MoveHot(t, level, vk == VK_DOWN ? 1 : -1);
      break;
    case VK_RIGHT: {
      const PopupData* d = level != kNoWindow ? Pd(level) : nullptr;
      if (d && d->hot >= 0 && GetSubMenu(d->menu, d->hot) != kNoMenu)
        ActivateItem(t, t.levels.size() - 1, d->hot);
      else if (t.barWindow != kNoWindow)
        OpenBarItem(t, t.barIndex + 1);
      break;
    }
    case VK_LEFT:
      if (!top)
        CloseLevelsAfter(t, t.levels.size() - 1);
      else if (t.barWindow != kNoWindow)
        OpenBarItem(t, t.barIndex - 1);
      break;
    case VK_RETURN:
      if (level != kNoWindow) {
        if (const PopupData* d = Pd(level); d->hot >= 0) ActivateItem(t, t.levels.size() - 1, d->hot);
      } else if (t.barIndex >= 0) {
        const unsigned id = GetMenuItemID(S().GetMenu(t.barWindow), t.barIndex);
        const unsigned state = GetMenuState(S().GetMenu(t.barWindow), static_cast<unsigned>(t.barIndex), MF_BYPOSITION);
        if (id != kNoMenuItem && !(state & (MF_GRAYED | MF_DISABLED))) Finish(t, id);
      }
      break;
    case VK_ESCAPE:
      if (!top)
        CloseLevelsAfter(t, t.levels.size() - 1);
      else
        Finish(t, 0);
      break;
    case VK_MENU: Finish(t, 0); break;
    default: break;
  }
}

void OnChar(Tracker& t, char16_t c) {
  if (c < 0x20) return;
  const char16_t up = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (t.levels.empty()) {
    const MenuData* bar = FindMenu(S().GetMenu(t.barWindow));
    for (int i = 0; bar && i < static_cast<int>(bar->items.size()); ++i)
      if (menu::Mnemonic(bar->items[i].text) == up) return OpenBarItem(t, i);
    return;
  }
  const Hwnd level = t.levels.back();
  const MenuData* m = FindMenu(Pd(level)->menu);
  for (int i = 0; m && i < static_cast<int>(m->items.size()); ++i)
    if (!m->items[i].IsSeparator() && menu::Mnemonic(m->items[i].text) == up)
      return ActivateItem(t, t.levels.size() - 1, i);
}

// The level and item under a screen point; false when the point is on no level.
bool HitLevel(const Tracker& t, Point screen, std::size_t* levelIndex, int* item) {
  for (std::size_t l = t.levels.size(); l-- > 0;) {
    const Hwnd level = t.levels[l];
    if (!S().GetWindowRect(level).Contains(screen)) continue;
    *levelIndex = l;
    *item = -1;
    const Point p = S().ScreenToClient(level, screen);
    const std::vector<Rect> rects = menu::PopupItemRects(Pd(level)->menu);
    for (std::size_t i = 0; i < rects.size(); ++i)
      if (rects[i].Contains(p)) *item = static_cast<int>(i);
    return true;
  }
  return false;
}

void OnMouse(Tracker& t, unsigned msg, Point screen) {
  std::size_t l = 0;
  int item = -1;
  if (HitLevel(t, screen, &l, &item)) {
    if (msg == WM_MOUSEMOVE) {
      if (item >= 0) SetHot(t, t.levels[l], item);
    } else if ((msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) && item >= 0) {
      ActivateItem(t, l, item);
    }
    return;
  }
  if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN) return;
  if (t.barWindow != kNoWindow) {
    const int bar = menu::MenuBarItemAt(t.barWindow, screen);
    if (bar >= 0 && bar != t.barIndex) return OpenBarItem(t, bar);
  }
  Finish(t, 0);  // a press outside the menu (or on its open bar item) ends it
}

LResult MenuLoopProc(WindowSystem& s, const Message& m) {
  Tracker* t = g_tracker;
  if (!t || t->loop != m.hwnd || t->done) return s.DefWindowProc(m);
  switch (m.msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: OnKey(*t, static_cast<unsigned>(m.wParam)); return 0;
    case WM_CHAR:
    case WM_SYSCHAR: OnChar(*t, static_cast<char16_t>(m.wParam)); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: OnMouse(*t, m.msg, s.ClientToScreen(m.hwnd, Point{X(m.lParam), Y(m.lParam)})); return 0;
    case WM_CAPTURECHANGED: Finish(*t, 0); return 0;
    default: return s.DefWindowProc(m);
  }
}

void PaintPopup(WindowSystem& s, Hwnd h, DeviceContext& dc) {
  const PopupData* d = Pd(h);
  const MenuData* m = d ? FindMenu(d->menu) : nullptr;
  dc.FillSysColor(s.GetClientRect(h), COLOR_MENU);
  if (!m) return;
  const std::vector<Rect> rects = menu::PopupItemRects(d->menu);
  dc.SetBkMode(TRANSPARENT);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const MenuItem& it = m->items[i];
    Rect r = rects[i];
    if (it.IsSeparator()) {
      const int y = r.top + r.Height() / 2;
      dc.FillSysColor(Rect{r.left + 2, y, r.right - 2, y + 1}, COLOR_BTNSHADOW);
      continue;
    }
    const bool hot = static_cast<int>(i) == d->hot;
    if (hot) dc.FillSysColor(r, COLOR_HIGHLIGHT);
    dc.SetTextColor(GetSysColor(!it.IsEnabled() ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    if (it.flags & MF_CHECKED) {
      Rect check{r.left, r.top, r.left + kCheckColumn, r.bottom};
      dc.DrawText(u"\u2713", check, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    Rect text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    dc.DrawText(menu::Label(it.text), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (const std::u16string sc = menu::Shortcut(it.text); !sc.empty())
      dc.DrawText(sc, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (it.popup != kNoMenu) {
      Rect arrow{r.right - kArrowColumn, r.top, r.right, r.bottom};
      dc.DrawText(u"\u25B8", arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
}

LResult PopupMenuProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_PAINT:
      if (DeviceContext* dc = s.BeginPaint(m.hwnd)) PaintPopup(s, m.hwnd, *dc);
      s.EndPaint(m.hwnd);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
      // A level going away by itself (its owner closed) ends the loop.
      if (Tracker* t = g_tracker;
          t && !t->done && std::find(t->levels.begin(), t->levels.end(), m.hwnd) != t->levels.end()) {
        t->levels.erase(std::remove(t->levels.begin(), t->levels.end(), m.hwnd), t->levels.end());
        Finish(*t, 0);
      }
      return 0;
    default: return s.DefWindowProc(m);
  }
}

// Runs a tracker whose first level (or bar item) the caller opens in `open`.
template <class Open>
unsigned Track(Tracker& t, Hmenu initMenu, Open open) {
  WindowSystem& s = S();
  CreateParams p;
  p.className = kMenuLoopClass;
  p.parent = HWND_MESSAGE;
  t.loop = s.CreateWindowEx(p);
  if (t.loop == kNoWindow) return 0;
  g_tracker = &t;
  const Hwnd oldGrab = s.SetKeyboardGrab(t.loop);
  s.SetCapture(t.loop);
  const WParam popupTracking = t.barWindow == kNoWindow ? 1 : 0;
  s.SendMessage(t.owner, WM_ENTERMENULOOP, popupTracking, 0);
  if (Notify(t) && s.IsWindow(t.owner)) s.SendMessage(t.owner, WM_INITMENU, static_cast<WParam>(initMenu), 0);
  if (s.IsWindow(t.owner)) open();
  if (!t.done && (t.levels.empty() && t.barWindow == kNoWindow)) t.done = true;
  if (!t.done) s.RunModalLoop(t.loop);
  CloseLevelsAfter(t, 0);
  g_tracker = nullptr;
  if (s.GetCapture() == t.loop) s.ReleaseCapture();
  s.SetKeyboardGrab(oldGrab);
  s.DestroyWindow(t.loop);
  if (t.barWindow != kNoWindow) s.InvalidateRect(t.barWindow, nullptr, false);
  if (!s.IsWindow(t.owner)) return 0;
  if (Notify(t)) s.SendMessage(t.owner, WM_MENUSELECT, MakeWParam(0, 0xFFFF), 0);
  s.SendMessage(t.owner, WM_EXITMENULOOP, popupTracking, 0);
  return t.chosen;
}

}  // namespace

void RegisterMenuClasses(WindowSystem& s) {
  s.RegisterClass(kPopupMenuClass, PopupMenuProc, controls::MakeData<PopupData>());
  s.RegisterClass(kMenuLoopClass, MenuLoopProc);
}

unsigned TrackPopupMenu(Hmenu menu, unsigned flags, int x, int y, Hwnd owner) {
  if (g_tracker || !IsMenu(menu) || !S().IsWindow(owner)) return 0;
  Tracker t;
  t.owner = owner;
  t.flags = flags;
  const unsigned chosen = Track(t, menu, [&] { OpenLevel(t, menu, 0, Point{x, y}, nullptr); });
  if (flags & TPM_RETURNCMD) return chosen;
  if (chosen == 0) return 0;
  if (S().IsWindow(owner)) S().PostMessage(owner, WM_COMMAND, MakeWParam(chosen, 0), 0);
  return 1;
}

bool TrackMenuBar(Hwnd window, int index) {
  const Hmenu bar = S().GetMenu(window);
  if (g_tracker || bar == kNoMenu || index < 0 || index >= GetMenuItemCount(bar)) return false;
  Tracker t;
  t.owner = window;
  t.barWindow = window;
  const unsigned chosen = Track(t, bar, [&] { OpenBarItem(t, index); });
  if (chosen == 0 || !S().IsWindow(window)) return false;
  S().PostMessage(window, WM_COMMAND, MakeWParam(chosen, 0), 0);
  return true;
}

bool IsMenuTracking() { return g_tracker != nullptr; }

namespace menu {

int ItemHeight(const std::u16string& /*text*/, bool separator) {
  return separator ? kSeparatorHeight : TextHeight() + 6;
}

std::vector<Rect> PopupItemRects(Hmenu menu) {
  std::vector<Rect> out;
  const MenuData* m = FindMenu(menu);
  if (!m) return out;
  int label = 0;
  int shortcut = 0;
  for (const MenuItem& it : m->items) {
    label = std::max(label, Width(Label(it.text)));
    shortcut = std::max(shortcut, Width(Shortcut(it.text)));
  }
  const int width = kCheckColumn + label + (shortcut > 0 ? kShortcutGap + shortcut : 0) + kArrowColumn;
  int y = 0;
  for (const MenuItem& it : m->items) {
    const int h = ItemHeight(it.text, it.IsSeparator());
    out.push_back(Rect{0, y, width, y + h});
    y += h;
  }
  return out;
}

Size PopupClientSize(Hmenu menu) {
  const std::vector<Rect> rects = PopupItemRects(menu);
  if (rects.empty()) return Size{kCheckColumn + kArrowColumn, 0};
  return Size{rects.back().right, rects.back().bottom};
}

std::vector<Rect> MenuBarItemRects(Hwnd window) {
  std::vector<Rect> out;
  WindowSystem& s = S();
  const MenuData* m = FindMenu(s.GetMenu(window));
  if (!m) return out;
  const Rect wr = s.GetWindowRect(window);
  const Rect in = WindowSystem::NonClientInsets(s.GetStyle(window), s.GetExStyle(window));
  int x = wr.left + in.left;
  const int y = wr.top + in.top;
  for (const MenuItem& it : m->items) {
    const int w = Width(Label(it.text)) + 2 * kBarItemPadding;
    out.push_back(Rect{x, y, x + w, y + SM_CYMENU});
    x += w;
  }
  return out;
}

int MenuBarItemAt(Hwnd window, Point screen) {
  const std::vector<Rect> rects = MenuBarItemRects(window);
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(screen)) return static_cast<int>(i);
  return -1;
}

std::vector<Hwnd> OpenPopups() { return g_tracker ? g_tracker->levels : std::vector<Hwnd>{}; }

Hmenu PopupMenuOf(Hwnd popup) {
  const PopupData* d = Pd(popup);
  return d ? d->menu : kNoMenu;
}

int HighlightOf(Hwnd popup) {
  const PopupData* d = Pd(popup);
  return d ? d->hot : -1;
}

int OpenBarItem(Hwnd window) {
  return (g_tracker && g_tracker->barWindow == window && window != kNoWindow) ? g_tracker->barIndex : -1;
}

void PaintMenuBar(Hwnd window, DeviceContext& dc) {
  WindowSystem& s = S();
  const MenuData* m = FindMenu(s.GetMenu(window));
  if (!m) return;
  const Rect wr = s.GetWindowRect(window);
  const Rect in = WindowSystem::NonClientInsets(s.GetStyle(window), s.GetExStyle(window));
  const Point origin{wr.left + in.left, wr.top + in.top};
  dc.FillSysColor(Rect{0, 0, wr.Width() - in.left - in.right, SM_CYMENU}, COLOR_MENU);
  dc.SetBkMode(TRANSPARENT);
  const std::vector<Rect> rects = MenuBarItemRects(window);
  const int open = OpenBarItem(window);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    Rect r = rects[i];
    r.Offset(-origin.x, -origin.y);
    const bool hot = static_cast<int>(i) == open;
    if (hot) dc.FillSysColor(r, COLOR_HIGHLIGHT);
    const MenuItem& it = m->items[i];
    dc.SetTextColor(GetSysColor(!it.IsEnabled() ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.DrawText(Label(it.text), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

}  // namespace menu

}  // namespace platform::win
