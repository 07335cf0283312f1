// WindowSystem: serving the queue, the loops, idle passes and the tick, and the input fed to the queue.
#include <algorithm>

#include "platform/win/controls/ScrollBarControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/mdi/MdiChildFrame.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/MenuTracking.h"
#include "platform/win/MouseTracking.h"
#include "platform/win/WindowData.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

// Queues a message along with the character its key would type. Posting to the front lets a
// translated character overtake messages that already wait.
void WindowSystem::PostInput(Hwnd h, unsigned msg, WParam w, LParam l, char16_t translated, bool front) {
  Queued q{Message{h, msg, w, l}, translated};
  if (front)
    queue_.push_front(q);
  else
    queue_.push_back(q);
}

namespace {
// The drags the system runs for a window (its own scroll-bar thumb, an MDI child's caption) end with
// its capture.
void EndSystemDrags(Hwnd h) {
  scrollbar::EndWindowBarDrag(h);
  mdi::EndCaptionMove(h);
}

bool NonClientPress(Hwnd h, Point client) {
  WindowSystem& s = System();
  // Client coordinates stay valid outside the client area, where they can be negative or exceed
  // its size; presses inside it are left for normal dispatch.
  if (s.GetClientRect(h).Contains(client)) return false;
  if (!(s.GetStyle(h) & WS_CHILD) && s.GetMenu(h) != kNoMenu) {
    const int item = menu::MenuBarItemAt(h, s.ClientToScreen(h, client));
    if (item >= 0) {
      TrackMenuBar(h, item);
      return true;
    }
  }
  for (int bar : {SB_VERT, SB_HORZ})
    if (scrollbar::WindowBarRect(h, bar).Contains(client)) {
      scrollbar::PressWindowBar(h, bar, client);
      return true;
    }
  return false;
}
}  // namespace

// Takes one message through a fixed chain: pre-translation, MDI activation, scroll-bar drags,
// non-client presses, MDI captions, dialog keys, and at last the window procedure. The first stage
// that consumes it ends the chain. True means a message was removed from the queue, even if its
// window was gone; false means the queue was empty.
bool WindowSystem::ServeOne() {
  if (queue_.empty()) return false;
  Queued q = queue_.front();
  queue_.pop_front();
  Message m = q.m;
  if (m.msg == WM_QUIT) {
    // Only recorded here; the outer loop or DispatchPending acts on the flag.
    quit_ = true;
    quitCode_ = static_cast<int>(m.wParam);
    return true;
  }
  if (!IsWindow(m.hwnd)) return true;
  // Pre-translation: the handlers of the window and its ancestors, innermost first.
  for (Hwnd x = m.hwnd; x != kNoWindow; x = Find(x) ? Find(x)->parent : kNoWindow) {
    for (WindowHandler* hd : Handlers(x))
      if (hd->PreTranslateMessage(m)) return true;
    // A handler may destroy the target without claiming the message, so the window is checked
    // again after each level.
    if (!IsWindow(m.hwnd)) return true;
  }
  if (m.msg == WM_LBUTTONDOWN || m.msg == WM_RBUTTONDOWN || m.msg == WM_LBUTTONDBLCLK) {
    // A press inside an inactive MDI child activates it first.
    Hwnd client = kNoWindow;
    const Hwnd child = mdi::ChildFrameOf(m.hwnd, &client);
    if (child != kNoWindow && mdi::GetActive(client) != child) mdi::Activate(client, child);
    if (!IsWindow(m.hwnd)) return true;
  }
  // The casts through short restore the sign of each half: x = -5 is packed as 0xFFFB and comes
  // back as -5, which points left of the client area need.
  const auto mousePoint = [&m] {
    return Point{static_cast<short>(LoWord(static_cast<std::uintptr_t>(m.lParam))),
                 static_cast<short>(HiWord(static_cast<std::uintptr_t>(m.lParam)))};
  };
  // A drag of a window's own scroll-bar thumb takes the window's mouse until it ends.
  if (m.msg >= WM_MOUSEMOVE && m.msg <= WM_RBUTTONUP && scrollbar::DragWindowBar(m.hwnd, m.msg, mousePoint()))
    return true;
  // Presses outside the client area: the menu bar opens its item, a window's own scroll bar scrolls.
  if ((m.msg == WM_LBUTTONDOWN || m.msg == WM_LBUTTONDBLCLK) && GetCapture() == kNoWindow &&
      NonClientPress(m.hwnd, mousePoint()))
    return true;
  // The caption of an MDI child frame is the system's: its buttons take the mouse there.
  if (m.msg >= WM_MOUSEMOVE && m.msg <= WM_RBUTTONUP && (GetExStyle(m.hwnd) & WS_EX_MDICHILD) &&
      mdi::HandleCaptionMouse(m.hwnd, m.msg, mousePoint()))
    return true;
  Hwnd top = GetTopLevel(m.hwnd);
  if (IsDialogWindow(top) && IsDialogMessage(top, m)) return true;
  if (!IsWindow(m.hwnd)) return true;
  // The character is queued only after the earlier stages let the key through, so a key consumed
  // by a dialog types nothing. It goes to the front so that it is served before a key-up already
  // waiting.
  if ((m.msg == WM_KEYDOWN || m.msg == WM_SYSKEYDOWN) && q.translated != 0)
    PostInput(m.hwnd, m.msg == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, q.translated, m.lParam, 0, true);
  SendMessage(m.hwnd, m.msg, m.wParam, m.lParam);
  return true;
}

