// The main frame of the MDI tests: a visible overlapped window of 808 x 631 at the screen's origin.
#pragma once

#include "platform/win/WindowSystem.h"

namespace wintest {

inline platform::win::Hwnd CreateMdiTestFrame(platform::win::WindowHandler* handler = nullptr,
                                              std::uint32_t extraStyle = 0) {
  using namespace platform::win;
  CreateParams p;
  p.className = kPlainWindowClass;
  p.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | extraStyle;
  p.rect = Rect{0, 0, 808, 631};
  p.handler = handler;
  return System().CreateWindowEx(p);
}

}  // namespace wintest
