#include "platform/desktop/DisplayCheck.h"

#include <cstdlib>
#include <string_view>

namespace platform::desktop {

namespace {

bool Set(const char* value) { return value && *value; }

}  // namespace

std::string NoDisplayMessage(const char* qpaPlatform, const char* display, const char* waylandDisplay) {
  const std::string_view platform = Set(qpaPlatform) ? std::string_view(qpaPlatform) : std::string_view();
  // Qt's platform name may carry options after a colon ("xcb:...").
  const std::string_view name = platform.substr(0, platform.find(':'));
  const bool x11 = name.empty() || name == "xcb";
  const bool wayland = name.empty() || name.starts_with("wayland");
  if (!x11 && !wayland) return {};
  if (x11 && Set(display)) return {};
  if (wayland && Set(waylandDisplay)) return {};
  std::string message = "aldrane: no display to show the windows on: ";
  if (name.empty())
    message += "neither DISPLAY nor WAYLAND_DISPLAY is set.";
  else
    message += std::string(x11 ? "DISPLAY" : "WAYLAND_DISPLAY") +
               " is not set for QT_QPA_PLATFORM=" + std::string(platform) + ".";
  message += " Start it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run without windows.";
  return message;
}

std::string NoDisplayMessage() {
  return NoDisplayMessage(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

}  // namespace platform::desktop
