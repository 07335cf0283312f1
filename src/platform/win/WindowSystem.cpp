/*
 * Keeps the window tree, z-order, styles, focus and activation, and tells handlers by messages and
 * observers by Report. Creation links a window into the model before WM_CREATE; destruction sends
 * WM_DESTROY from parent to child, then WM_NCDESTROY from child to parent, unlinking each window
 * as it goes. A sent message can run handler code that destroys windows or moves the focus, so a
 * WindowData pointer held across a send has to be looked up again. SetFocus activates the
 * top-level window first, and focusChanges_ tells an outer focus change that a nested one has
 * overtaken it.
 */
#include "platform/win/WindowSystem.h"

#include <algorithm>

#include "platform/win/controls/Controls.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/MouseTracking.h"
#include "platform/win/WindowData.h"

namespace platform::win {

WindowSystem& System() {
  // Built on first use. The thread that makes this first call becomes the window system's own
  // thread until Reset is called from another.
  static WindowSystem system;
  return system;
}

WindowSystem::WindowSystem() {
  // Reset repeats these registrations after clearing the classes, so the two lists must stay
  // equal.
  RegisterStandardClasses(*this);
  RegisterDialogClass(*this);
  RegisterClass(kPlainWindowClass, nullptr);
}

WindowSystem::~WindowSystem() = default;

void WindowSystem::Reset() {
  // Observers go first, so they hear nothing of the teardown below.
  observers_.clear();
  losingFocus_ = kNoWindow;
  // A copy, because DestroyWindow edits topLevel_. An owned window may already be gone when its
  // turn comes; DestroyWindow then just answers false.
  std::vector<Hwnd> tops = topLevel_;
  for (Hwnd h : tops) DestroyWindow(h);
  // Message-only windows are not in topLevel_, so they leave the model here. nextHandle_ keeps
  // running, so a handle kept from before the reset does not match a new window.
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
  mods_ = held_ = 0;
  thread_ = std::this_thread::get_id();
  {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.clear();
    wake_ = nullptr;
  }
  cursor_ = kArrowCursor;
  capture_ = grab_ = kNoWindow;
  mousetrack::Forget(*this);
  screen_ = Rect{0, 0, 1280, 1024};
  wheelLines_ = kDefaultWheelScrollLines;
  dcFactory_ = nullptr;
  registeredMessages_.clear();
  // Only after the windows are gone, since each WindowData points into classes_ through its info.
  classes_.clear();
  RegisterStandardClasses(*this);
  RegisterDialogClass(*this);
  RegisterClass(kPlainWindowClass, nullptr);
}

// ---- classes ----

void WindowSystem::RegisterClass(const std::u16string& name, ClassProc proc, ControlDataFactory data) {
  // Registering a name again overwrites the entry in place, and windows hold a pointer to it, so
  // existing windows of the class get the new procedure too.
  classes_[name] = ClassInfo{std::move(proc), std::move(data)};
}

bool WindowSystem::IsClassRegistered(const std::u16string& name) const { return classes_.count(name) != 0; }

unsigned WindowSystem::RegisterWindowMessage(const std::u16string& name) {
  auto it = registeredMessages_.find(name);
  if (it != registeredMessages_.end()) return it->second;
  // The first name gets 0xC000, the second 0xC001. Counting by size keeps ids unique because names
  // are removed only all together, in Reset.
  unsigned id = 0xC000 + static_cast<unsigned>(registeredMessages_.size());
  registeredMessages_[name] = id;
  return id;
}

// The pointer stays good while other windows come and go, as the map owns each WindowData
// separately, but it dies with its own window.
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
  // An owner is raised to its top-level window: passing a button as the parent makes the button's
  // frame the owner. An owner that does not exist is ignored, whereas a missing parent of a child
  // has already failed the call.
  if (child)
    w.parent = p.parent;
  else if (!messageOnly && IsWindow(p.parent))
    w.owner = GetTopLevel(p.parent);
  w.rect = p.rect;
  w.normalRect = p.rect;
  if (cls->second.data) w.data = cls->second.data();
  const Hwnd h = w.hwnd;
  windows_[h] = std::move(data);
  // A top-level window starts on top of the z-order instead. A message-only window enters neither
  // list and is reached by its handle or FindWindow.
  if (child)
    Find(p.parent)->children.push_back(h);  // new children go to the bottom: creation = tab order
  else if (!messageOnly)
    topLevel_.insert(topLevel_.begin(), h);
  if (p.handler) Attach(h, p.handler);

