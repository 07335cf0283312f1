// The progress bar: a position within a range, drawn as the filled share of a sunken box (from the left,
// or from the bottom with PBS_VERTICAL). Positions are kept within the range; stepping past the end starts
// again at the beginning, as the Win32 control does.
#pragma once

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kProgressClass = u"msctls_progress32";
void RegisterProgressClass(WindowSystem& s);

enum : unsigned {
  PBS_SMOOTH = 0x1,
  PBS_VERTICAL = 0x4,
  PBM_SETRANGE = 0x0401,  // lParam: min in the low word, max in the high word; answers the old range so
  PBM_SETPOS = 0x0402,    // answers the old position
  PBM_DELTAPOS = 0x0403,
  PBM_SETSTEP = 0x0404,
  PBM_STEPIT = 0x0405,
  PBM_SETRANGE32 = 0x0406,  // wParam: min, lParam: max
  PBM_GETRANGE = 0x0407,    // wParam true: the minimum, else the maximum
  PBM_GETPOS = 0x0408,
  PBM_SETBARCOLOR = 0x0409,  // lParam: COLORREF, CLR_DEFAULT for the highlight colour
  PBM_SETBKCOLOR = 0x2001,
};

namespace progress {
void SetRange(Hwnd h, int min, int max);
int GetPos(Hwnd h);
int SetPos(Hwnd h, int pos);
int StepIt(Hwnd h);
// The filled part of the client area at the current position.
Rect FilledRect(Hwnd h);
}  // namespace progress

}  // namespace platform::win
