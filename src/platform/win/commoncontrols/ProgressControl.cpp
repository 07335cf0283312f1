/*
 * Draws a bar whose length shows a position within a range and changes both by window messages.
 * ProgressProc works on the ProgressData of the window; the position and range messages go through
 * MoveTo and SetRange, which keep min <= pos <= max and ask for a repaint. Paint takes the bar's
 * geometry from Filled. The progress functions send the same messages, except FilledRect, which
 * reads the data directly.
 */
#include "platform/win/commoncontrols/ProgressControl.h"

#include <algorithm>

#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::S;

namespace {

struct ProgressData : ControlData {
  int min = 0;
  int max = 100;
  int pos = 0;
  int step = 10;
  ColorRef bar = CLR_DEFAULT;
  ColorRef back = CLR_DEFAULT;
};
ProgressData* Pb(Hwnd h) { return S().Data<ProgressData>(h); }

// Moves to a position (kept in the range) and repaints; answers the old one.
int MoveTo(Hwnd h, ProgressData& d, long long pos) {
  const int old = d.pos;
  // The clamp needs min <= max, which SetRange ensures; pos is a long long so that a sum beyond
  // int is clamped and not wrapped.
  d.pos = static_cast<int>(std::clamp<long long>(pos, d.min, d.max));
  if (d.pos != old) S().InvalidateRect(h, nullptr, true);
  return old;
}

int SetRange(Hwnd h, ProgressData& d, int min, int max) {
  d.min = min;
  // A reversed range collapses onto min: 50 and 10 become 50 and 50, and Filled then answers an
  // empty bar.
  d.max = std::max(min, max);
  d.pos = std::clamp(d.pos, d.min, d.max);
  S().InvalidateRect(h, nullptr, true);
  return 0;
}

Rect Filled(WindowSystem& s, Hwnd h, const ProgressData& d) {
  const Rect c = s.GetClientRect(h);
  const Rect in{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
  // Answering here for an empty range keeps span above zero in the divisions below.
  if (in.IsEmpty() || d.max <= d.min) return Rect{in.left, in.top, in.left, in.bottom};
  // Widened before subtracting, since the distance between two ints may not fit an int.
  const long long span = static_cast<long long>(d.max) - d.min;
  const long long done = static_cast<long long>(d.pos) - d.min;
  if (s.GetStyle(h) & PBS_VERTICAL) {
    const int height = static_cast<int>(in.Height() * done / span);
    return Rect{in.left, in.bottom - height, in.right, in.bottom};
  }
  // Rounded down: an inner width of 150 at 25 in 0..100 gives 37, so the full width is reached
  // only at max.
  const int width = static_cast<int>(in.Width() * done / span);
  return Rect{in.left, in.top, in.left + width, in.bottom};
}

void Paint(WindowSystem& s, Hwnd h, DeviceContext& dc) {
  const ProgressData* d = Pb(h);
  if (!d) return;
  const Rect c = s.GetClientRect(h);
  dc.FillRect(c, d->back == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : d->back);
  dc.FrameRect(c, GetSysColor(COLOR_BTNSHADOW));
  const Rect f = Filled(s, h, *d);
  if (!f.IsEmpty()) dc.FillRect(f, d->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : d->bar);
}

LResult ProgressProc(WindowSystem& s, const Message& m) {
  ProgressData* d = Pb(m.hwnd);
  if (!d) return s.DefWindowProc(m);
  switch (m.msg) {
    // Paint fills the whole client area itself, so nothing needs erasing first.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return controls::PaintWith(m.hwnd, [&](DeviceContext& dc) { Paint(s, m.hwnd, dc); });
    case PBM_SETRANGE: {
      // Packed before SetRange overwrites the fields.
      const LResult old = MakeLParam(static_cast<unsigned>(d->min), static_cast<unsigned>(d->max));
      SetRange(m.hwnd, *d, LoWord(static_cast<std::uintptr_t>(m.lParam)),
               HiWord(static_cast<std::uintptr_t>(m.lParam)));
      return old;
    }
    case PBM_SETRANGE32: {
      const LResult old = MakeLParam(static_cast<unsigned>(d->min), static_cast<unsigned>(d->max));
      SetRange(m.hwnd, *d, static_cast<int>(m.wParam), static_cast<int>(m.lParam));
      return old;
    }
    case PBM_GETRANGE: return m.wParam ? d->min : d->max;
    case PBM_SETPOS: return MoveTo(m.hwnd, *d, static_cast<int>(m.wParam));
    case PBM_DELTAPOS: return MoveTo(m.hwnd, *d, static_cast<long long>(d->pos) + static_cast<int>(m.wParam));
    case PBM_GETPOS: return d->pos;
    case PBM_SETSTEP: {
      const int old = d->step;
      d->step = static_cast<int>(m.wParam);
      return old;
    }
    case PBM_STEPIT: {
      long long next = static_cast<long long>(d->pos) + d->step;
      // The overshoot counts on from min: at 95 in 0..100 a step of 10 gives 105, then 0 + 5 % 101
      // = 5. The + 1 keeps the divisor above zero when min equals max.
      if (next > d->max) next = d->min + (next - d->max) % (static_cast<long long>(d->max) - d->min + 1);
      // A negative step past the start lands on max, whatever the overshoot.
      if (next < d->min) next = d->max;
      return MoveTo(m.hwnd, *d, next);
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      ColorRef& c = m.msg == PBM_SETBARCOLOR ? d->bar : d->back;
      const ColorRef old = c;
      c = static_cast<ColorRef>(m.lParam);
      s.InvalidateRect(m.hwnd, nullptr, true);
      return old;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterProgressClass(WindowSystem& s) {
  s.RegisterClass(kProgressClass, ProgressProc, controls::MakeData<ProgressData>());
}

namespace progress {
void SetRange(Hwnd h, int min, int max) {
  // The 32-bit message carries both bounds as whole ints, where PBM_SETRANGE has only a word for
  // each.
  S().SendMessage(h, PBM_SETRANGE32, static_cast<WParam>(min), static_cast<LParam>(max));
}
int GetPos(Hwnd h) { return static_cast<int>(S().SendMessage(h, PBM_GETPOS)); }
int SetPos(Hwnd h, int pos) { return static_cast<int>(S().SendMessage(h, PBM_SETPOS, static_cast<WParam>(pos))); }
int StepIt(Hwnd h) { return static_cast<int>(S().SendMessage(h, PBM_STEPIT)); }
Rect FilledRect(Hwnd h) {
  const ProgressData* d = Pb(h);
  return d ? Filled(S(), h, *d) : Rect{};
}
}  // namespace progress

}  // namespace platform::win