  // A result of -1 refuses the creation. The window is already linked and its handler attached, so
  // it goes through the full destruction and the handler still gets OnWindowGone.
  if (SendMessage(h, WM_CREATE, 0, p.createParam) == -1) {
    DestroyWindow(h);
    return kNoWindow;
  }
  if (!IsWindow(h)) return kNoWindow;
  Report(WindowChangeKind::Create, h);
  Rect c = GetClientRect(h);
  SendMessage(h, WM_SIZE, SIZE_RESTORED, MakeLParam(c.Width(), c.Height()));
  SendMessage(h, WM_MOVE, 0, MakeLParam(p.rect.left, p.rect.top));
  // WS_VISIBLE has been in the style since the window was filled in, so ShowWindow would see no
  // change; the message, the paint and the activation are done here instead.
  if (IsWindow(h) && (p.style & WS_VISIBLE)) {
    SendMessage(h, WM_SHOWWINDOW, 1, 0);
    InvalidateRect(h, nullptr, true);
    if (!child && !messageOnly && !(p.exStyle & WS_EX_NOACTIVATE)) Activate(h, false);
  }
  return IsWindow(h) ? h : kNoWindow;
}

bool WindowSystem::DestroyWindow(Hwnd h) {
  WindowData* w = Find(h);
  // The destroying mark stops a handler of WM_DESTROY from starting the same destruction again.
  if (!w || w->destroying) return false;
  // Owned top-level windows go first.
  if (w->parent == kNoWindow) {
    // Collected first, because each DestroyWindow erases from the map being walked.
    std::vector<Hwnd> owned;
    for (auto& [hh, d] : windows_)
      if (d->owner == h && !d->destroying) owned.push_back(hh);
    for (Hwnd o : owned) DestroyWindow(o);
  }
  // Destroying the owned windows ran handlers, which may have destroyed this one as well.
  w = Find(h);
  if (!w) return false;
  const bool topLevel = w->parent == kNoWindow;
  const Hwnd owner = w->owner;
  const bool wasActive = active_ == h;

  // The focus leaves the tree first.
  if (focus_ == h || IsChild(h, focus_)) {
    // WM_KILLFOCUS names the owner as the next window only when the active top-level window goes;
    // in other cases it names none.
    Hwnd next = (topLevel && wasActive && IsWindow(owner)) ? owner : kNoWindow;
    Hwnd old = focus_;
    // Makes a SetFocus still waiting further up the stack give up its move.
    ++focusChanges_;
    SendMessage(old, WM_KILLFOCUS, ToWParam(next), 0);
    // A handler may have moved the focus elsewhere during WM_KILLFOCUS, and that choice stands.
    if (focus_ == old) {
      focus_ = kNoWindow;
      Report(WindowChangeKind::Focus, kNoWindow, old);
    }
  }
  const Hwnd parent = w->parent;
  DestroyTree(h);
  // Of the parents, only an MDI client is told. The child has left the model by then, so its
  // handle serves only for comparison.
  if (IsWindow(parent) && GetClassName(parent) == kMdiClientClass)
    SendMessage(parent, WM_PARENTNOTIFY, WM_DESTROY, ToLParam(h));
  if (wasActive) {
    active_ = kNoWindow;
    if (IsWindow(owner) && IsWindowVisible(owner)) Activate(owner, false);
  }
  return true;
}

void WindowSystem::DestroyTree(Hwnd h) {
  // The whole subtree is marked before the first message, so a handler cannot destroy a descendant
  // out of turn. For a parent P with a child C the order is WM_DESTROY to P, WM_DESTROY to C,
  // WM_NCDESTROY to C, WM_NCDESTROY to P.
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
    // Read after the window's own WM_DESTROY, so children its handler added or removed are
    // accounted for; copied because the calls below run handlers too.
    std::vector<Hwnd> kids = d->children;
    for (Hwnd c : kids) SendDestroy(c);
  }
}

