// Fixture of the frame and view tests: a fresh window layer with a main window, and the dialog font and
// the user messages reset around each test.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/win/WindowSystem.h"

class CHVViewFrame;

namespace testsupport {

// Creates a top-level window and makes it the layer's main window.
platform::win::Hwnd CreateMainWindow(std::uint32_t style = platform::win::WS_OVERLAPPEDWINDOW |
                                                           platform::win::WS_VISIBLE,
                                     platform::win::Rect rect = {0, 0, 1000, 800});

class MainWindowTest : public ::testing::Test {
 protected:
  explicit MainWindowTest(std::uint32_t style = platform::win::WS_OVERLAPPEDWINDOW | platform::win::WS_VISIBLE,
                          platform::win::Rect rect = {0, 0, 1000, 800})
      : m_style(style), m_rect(rect) {}
  void SetUp() override;
  void TearDown() override;
  // A frame under the main window with no contents of its own, shown unless told; it deletes itself with
  // its window. Null (and a failure) when it could not be made.
  CHVViewFrame* OpenPlainFrame(platform::win::Rect rect = {0, 0, 600, 400}, bool show = true);

  platform::win::WindowSystem& s = platform::win::System();
  platform::win::Hwnd main = platform::win::kNoWindow;

 private:
  std::uint32_t m_style;
  platform::win::Rect m_rect;
};

}  // namespace testsupport
