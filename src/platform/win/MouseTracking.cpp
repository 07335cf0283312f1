/*
 * Turns mouse input and ticks into hover and leave messages, with one tracking record per window
 * system. TrackMouseEvent changes the request, OnMouseInput notes the pointer and notices when it
 * leaves or moves, and OnTick checks how long it has rested. The pointer's position is kept when
 * tracking ends, so a later request can be judged at once.
 */
#include "platform/win/MouseTracking.h"

#include <cstdlib>
#include <map>

namespace platform::win {

namespace {

struct Tracking {
  Hwnd hwnd = kNoWindow;
  bool hover = false;
  bool leave = false;
  unsigned hoverTime = kDefaultHoverMs;
  std::uint64_t restTick = 0;  // the tick count when the pointer came to rest
  Point restAt;                // where it rests (screen)
  Point last;                  // where it was last seen (screen)
  bool seen = false;           // whether the pointer was seen at all
};

std::map<const WindowSystem*, Tracking>& States() {
  static std::map<const WindowSystem*, Tracking> states;
  return states;
}

Tracking& StateOf(WindowSystem& s) { return States()[&s]; }

// Rounds up to ticks of 100 ms: 400 gives 4 and 401 gives 5. Widening first keeps the + 99 from
// overflowing.
std::uint64_t HoverTicks(unsigned ms) { return (static_cast<std::uint64_t>(ms) + 99) / 100; }

unsigned HeldKeys(const WindowSystem& s) {
  unsigned keys = 0;
  if (s.IsKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (s.IsKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// Ends the tracking; where the pointer is stays known.
void Untrack(Tracking& t) {
  t.hwnd = kNoWindow;
  t.hover = t.leave = false;
}

void Leave(WindowSystem& s, Tracking& t) {
  const Hwnd h = t.hwnd;
  const bool wanted = t.leave;
  // Cleared before the message is sent, so that a handler which asks for tracking again does not
  // have its new request wiped.
  Untrack(t);
  if (wanted && s.IsWindow(h)) s.SendMessage(h, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

bool TrackMouseEvent(TrackMouseEventInfo& info) {
  WindowSystem& s = System();
  Tracking& t = StateOf(s);
  if (info.flags & TME_QUERY) {
    info.hwnd = s.IsWindow(t.hwnd) ? t.hwnd : kNoWindow;
    info.flags = (t.hover ? TME_HOVER : 0u) | (t.leave ? TME_LEAVE : 0u);
    info.hoverTime = t.hoverTime;
    return true;
  }
  if (!s.IsWindow(info.hwnd)) return false;
  if (info.flags & TME_CANCEL) {
    if (t.hwnd != info.hwnd) return true;
    if (info.flags & TME_HOVER) t.hover = false;
    if (info.flags & TME_LEAVE) t.leave = false;
    if (!t.hover && !t.leave) Untrack(t);
    return true;
  }
  if (t.hwnd != info.hwnd) {
    // The new window inherits the pointer's position but none of the old window's hover or leave
    // requests.
    Tracking fresh;
    fresh.hwnd = info.hwnd;
    fresh.last = fresh.restAt = t.last;
    fresh.seen = t.seen;
    fresh.restTick = s.TickCount();
    t = fresh;
  }
  if (info.flags & TME_HOVER) {
    t.hover = true;
    t.hoverTime = info.hoverTime == HOVER_DEFAULT ? kDefaultHoverMs : info.hoverTime;
    // A repeated hover request restarts the wait, even for the window already tracked.
    t.restTick = s.TickCount();
    t.restAt = t.last;
  }
  if (info.flags & TME_LEAVE) t.leave = true;
  // Asked while the pointer is elsewhere, leave tracking answers at once, as Win32 does.
  if (t.leave && t.seen && s.WindowFromPoint(t.last) != t.hwnd) {
    // Reached only once the pointer has been seen; before that, t.last is just its default value.
    s.PostMessage(t.hwnd, WM_MOUSELEAVE, 0, 0);
    Untrack(t);
  }
  return true;
}

Point GetCursorPos(WindowSystem& s) { return StateOf(s).last; }

namespace mousetrack {

void PointerLeft(WindowSystem& s) {
  Tracking& t = StateOf(s);
  if (t.hwnd != kNoWindow) Leave(s, t);
}

void OnMouseInput(WindowSystem& s, unsigned msg, Point screen) {
  Tracking& t = StateOf(s);
  if (msg == WM_MOUSEWHEEL) return;  // its point is the pointer's too, but it does not move it
  t.last = screen;
  t.seen = true;
  if (t.hwnd == kNoWindow) return;
  if (!s.IsWindow(t.hwnd) || s.WindowFromPoint(screen) != t.hwnd) {
    Leave(s, t);
    return;
  }
  // Measured from the resting point, not from the last event, so slow drift adds up. A move of 4
  // pixels on an axis still counts as resting, 5 does not.
  if (msg == WM_MOUSEMOVE &&
      (std::abs(screen.x - t.restAt.x) > kHoverDistance || std::abs(screen.y - t.restAt.y) > kHoverDistance)) {
    t.restAt = screen;
    t.restTick = s.TickCount();
  }
}

void OnTick(WindowSystem& s) {
  // Looks the record up with find, so that a tick does not create one.
  auto it = States().find(&s);
  if (it == States().end()) return;
  Tracking& t = it->second;
  if (!t.hover || t.hwnd == kNoWindow) return;
  if (!s.IsWindow(t.hwnd)) {
    Untrack(t);
    return;
  }
  if (s.TickCount() - t.restTick < HoverTicks(t.hoverTime)) return;
  // Hover ends before the message goes out, so the handler can ask for it again. A pending leave
  // request stays in force.
  t.hover = false;
  const Hwnd h = t.hwnd;
  const Point p = s.ScreenToClient(h, t.restAt);
  if (!t.leave) Untrack(t);
  s.SendMessage(h, WM_MOUSEHOVER, HeldKeys(s), MakeLParam(p.x, p.y));
}

void Forget(WindowSystem& s) { States().erase(&s); }

}  // namespace mousetrack

}  // namespace platform::win
