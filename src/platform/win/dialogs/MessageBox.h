// The system's message box: a modal dialog of the layer with a text, the icon of its kind and its
// buttons (under the presentation backend a real window; without one the loop runs out of input and the
// box answers -1 at once).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win/WindowSystem.h"

namespace platform::win {

enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_TYPEMASK = 0xF,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONEXCLAMATION = MB_ICONWARNING,
  MB_ICONMASK = 0xF0,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_DEFMASK = 0xF00,
  MB_TOPMOST = 0x40000,
};

// The resource icons of the kinds.
inline constexpr std::uint32_t kQuestionIconId = 32514;
inline constexpr std::uint32_t kWarningIconId = 32515;

// Control ids of the box's text and icon.
inline constexpr int kMessageBoxTextId = 0xFFFF;
inline constexpr int kMessageBoxIconId = 0x14;

// The widest the text of a box grows, in dialog units, before it wraps (and less on a narrow screen).
inline constexpr int kMessageBoxMaxTextWidth = 278;

// Shows the text over the owner (none: over the desktop), centred on it. The text is measured in the
// dialog font: the box is as wide as its longest line up to kMessageBoxMaxTextWidth (a single word wider
// than that widens it up to the screen), then the text wraps and the box is as high as its lines. The icon
// of the kind stands left of it, the buttons of the type ("&Yes" and "&No" carry mnemonics) below it, the
// default one (MB_DEFBUTTONn, else the first) focused. Enter takes the focused button, Tab moves between
// the buttons; Escape and the close box take Cancel, else No (OK in a box with OK alone). Answers IDOK,
// IDCANCEL, IDYES or IDNO; -1 when the box could not run.
int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type);

}  // namespace platform::win
