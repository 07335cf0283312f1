#include "platform/desktop/DisplayCheck.h"

#include <cstdio>
#include <cstdlib>
#include <QString>
#include <QtGlobal>
#include <string_view>

#include <unistd.h>

#include "platform/picture/GuiApplication.h"

namespace platform::desktop {

namespace {

bool Set(const char* value) { return value && *value; }

// Qt's platform name, without the options it may carry after a colon ("xcb:..."); empty when none is asked.
std::string_view PlatformName(const char* qpaPlatform) {
  const std::string_view platform = Set(qpaPlatform) ? std::string_view(qpaPlatform) : std::string_view();
  return platform.substr(0, platform.find(':'));
}

QtMessageHandler g_previousHandler = nullptr;

// While the window system starts: its fatal failure ends the program with status 1 and a message that says
// which display it was, in place of an abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (g_previousHandler)
      g_previousHandler(type, context, text);
    else
      std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return;
  }
  // Qt's own text would suggest reinstalling; the warning before it told what failed.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::fprintf(stderr,
               "aldrane: the display cannot be reached (DISPLAY=%s, WAYLAND_DISPLAY=%s). Start it from a desktop "
               "session, or set QT_QPA_PLATFORM=offscreen to run without windows.\n",
               Set(display) ? display : "", Set(wayland) ? wayland : "");
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

std::string NoDisplayMessage(const char* qpaPlatform, const char* display, const char* waylandDisplay) {
  const std::string_view name = PlatformName(qpaPlatform);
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
               " is not set for QT_QPA_PLATFORM=" + std::string(qpaPlatform) + ".";
  message += " Start it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run without windows.";
  return message;
}

bool WillUseXDisplay() {
  const std::string_view name = PlatformName(std::getenv("QT_QPA_PLATFORM"));
  return (name.empty() || name == "xcb") && Set(std::getenv("DISPLAY"));
}

std::string NoDisplayMessage() {
  return NoDisplayMessage(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

void ConnectDisplayOrExit() {
  g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
  picture::EnsureGuiApplication();
  qInstallMessageHandler(g_previousHandler);
  g_previousHandler = nullptr;
}

}  // namespace platform::desktop
