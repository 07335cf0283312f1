#include "platform/win/WindowSystem.h"

#include <algorithm>

#include "platform/win/Dialog.h"

namespace platform::win {

struct WindowSystem::WindowData {
  Hwnd hwnd = kNoWindow;
  std::u16string className;
  const ClassInfo* info = nullptr;
  std::u16string text;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int id = 0;
  Hwnd parent = kNoWindow;  // WS_CHILD windows
  Hwnd owner = kNoWindow;   // top-level windows
  bool messageOnly = false;
  std::vector<Hwnd> children;  // z-order, top first
  Rect rect;                   // in the parent's client coordinates, or screen
  FontHandle font;
  bool redraw = true;
  bool invalid = false;
  bool erase = false;
  Rect invalidRect;
  int paints = 0;
  std::unique_ptr<DeviceContext> paintDc;
  std::unique_ptr<DeviceContext> lastPaint;
  ShowState state = kNormal;
  Rect normalRect;
  Point minPos{-1, -1};
  Point maxPos{-1, -1};
  unsigned placementFlags = 0;
  std::vector<WindowHandler*> handlers;  // newest first
  std::unique_ptr<ControlData> data;
  bool destroying = false;
  Hwnd lastFocus = kNoWindow;
  bool modal = false;
  bool ended = false;
  int result = -1;
};

// ---- handlers ----

WindowHandler::~WindowHandler() {
  std::vector<Hwnd> copy = attached_;
  for (Hwnd h : copy) System().Detach(h, this);
}

LResult MessageCall::Default() const { return system_.CallFrom(*this, index_ + 1, msg); }

LResult MessageCall::Default(WParam w, LParam l) const {
  Message m = msg;
  m.wParam = w;
  m.lParam = l;
  return system_.CallFrom(*this, index_ + 1, m);
}

WindowSystem& System() {
  static WindowSystem system;
  return system;
}

WindowSystem::WindowSystem() {
  RegisterStandardClasses(*this);
  RegisterDialogClass(*this);
  RegisterClass(kPlainWindowClass, nullptr);
}

WindowSystem::~WindowSystem() = default;

void WindowSystem::Reset() {
  losingFocus_ = kNoWindow;
  std::vector<Hwnd> tops = topLevel_;
  for (Hwnd h : tops) DestroyWindow(h);
  windows_.clear();
  topLevel_.clear();
  queue_.clear();
  focus_ = active_ = main_ = kNoWindow;
  modal_.clear();
  quit_ = false;
  quitCode_ = 0;
  driver_ = nullptr;
  idleHooks_.clear();
  tickHooks_.clear();
  ticks_ = 0;
  mods_ = 0;
  cursor_ = kArrowCursor;
  screen_ = Rect{0, 0, 1280, 1024};
  dcFactory_ = nullptr;
  registeredMessages_.clear();
  classes_.clear();
  RegisterStandardClasses(*this);
  RegisterDialogClass(*this);
  RegisterClass(kPlainWindowClass, nullptr);
}

// ---- classes ----

void WindowSystem::RegisterClass(const std::u16string& name, ClassProc proc, ControlDataFactory data) {
  classes_[name] = ClassInfo{std::move(proc), std::move(data)};
}

bool WindowSystem::IsClassRegistered(const std::u16string& name) const { return classes_.count(name) != 0; }

unsigned WindowSystem::RegisterWindowMessage(const std::u16string& name) {
  auto it = registeredMessages_.find(name);
  if (it != registeredMessages_.end()) return it->second;
  unsigned id = 0xC000 + static_cast<unsigned>(registeredMessages_.size());
  registeredMessages_[name] = id;
  return id;
}

WindowSystem::WindowData* WindowSystem::Find(Hwnd h) const {
  auto it = windows_.find(h);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool WindowSystem::IsWindow(Hwnd h) const { return Find(h) != nullptr; }

// ---- creation ----

Hwnd WindowSystem::CreateWindowEx(const CreateParams& p) {
  auto cls = classes_.find(p.className);
  if (cls == classes_.end()) return kNoWindow;
  const bool child = (p.style & WS_CHILD) != 0;
  const bool messageOnly = p.parent == HWND_MESSAGE;
  if (child && !IsWindow(p.parent)) return kNoWindow;

  auto data = std::make_unique<WindowData>();
  WindowData& w = *data;
  w.hwnd = static_cast<Hwnd>(nextHandle_++);
  w.className = p.className;
  w.info = &cls->second;
  w.text = p.text;
  w.style = p.style;
  w.exStyle = p.exStyle;
  w.id = child ? p.id : 0;
  w.messageOnly = messageOnly;
  if (child) w.parent = p.parent;
  else if (!messageOnly && IsWindow(p.parent)) w.owner = GetTopLevel(p.parent);
  w.rect = p.rect;
  w.normalRect = p.rect;
  if (cls->second.data) w.data = cls->second.data();
  const Hwnd h = w.hwnd;
  windows_[h] = std::move(data);
  if (child) Find(p.parent)->children.push_back(h);  // new children go to the bottom: creation = tab order
  else if (!messageOnly) topLevel_.insert(topLevel_.begin(), h);
  if (p.handler) Attach(h, p.handler);

  if (SendMessage(h, WM_CREATE, 0, p.createParam) == -1) {
    DestroyWindow(h);
    return kNoWindow;
  }
  if (!IsWindow(h)) return kNoWindow;
  Rect c = GetClientRect(h);
  SendMessage(h, WM_SIZE, SIZE_RESTORED, MakeLParam(c.Width(), c.Height()));
  SendMessage(h, WM_MOVE, 0, MakeLParam(p.rect.left, p.rect.top));
  if (IsWindow(h) && (p.style & WS_VISIBLE)) {
    SendMessage(h, WM_SHOWWINDOW, 1, 0);
    InvalidateRect(h, nullptr, true);
    if (!child && !messageOnly && !(p.exStyle & WS_EX_NOACTIVATE)) Activate(h, false);
  }
  return IsWindow(h) ? h : kNoWindow;
}

bool WindowSystem::DestroyWindow(Hwnd h) {
  WindowData* w = Find(h);
  if (!w || w->destroying) return false;
  // Owned top-level windows go first.
  if (w->parent == kNoWindow) {
    std::vector<Hwnd> owned;
    for (auto& [hh, d] : windows_)
      if (d->owner == h && !d->destroying) owned.push_back(hh);
    for (Hwnd o : owned) DestroyWindow(o);
  }
  w = Find(h);
  if (!w) return false;
  const bool topLevel = w->parent == kNoWindow;
  const Hwnd owner = w->owner;
  const bool wasActive = active_ == h;

  // The focus leaves the tree first.
  if (focus_ == h || IsChild(h, focus_)) {
    Hwnd next = (topLevel && wasActive && IsWindow(owner)) ? owner : kNoWindow;
    Hwnd old = focus_;
    ++focusChanges_;
    SendMessage(old, WM_KILLFOCUS, ToWParam(next), 0);
    if (focus_ == old) focus_ = kNoWindow;
  }
  DestroyTree(h);
  if (wasActive) {
    active_ = kNoWindow;
    if (IsWindow(owner) && IsWindowVisible(owner)) Activate(owner, false);
  }
  return true;
}

void WindowSystem::DestroyTree(Hwnd h) {
  std::function<void(Hwnd)> mark = [&](Hwnd x) {
    if (WindowData* d = Find(x)) {
      d->destroying = true;
      for (Hwnd c : d->children) mark(c);
    }
  };
  mark(h);
  SendDestroy(h);
  SendNcDestroy(h);
}

void WindowSystem::SendDestroy(Hwnd h) {
  if (!IsWindow(h)) return;
  SendMessage(h, WM_DESTROY, 0, 0);
  if (WindowData* d = Find(h)) {
    std::vector<Hwnd> kids = d->children;
    for (Hwnd c : kids) SendDestroy(c);
  }
}

void WindowSystem::SendNcDestroy(Hwnd h) {
  WindowData* d = Find(h);
  if (!d) return;
  std::vector<Hwnd> kids = d->children;
  for (Hwnd c : kids) SendNcDestroy(c);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  d = Find(h);
  if (!d) return;
  std::vector<WindowHandler*> handlers = d->handlers;
  for (WindowHandler* hd : handlers) {
    auto& a = hd->attached_;
    a.erase(std::remove(a.begin(), a.end(), h), a.end());
  }
  if (WindowData* p = Find(d->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), h), c.end());
  }
  topLevel_.erase(std::remove(topLevel_.begin(), topLevel_.end(), h), topLevel_.end());
  if (focus_ == h) focus_ = kNoWindow;
  if (active_ == h) active_ = kNoWindow;
  std::unique_ptr<WindowData> gone = std::move(windows_[h]);
  windows_.erase(h);
  // Each handler hears once, after the window is gone; it may delete itself.
  for (WindowHandler* hd : handlers) hd->OnWindowGone(h);
}

