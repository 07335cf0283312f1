// Hover and leave tracking, as TrackMouseEvent does it. A window asks for one or both:
//  - TME_HOVER: WM_MOUSEHOVER (wParam: the MK_ keys, lParam: the client point) once the pointer has rested
//    over the window, within kHoverDistance pixels, for the hover time (counted in shared ticks, so a test
//    advances it with WindowSystem::Tick); then hover tracking ends.
//  - TME_LEAVE: WM_MOUSELEAVE once the pointer is over another window (a child of the window counts as
//    another) or leaves the desktop's surfaces; then all tracking of the window ends.
// One window is tracked at a time; asking for another replaces it. TME_CANCEL ends what the flags name,
// TME_QUERY fills the info with what is tracked.
#pragma once

#include "platform/win/WindowSystem.h"

namespace platform::win {

enum : unsigned {
  WM_MOUSEHOVER = 0x02A1,
  WM_MOUSELEAVE = 0x02A3,
  TME_HOVER = 0x1,
  TME_LEAVE = 0x2,
  TME_QUERY = 0x40000000,
  TME_CANCEL = 0x80000000,
};
inline constexpr unsigned HOVER_DEFAULT = 0xFFFFFFFF;
inline constexpr unsigned kDefaultHoverMs = 400;
inline constexpr int kHoverDistance = 4;

struct TrackMouseEventInfo {
  unsigned flags = 0;
  Hwnd hwnd = kNoWindow;
  unsigned hoverTime = HOVER_DEFAULT;  // milliseconds
};
bool TrackMouseEvent(TrackMouseEventInfo& info);
// Where the pointer was last seen (screen coordinates; (0, 0) before any mouse input), as GetCursorPos.
Point GetCursorPos(WindowSystem& s);

namespace mousetrack {
// The backend: the pointer has left every surface.
void PointerLeft(WindowSystem& s);
// The window system: each mouse event at a screen point, each tick, and a reset.
void OnMouseInput(WindowSystem& s, unsigned msg, Point screen);
void OnTick(WindowSystem& s);
void Forget(WindowSystem& s);
}  // namespace mousetrack

}  // namespace platform::win
