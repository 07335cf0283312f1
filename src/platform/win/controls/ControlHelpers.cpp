/*
 * Small helpers for control procedures: they read a window's parent, font and keys, and paint
 * backgrounds and arrows or fit pictures. They keep no state and work through the window system.
 */
#include "platform/win/controls/ControlHelpers.h"

#include <algorithm>
#include <optional>

namespace platform::win::controls {

Hwnd ParentOf(Hwnd h) { return (S().GetStyle(h) & WS_CHILD) ? S().GetParent(h) : kNoWindow; }
int FontHeight(Hwnd h) { return GetFontMetricsModel().Metrics(*S().GetFont(h)).height; }
bool Ctrl() { return S().IsKeyDown(VK_CONTROL); }
bool Shift() { return S().IsKeyDown(VK_SHIFT); }

void PaintBackground(Hwnd h, DeviceContext& dc, unsigned ctlColorMsg, int defaultColor) {
  LResult brush = 0;
  // A top-level window has no parent to ask. If the answer holds no colour, the default system
  // colour is used.
  if (Hwnd p = ParentOf(h); p != kNoWindow)
    brush = S().SendMessage(p, ctlColorMsg, reinterpret_cast<WParam>(&dc), ToLParam(h));
  std::optional<ColorRef> c = BrushColor(brush);
  dc.FillRect(S().GetClientRect(h), c ? *c : GetSysColor(defaultColor));
}

LResult PaintWith(Hwnd h, const std::function<void(DeviceContext&)>& draw) {
  if (DeviceContext* dc = S().BeginPaint(h)) draw(*dc);
  S().EndPaint(h);
  return 0;
}

void PaintArrow(DeviceContext& dc, Point centre, bool up, int size, ColorRef color) {
  // Row by row, from the point to the base.
  for (int row = 0; row < size; ++row) {
    // With size 4, pointing up at y 10, the rows are 8 to 11 and 1, 3, 5 and 7 pixels wide.
    const int y = up ? centre.y - size / 2 + row : centre.y + size / 2 - row;
    dc.FillRect(Rect{centre.x - row, y, centre.x + row + 1, y + 1}, color);
  }
}

Rect FitCentred(const Rect& area, int width, int height, int shift) {
  if (width <= 0 || height <= 0 || area.IsEmpty()) return Rect{};
  int w = width, h = height;
  if (w > area.Width() || h > area.Height()) {
    // The smaller ratio wins: 40 x 20 in a 20 x 20 area scales by 0.5 to 20 x 10, placed 5 down.
    // Each side keeps at least 1 pixel.
    const double scale = std::min(static_cast<double>(area.Width()) / w, static_cast<double>(area.Height()) / h);
    w = std::max(1, static_cast<int>(w * scale));
    h = std::max(1, static_cast<int>(h * scale));
  }
  const int x = area.left + (area.Width() - w) / 2 + shift;
  const int y = area.top + (area.Height() - h) / 2 + shift;
  return Rect{x, y, x + w, y + h};
}

}  // namespace platform::win::controls