void WindowSystem::SendNcDestroy(Hwnd h) {
  WindowData* d = Find(h);
  if (!d) return;
  // Each child erases itself from the parent's list on its way out, so the loop runs over a copy.
  std::vector<Hwnd> kids = d->children;
  for (Hwnd c : kids) SendNcDestroy(c);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  d = Find(h);
  if (!d) return;
  // Kept for the OnWindowGone calls at the end. Handlers forget the window now, so one that
  // deletes itself there does not try to detach from it.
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
  Report(WindowChangeKind::Destroy, h);
  // DestroyWindow has already moved the focus out, but a handler may have given it back during the
  // destruction.
  if (focus_ == h) {
    focus_ = kNoWindow;
    Report(WindowChangeKind::Focus, kNoWindow, h);
  }
  if (active_ == h) {
    active_ = kNoWindow;
    Report(WindowChangeKind::Activate, kNoWindow, h);
  }
  if (capture_ == h) {
    capture_ = kNoWindow;
    Report(WindowChangeKind::Capture, kNoWindow, h);
  }
  if (grab_ == h) grab_ = kNoWindow;
  if (d->menu != kNoMenu) DestroyMenu(d->menu);
  // Erased from the map before OnWindowGone, so IsWindow is already false there, while the data
  // itself lives until this method returns.
  std::unique_ptr<WindowData> gone = std::move(windows_[h]);
  windows_.erase(h);
  // Each handler hears once, after the window is gone; it may delete itself.
  for (WindowHandler* hd : handlers) hd->OnWindowGone(h);
}

// ---- handlers ----

bool WindowSystem::Attach(Hwnd h, WindowHandler* handler) {
  WindowData* w = Find(h);
  if (!w || !handler) return false;
  // A second attach of the same handler is refused, which keeps one entry in the window's list for
  // one entry in attached_.
  if (std::find(w->handlers.begin(), w->handlers.end(), handler) != w->handlers.end()) return false;
  // Newest first here, while attached_ grows at its end, oldest first.
  w->handlers.insert(w->handlers.begin(), handler);
  handler->attached_.push_back(h);
  return true;
}

bool WindowSystem::Detach(Hwnd h, WindowHandler* handler) {
  auto& a = handler->attached_;
  // Done before the window is looked up, so the handler forgets a window that no longer exists as
  // well.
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
  // For a top-level window the owner is answered, as Win32 does; code that needs the true parent
  // reads WindowData::parent.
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
  // Walks up the parent links only: a window is not its own child, and owned windows do not count.
  // A handle that is not in the model gives false, so focus_ can be passed unchecked.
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
  // A message-only window is in no sibling list and ends here.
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
  // When several children share an id, the topmost in z-order wins.
  for (Hwnd c : w->children)
    if (Find(c)->id == id) return c;
  return kNoWindow;
}

int WindowSystem::GetDlgCtrlID(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->id : 0;
}

void WindowSystem::SetDlgCtrlID(Hwnd h, int id) {
  // Top-level windows keep the id 0 they were created with.
  if (WindowData* w = Find(h); w && w->parent != kNoWindow) w->id = id;
}

Hwnd WindowSystem::FindWindow(const std::u16string& className, const std::optional<std::u16string>& name) const {
  // The map runs by ascending handle and handles are given out in rising order, so among several
  // matches the oldest window is answered. An empty class name matches every class, and a missing
  // name every text.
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
  // Only a child can move, and not under itself or its own descendant, which would close the tree
  // into a loop.
  if (!w || !p || w->parent == kNoWindow || h == parent || IsChild(h, parent)) return false;
  WindowData* old = Find(w->parent);
  old->children.erase(std::remove(old->children.begin(), old->children.end(), h), old->children.end());
  // Goes on top of its new siblings, unlike a newly created child, which goes to the bottom.
  p->children.insert(p->children.begin(), h);
  w->parent = parent;
  return true;
}

