// Whether the program has a desktop to show its windows on: decided from the environment before any window
// system is started (Qt's own platform choice, else an X11 or Wayland display), then by connecting to it.
#pragma once

#include <string>

namespace platform::desktop {

// The message that tells why no desktop can be reached; empty when the windows can be shown. The
// arguments are the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (null when unset). A platform
// that needs no display (such as "offscreen") is always taken.
std::string NoDisplayMessage(const char* qpaPlatform, const char* display, const char* waylandDisplay);
// The same for the process's own environment.
std::string NoDisplayMessage();
// Whether the window system will start on an X display (Qt's platform X's or unset, and DISPLAY set).
bool WillUseXDisplay();

// Starts the window system on the display. When the display named cannot be reached (no server there,
// access refused), the window system's message and one of the program's go to standard error and the
// process ends with status 1 at once; otherwise it returns.
void ConnectDisplayOrExit();

}  // namespace platform::desktop