// ---- handlers ----

bool WindowSystem::Attach(Hwnd h, WindowHandler* handler) {
  WindowData* w = Find(h);
  if (!w || !handler) return false;
  if (std::find(w->handlers.begin(), w->handlers.end(), handler) != w->handlers.end()) return false;
  w->handlers.insert(w->handlers.begin(), handler);
  handler->attached_.push_back(h);
  return true;
}

bool WindowSystem::Detach(Hwnd h, WindowHandler* handler) {
  auto& a = handler->attached_;
  a.erase(std::remove(a.begin(), a.end(), h), a.end());
  WindowData* w = Find(h);
  if (!w) return false;
  auto it = std::find(w->handlers.begin(), w->handlers.end(), handler);
  if (it == w->handlers.end()) return false;
  w->handlers.erase(it);
  return true;
}

std::vector<WindowHandler*> WindowSystem::Handlers(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->handlers : std::vector<WindowHandler*>{};
}

// ---- hierarchy ----

Hwnd WindowSystem::GetParent(Hwnd h) const {
  WindowData* w = Find(h);
  if (!w) return kNoWindow;
  return w->parent != kNoWindow ? w->parent : w->owner;
}

Hwnd WindowSystem::GetOwner(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->owner : kNoWindow;
}

Hwnd WindowSystem::GetTopLevel(Hwnd h) const {
  WindowData* w = Find(h);
  while (w && w->parent != kNoWindow) {
    WindowData* p = Find(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->hwnd : kNoWindow;
}

bool WindowSystem::IsChild(Hwnd parent, Hwnd h) const {
  WindowData* w = Find(h);
  while (w && w->parent != kNoWindow) {
    if (w->parent == parent) return true;
    w = Find(w->parent);
  }
  return false;
}

std::vector<Hwnd> WindowSystem::Children(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->children : std::vector<Hwnd>{};
}

std::vector<Hwnd> WindowSystem::TopLevelWindows() const { return topLevel_; }

Hwnd WindowSystem::GetWindow(Hwnd h, GwRelation rel) const {
  WindowData* w = Find(h);
  if (!w) return kNoWindow;
  if (rel == GW_CHILD) return w->children.empty() ? kNoWindow : w->children.front();
  if (rel == GW_OWNER) return w->owner;
  const std::vector<Hwnd>* sibs = &topLevel_;
  if (w->parent != kNoWindow) sibs = &Find(w->parent)->children;
  auto it = std::find(sibs->begin(), sibs->end(), h);
  if (it == sibs->end()) return kNoWindow;
  switch (rel) {
    case GW_HWNDFIRST: return sibs->front();
    case GW_HWNDLAST: return sibs->back();
    case GW_HWNDNEXT: return (it + 1) == sibs->end() ? kNoWindow : *(it + 1);
    case GW_HWNDPREV: return it == sibs->begin() ? kNoWindow : *(it - 1);
    default: return kNoWindow;
  }
}

Hwnd WindowSystem::GetDlgItem(Hwnd parent, int id) const {
  WindowData* w = Find(parent);
  if (!w) return kNoWindow;
  for (Hwnd c : w->children)
    if (Find(c)->id == id) return c;
  return kNoWindow;
}

int WindowSystem::GetDlgCtrlID(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->id : 0;
}

void WindowSystem::SetDlgCtrlID(Hwnd h, int id) {
  if (WindowData* w = Find(h); w && w->parent != kNoWindow) w->id = id;
}

Hwnd WindowSystem::FindWindow(const std::u16string& className, const std::optional<std::u16string>& name) const {
  for (auto& [h, w] : windows_) {
    if (w->parent != kNoWindow || w->destroying) continue;
    if (!className.empty() && w->className != className) continue;
    if (name && w->text != *name) continue;
    return h;
  }
  return kNoWindow;
}

bool WindowSystem::SetParent(Hwnd h, Hwnd parent) {
  WindowData* w = Find(h);
  WindowData* p = Find(parent);
  if (!w || !p || w->parent == kNoWindow || h == parent || IsChild(h, parent)) return false;
  WindowData* old = Find(w->parent);
  old->children.erase(std::remove(old->children.begin(), old->children.end(), h), old->children.end());
  p->children.insert(p->children.begin(), h);
  w->parent = parent;
  return true;
}

// ---- text, class, style ----

bool WindowSystem::SetWindowText(Hwnd h, const std::u16string& text) {
  if (!IsWindow(h)) return false;
  return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LParam>(&text)) != 0;
}

std::u16string WindowSystem::GetWindowText(Hwnd h) const {
  std::u16string out;
  if (!IsWindow(h)) return out;
  const_cast<WindowSystem*>(this)->SendMessage(h, WM_GETTEXT, 0, reinterpret_cast<LParam>(&out));
  return out;
}

std::u16string WindowSystem::GetClassName(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->className : std::u16string();
}

std::uint32_t WindowSystem::GetStyle(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->style : 0;
}

std::uint32_t WindowSystem::GetExStyle(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->exStyle : 0;
}

void WindowSystem::SetStyle(Hwnd h, std::uint32_t style) {
  if (WindowData* w = Find(h)) w->style = style;
}

void WindowSystem::SetExStyle(Hwnd h, std::uint32_t exStyle) {
  if (WindowData* w = Find(h)) w->exStyle = exStyle;
}

ControlData* WindowSystem::GetControlData(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->data.get() : nullptr;
}

// ---- enable / show ----

bool WindowSystem::EnableWindow(Hwnd h, bool enable) {
  WindowData* w = Find(h);
  if (!w) return false;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (wasDisabled == !enable) return wasDisabled;
  if (!enable && (focus_ == h || IsChild(h, focus_))) SetFocus(kNoWindow);
  if ((w = Find(h)) == nullptr) return wasDisabled;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  SendMessage(h, WM_ENABLE, enable ? 1 : 0, 0);
  InvalidateRect(h, nullptr, true);
  return wasDisabled;
}

bool WindowSystem::IsWindowEnabled(Hwnd h) const {
  WindowData* w = Find(h);
  return w && !(w->style & WS_DISABLED);
}

bool WindowSystem::IsWindowVisible(Hwnd h) const {
  WindowData* w = Find(h);
  if (!w) return false;
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (w->parent == kNoWindow) break;
    w = Find(w->parent);
  }
  return true;
}