void WindowSystem::TakeInbox() {
  std::vector<Message> in;
  {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    // Swapping keeps the lock short: the window checks and the queue, which belongs to the serving
    // thread, are handled after it is released.
    in.swap(inbox_);
  }
  // A window may have gone since another thread posted to it.
  for (const Message& m : in)
    if (m.hwnd == kNoWindow || IsWindow(m.hwnd)) queue_.push_back(Queued{m, 0});
}

void WindowSystem::SetWakeUp(std::function<void()> wake) {
  // The callback shares the inbox mutex, so it must not be replaced from code that already holds
  // that lock.
  std::lock_guard<std::mutex> lock(inboxMutex_);
  wake_ = std::move(wake);
}

// Serves messages until the queue is empty or a quit is seen, including those that handlers add on
// the way. The count covers dropped and consumed messages too.
std::size_t WindowSystem::DispatchPending() {
  TakeInbox();
  std::size_t n = 0;
  while (!queue_.empty() && !quit_) {
    ServeOne();
    ++n;
  }
  return n;
}

bool WindowSystem::IdlePass(long count) {
  bool more = false;
  // Runs over a copy, since a hook may add or remove hooks. The live check skips one removed
  // earlier in the same pass, and a newly added one waits for the next pass.
  auto hooks = idleHooks_;
  for (auto& [token, hook] : hooks) {
    bool live = std::any_of(idleHooks_.begin(), idleHooks_.end(), [t = token](const auto& e) { return e.first == t; });
    if (live && hook(count)) more = true;
  }
  return more;
}

// Stops when a pass asks for no more, when input arrives or at the limit. The pass that declined
// is included in the count.
int WindowSystem::RunIdle(int maxPasses) {
  int passes = 0;
  while (passes < maxPasses && queue_.empty()) {
    if (!IdlePass(passes++)) break;
  }
  return passes;
}

