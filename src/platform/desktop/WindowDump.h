// A JSON picture of what the desktop shows, for tools that drive the program from outside (the journeys):
// every visible top-level window with its title and screen rectangle, its visible descendants (control id,
// class, text, rectangle, enabled, checked, focused), its menu bar items and, while a menu is tracked, the
// items of each open level. Rectangles are in screen pixels, as the desktop places the surfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/win/WindowSystem.h"

namespace platform::desktop {

class Presenter;

// nativeId: the desktop's id of a top-level window's surface (0 when none), written as "xid". marks: members
// written before "windows" (each `"name":value,`).
using NativeIdOf = std::function<std::uintptr_t(win::Hwnd)>;
std::string DumpWindows(const win::WindowSystem& system, const NativeIdOf& nativeId = {},
                        const std::string& marks = {});

// The top-level windows made that have never shown, as the layer's change feed tells them. Those a user is
// meant to see are listed: dialogs and captioned windows whose owner (if any) shows. A pop-up without a
// caption (a drop-down list, a menu, a tooltip) and a window that owns others may stay hidden on purpose;
// message-only windows are no top-level windows.
class UnshownWindows : public win::WindowObserver {
 public:
  explicit UnshownWindows(win::WindowSystem& system);  // observes the system until destroyed
  ~UnshownWindows() override;
  UnshownWindows(const UnshownWindows&) = delete;
  UnshownWindows& operator=(const UnshownWindows&) = delete;

  void OnWindowChange(const win::WindowChange& change) override;
  // A JSON array of those meant to be seen: "hwnd", "class", "title", "owner".
  std::string Json() const;

 private:
  bool MeantToShow(win::Hwnd h) const;

  win::WindowSystem& system_;
  std::set<win::Hwnd> unshown_;
};

// When the environment names a file (ALDRANE_WINDOW_DUMP), rewrites it (write, then rename) on every
// 100 ms tick whose picture differs from the last one written, and each second, with its "serial" counted
// up at each write. Besides the windows the picture holds the
// program's marks: "input" (the keys and mouse presses the surfaces took, Presenter::InputTaken), "idle"
// (Presenter::Idle) and "unshown" (UnshownWindows). With ALDRANE_WINDOW_DUMP_HIDDEN_DIALOG set it makes one
// dialog that never shows, for the tests of those tools. Call once, after the Qt application exists.
void StartWindowDump(win::WindowSystem& system, const Presenter& presenter);

}  // namespace platform::desktop
