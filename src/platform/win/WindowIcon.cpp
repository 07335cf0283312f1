/*
 * Sets and reads a window's icon purely through sent messages, so a handler attached to the window
 * can see or answer each request.
 */
#include "platform/win/WindowIcon.h"

#include "platform/win/WindowSystem.h"

namespace platform::win {

std::uint32_t SetWindowIcon(Hwnd h, std::uint32_t iconId, unsigned which) {
  return static_cast<std::uint32_t>(System().SendMessage(h, WM_SETICON, which, static_cast<LParam>(iconId)));
}

std::uint32_t GetWindowIcon(Hwnd h, unsigned which) {
  return static_cast<std::uint32_t>(System().SendMessage(h, WM_GETICON, which, 0));
}

}  // namespace platform::win
