/*
 * Paints a bar of text cells, or one line of text in simple mode, and docks it in its parent when
 * created. The statusbar functions edit the window's StatusData directly and PaintStatus reads it
 * back at the next paint. The simple text and the part texts are stored apart, so switching modes
 * loses neither.
 */
#include "platform/win/commoncontrols/StatusBarControl.h"

#include <utility>

#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::S;

namespace {

struct StatusData : ControlData {
  bool simple = false;
  std::u16string simpleText;
  // The right edge of each part in client pixels, where a negative value means the bar's own right
  // edge; texts runs parallel to it, and SetParts keeps the two the same length.
  std::vector<int> parts{-1};
  std::vector<std::u16string> texts{std::u16string()};
};
StatusData* Sb(Hwnd h) { return S().Data<StatusData>(h); }

// The button face under a shadow line; the simple text, or each part's text closed by a separator.
void PaintStatus(WindowSystem& s, Hwnd h, DeviceContext& dc) {
  const Rect c = s.GetClientRect(h);
  dc.FillSysColor(c, COLOR_BTNFACE);
  dc.FillSysColor(Rect{c.left, c.top, c.right, c.top + 1}, COLOR_BTNSHADOW);
  StatusData* d = Sb(h);
  if (!d) return;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  if (d->simple) {
    Rect r{c.left + 4, c.top + 1, c.right - 4, c.bottom};
    dc.DrawText(d->simpleText, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    return;
  }
  int left = c.left;
  for (std::size_t i = 0; i < d->parts.size() && i < d->texts.size(); ++i) {
    // Each part starts where the one before ended: edges 100, 200, -1 in a bar 300 wide give
    // 0..100, 100..200 and 200..300.
    const int right = d->parts[i] < 0 ? c.right : std::min(c.right, d->parts[i]);
    Rect r{left + 4, c.top + 1, right - 4, c.bottom};
    dc.DrawText(d->texts[i], r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // A part that reaches the bar's right edge gets no separator.
    if (right < c.right) dc.FillSysColor(Rect{right - 1, c.top + 4, right, c.bottom - 3}, COLOR_BTNSHADOW);
    left = right;
  }
}

LResult StatusProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return controls::PaintWith(m.hwnd, [&](DeviceContext& dc) { PaintStatus(s, m.hwnd, dc); });
    case WM_CREATE:
      if (!(s.GetStyle(m.hwnd) & CCS_NORESIZE)) {
        Rect pc = s.GetClientRect(s.GetParent(m.hwnd));
        // SWP_NOZORDER makes the kNoWindow argument irrelevant, so docking leaves the stacking
        // order alone.
        s.SetWindowPos(m.hwnd, kNoWindow, 0, pc.bottom - kStatusBarHeight, pc.Width(), kStatusBarHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterStatusBarClass(WindowSystem& s) {
  s.RegisterClass(kStatusBarClass, StatusProc, controls::MakeData<StatusData>());
}

namespace statusbar {
void SetSimple(Hwnd h, bool simple) {
  if (StatusData* d = Sb(h)) d->simple = simple;
  S().InvalidateRect(h, nullptr, true);
}
bool IsSimple(Hwnd h) {
  StatusData* d = Sb(h);
  return d && d->simple;
}
bool SetText(Hwnd h, int part, const std::u16string& text) {
  StatusData* d = Sb(h);
  if (!d) return false;
  // Tested before the index, so 255 names the simple text however many parts there are.
  if (part == SB_SIMPLEID)
    d->simpleText = text;
  else if (part >= 0 && part < static_cast<int>(d->texts.size()))
    d->texts[part] = text;
  else
    return false;
  S().InvalidateRect(h, nullptr, true);
  return true;
}
std::u16string GetText(Hwnd h, int part) {
  StatusData* d = Sb(h);
  if (!d) return {};
  if (part == SB_SIMPLEID) return d->simpleText;
  return (part >= 0 && part < static_cast<int>(d->texts.size())) ? d->texts[part] : std::u16string();
}
bool SetParts(Hwnd h, std::vector<int> rightEdges) {
  StatusData* d = Sb(h);
  // A refused list leaves the old parts and texts as they were.
  if (!d || rightEdges.empty() || rightEdges.size() > 256) return false;
  // Must come before the move below, which takes the contents of rightEdges and with them the
  // count. Parts that remain keep their text, and added ones start empty.
  d->texts.resize(rightEdges.size());
  d->parts = std::move(rightEdges);
  return true;
}
std::vector<int> GetParts(Hwnd h) {
  StatusData* d = Sb(h);
  return d ? d->parts : std::vector<int>{};
}
}  // namespace statusbar

}  // namespace platform::win