bool WindowSystem::IsIconic(Hwnd h) const {
  WindowData* w = Find(h);
  return w && w->state == kMinimized;
}

bool WindowSystem::IsZoomed(Hwnd h) const {
  WindowData* w = Find(h);
  return w && w->state == kMaximized;
}

bool WindowSystem::ShowWindow(Hwnd h, int cmd) {
  WindowData* w = Find(h);
  if (!w) return false;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const bool child = w->parent != kNoWindow;
  auto setVisible = [&](bool on) {
    if (on == ((w->style & WS_VISIBLE) != 0)) return;
    if (!on && (focus_ == h || IsChild(h, focus_))) {
      SetFocus(child ? kNoWindow : GetOwner(h));
      w = Find(h);
      if (!w) return;
    }
    SendMessage(h, WM_SHOWWINDOW, on ? 1 : 0, 0);
    if ((w = Find(h)) == nullptr) return;
    if (on) {
      w->style |= WS_VISIBLE;
      InvalidateRect(h, nullptr, true);
    } else {
      w->style &= ~WS_VISIBLE;
      w->invalid = false;
      if (WindowData* p = Find(w->parent)) {
        Rect r = w->rect;
        InvalidateRect(p->hwnd, &r, true);
      }
    }
  };
  auto setState = [&](ShowState s) {
    if (w->state == s) return;
    Rect area = child ? GetClientRect(w->parent) : screen_;
    if (w->state == kNormal) w->normalRect = w->rect;
    if (w->state == kMaximized && s == kMinimized) w->placementFlags |= WPF_RESTORETOMAXIMIZED;
    if (s != kMinimized) w->placementFlags &= ~WPF_RESTORETOMAXIMIZED;
    w->state = s;
    Rect r;
    int sizeType = SIZE_RESTORED;
    if (s == kNormal) {
      r = w->normalRect;
    } else if (s == kMaximized) {
      Rect in = NonClientInsets(w->style, w->exStyle);
      r = Rect{area.left - in.left, area.top - in.top, area.right + in.right, area.bottom + in.bottom};
      sizeType = SIZE_MAXIMIZED;
    } else {
      Point p = w->minPos.x >= 0 ? w->minPos : Point{area.left, area.bottom - SM_CYCAPTION - 2 * SM_CXFRAME};
      w->minPos = p;
      r = Rect{p.x, p.y, p.x + 160, p.y + SM_CYCAPTION + 2 * SM_CXFRAME};
      sizeType = SIZE_MINIMIZED;
    }
    w->rect = r;
    Rect c = GetClientRect(h);
    SendMessage(h, WM_SIZE, static_cast<WParam>(sizeType), MakeLParam(c.Width(), c.Height()));
    if ((w = Find(h)) != nullptr) InvalidateRect(h, nullptr, true);
  };
  switch (cmd) {
    case SW_HIDE: setVisible(false); break;
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE:
      setState(kMinimized);
      if (w) setVisible(true);
      break;
    case SW_SHOWMAXIMIZED:
      setState(kMaximized);
      if (w) setVisible(true);
      break;
    case SW_RESTORE: case SW_SHOWNORMAL:
      setState(w->state == kMinimized && (w->placementFlags & WPF_RESTORETOMAXIMIZED) ? kMaximized : kNormal);
      if (w) setVisible(true);
      break;
    default: setVisible(true); break;
  }
  if ((w = Find(h)) != nullptr && !child && !w->messageOnly && (w->style & WS_VISIBLE) &&
      (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_SHOWMAXIMIZED || cmd == SW_RESTORE) &&
      !(w->exStyle & WS_EX_NOACTIVATE))
    Activate(h, false);
  return wasVisible;
}

