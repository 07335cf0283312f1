// Window icons: WM_SETICON keeps an icon of the resource module (resources/Icons.h) by id for a window, big
// or small, and WM_GETICON answers it (the small one falls back to the big one). The backend shows a
// top-level window's icon on its surface.
#pragma once

#include <cstdint>

#include "platform/win/WindowTypes.h"

namespace platform::win {

enum : unsigned { WM_GETICON = 0x007F, WM_SETICON = 0x0080 };
enum : unsigned { ICON_SMALL = 0, ICON_BIG = 1 };

// Both answer the icon id set before (0: none).
std::uint32_t SetWindowIcon(Hwnd h, std::uint32_t iconId, unsigned which = ICON_BIG);
std::uint32_t GetWindowIcon(Hwnd h, unsigned which = ICON_BIG);

}  // namespace platform::win
