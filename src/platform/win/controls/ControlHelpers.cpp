#include "platform/win/controls/ControlHelpers.h"

#include <optional>

namespace platform::win::controls {

Hwnd ParentOf(Hwnd h) { return (S().GetStyle(h) & WS_CHILD) ? S().GetParent(h) : kNoWindow; }
int FontHeight(Hwnd h) { return GetFontMetricsModel().Metrics(*S().GetFont(h)).height; }
bool Ctrl() { return S().IsKeyDown(VK_CONTROL); }
bool Shift() { return S().IsKeyDown(VK_SHIFT); }

void PaintBackground(Hwnd h, DeviceContext& dc, unsigned ctlColorMsg, int defaultColor) {
  LResult brush = 0;
  if (Hwnd p = ParentOf(h); p != kNoWindow)
    brush = S().SendMessage(p, ctlColorMsg, reinterpret_cast<WParam>(&dc), ToLParam(h));
  std::optional<ColorRef> c = BrushColor(brush);
  dc.FillRect(S().GetClientRect(h), c ? *c : GetSysColor(defaultColor));
}

}  // namespace platform::win::controls