// ---- focus and activation ----

Hwnd WindowSystem::SetFocus(Hwnd h) {
  if (h != kNoWindow && !IsWindow(h)) return kNoWindow;
  if (h == focus_) {
    if (losingFocus_ != kNoWindow) ++focusChanges_;  // keeping the focus from inside kill-focus cancels the move
    return focus_;
  }
  const std::uint64_t generation = ++focusChanges_;
  if (h != kNoWindow) {
    Hwnd top = GetTopLevel(h);
    if (top != active_) {
      Activate(top, true);
      if (generation != focusChanges_ && focus_ == h) return kNoWindow;
    }
  }
  const Hwnd old = focus_;
  if (old != kNoWindow && IsWindow(old)) {
    const Hwnd outer = std::exchange(losingFocus_, old);
    SendMessage(old, WM_KILLFOCUS, ToWParam(h), 0);
    losingFocus_ = outer;
    if (generation != focusChanges_) return old;  // a handler moved the focus itself
  }
  if (h != kNoWindow && !IsWindow(h)) return old;
  focus_ = h;
  if (h != kNoWindow) {
    SetLastFocus(GetTopLevel(h), h);
    SendMessage(h, WM_SETFOCUS, ToWParam(IsWindow(old) ? old : kNoWindow), 0);
  }
  return old;
}

Hwnd WindowSystem::SetActiveWindow(Hwnd h) {
  Hwnd old = active_;
  if (IsWindow(h)) Activate(GetTopLevel(h), false);
  return old;
}

void WindowSystem::Activate(Hwnd h, bool byFocus) {
  if (h == active_ || !IsWindow(h)) return;
  const Hwnd old = active_;
  if (IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    SendMessage(old, WM_ACTIVATE, MakeWParam(WA_INACTIVE, IsIconic(old)), ToLParam(h));
  }
  if (!IsWindow(h)) return;
  active_ = h;
  auto it = std::find(topLevel_.begin(), topLevel_.end(), h);
  if (it != topLevel_.end()) std::rotate(topLevel_.begin(), it, it + 1);
  SendMessage(h, WM_NCACTIVATE, 1, 0);
  // The default activation handling gives the window the focus unless a focus change is under way.
  SendMessage(h, WM_ACTIVATE, MakeWParam(byFocus ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(h)), ToLParam(old));
}

Hwnd WindowSystem::LastFocusOf(Hwnd topLevel) const {
  WindowData* w = Find(topLevel);
  if (!w || !IsWindow(w->lastFocus) || !IsChild(topLevel, w->lastFocus)) return kNoWindow;
  return w->lastFocus;
}

void WindowSystem::SetLastFocus(Hwnd topLevel, Hwnd focus) {
  if (WindowData* w = Find(topLevel)) w->lastFocus = focus;
}

// ---- geometry ----

Rect WindowSystem::NonClientInsets(std::uint32_t style, std::uint32_t exStyle) {
  int b = 0;
  if (style & WS_THICKFRAME) b = SM_CXFRAME;
  else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) b = SM_CXDLGFRAME;
  else if (style & WS_BORDER) b = SM_CXBORDER;
  if (exStyle & WS_EX_CLIENTEDGE) b += SM_CXEDGE;
  Rect r{b, b, b, b};
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += SM_CYCAPTION;
  return r;
}

