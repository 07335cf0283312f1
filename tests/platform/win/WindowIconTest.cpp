/*
 * Pins how a window's big and small icons are set and read, with each set returning the value it
 * replaces.
 */
#include "common/WindowTestSupport.h"
#include "platform/win/WindowIcon.h"

namespace wintest {
namespace {

using WindowIconTest = WindowTest;

TEST_F(WindowIconTest, BigAndSmallIconsAreKeptAndTheSmallOneFallsBackToTheBig) {
  const Hwnd frame = TopLevel();
  EXPECT_EQ(GetWindowIcon(frame), 0u);
  EXPECT_EQ(SetWindowIcon(frame, 200), 0u);
  EXPECT_EQ(GetWindowIcon(frame, ICON_SMALL), 200u);
  // Returns 0 although the read above gave 200: the fallback applies on reading and does not fill
  // the small icon.
  EXPECT_EQ(SetWindowIcon(frame, 210, ICON_SMALL), 0u);
  EXPECT_EQ(GetWindowIcon(frame, ICON_SMALL), 210u);
  EXPECT_EQ(SetWindowIcon(frame, 219), 200u);
  EXPECT_EQ(GetWindowIcon(frame, ICON_BIG), 219u);
  EXPECT_EQ(GetWindowIcon(kNoWindow), 0u);
}

}  // namespace
}  // namespace wintest
