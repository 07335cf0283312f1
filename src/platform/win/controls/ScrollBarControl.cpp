/*
 * Handles scroll bars of two kinds with one set of geometry: separate bar controls, run by
 * BarProc, and the bars a window shows at its own edges, run by PressWindowBar, DragWindowBar and
 * EndWindowBarDrag. Measure works out arrows and thumb, Parts turns them into rectangles for hit
 * testing and painting, and PositionAt goes back from a thumb place to a position. User actions
 * only send scroll messages and record the track position; the receiver of the messages has to set
 * the new position itself.
 */
#include "platform/win/controls/ScrollBarControl.h"

#include <algorithm>

#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::ParentOf;
using controls::S;
using controls::X;
using controls::Y;

namespace {

struct BarData : ControlData {
  // True from a press on the thumb until release or loss of capture. It is cleared before messages
  // go out, so that the end of a drag is reported once.
  bool dragging = false;
  int grabOffset = 0;  // from the thumb's leading edge to the press
  // Last position worked out in the drag; the release reports this one and does not measure again.
  int trackPos = 0;
};

BarData* Bd(Hwnd h) { return S().Data<BarData>(h); }
bool Vertical(Hwnd h) { return (S().GetStyle(h) & SBS_VERT) != 0; }

// Highest position the thumb can reach, where the last page is in view: 0 to 99 with page 10 gives
// 90. Page 0 counts like page 1, and a page larger than the range gives min.
int MaxPos(const ScrollInfo& si) { return std::max(si.min, si.max - std::max(static_cast<int>(si.page) - 1, 0)); }

// Lengths along the bar: [0, arrow) the up arrow, the track, [length - arrow, length) the down arrow.
struct Track {
  int length = 0;
  int arrow = 0;
  int thumb = 0;  // 0: no thumb
  int thumbAt = 0;
};

// For a bar 20 wide and 240 long, the arrows take 20 each and the track is 200. With range 0 to
// 99, page 50 and position 25, the thumb is 100 long (if kMinThumb is no larger) and starts at 20
// + 100 * 25 / 50 = 70.
Track Measure(const Rect& bar, bool vertical, const ScrollInfo& si) {
  Track t;
  t.length = vertical ? bar.Height() : bar.Width();
  const int breadth = vertical ? bar.Width() : bar.Height();
  // On a short bar the arrows share the length and leave little or no track.
  t.arrow = std::min(breadth, t.length / 2);
  const int track = t.length - 2 * t.arrow;
  const int maxPos = MaxPos(si);
  // Nothing to scroll or no room: the arrows remain and thumb stays 0, which callers read as no
  // thumb. This also keeps the division by maxPos - si.min below from dividing by zero.
  if (maxPos <= si.min || track <= 0) return t;
  const long long range = static_cast<long long>(si.max) - si.min + 1;
  // Multiplied as long long, since the track length times a large page can overflow an int.
  t.thumb = si.page == 0 ? t.arrow : static_cast<int>(track * static_cast<long long>(si.page) / range);
  // The lower bound is itself limited to the track, because std::clamp needs its low end to be no
  // higher than its high end.
  t.thumb = std::clamp(t.thumb, std::min(scrollbar::kMinThumb, track), track);
  if (t.thumb >= track) {
    t.thumb = 0;
    return t;
  }
  const long long offset = static_cast<long long>(track - t.thumb) * (si.pos - si.min) / (maxPos - si.min);
  t.thumbAt = t.arrow + static_cast<int>(offset);
  return t;
}

Rect Span(const Rect& bar, bool vertical, int from, int to) {
  // A zero-length part becomes an empty rectangle, such as the page-up area while the thumb is at
  // the start.
  if (to <= from) return Rect{};
  return vertical ? Rect{bar.left, bar.top + from, bar.right, bar.top + to}
                  : Rect{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

unsigned CodeOf(scrollbar::Part p) {
  switch (p) {
    case scrollbar::Part::LineUp: return SB_LINEUP;
    case scrollbar::Part::PageUp: return SB_PAGEUP;
    case scrollbar::Part::PageDown: return SB_PAGEDOWN;
    case scrollbar::Part::LineDown: return SB_LINEDOWN;
    // Thumb and None have no code of their own; callers deal with both before they get here.
    default: return SB_ENDSCROLL;
  }
}

// The control handle tells the receiver the source: a bar control passes itself, a window's own
// bar passes kNoWindow.
void SendScroll(Hwnd to, bool vertical, unsigned code, int pos, Hwnd control) {
  S().SendMessage(to, vertical ? WM_VSCROLL : WM_HSCROLL, MakeWParam(code, static_cast<unsigned>(pos)),
                  ToLParam(control));
}

ScrollInfo InfoOf(Hwnd h, int bar) {
  ScrollInfo si;
  S().GetScrollInfo(h, bar, si);
  return si;
}

LResult BarProc(WindowSystem& s, const Message& m) {
  BarData* d = Bd(m.hwnd);
  if (!d) return s.DefWindowProc(m);
  const bool vertical = Vertical(m.hwnd);
  const Rect bar = s.GetClientRect(m.hwnd);
  const Point p{X(m.lParam), Y(m.lParam)};
  switch (m.msg) {
    case WM_LBUTTONDOWN: {
      const ScrollInfo si = InfoOf(m.hwnd, SB_CTL);
      const scrollbar::Layout l = scrollbar::Parts(bar, vertical, si);
      const scrollbar::Part part = scrollbar::HitPart(l, p);
      if (part == scrollbar::Part::None) return 0;
      if (part == scrollbar::Part::Thumb) {
        d->dragging = true;
        d->grabOffset = vertical ? p.y - l.thumb.top : p.x - l.thumb.left;
        d->trackPos = si.pos;
        // The track position is stored before each drag message is sent, so a handler that asks
        // for it gets the current value.
        s.SetScrollTrackPos(m.hwnd, SB_CTL, si.pos);
        s.SetCapture(m.hwnd);
        return 0;
      }
      SendScroll(ParentOf(m.hwnd), vertical, CodeOf(part), 0, m.hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!d->dragging) return 0;
      const ScrollInfo si = InfoOf(m.hwnd, SB_CTL);
      // Where the thumb's leading edge would be. Taking off the grab offset keeps the thumb from
      // jumping to the pointer when the drag starts.
      const int lead = (vertical ? p.y : p.x) - d->grabOffset;
      d->trackPos = scrollbar::PositionAt(bar, vertical, si, lead);
      s.SetScrollTrackPos(m.hwnd, SB_CTL, d->trackPos);
      SendScroll(ParentOf(m.hwnd), vertical, SB_THUMBTRACK, d->trackPos, m.hwnd);
      return 0;
    }
    case WM_LBUTTONUP: {
      const Hwnd parent = ParentOf(m.hwnd);
      if (d->dragging) {
        // Cleared before the capture is released, because the release raises WM_CAPTURECHANGED,
        // which would otherwise send an SB_ENDSCROLL of its own.
        d->dragging = false;
        if (s.GetCapture() == m.hwnd) s.ReleaseCapture();
        SendScroll(parent, vertical, SB_THUMBPOSITION, d->trackPos, m.hwnd);
      }
      // Also closes an arrow or page press. The check is needed because the parent may have
      // destroyed the bar while handling SB_THUMBPOSITION; d must not be used from there on.
      if (s.IsWindow(m.hwnd)) SendScroll(parent, vertical, SB_ENDSCROLL, 0, m.hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Capture lost in mid-drag: the scroll ends without SB_THUMBPOSITION, so the parent is given
      // no final position.
      if (d->dragging) {
        d->dragging = false;
        SendScroll(ParentOf(m.hwnd), vertical, SB_ENDSCROLL, 0, m.hwnd);
      }
      return 0;
    case WM_PAINT:
      if (DeviceContext* dc = s.BeginPaint(m.hwnd))
        scrollbar::Paint(*dc, bar, vertical, InfoOf(m.hwnd, SB_CTL), s.IsWindowEnabled(m.hwnd));
      s.EndPaint(m.hwnd);
      return 0;
    // Paint fills the whole bar, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return 1;
    default: return s.DefWindowProc(m);
  }
}

// The drag of a window's own thumb (one at a time: it holds the capture).
struct WindowBarDrag {
  Hwnd window = kNoWindow;
  int bar = -1;
  int grabOffset = 0;  // from the thumb's leading edge to the press
  int trackPos = 0;
};

// One state shared by all windows. The functions that use it compare the window first, so a window
// that is not being dragged sees no drag.
WindowBarDrag& Drag() {
  static WindowBarDrag drag;
  return drag;
}

}  // namespace

void RegisterScrollBarClass(WindowSystem& s) {
  s.RegisterClass(kScrollBarClass, BarProc, controls::MakeData<BarData>());
}

namespace scrollbar {

Layout Parts(const Rect& bar, bool vertical, const ScrollInfo& info) {
  const Track t = Measure(bar, vertical, info);
  Layout l;
  l.lineUp = Span(bar, vertical, 0, t.arrow);
  l.lineDown = Span(bar, vertical, t.length - t.arrow, t.length);
  // Without a thumb the page areas stay empty too, so a press on the track hits no part.
  if (t.thumb > 0) {
    l.pageUp = Span(bar, vertical, t.arrow, t.thumbAt);
    l.thumb = Span(bar, vertical, t.thumbAt, t.thumbAt + t.thumb);
    l.pageDown = Span(bar, vertical, t.thumbAt + t.thumb, t.length - t.arrow);
  }
  return l;
}

Part HitPart(const Layout& l, Point p) {
  if (l.lineUp.Contains(p)) return Part::LineUp;
  if (l.lineDown.Contains(p)) return Part::LineDown;
  if (l.thumb.Contains(p)) return Part::Thumb;
  if (l.pageUp.Contains(p)) return Part::PageUp;
  if (l.pageDown.Contains(p)) return Part::PageDown;
  return Part::None;
}

// The reverse of Measure: offset is the thumb's leading edge from the bar's start. In the example
// there, travel is 100 and offset 70 gives 50 along it, so (50 * 50 + 50) / 100 = 25.
int PositionAt(const Rect& bar, bool vertical, const ScrollInfo& info, int offset) {
  const Track t = Measure(bar, vertical, info);
  const int travel = t.length - 2 * t.arrow - t.thumb;
  // With no thumb or no room to move it, the position stays as it is.
  if (t.thumb == 0 || travel <= 0) return info.pos;
  const int along = std::clamp(offset - t.arrow, 0, travel);
  const long long span = MaxPos(info) - info.min;
  // Adding half the travel rounds to the nearest position instead of down.
  return info.min + static_cast<int>((along * span + travel / 2) / travel);
}

// In client coordinates but just outside the client area: for a client width of 300 the vertical
// bar starts at x = 300. Empty when the bar is hidden.
Rect WindowBarRect(Hwnd h, int bar) {
  WindowSystem& s = S();
  if (!s.IsScrollBarShown(h, bar)) return Rect{};
  const Rect c = s.GetClientRect(h);
  return bar == SB_VERT ? Rect{c.right, 0, c.right + SM_CXVSCROLL, c.bottom}
                        : Rect{0, c.bottom, c.right, c.bottom + SM_CYHSCROLL};
}

Part PressWindowBar(Hwnd h, int bar, Point clientPoint) {
  const Rect r = WindowBarRect(h, bar);
  if (r.IsEmpty()) return Part::None;
  const bool vertical = bar == SB_VERT;
  const ScrollInfo si = InfoOf(h, bar);
  const Layout l = Parts(r, vertical, si);
  const Part part = HitPart(l, clientPoint);
  if (part == Part::None) return part;
  if (part == Part::Thumb) {
    WindowBarDrag& drag = Drag();
    drag.window = h;
    drag.bar = bar;
    drag.grabOffset = vertical ? clientPoint.y - l.thumb.top : clientPoint.x - l.thumb.left;
    drag.trackPos = si.pos;
    S().SetScrollTrackPos(h, bar, si.pos);
    S().SetCapture(h);
    return part;
  }
  // The window itself receives the scroll. SB_ENDSCROLL follows at once, not on release as with a
  // bar control, unless the handler destroyed the window.
  SendScroll(h, vertical, CodeOf(part), 0, kNoWindow);
  if (S().IsWindow(h)) SendScroll(h, vertical, SB_ENDSCROLL, 0, kNoWindow);
  return part;
}

int DraggedWindowBar(Hwnd h) {
  const WindowBarDrag& drag = Drag();
  return drag.window == h && h != kNoWindow ? drag.bar : -1;
}

void EndWindowBarDrag(Hwnd h) {
  WindowBarDrag& drag = Drag();
  if (h == kNoWindow || drag.window != h) return;
  const bool vertical = drag.bar == SB_VERT;
  // Reset before the message goes out, so a handler that calls back in finds no drag to end a
  // second time.
  drag = WindowBarDrag{};
  SendScroll(h, vertical, SB_ENDSCROLL, 0, kNoWindow);
}

// Answers true when the drag has used the message, and false when no drag runs in this window or
// the message does not concern it.
bool DragWindowBar(Hwnd h, unsigned msg, Point clientPoint) {
  WindowBarDrag& drag = Drag();
  if (h == kNoWindow || drag.window != h) return false;
  WindowSystem& s = S();
  const bool vertical = drag.bar == SB_VERT;
  switch (msg) {
    case WM_MOUSEMOVE: {
      const Rect r = WindowBarRect(h, drag.bar);
      // The bar was hidden during the drag: the move is still used up, but the last position
      // stands.
      if (r.IsEmpty()) return true;
      const int lead = (vertical ? clientPoint.y - r.top : clientPoint.x - r.left) - drag.grabOffset;
      const int pos = PositionAt(r, vertical, InfoOf(h, drag.bar), lead);
      // Moves within the same position send nothing, so the window scrolls only on a real change.
      if (pos == drag.trackPos) return true;
      drag.trackPos = pos;
      s.SetScrollTrackPos(h, drag.bar, pos);
      SendScroll(h, vertical, SB_THUMBTRACK, pos, kNoWindow);
      return true;
    }
    case WM_LBUTTONUP: {
      // Copied first, since the reset wipes it. The reset precedes the release of the capture so
      // that EndWindowBarDrag, if called on that loss, does nothing.
      const int pos = drag.trackPos;
      drag = WindowBarDrag{};
      s.ReleaseCapture();
      SendScroll(h, vertical, SB_THUMBPOSITION, pos, kNoWindow);
      if (s.IsWindow(h)) SendScroll(h, vertical, SB_ENDSCROLL, 0, kNoWindow);
      return true;
    }
    // Other button messages are swallowed while the thumb is held, so they start no second action
    // in the window.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return true;
    default: return false;
  }
}

void Paint(DeviceContext& dc, const Rect& bar, bool vertical, const ScrollInfo& info, bool enabled) {
  const Layout l = Parts(bar, vertical, info);
  dc.FillRect(bar, Rgb(240, 240, 240));
  // The arrows are greyed both for a disabled bar and for one with nothing to scroll, which shows
  // as a missing thumb.
  const ColorRef arrowColor = enabled && !l.thumb.IsEmpty() ? Rgb(96, 96, 96) : Rgb(191, 191, 191);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(arrowColor);
  Rect up = l.lineUp;
  Rect down = l.lineDown;
  dc.DrawText(vertical ? u"\u25B4" : u"\u25C2", up, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.DrawText(vertical ? u"\u25BE" : u"\u25B8", down, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (!l.thumb.IsEmpty()) {
    Rect thumb = l.thumb;
    if (vertical) {
      // Narrows the thumb across the bar only; its drawn length still matches the area HitPart
      // tests.
      thumb.left += 2;
      thumb.right -= 2;
    } else {
      thumb.top += 2;
      thumb.bottom -= 2;
    }
    dc.FillRect(thumb, enabled ? Rgb(192, 192, 192) : Rgb(220, 220, 220));
  }
}

}  // namespace scrollbar

}  // namespace platform::win