// Serves one message per turn and paints and idles only when the queue is empty. With a modal
// window it ends once that window is ended or destroyed; without one it ends on quit. The quit
// flag is not read in a modal loop, so it stays set for the outer one.
int WindowSystem::RunLoop(Hwnd modal) {
  // One idle pass per turn, so that input and paints come between the passes of a long idle period.
  int idlePass = 0;
  while (true) {
    if (modal != kNoWindow) {
      WindowData* w = Find(modal);
      if (!w) return -1;
      if (w->ended) return w->result;
    } else if (quit_) {
      // Cleared on the way out so that a later loop does not end at once.
      quit_ = false;
      return quitCode_;
    }
    TakeInbox();
    if (!queue_.empty()) {
      ServeOne();
      // Each served message starts a new idle period, with its pass count back at zero.
      idlePass = 0;
      continue;
    }
    PaintAll();
    bool idleMore = false;
    if (idlePass < kMaxIdlePasses) {
      idleMore = IdlePass(idlePass++);
      // Once the hooks have nothing more to do, jumping to the limit keeps them from running again
      // until another message is served.
      if (!idleMore) idlePass = kMaxIdlePasses;
    }
    // Painting or idle hooks may have posted messages, and those go before asking the driver for
    // input.
    if (!queue_.empty()) continue;
    if (modal != kNoWindow) {
      WindowData* w = Find(modal);
      if (!w || w->ended) continue;
    } else if (quit_) {
      continue;
    }
    if (idleMore && !driver_) continue;
    // Set only around the driver call, so that during it the flag tells whether idle hooks still
    // want passes.
    idleWork_ = idleMore;
    const bool fed = driver_ && driver_();
    idleWork_ = false;
    if (!fed) {
      if (modal != kNoWindow) {
        // With no more input, a dialog still open gives up with -1. One that ended or vanished
        // meanwhile goes round again, so that the top of the loop returns the right result.
        if (WindowData* w = Find(modal); w && !w->ended) return -1;
        continue;
      }
      return quit_ ? (quit_ = false, quitCode_) : -1;
    }
  }
}

// Resets the end flag and result before looping, so an EndModal made earlier has no effect. The
// result stays -1 unless EndModal sets another.
int WindowSystem::RunModalLoop(Hwnd h) {
  WindowData* w = Find(h);
  if (!w) return -1;
  w->modal = true;
  w->ended = false;
  w->result = -1;
  modal_.push_back(h);
  int result = RunLoop(h);
  modal_.erase(std::remove(modal_.begin(), modal_.end(), h), modal_.end());
  // The window may have been destroyed while the loop ran, so the earlier pointer cannot be
  // reused.
  if ((w = Find(h)) != nullptr) {
    w->modal = false;
    w->ended = false;
  }
  return result;
}

// Only marks the window; its loop notices on its next turn, after the running handler returns.
void WindowSystem::EndModal(Hwnd h, int result) {
  if (WindowData* w = Find(h)) {
    w->ended = true;
    w->result = result;
  }
}

bool WindowSystem::IsInModalLoop(Hwnd h) const { return std::find(modal_.begin(), modal_.end(), h) != modal_.end(); }

int WindowSystem::RunMessageLoop() { return RunLoop(kNoWindow); }

int WindowSystem::AddIdleHook(IdleHook hook) {
  // Idle and tick hooks draw tokens from the same counter, so a token never matches an entry in
  // the other list.
  int t = nextHook_++;
  idleHooks_.emplace_back(t, std::move(hook));
  return t;
}

void WindowSystem::RemoveIdleHook(int token) {
  idleHooks_.erase(
      std::remove_if(idleHooks_.begin(), idleHooks_.end(), [&](const auto& e) { return e.first == token; }),
      idleHooks_.end());
}

int WindowSystem::AddTickHook(std::function<void()> hook) {
  int t = nextHook_++;
  tickHooks_.emplace_back(t, std::move(hook));
  return t;
}

void WindowSystem::RemoveTickHook(int token) {
  tickHooks_.erase(
      std::remove_if(tickHooks_.begin(), tickHooks_.end(), [&](const auto& e) { return e.first == token; }),
      tickHooks_.end());
}

// Advances the tick count before mouse tracking and the hooks run. As in IdlePass, a copy with a
// live check lets hooks remove themselves or each other.
void WindowSystem::Tick() {
  ++ticks_;
  mousetrack::OnTick(*this);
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
    // Ctrl with a letter gives a control character: 'C' is 67, so 67 - 65 + 1 = 3. With Alt held
    // as well, nothing is typed.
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
  // Combines the modifiers of a PressKey in progress with those held through KeyDown or
  // SetModifiers.
  const unsigned mods = mods_ | held_;
  switch (vk) {
    case VK_SHIFT: return (mods & kShift) != 0;
    case VK_CONTROL: return (mods & kCtrl) != 0;
    case VK_MENU: return (mods & kAlt) != 0;
    default: return false;
  }
}

