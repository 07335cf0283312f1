/*
 * Steps a number by mouse click and keeps it in line with the text of a buddy window. SpinProc
 * turns a click into +1 or -1, and SpinStep takes it through the parent's consent, the range, the
 * buddy and the scroll message, in that order. With UDS_SETBUDDYINT the buddy's text and
 * SpinData::pos mirror each other: WriteBuddy copies the number out and GetPos reads it back.
 */
#include "platform/win/commoncontrols/SpinControl.h"

#include <algorithm>
#include <string>

#include "platform/text/Text.h"
#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::ParentOf;
using controls::S;
using controls::X;
using controls::Y;

namespace {

// lower may be greater than upper, which reverses the direction of the steps; code that needs
// ordered bounds takes their min and max.
struct SpinData : ControlData {
  Hwnd buddy = kNoWindow;
  int lower = 0;
  int upper = 100;
  int pos = 0;
};

SpinData* Sd(Hwnd h) { return S().Data<SpinData>(h); }

void WriteBuddy(Hwnd h) {
  SpinData* d = Sd(h);
  if (d && (S().GetStyle(h) & UDS_SETBUDDYINT) && S().IsWindow(d->buddy)) {
    std::string n = std::to_string(d->pos);
    // Digits and a minus sign are ASCII, so widening char by char gives valid UTF-16.
    S().SetWindowText(d->buddy, std::u16string(n.begin(), n.end()));
  }
}

void SpinStep(Hwnd h, int delta) {
  SpinData* d = Sd(h);
  if (!d) return;
  // With lower 10 and upper 0, a click up at 5 gives 4, so "up" still moves towards upper.
  if (d->lower > d->upper) delta = -delta;
  spin::NmUpDown nm;
  nm.hdr.code = UDN_DELTAPOS;
  // Read through GetPos so that a number typed into the buddy is the starting point.
  nm.iPos = spin::GetPos(h);
  nm.iDelta = delta;
  // A nonzero answer from the parent refuses the step.
  if (S().SendNotify(h, nm.hdr) != 0) return;
  // The parent's handler may have destroyed the control, so the data is fetched again before use.
  if ((d = Sd(h)) == nullptr) return;
  const int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
  int p = nm.iPos + nm.iDelta;
  // At 100 in 0..100 a step up gives 101, which becomes 0 with UDS_WRAP and stays 100 without.
  if (p > hi) p = (S().GetStyle(h) & UDS_WRAP) ? lo : hi;
  if (p < lo) p = (S().GetStyle(h) & UDS_WRAP) ? hi : lo;
  // A step held at the end of the range changes nothing, so neither the buddy nor the parent hears
  // of it.
  if (p == d->pos && p == nm.iPos) return;
  d->pos = p;
  WriteBuddy(h);
  if (Hwnd parent = ParentOf(h); parent != kNoWindow)
    S().SendMessage(parent, (S().GetStyle(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                    MakeWParam(spin::SB_THUMBPOSITION, static_cast<unsigned>(p)), ToLParam(h));
}

// Two flat buttons, each with its arrow (greyed when disabled).
void PaintSpin(WindowSystem& s, Hwnd h, DeviceContext& dc) {
  const Rect c = s.GetClientRect(h);
  dc.FillSysColor(c, COLOR_BTNFACE);
  dc.FrameRect(c, GetSysColor(COLOR_BTNSHADOW));
  const bool horz = (s.GetStyle(h) & UDS_HORZ) != 0;
  const ColorRef ink = GetSysColor(s.IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int size = std::max(2, std::min(c.Width(), c.Height()) / 4);
  if (horz) {
    dc.FillSysColor(Rect{c.Width() / 2, c.top + 2, c.Width() / 2 + 1, c.bottom - 2}, COLOR_BTNSHADOW);
    // Left and right arrows: rows of a triangle lying on its side.
    for (const bool right : {false, true}) {
      const Point centre{right ? c.Width() * 3 / 4 : c.Width() / 4, c.Height() / 2};
      for (int col = 0; col < size; ++col) {
        // Column 0 is the tip, one pixel high, and each further column is two pixels higher; the
        // right arrow is built from its tip leftwards.
        const int x = right ? centre.x + size / 2 - col : centre.x - size / 2 + col;
        dc.FillRect(Rect{x, centre.y - col, x + 1, centre.y + col + 1}, ink);
      }
    }
    return;
  }
  dc.FillSysColor(Rect{c.left + 2, c.Height() / 2, c.right - 2, c.Height() / 2 + 1}, COLOR_BTNSHADOW);
  controls::PaintArrow(dc, Point{c.Width() / 2, c.Height() / 4}, true, size, ink);
  controls::PaintArrow(dc, Point{c.Width() / 2, c.Height() * 3 / 4}, false, size, ink);
}

LResult SpinProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return controls::PaintWith(m.hwnd, [&](DeviceContext& dc) { PaintSpin(s, m.hwnd, dc); });
    case WM_CREATE:
      if (s.GetStyle(m.hwnd) & UDS_AUTOBUDDY) spin::SetBuddy(m.hwnd, s.GetWindow(m.hwnd, GW_HWNDPREV));
      return 0;
    case WM_LBUTTONDOWN: {
      Rect c = s.GetClientRect(m.hwnd);
      const bool horz = (s.GetStyle(m.hwnd) & UDS_HORZ) != 0;
      // In a control 20 pixels high, y = 9 steps up and y = 10 steps down; a horizontal one steps
      // up on its right half.
      const bool up = horz ? X(m.lParam) >= c.Width() / 2 : Y(m.lParam) < c.Height() / 2;
      SpinStep(m.hwnd, up ? 1 : -1);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterSpinClass(WindowSystem& s) { s.RegisterClass(kUpDownClass, SpinProc, controls::MakeData<SpinData>()); }

namespace spin {
void SetBuddy(Hwnd h, Hwnd buddy) {
  if (SpinData* d = Sd(h)) d->buddy = buddy;
}
Hwnd GetBuddy(Hwnd h) {
  SpinData* d = Sd(h);
  return d && S().IsWindow(d->buddy) ? d->buddy : kNoWindow;
}
void SetRange(Hwnd h, int lower, int upper) {
  if (SpinData* d = Sd(h)) {
    d->lower = static_cast<short>(lower);
    d->upper = static_cast<short>(upper);
  }
}
std::pair<int, int> GetRange(Hwnd h) {
  SpinData* d = Sd(h);
  return d ? std::pair{d->lower, d->upper} : std::pair{0, 0};
}
void SetPos(Hwnd h, int pos) {
  SpinData* d = Sd(h);
  if (!d) return;
  // std::clamp needs its bounds in order, and the range may be reversed.
  d->pos = std::clamp(pos, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
  WriteBuddy(h);
}
// Not a plain getter: a valid number in the buddy is clamped and stored in pos before it is
// answered.
int GetPos(Hwnd h) {
  SpinData* d = Sd(h);
  if (!d) return 0;
  if ((S().GetStyle(h) & UDS_SETBUDDYINT) && S().IsWindow(d->buddy)) {
    std::string digits = platform::text::Utf16ToUtf8(S().GetWindowText(d->buddy));
    // Commas are dropped so that "1,234" reads as 1234.
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    try {
      std::size_t used = 0;
      int v = std::stoi(digits, &used);
      // The whole text must be a number: "12a" stops after two characters and leaves pos alone.
      // Empty text or a number too large for int makes stoi throw, with the same result.
      if (used == digits.size()) d->pos = std::clamp(v, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
    } catch (...) {
    }
  }
  return d->pos;
}
}  // namespace spin

}  // namespace platform::win
