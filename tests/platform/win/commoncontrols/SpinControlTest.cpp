/*
 * Checks an up-down control with an edit as its buddy: a click asks the parent first, then moves
 * the position and writes it to the edit.
 */
#include "platform/win/commoncontrols/SpinControl.h"
#include "platform/win/controls/ControlTest.h"
#include "platform/win/controls/EditControl.h"

namespace wintest {
namespace {

using SpinControlTest = ControlTest;

TEST_F(SpinControlTest, SpinAsksBeforeMovingThenUpdatesItsBuddy) {
  Hwnd buddy = Child(dlg, kEditClass, 30, WS_TABSTOP);
  // The edit has to exist already, because UDS_AUTOBUDDY picks the window created before this one.
  Hwnd sp = Child(dlg, kUpDownClass, 31, UDS_AUTOBUDDY | UDS_SETBUDDYINT, Rect{0, 0, 16, 20});
  EXPECT_EQ(spin::GetBuddy(sp), buddy);
  spin::SetRange(sp, 0, 3);
  spin::SetPos(sp, 2);
  EXPECT_EQ(s.GetWindowText(buddy), u"2");
  log.clear();
  s.Click(sp, Point{5, 2});  // upper half
  EXPECT_EQ(spin::GetPos(sp), 3);
  EXPECT_EQ(Commands(), (Log{"notify -722", "command 30/1024", "command 30/768"}));
  s.Click(sp, Point{5, 2});  // at the top of the range: asked, nothing moves
  EXPECT_EQ(s.GetWindowText(buddy), u"3");
  // A result of 1 to the notification refuses the move; y 18 below is in the lower half.
  spy.onMessage = [](const MessageCall& c, LResult& r) {
    r = 1;
    return c.Msg() == WM_NOTIFY;
  };
  s.Click(sp, Point{5, 18});
  EXPECT_EQ(spin::GetPos(sp), 3);  // vetoed
  s.SetWindowText(buddy, u"1");
  EXPECT_EQ(spin::GetPos(sp), 1);  // read back from the buddy
}

}  // namespace
}  // namespace wintest