namespace {
unsigned ModifierOf(unsigned vk) {
  switch (vk) {
    case VK_SHIFT: return kShift;
    case VK_CONTROL: return kCtrl;
    case VK_MENU: return kAlt;
    default: return 0;
  }
}
}  // namespace

void WindowSystem::SetModifiers(unsigned mods) { held_ = mods & (kShift | kCtrl | kAlt); }

void WindowSystem::KeyDown(unsigned vk, char16_t typed) {
  // Updated before the key is classified, so pressing Alt itself already counts as a system key,
  // and even if no window takes the key.
  held_ |= ModifierOf(vk);
  const Hwnd target = KeyTarget();
  if (target == kNoWindow) return;
  // Alt makes system keys, unless Ctrl is held too (AltGr types characters).
  const bool sys = (held_ & kAlt) != 0 && (held_ & kCtrl) == 0;
  PostInput(target, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, (sys ? kAltContextBit : 0) | 1, typed);
  DispatchPending();
}

void WindowSystem::KeyUp(unsigned vk) {
  // Alt's own key-up is a system key too.
  const unsigned held = held_ | ModifierOf(vk);
  const bool sys = (held & kAlt) != 0 && (held & kCtrl) == 0;
  // Released before dispatch, so handlers see the modifier as up, while the classification above
  // still counts it as held.
  held_ &= ~ModifierOf(vk);
  const Hwnd target = KeyTarget();
  if (target == kNoWindow) return;
  // Bits 30 and 31 mark the key as previously down and now being released; the low 1 is the repeat
  // count.
  PostInput(target, sys ? WM_SYSKEYUP : WM_KEYUP, vk,
            (sys ? kAltContextBit : 0) | 1 | (LParam{1} << 30) | (LParam{1} << 31));
  DispatchPending();
}

void WindowSystem::CharInput(char16_t c) {
  const Hwnd target = KeyTarget();
  if (target == kNoWindow) return;
  PostInput(target, WM_CHAR, c, 1);
  DispatchPending();
}

// Sends input to the capture window if there is one, otherwise to the window under the point,
// provided it takes the mouse. Returns the window the message was posted to, or kNoWindow.
// Dispatch happens before the return, so the handlers may already have destroyed that window.
Hwnd WindowSystem::MouseInput(unsigned msg, Point screen, unsigned buttons, int delta) {
  mousetrack::OnMouseInput(*this, msg, screen);
  Hwnd h = GetCapture();
  if (h == kNoWindow) {
    h = WindowFromPoint(screen);
    if (h == kNoWindow || !TakesMouse(h)) return kNoWindow;
  }
  const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
  if (press) {
    const Hwnd top = GetTopLevel(h);
    if (top != active_ && !(GetExStyle(top) & WS_EX_NOACTIVATE) && IsWindowEnabled(top)) SetActiveWindow(top);
    // Activation runs handlers, which can destroy the window about to be pressed.
    if (!IsWindow(h)) return kNoWindow;
  }
  unsigned keys = buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
  if (held_ & kShift) keys |= MK_SHIFT;
  if (held_ & kCtrl) keys |= MK_CONTROL;
  if (msg == WM_MOUSEWHEEL) {
    // The wheel message carries screen coordinates, unlike the other mouse messages. A negative
    // delta is kept as 16 bits: -120 becomes 0xFF88 in the high word.
    PostInput(h, msg, MakeWParam(keys, static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))),
              MakeLParam(screen.x, screen.y));
  } else {
    const Point p = ScreenToClient(h, screen);
    PostInput(h, msg, keys, MakeLParam(p.x, p.y));
  }
  DispatchPending();
  return h;
}

// A live keyboard grab comes first, then the focus window, then the active one.
Hwnd WindowSystem::KeyTarget() const {
  if (IsWindow(grab_)) return grab_;
  return focus_ != kNoWindow ? focus_ : active_;
}

Hwnd WindowSystem::SetKeyboardGrab(Hwnd h) {
  const Hwnd old = GetKeyboardGrab();
  grab_ = IsWindow(h) ? h : kNoWindow;
  return old;
}

