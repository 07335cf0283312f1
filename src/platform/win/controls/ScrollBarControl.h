// Scroll bars: the scroll-bar control (SB_CTL, its state kept by WindowSystem::SetScrollInfo) and the
// geometry shared with a window's own bars. The bar does not move its own position: a press sends the
// parent WM_VSCROLL / WM_HSCROLL (code in the low word, lParam the control) and the parent sets the new
// position, as in Win32. Arrows and page areas send their code on the press and SB_ENDSCROLL on the
// release; dragging the thumb holds the capture and sends SB_THUMBTRACK with each move, then
// SB_THUMBPOSITION and SB_ENDSCROLL on the release (the position in the high word).
#pragma once

#include <cstdint>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kScrollBarClass = u"ScrollBar";
enum : std::uint32_t { SBS_HORZ = 0x0, SBS_VERT = 0x1 };
void RegisterScrollBarClass(WindowSystem& s);

namespace scrollbar {

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The parts of a bar in its rectangle: square arrows at both ends (shared out when the bar is shorter),
// the thumb as long as the page is of the range (at least kMinThumb; an arrow's length without a page)
// placed by the position. No thumb and no page areas when the bar cannot scroll.
struct Layout {
  Rect lineUp;
  Rect pageUp;
  Rect thumb;
  Rect pageDown;
  Rect lineDown;
};
inline constexpr int kMinThumb = 8;
Layout Parts(const Rect& bar, bool vertical, const ScrollInfo& info);
Part HitPart(const Layout& layout, Point p);
// The position a thumb whose leading edge is at `offset` pixels into the track stands for.
int PositionAt(const Rect& bar, bool vertical, const ScrollInfo& info, int offset);

// A window's own bar (SB_HORZ, SB_VERT) in its client coordinates (it lies just outside the client
// rectangle); empty while hidden.
Rect WindowBarRect(Hwnd h, int bar);
// A press on a window's own bar at a point in its client coordinates: the arrow and page codes go to the
// window itself (lParam 0), followed by SB_ENDSCROLL. A press on the thumb starts a drag: the window
// takes the capture and DragWindowBar follows the mouse. Answers the part pressed.
Part PressWindowBar(Hwnd h, int bar, Point clientPoint);
// While a thumb of the window's own bar is dragged, its mouse messages (client coordinates) are the
// drag's: each move sends SB_THUMBTRACK with the track position, the release SB_THUMBPOSITION and
// SB_ENDSCROLL (the position in the high word, lParam 0). A lost capture ends the drag with
// SB_ENDSCROLL. Answers whether the message was the drag's.
bool DragWindowBar(Hwnd h, unsigned msg, Point clientPoint);
// The window lost the capture: a drag of its thumb ends with SB_ENDSCROLL.
void EndWindowBarDrag(Hwnd h);
// The bar whose thumb is being dragged (SB_HORZ, SB_VERT), or -1.
int DraggedWindowBar(Hwnd h);

void Paint(DeviceContext& dc, const Rect& bar, bool vertical, const ScrollInfo& info, bool enabled);

}  // namespace scrollbar

}  // namespace platform::win
