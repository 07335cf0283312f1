// The program's start-up check for a desktop, over the three variables it reads.
#include <gtest/gtest.h>

#include "platform/desktop/DisplayCheck.h"

namespace {

using platform::desktop::NoDisplayMessage;

// A null pointer is an unset variable; an empty string counts the same.
TEST(DisplayCheck, ADisplayOrADisplaylessPlatformIsEnoughAndNothingElse) {
  struct Case {
    const char* platform;
    const char* display;
    const char* wayland;
    bool shown;
  };
  // A named platform must find its own display: xcb is not helped by a Wayland display, nor
  // wayland by an X one. With no platform named, either will do. Options after a colon change
  // nothing, so "xcb:nograb" still needs a display.
  const Case cases[] = {
      {nullptr, ":0", nullptr, true},
      {nullptr, nullptr, "wayland-0", true},
      {"offscreen", nullptr, nullptr, true},
      {"minimal", nullptr, nullptr, true},
      {"xcb", ":1", nullptr, true},
      {"wayland-egl", nullptr, "wayland-1", true},
      {nullptr, nullptr, nullptr, false},
      {"", "", "", false},
      {"xcb", nullptr, "wayland-0", false},
      {"wayland", ":0", nullptr, false},
      {"xcb:nograb", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    const std::string message = NoDisplayMessage(c.platform, c.display, c.wayland);
    // An empty message means the program may start.
    EXPECT_EQ(message.empty(), c.shown) << (c.platform ? c.platform : "(unset)") << " " << message;
    if (!c.shown) {
      EXPECT_NE(message.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << message;
    }
  }
  // The message also names the variable that the chosen platform lacks.
  EXPECT_NE(NoDisplayMessage("xcb", nullptr, nullptr).find("DISPLAY is not set"), std::string::npos);
}

}  // namespace