Hwnd WindowSystem::SetCapture(Hwnd h) {
  const Hwnd old = GetCapture();
  if (!IsWindow(h) || h == old) return old;
  // Stored before anyone is told, so a WM_CAPTURECHANGED handler that asks for the capture sees
  // the new owner. An invalid window, or the present owner, changes nothing above.
  capture_ = h;
  Report(WindowChangeKind::Capture, h, old);
  if (old != kNoWindow) {
    EndSystemDrags(old);
    SendMessage(old, WM_CAPTURECHANGED, 0, ToLParam(h));
  }
  return old;
}

bool WindowSystem::ReleaseCapture() {
  const Hwnd old = GetCapture();
  // Cleared first, so that handlers reacting to the loss already find no capture.
  capture_ = kNoWindow;
  if (old == kNoWindow) return true;
  Report(WindowChangeKind::Capture, kNoWindow, old);
  EndSystemDrags(old);
  SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

// Redirects a simulated press as real input would be. If another window has the capture, the point
// is converted through the screen into its coordinates, and the enabled check is skipped. Without
// a redirect, the window itself must take the mouse.
bool WindowSystem::MouseTarget(Hwnd& h, Point& p) const {
  const Hwnd c = GetCapture();
  if (c == kNoWindow || c == h) return TakesMouse(h);
  if (IsWindow(h)) {
    const Point screen = ClientToScreen(h, p);
    p = ScreenToClient(c, screen);
  }
  h = c;
  return true;
}

void WindowSystem::PressKey(unsigned vk, unsigned mods) {
  Hwnd target = KeyTarget();
  if (target == kNoWindow) return;
  const bool alt = (mods & kAlt) != 0;
  const LParam context = alt ? kAltContextBit : 0;
  // Kept only while this key is dispatched, so that IsKeyDown reports the simulated modifiers to
  // handlers.
  mods_ = mods;
  // Both halves are queued before dispatch and go to the same window, even if the key-down moves
  // the focus. For 'A' without modifiers the order served is key-down, 'a', key-up, as ServeOne
  // puts the character in front.
  PostInput(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, context | 1, Translate(vk, mods));
  PostInput(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, context | 1 | (LParam{1} << 30) | (LParam{1} << 31));
  DispatchPending();
  mods_ = 0;
}

void WindowSystem::TypeText(std::u16string_view text) {
  for (char16_t c : text) {
    // Looked up for each character because the previous one may have moved the focus.
    Hwnd target = KeyTarget();
    if (target == kNoWindow) return;
    PostInput(target, WM_CHAR, c, 1);
    DispatchPending();
  }
}

bool WindowSystem::TakesMouse(Hwnd h) const {
  // One disabled ancestor is enough to block the mouse for the whole branch below it.
  for (WindowData* w = Find(h); w; w = w->parent != kNoWindow ? Find(w->parent) : nullptr)
    if (w->style & WS_DISABLED) return false;
  return IsWindowVisible(h);
}

void WindowSystem::Click(Hwnd h, Point p) {
  if (!MouseTarget(h, p)) return;
  PostInput(h, WM_LBUTTONDOWN, 1, MakeLParam(p.x, p.y));
  PostInput(h, WM_LBUTTONUP, 0, MakeLParam(p.x, p.y));
  DispatchPending();
}

void WindowSystem::Click(Hwnd h) {
  Rect c = GetClientRect(h);
  // The centre in client coordinates: a 75 by 23 client area is clicked at (37, 11).
  Click(h, Point{c.Width() / 2, c.Height() / 2});
}

void WindowSystem::RightClick(Hwnd h, Point p) {
  if (!MouseTarget(h, p)) return;
  PostInput(h, WM_RBUTTONDOWN, 2, MakeLParam(p.x, p.y));
  PostInput(h, WM_RBUTTONUP, 0, MakeLParam(p.x, p.y));
  DispatchPending();
}

void WindowSystem::DoubleClick(Hwnd h, Point p) {
  if (!MouseTarget(h, p)) return;
  // The full sequence is a normal click followed by the double-click message in place of the
  // second press, so handlers see the first click too.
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
  // Sent and not posted, because the message points at the local drop data, which is gone when
  // this method returns.
  SendMessage(h, WM_DROPFILES, reinterpret_cast<WParam>(&drop), 0);
}

}  // namespace platform::win
