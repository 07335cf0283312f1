// The button control: push buttons, check boxes, radio buttons (auto radios keep one checked in their
// group), group boxes and owner-drawn buttons. A click by mouse, space or BM_CLICK raises BN_CLICKED.
#pragma once

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kButtonClass = u"Button";
void RegisterButtonClass(WindowSystem& s);

// Button messages (a subclass can intercept them).
enum : unsigned {
  BM_GETCHECK = 0x00F0,
  BM_SETCHECK = 0x00F1,
  BM_GETSTATE = 0x00F2,
  BM_SETSTATE = 0x00F3,
  BM_SETSTYLE = 0x00F4,
  BM_CLICK = 0x00F5,
  BM_GETIMAGE = 0x00F6,
  BM_SETIMAGE = 0x00F7,
};
enum : int { IMAGE_BITMAP = 0, IMAGE_ICON = 1 };

namespace button {
int GetCheck(Hwnd h);
void SetCheck(Hwnd h, int state);
void Click(Hwnd h);    // BM_CLICK
int GetImage(Hwnd h);  // the icon resource id set, 0 for none
void SetImage(Hwnd h, int iconId);
}  // namespace button

}  // namespace platform::win