Rect WindowSystem::AdjustWindowRectEx(Rect client, std::uint32_t style, std::uint32_t exStyle) {
  Rect in = NonClientInsets(style, exStyle);
  return Rect{client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
}

Rect WindowSystem::GetRectInParent(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->rect : Rect{};
}

Rect WindowSystem::GetClientRect(Hwnd h) const {
  WindowData* w = Find(h);
  if (!w) return {};
  Rect in = NonClientInsets(w->style, w->exStyle);
  return Rect{0, 0, std::max(0, w->rect.Width() - in.left - in.right), std::max(0, w->rect.Height() - in.top - in.bottom)};
}

Point WindowSystem::ClientToScreen(Hwnd h, Point p) const {
  WindowData* w = Find(h);
  while (w) {
    Rect in = NonClientInsets(w->style, w->exStyle);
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
    Point o = ClientToScreen(w->parent, Point{0, 0});
    r.Offset(o.x, o.y);
  }
  return r;
}

Rect WindowSystem::MapRect(Hwnd from, Hwnd to, Rect r) const {
  Point a = from != kNoWindow ? ClientToScreen(from, Point{0, 0}) : Point{0, 0};
  Point b = to != kNoWindow ? ClientToScreen(to, Point{0, 0}) : Point{0, 0};
  r.Offset(a.x - b.x, a.y - b.y);
  return r;
}

void WindowSystem::ApplyMinMax(Hwnd h, int& cx, int& cy) {
  WindowData* w = Find(h);
  if (!w || (!(w->style & WS_THICKFRAME) && w->parent != kNoWindow)) return;
  MinMaxInfo info;
  info.ptMaxSize = Point{screen_.Width(), screen_.Height()};
  info.ptMaxTrackSize = info.ptMaxSize;
  info.ptMinTrackSize = Point{0, 0};
  SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&info));
  cx = std::clamp(cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  cy = std::clamp(cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

void WindowSystem::SetRect(Hwnd h, const Rect& r, bool repaint) {
  WindowData* w = Find(h);
  if (!w) return;
  const Rect old = w->rect;
  if (old == r) return;
  if (repaint) {
    if (WindowData* p = Find(w->parent)) InvalidateRect(p->hwnd, &old, true);
  }
  w->rect = r;
  if (w->state == kNormal) w->normalRect = r;
  if (old.left != r.left || old.top != r.top) SendMessage(h, WM_MOVE, 0, MakeLParam(r.left, r.top));
  if (!IsWindow(h)) return;
  if (old.Width() != r.Width() || old.Height() != r.Height()) {
    Rect c = GetClientRect(h);
    int type = w->state == kMaximized ? SIZE_MAXIMIZED : w->state == kMinimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessage(h, WM_SIZE, static_cast<WParam>(type), MakeLParam(c.Width(), c.Height()));
  }
  if (repaint && IsWindow(h)) InvalidateRect(h, nullptr, true);
}

bool WindowSystem::MoveWindow(Hwnd h, const Rect& r, bool repaint) {
  return SetWindowPos(h, kNoWindow, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

void WindowSystem::ZOrder(Hwnd h, Hwnd after) {
  WindowData* w = Find(h);
  if (!w) return;
  std::vector<Hwnd>& sibs = w->parent != kNoWindow ? Find(w->parent)->children : topLevel_;
  auto it = std::find(sibs.begin(), sibs.end(), h);
  if (it == sibs.end()) return;
  sibs.erase(it);
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    sibs.insert(sibs.begin(), h);
  } else if (after == HWND_BOTTOM) {
    sibs.push_back(h);
  } else {
    auto a = std::find(sibs.begin(), sibs.end(), after);
    sibs.insert(a == sibs.end() ? sibs.end() : a + 1, h);
  }
}

bool WindowSystem::SetWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int cx, int cy, unsigned flags) {
  WindowData* w = Find(h);
  if (!w) return false;
  Rect r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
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
  if (w->state == kNormal) SetRect(h, wp.rcNormalPosition, true);
  if ((w = Find(h)) == nullptr) return true;
  w->normalRect = wp.rcNormalPosition;
  w->placementFlags = wp.flags & WPF_RESTORETOMAXIMIZED;
  ShowWindow(h, static_cast<int>(wp.showCmd));
  return true;
}

// ---- painting ----

void WindowSystem::InvalidateRect(Hwnd h, const Rect* r, bool erase) {
  WindowData* w = Find(h);
  if (!w || !w->redraw || !IsWindowVisible(h)) return;
  Rect c = GetClientRect(h);
  Rect add = r ? *r : c;
  w->invalidRect = w->invalid ? w->invalidRect.Union(add) : add;
  w->invalid = true;
  w->erase = w->erase || erase;
}

void WindowSystem::ValidateRect(Hwnd h) {
  if (WindowData* w = Find(h)) {
    w->invalid = false;
    w->erase = false;
    w->invalidRect = Rect{};
  }
}

bool WindowSystem::GetUpdateRect(Hwnd h, Rect* r) const {
  WindowData* w = Find(h);
  if (!w || !w->invalid) return false;
  if (r) *r = w->invalidRect;
  return true;
}

bool WindowSystem::IsRedrawEnabled(Hwnd h) const {
  WindowData* w = Find(h);
  return w && w->redraw;
}

void WindowSystem::Paint(Hwnd h) {
  WindowData* w = Find(h);
  if (!w || !w->invalid || !w->redraw || !IsWindowVisible(h)) return;
  w->paintDc = dcFactory_ ? dcFactory_(h) : std::make_unique<RecordingDeviceContext>();
  w->paintDc->SelectFont(GetFont(h));
  if (w->erase) {
    w->erase = false;
    SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WParam>(w->paintDc.get()), 0);
    if ((w = Find(h)) == nullptr) return;
  }
  SendMessage(h, WM_PAINT, 0, 0);
  if ((w = Find(h)) == nullptr) return;
  w->invalid = false;
  w->invalidRect = Rect{};
  ++w->paints;
  w->lastPaint = std::move(w->paintDc);
}

bool WindowSystem::UpdateWindow(Hwnd h) {
  if (!IsWindow(h)) return false;
  Paint(h);
  for (Hwnd c : Children(h)) UpdateWindow(c);
  return true;
}

bool WindowSystem::RedrawWindow(Hwnd h, const Rect* r, unsigned flags) {
  if (!IsWindow(h)) return false;
  if (flags & RDW_INVALIDATE) {
    InvalidateRect(h, r, (flags & RDW_ERASE) != 0);
    if (flags & RDW_ALLCHILDREN)
      for (Hwnd c : Children(h)) RedrawWindow(c, nullptr, flags & ~RDW_UPDATENOW);
  }
  if (flags & RDW_UPDATENOW) UpdateWindow(h);
  return true;
}

DeviceContext* WindowSystem::BeginPaint(Hwnd h, Rect* paintRect) {
  WindowData* w = Find(h);
  if (!w || !w->paintDc) return nullptr;
  if (paintRect) *paintRect = w->invalid ? w->invalidRect : GetClientRect(h);
  return w->paintDc.get();
}

void WindowSystem::EndPaint(Hwnd h) {
  if (WindowData* w = Find(h)) {
    w->invalid = false;
    w->invalidRect = Rect{};
  }
}

std::unique_ptr<DeviceContext> WindowSystem::GetDC(Hwnd h) {
  std::unique_ptr<DeviceContext> dc = dcFactory_ ? dcFactory_(h) : std::make_unique<RecordingDeviceContext>();
  dc->SelectFont(GetFont(h));
  return dc;
}

int WindowSystem::PaintCount(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->paints : 0;
}

const RecordingDeviceContext* WindowSystem::LastPaint(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? dynamic_cast<const RecordingDeviceContext*>(w->lastPaint.get()) : nullptr;
}

void WindowSystem::PaintAll() {
  std::vector<Hwnd> order;
  std::function<void(Hwnd)> walk = [&](Hwnd h) {
    order.push_back(h);
    for (Hwnd c : Children(h)) walk(c);
  };
  for (Hwnd t : topLevel_) walk(t);
  for (Hwnd h : order) Paint(h);
}

// ---- fonts ----

void WindowSystem::SetFont(Hwnd h, FontHandle font, bool redraw) {
  if (!IsWindow(h)) return;
  SendMessage(h, WM_SETFONT, reinterpret_cast<WParam>(&font), redraw ? 1 : 0);
}

FontHandle WindowSystem::GetFont(Hwnd h) const {
  WindowData* w = Find(h);
  return (w && w->font) ? w->font : DefaultGuiFont();
}

int WindowSystem::TextWidthIn(Hwnd h, std::u16string_view text) const { return TextWidth(*GetFont(h), text); }

// ---- messages ----

bool WindowSystem::IsReflected(const Message& m, Hwnd* child) const {
  Hwnd c = kNoWindow;
  switch (m.msg) {
    case WM_COMMAND: c = HwndFrom(m.lParam); break;
    case WM_NOTIFY: c = m.lParam ? reinterpret_cast<const NmHdr*>(m.lParam)->hwndFrom : kNoWindow; break;
    case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN: case WM_CTLCOLORSTATIC:
    case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_HSCROLL: case WM_VSCROLL:
      c = HwndFrom(m.lParam);
      break;
    case WM_DRAWITEM: c = m.lParam ? reinterpret_cast<const DrawItemStruct*>(m.lParam)->hwndItem : kNoWindow; break;
    default: return false;
  }
  if (c == kNoWindow || c == m.hwnd) return false;
  WindowData* w = Find(c);
  if (!w || w->parent != m.hwnd) return false;
  *child = c;
  return true;
}

LResult WindowSystem::SendMessage(Hwnd h, unsigned msg, WParam wp, LParam lp) {
  if (!IsWindow(h)) return 0;
  Message m{h, msg, wp, lp};
  Hwnd child;
  if (IsReflected(m, &child)) {
    bool reachedDefault = false;
    LResult r = Dispatch(Message{child, kReflectBase + msg, wp, lp}, &reachedDefault);
    if (!reachedDefault) return r;
    if (!IsWindow(h)) return 0;
  }
  bool unused = false;
  return Dispatch(m, &unused);
}

LResult WindowSystem::Dispatch(const Message& m, bool* reachedDefault) {
  WindowData* w = Find(m.hwnd);
  if (!w) return 0;
  auto chain = std::make_shared<std::vector<WindowHandler*>>(w->handlers);
  MessageCall start(m, *this, chain, static_cast<std::size_t>(-1), reachedDefault);
  return CallFrom(start, 0, m);
}

LResult WindowSystem::CallFrom(const MessageCall& from, std::size_t index, const Message& m) {
  WindowData* w = Find(m.hwnd);
  if (!w) return 0;
  const auto& chain = *from.chain_;
  while (index < chain.size() &&
         std::find(w->handlers.begin(), w->handlers.end(), chain[index]) == w->handlers.end())
    ++index;
  if (index < chain.size()) {
    MessageCall call(m, *this, from.chain_, index, from.reachedDefault_);
    return chain[index]->OnMessage(call);
  }
  if (from.reachedDefault_) *from.reachedDefault_ = true;
  if (m.msg >= kReflectBase && m.msg < kReflectBase + 0x400) return 0;
  return w->info->proc ? w->info->proc(*this, m) : DefWindowProc(m);
}

bool WindowSystem::PostMessage(Hwnd h, unsigned msg, WParam w, LParam l) {
  if (h != kNoWindow && !IsWindow(h)) return false;
  queue_.push_back(Queued{Message{h, msg, w, l}, 0});
  return true;
}

void WindowSystem::PostQuitMessage(int code) { queue_.push_back(Queued{Message{kNoWindow, WM_QUIT, static_cast<WParam>(code), 0}, 0}); }

LResult WindowSystem::NotifyParent(Hwnd control, int code) {
  WindowData* w = Find(control);
  if (!w || w->parent == kNoWindow) return 0;
  return SendMessage(w->parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(w->id), static_cast<unsigned>(code)), ToLParam(control));
}

