// The wait for work of another thread: none shows within the first second; a longer one shows its text
// and Cancel, closes when the work has ended, and passes one Cancel on.
#include <string>

#include <gtest/gtest.h>

#include "foundation/runtime/TickTimer.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/WorkWaitDlg.h"

using namespace platform::win;

namespace {

class WorkWaitDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { System().Reset(); }
  void TearDown() override { System().Reset(); }

  // Waits on work that ends at the given look (a wait counts as one look); the loop serves a tick per
  // pass and presses Cancel at its pass pressCancelAt (0: never). Answers the dialog's window, if one showed.
  Hwnd Run(int endsAtLook, int pressCancelAt = 0) {
    looks = 0;
    cancels = 0;
    int passes = 0;
    Hwnd shown = kNoWindow;
    System().SetInputDriver([&] {
      if (++passes > 100) return false;
      if (Hwnd dialog = System().CurrentModalWindow(); dialog != kNoWindow) {
        shown = dialog;
        text = System().GetWindowText(System().GetDlgItem(dialog, CWorkWaitDlg::kTextId));
        if (passes == pressCancelAt) System().SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      }
      clock.Advance(100);
      TickTimerProc();
      return true;
    });
    CWorkWaitDlg::Wait(
        CStr(u"Contour calculation is running."), [&](int) { return ++looks >= endsAtLook; },
        [&] {
          ++cancels;
          endsAtLook = looks + 2;
        });
    return shown;
  }

  platform::clock::FakeClock clock{5000};
  int looks = 0;
  int cancels = 0;
  std::u16string text;
};

TEST_F(WorkWaitDlgTest, WorkOfLessThanASecondShowsNoWindow) {
  EXPECT_EQ(Run(1), kNoWindow);
  EXPECT_EQ(looks, 1);
}

TEST_F(WorkWaitDlgTest, LongerWorkShowsItsTextUntilItEnds) {
  const Hwnd dialog = Run(5);
  ASSERT_NE(dialog, kNoWindow);
  EXPECT_EQ(text, u"Contour calculation is running.");
  EXPECT_EQ(looks, 5);
  EXPECT_FALSE(System().IsWindow(dialog));
  EXPECT_EQ(cancels, 0);
}

TEST_F(WorkWaitDlgTest, CancelIsPassedOnOnceAndTheWaitGoesOnToTheEnd) {
  const Hwnd dialog = Run(1000, 3);
  ASSERT_NE(dialog, kNoWindow);
  EXPECT_EQ(cancels, 1);
  EXPECT_LT(looks, 10);
  EXPECT_FALSE(System().IsWindow(dialog));
}

}  // namespace