// ---- text, class, style ----

bool WindowSystem::SetWindowText(Hwnd h, const std::u16string& text) {
  if (!IsWindow(h)) return false;
  // The message carries the address of the caller's string, which is enough because a sent message
  // is finished before this returns.
  return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LParam>(&text)) != 0;
}

std::u16string WindowSystem::GetWindowText(Hwnd h) const {
  std::u16string out;
  if (!IsWindow(h)) return out;
  // SendMessage is not const, as handlers run and may supply a text of their own.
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
  WindowData* w = Find(h);
  if (!w || w->style == style) return;
  // Only stores and reports Style. Turning WS_VISIBLE or WS_DISABLED here sends none of the
  // messages that ShowWindow and EnableWindow send.
  w->style = style;
  Report(WindowChangeKind::Style, h);
}

void WindowSystem::SetExStyle(Hwnd h, std::uint32_t exStyle) {
  WindowData* w = Find(h);
  if (!w || w->exStyle == exStyle) return;
  w->exStyle = exStyle;
  Report(WindowChangeKind::Style, h);
}

int WindowSystem::SetCursor(int cursor) {
  const int old = std::exchange(cursor_, cursor);
  if (old != cursor) Report(WindowChangeKind::Cursor, kNoWindow, kNoWindow, {}, false, cursor);
  return old;
}