LResult WindowSystem::SendNotify(Hwnd control, NmHdr& hdr) {
  WindowData* w = Find(control);
  if (!w || w->parent == kNoWindow) return 0;
  hdr.hwndFrom = control;
  hdr.idFrom = static_cast<std::uintptr_t>(w->id);
  return SendMessage(w->parent, WM_NOTIFY, static_cast<WParam>(w->id), reinterpret_cast<LParam>(&hdr));
}

std::vector<Message> WindowSystem::PendingMessages() const {
  std::vector<Message> out;
  for (const auto& q : queue_) out.push_back(q.m);
  return out;
}

LResult WindowSystem::DefWindowProc(const Message& m) {
  WindowData* w = Find(m.hwnd);
  if (!w) return 0;
  switch (m.msg) {
    case WM_SETTEXT:
      w->text = m.lParam ? *reinterpret_cast<const std::u16string*>(m.lParam) : std::u16string();
      InvalidateRect(m.hwnd, nullptr, true);
      return 1;
    case WM_GETTEXT:
      if (m.lParam) *reinterpret_cast<std::u16string*>(m.lParam) = w->text;
      return static_cast<LResult>(w->text.size());
    case WM_GETTEXTLENGTH: return static_cast<LResult>(w->text.size());
    case WM_SETFONT:
      w->font = m.wParam ? *reinterpret_cast<const FontHandle*>(m.wParam) : FontHandle();
      if (m.lParam) InvalidateRect(m.hwnd, nullptr, true);
      return 0;
    case WM_SETREDRAW:
      w->redraw = m.wParam != 0;
      if (!w->redraw) w->invalid = false;
      return 0;
    case WM_CLOSE: DestroyWindow(m.hwnd); return 0;
    case WM_ACTIVATE:
      if (LoWord(m.wParam) != WA_INACTIVE && w->parent == kNoWindow && focus_ != m.hwnd && !IsChild(m.hwnd, focus_) &&
          LoWord(m.wParam) != WA_CLICKACTIVE)
        SetFocus(m.hwnd);
      return 0;
    case WM_SYSCHAR: {
      Hwnd top = GetTopLevel(m.hwnd);
      if (top != kNoWindow) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LParam>(m.wParam));
      return 0;
    }
    case WM_SYSCOMMAND:
      switch (m.wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(m.hwnd, WM_CLOSE); break;
        case SC_MINIMIZE: ShowWindow(m.hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(m.hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(m.hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_ERASEBKGND:
      if (m.wParam) {
        auto* dc = reinterpret_cast<DeviceContext*>(m.wParam);
        dc->FillSysColor(GetClientRect(m.hwnd), COLOR_BTNFACE);
      }
      return 1;
    case WM_PAINT: EndPaint(m.hwnd); return 0;
    case WM_NOTIFY:
    case WM_COMMAND:
      return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return -1;
    case WM_GETDLGCODE: return 0;
    default: return 0;
  }
}

// ---- the loop ----

void WindowSystem::PostInput(Hwnd h, unsigned msg, WParam w, LParam l, char16_t translated, bool front) {
  Queued q{Message{h, msg, w, l}, translated};
  if (front) queue_.push_front(q);
  else queue_.push_back(q);
}

bool WindowSystem::ServeOne() {
  if (queue_.empty()) return false;
  Queued q = queue_.front();
  queue_.pop_front();
  Message m = q.m;
  if (m.msg == WM_QUIT) {
    quit_ = true;
    quitCode_ = static_cast<int>(m.wParam);
    return true;
  }
  if (!IsWindow(m.hwnd)) return true;
  // Pre-translation: the handlers of the window and its ancestors, innermost first.
  for (Hwnd x = m.hwnd; x != kNoWindow; x = Find(x) ? Find(x)->parent : kNoWindow) {
    for (WindowHandler* hd : Handlers(x))
      if (hd->PreTranslateMessage(m)) return true;
    if (!IsWindow(m.hwnd)) return true;
  }
  Hwnd top = GetTopLevel(m.hwnd);
  if (IsDialogWindow(top) && IsDialogMessage(top, m)) return true;
  if (!IsWindow(m.hwnd)) return true;
  if ((m.msg == WM_KEYDOWN || m.msg == WM_SYSKEYDOWN) && q.translated != 0)
    PostInput(m.hwnd, m.msg == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, q.translated, m.lParam, 0, true);
  SendMessage(m.hwnd, m.msg, m.wParam, m.lParam);
  return true;
}

std::size_t WindowSystem::DispatchPending() {
  std::size_t n = 0;
  while (!queue_.empty() && !quit_) {
    ServeOne();
    ++n;
  }
  return n;
}

bool WindowSystem::IdlePass(long count) {
  bool more = false;
  auto hooks = idleHooks_;
  for (auto& [token, hook] : hooks) {
    bool live = std::any_of(idleHooks_.begin(), idleHooks_.end(), [t = token](const auto& e) { return e.first == t; });
    if (live && hook(count)) more = true;
  }
  return more;
}

int WindowSystem::RunIdle(int maxPasses) {
  int passes = 0;
  while (passes < maxPasses && queue_.empty()) {
    if (!IdlePass(passes++)) break;
  }
  return passes;
}

int WindowSystem::RunLoop(Hwnd modal) {
  while (true) {
    if (modal != kNoWindow) {
      WindowData* w = Find(modal);
      if (!w) return -1;
      if (w->ended) return w->result;
    } else if (quit_) {
      quit_ = false;
      return quitCode_;
    }
    if (!queue_.empty()) {
      ServeOne();
      continue;
    }
    PaintAll();
    RunIdle();
    if (!queue_.empty()) continue;
    if (modal != kNoWindow) {
      WindowData* w = Find(modal);
      if (!w || w->ended) continue;
    } else if (quit_) {
      continue;
    }
    if (!driver_ || !driver_()) {
      if (modal != kNoWindow) {
        if (WindowData* w = Find(modal); w && !w->ended) return -1;
        continue;
      }
      return quit_ ? (quit_ = false, quitCode_) : -1;
    }
  }
}

int WindowSystem::RunModalLoop(Hwnd h) {
  WindowData* w = Find(h);
  if (!w) return -1;
  w->modal = true;
  w->ended = false;
  w->result = -1;
  modal_.push_back(h);
  int result = RunLoop(h);
  modal_.erase(std::remove(modal_.begin(), modal_.end(), h), modal_.end());
  if ((w = Find(h)) != nullptr) {
    w->modal = false;
    w->ended = false;
  }
  return result;
}

void WindowSystem::EndModal(Hwnd h, int result) {
  if (WindowData* w = Find(h)) {
    w->ended = true;
    w->result = result;
  }
}

bool WindowSystem::IsInModalLoop(Hwnd h) const {
  return std::find(modal_.begin(), modal_.end(), h) != modal_.end();
}

int WindowSystem::RunMessageLoop() { return RunLoop(kNoWindow); }

int WindowSystem::AddIdleHook(IdleHook hook) {
  int t = nextHook_++;
  idleHooks_.emplace_back(t, std::move(hook));
  return t;
}

void WindowSystem::RemoveIdleHook(int token) {
  idleHooks_.erase(std::remove_if(idleHooks_.begin(), idleHooks_.end(), [&](const auto& e) { return e.first == token; }),
                   idleHooks_.end());
}

int WindowSystem::AddTickHook(std::function<void()> hook) {
  int t = nextHook_++;
  tickHooks_.emplace_back(t, std::move(hook));
  return t;
}

void WindowSystem::RemoveTickHook(int token) {
  tickHooks_.erase(std::remove_if(tickHooks_.begin(), tickHooks_.end(), [&](const auto& e) { return e.first == token; }),
                   tickHooks_.end());
}

void WindowSystem::Tick() {
  ++ticks_;
  auto hooks = tickHooks_;
  for (auto& [token, hook] : hooks) {
    bool live = std::any_of(tickHooks_.begin(), tickHooks_.end(), [t = token](const auto& e) { return e.first == t; });
    if (live) hook();
  }
}

// ---- input ----

namespace {
char16_t Translate(unsigned vk, unsigned mods) {
  if (mods & kCtrl) {
    if (vk >= 'A' && vk <= 'Z' && !(mods & kAlt)) return static_cast<char16_t>(vk - 'A' + 1);
    return 0;
  }
  if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>((mods & kShift) ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return static_cast<char16_t>(vk);
  switch (vk) {
    case VK_RETURN: return u'\r';
    case VK_TAB: return u'\t';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_SPACE: return u' ';
    default: return 0;
  }
}
}  // namespace

bool WindowSystem::IsKeyDown(unsigned vk) const {
  switch (vk) {
    case VK_SHIFT: return (mods_ & kShift) != 0;
    case VK_CONTROL: return (mods_ & kCtrl) != 0;
    case VK_MENU: return (mods_ & kAlt) != 0;
    default: return false;
  }
}

void WindowSystem::PressKey(unsigned vk, unsigned mods) {
  Hwnd target = focus_ != kNoWindow ? focus_ : active_;
  if (target == kNoWindow) return;
  const bool alt = (mods & kAlt) != 0;
  const LParam context = alt ? kAltContextBit : 0;
  mods_ = mods;
  PostInput(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, context | 1, Translate(vk, mods));
  PostInput(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, context | 1 | (LParam{1} << 30) | (LParam{1} << 31));
  DispatchPending();
  mods_ = 0;
}

void WindowSystem::TypeText(std::u16string_view text) {
  for (char16_t c : text) {
    Hwnd target = focus_ != kNoWindow ? focus_ : active_;
    if (target == kNoWindow) return;
    PostInput(target, WM_CHAR, c, 1);
    DispatchPending();
  }
}

bool WindowSystem::TakesMouse(Hwnd h) const {
  for (WindowData* w = Find(h); w; w = w->parent != kNoWindow ? Find(w->parent) : nullptr)
    if (w->style & WS_DISABLED) return false;
  return IsWindowVisible(h);
}

void WindowSystem::Click(Hwnd h, Point p) {
  if (!TakesMouse(h)) return;
  PostInput(h, WM_LBUTTONDOWN, 1, MakeLParam(p.x, p.y));
  PostInput(h, WM_LBUTTONUP, 0, MakeLParam(p.x, p.y));
  DispatchPending();
}

void WindowSystem::Click(Hwnd h) {
  Rect c = GetClientRect(h);
  Click(h, Point{c.Width() / 2, c.Height() / 2});
}

void WindowSystem::RightClick(Hwnd h, Point p) {
  if (!TakesMouse(h)) return;
  PostInput(h, WM_RBUTTONDOWN, 2, MakeLParam(p.x, p.y));
  PostInput(h, WM_RBUTTONUP, 0, MakeLParam(p.x, p.y));
  DispatchPending();
}

void WindowSystem::DoubleClick(Hwnd h, Point p) {
  if (!TakesMouse(h)) return;
  PostInput(h, WM_LBUTTONDOWN, 1, MakeLParam(p.x, p.y));
  PostInput(h, WM_LBUTTONUP, 0, MakeLParam(p.x, p.y));
  PostInput(h, WM_LBUTTONDBLCLK, 1, MakeLParam(p.x, p.y));
  PostInput(h, WM_LBUTTONUP, 0, MakeLParam(p.x, p.y));
  DispatchPending();
}

void WindowSystem::DropFilesOn(Hwnd h, std::vector<std::u16string> paths) {
  if (!IsWindow(h) || !(GetExStyle(h) & WS_EX_ACCEPTFILES)) return;
  DropFiles drop;
  drop.paths = std::move(paths);
  SendMessage(h, WM_DROPFILES, reinterpret_cast<WParam>(&drop), 0);
}

}  // namespace platform::win
