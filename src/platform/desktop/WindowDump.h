// A JSON picture of what the desktop shows, for tools that drive the program from outside (the journeys):
// every visible top-level window with its title and screen rectangle, its visible descendants (control id,
// class, text, rectangle, enabled, checked, focused), its menu bar items and, while a menu is tracked, the
// items of each open level. Rectangles are in screen pixels, as the desktop places the surfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/WindowSystem.h"

namespace platform::desktop {

// nativeId: the desktop's id of a top-level window's surface (0 when none), written as "xid".
using NativeIdOf = std::function<std::uintptr_t(win::Hwnd)>;
std::string DumpWindows(const win::WindowSystem& system, const NativeIdOf& nativeId = {});

// When the environment names a file (ALDRANE_WINDOW_DUMP), rewrites it (write, then rename) on every
// 100 ms tick whose picture differs from the last one written. Call once, after the Qt application exists.
void StartWindowDump(win::WindowSystem& system, NativeIdOf nativeId);

}  // namespace platform::desktop