void WindowSystem::AddObserver(WindowObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void WindowSystem::RemoveObserver(WindowObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void WindowSystem::Report(WindowChangeKind kind, Hwnd h, Hwnd other, Rect r, bool flag, int value) {
  if (observers_.empty()) return;
  const WindowChange change{kind, h, other, r, flag, value};
  // Observers may add or remove themselves during a report: one removed meanwhile is skipped by
  // the check below, and one added hears the next change first.
  const std::vector<WindowObserver*> observers = observers_;
  for (WindowObserver* o : observers)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->OnWindowChange(change);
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
  // Nothing to do when the state already fits: disabling a disabled window compares true with true
  // and returns.
  if (wasDisabled == !enable) return wasDisabled;
  // The focus leaves while the window is still enabled, and the kill-focus handler may destroy it,
  // hence the new lookup.
  if (!enable && (focus_ == h || IsChild(h, focus_))) SetFocus(kNoWindow);
  if ((w = Find(h)) == nullptr) return wasDisabled;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  Report(WindowChangeKind::Enable, h, kNoWindow, {}, enable);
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
  // Follows parents, not owners, so an owned window counts as visible even when its owner is
  // hidden.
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
  // Both lambdas share w by reference and leave it null when a handler destroyed the window, which
  // is why the switch below tests w between them.
  auto setVisible = [&](bool on) {
    if (on == ((w->style & WS_VISIBLE) != 0)) return;
    // A child gives up the focus to no window, a top-level window to its owner.
    if (!on && (focus_ == h || IsChild(h, focus_))) {
      SetFocus(child ? kNoWindow : GetOwner(h));
      w = Find(h);
      if (!w) return;
    }
    // Sent before the style bit changes, so a handler still sees the old visibility.
    SendMessage(h, WM_SHOWWINDOW, on ? 1 : 0, 0);
    if ((w = Find(h)) == nullptr) return;
    if (on) {
      // The bit has to be set before InvalidateRect, which ignores hidden windows.
      w->style |= WS_VISIBLE;
      Report(WindowChangeKind::Show, h, kNoWindow, {}, true);
      InvalidateRect(h, nullptr, true);
    } else {
      w->style &= ~WS_VISIBLE;
      Report(WindowChangeKind::Show, h, kNoWindow, {}, false);
      // A hidden window waits for no paint; the parent repaints the area it covered. The rectangle
      // is already in the parent's client coordinates.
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
    // Saved only when leaving the normal state, so going from maximised to minimised does not
    // replace the restore rectangle with the maximised one.
    if (w->state == kNormal) w->normalRect = w->rect;
    // Remembers that a minimised window was maximised before. Entering any state but minimised
    // clears the mark again.
    if (w->state == kMaximized && s == kMinimized) w->placementFlags |= WPF_RESTORETOMAXIMIZED;
    if (s != kMinimized) w->placementFlags &= ~WPF_RESTORETOMAXIMIZED;
    w->state = s;
    Rect r;
    int sizeType = SIZE_RESTORED;
    if (s == kNormal) {
      r = w->normalRect;
    } else if (s == kMaximized) {
      Rect in = Insets(*w);
      // Grown by the insets so that the client area, not the frame, fills the area. With insets of
      // 4 at the left and 23 at the top, an area starting at (0, 0) puts the window at (-4, -23).
      r = Rect{area.left - in.left, area.top - in.top, area.right + in.right, area.bottom + in.bottom};
      sizeType = SIZE_MAXIMIZED;
    } else {
      // A negative x means no position was set yet. The default is the lower left corner, raised
      // by the minimised height so that the bottom edges meet, and it is kept for the next time.
      Point p = w->minPos.x >= 0 ? w->minPos : Point{area.left, area.bottom - SM_CYCAPTION - 2 * SM_CXFRAME};
      w->minPos = p;
      r = Rect{p.x, p.y, p.x + 160, p.y + SM_CYCAPTION + 2 * SM_CXFRAME};
      sizeType = SIZE_MINIMIZED;
    }
    const Rect before = w->rect;
    w->rect = r;
    if (before.left != r.left || before.top != r.top) Report(WindowChangeKind::Move, h, kNoWindow, r);
    if (before.Width() != r.Width() || before.Height() != r.Height()) Report(WindowChangeKind::Size, h, kNoWindow, r);
    Rect c = GetClientRect(h);
    SendMessage(h, WM_SIZE, static_cast<WParam>(sizeType), MakeLParam(c.Width(), c.Height()));
    if ((w = Find(h)) != nullptr) InvalidateRect(h, nullptr, true);
  };
  switch (cmd) {
    case SW_HIDE: setVisible(false); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      setState(kMinimized);
      if (w) setVisible(true);
      break;
    case SW_SHOWMAXIMIZED:
      setState(kMaximized);
      if (w) setVisible(true);
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      // Maximised, then minimised, then restored leads back to maximised; a second restore finds
      // the window not minimised and makes it normal.
      setState(w->state == kMinimized && (w->placementFlags & WPF_RESTORETOMAXIMIZED) ? kMaximized : kNormal);
      if (w) setVisible(true);
      break;
    // Other commands, SW_SHOW among them, leave the normal, minimised or maximised state as it is.
    default: setVisible(true); break;
  }
  const bool activating = cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_SHOWMAXIMIZED || cmd == SW_RESTORE;
  if ((w = Find(h)) != nullptr && !child && !w->messageOnly && (w->style & WS_VISIBLE) && activating &&
      !(w->exStyle & WS_EX_NOACTIVATE))
    Activate(h, false);
  // A hidden MDI child shown so becomes the active one of its MDI client (the client's own restoring and
  // maximising of shown children activates nothing).
  if ((w = Find(h)) != nullptr && child && !wasVisible && (w->exStyle & WS_EX_MDICHILD) && (w->style & WS_VISIBLE) &&
      activating)
    mdi::Activate(w->parent, h);
  return wasVisible;
}

// ---- focus and activation ----

Hwnd WindowSystem::SetFocus(Hwnd h) {
  if (h != kNoWindow && !IsWindow(h)) return kNoWindow;
  if (h == focus_) {
    if (losingFocus_ != kNoWindow) ++focusChanges_;  // keeping the focus from inside kill-focus cancels the move
    return focus_;
  }
  // Any focus change raises the counter. If this call holds 5 and a handler sets the focus during
  // a message, the counter reads 6 and this call knows it has been overtaken.
  const std::uint64_t generation = ++focusChanges_;
  if (h != kNoWindow) {
    Hwnd top = GetTopLevel(h);
    if (top != active_) {
      Activate(top, true);
      // Activation may already have put the focus on h, and then nothing is left to do.
      if (generation != focusChanges_ && focus_ == h) return kNoWindow;
    }
  }
  // Read only now, because the activation above may have moved the focus.
  const Hwnd old = focus_;
  if (old != kNoWindow && IsWindow(old)) {
    // While this is set, a SetFocus on the window that has the focus counts as a wish to keep it.
    // The outer value is restored for nested changes.
    const Hwnd outer = std::exchange(losingFocus_, old);
    SendMessage(old, WM_KILLFOCUS, ToWParam(h), 0);
    losingFocus_ = outer;
    if (generation != focusChanges_) return old;  // a handler moved the focus itself
  }
  // The kill-focus handler may have destroyed the target.
  if (h != kNoWindow && !IsWindow(h)) return old;
  focus_ = h;
  Report(WindowChangeKind::Focus, h, old);
  if (h != kNoWindow) {
    // Recorded before WM_SETFOCUS, so a handler that passes the focus on overwrites this entry and
    // not the other way round.
    SetLastFocus(GetTopLevel(h), h);
    SendMessage(h, WM_SETFOCUS, ToWParam(IsWindow(old) ? old : kNoWindow), 0);
  }
  return old;
}

Hwnd WindowSystem::SetActiveWindow(Hwnd h) {
  Hwnd old = active_;
  // Any window of a tree may be given; its top-level window is activated.
  if (IsWindow(h)) Activate(GetTopLevel(h), false);
  return old;
}

void WindowSystem::Activate(Hwnd h, bool byFocus) {
  if (h == active_ || !IsWindow(h)) return;
  const Hwnd old = active_;
  if (IsWindow(old)) {
    // The old window hears first, while active_ still names it, and its handlers may destroy h,
    // hence the second check.
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    SendMessage(old, WM_ACTIVATE, MakeWParam(WA_INACTIVE, IsIconic(old)), ToLParam(h));
  }
  if (!IsWindow(h)) return;
  active_ = h;
  auto it = std::find(topLevel_.begin(), topLevel_.end(), h);
  if (it != topLevel_.end() && it != topLevel_.begin()) {
    // Moves h to the front and keeps the order of the rest: [X, D, M] becomes [M, X, D]. If M owns
    // D, the step below then gives [D, M, X].
    std::rotate(topLevel_.begin(), it, it + 1);
    Report(WindowChangeKind::ZOrder, h);
    // Windows owned by it stay above it, in their order (a modeless dialog over its main window).
    std::vector<Hwnd> owned;
    for (Hwnd t : topLevel_)
      if (t != h && GetOwner(t) == h) owned.push_back(t);
    if (!owned.empty()) {
      std::erase_if(topLevel_, [&](Hwnd t) { return std::find(owned.begin(), owned.end(), t) != owned.end(); });
      topLevel_.insert(topLevel_.begin(), owned.begin(), owned.end());
      // Reported from the lowest to the highest, so an observer that raises each window as it is
      // told ends with the same order.
      for (auto o = owned.rbegin(); o != owned.rend(); ++o) Report(WindowChangeKind::ZOrder, *o);
    }
  }
  Report(WindowChangeKind::Activate, h, old);
  SendMessage(h, WM_NCACTIVATE, 1, 0);
  // The default activation handling gives the window the focus unless a focus change is under way.
  SendMessage(h, WM_ACTIVATE, MakeWParam(byFocus ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(h)), ToLParam(old));
}

Hwnd WindowSystem::LastFocusOf(Hwnd topLevel) const {
  WindowData* w = Find(topLevel);
  // The stored handle is checked when read, since that window may have been destroyed or moved to
  // another tree. A top-level window that held the focus itself gives none, as it is not its own
  // child.
  if (!w || !IsWindow(w->lastFocus) || !IsChild(topLevel, w->lastFocus)) return kNoWindow;
  return w->lastFocus;
}

void WindowSystem::SetLastFocus(Hwnd topLevel, Hwnd focus) {
  if (WindowData* w = Find(topLevel)) w->lastFocus = focus;
}

}  // namespace platform::win
