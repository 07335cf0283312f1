/*
 * Checks a progress bar's arithmetic and its picture: positions are held within the range, steps
 * wrap round, and the filled rectangle follows the position in both directions.
 */
#include "platform/win/commoncontrols/ProgressControl.h"
#include "platform/win/controls/ControlTest.h"

namespace wintest {
namespace {

using ProgressControlTest = ControlTest;

TEST_F(ProgressControlTest, PositionsStayInTheRangeAndSteppingPastTheEndStartsAgain) {
  const Hwnd p = Child(dlg, kProgressClass, 5, 0, Rect{0, 0, 102, 12});
  // A nonzero wParam asks for the low limit, zero for the high one.
  EXPECT_EQ(s.SendMessage(p, PBM_GETRANGE, 1), 0);
  EXPECT_EQ(s.SendMessage(p, PBM_GETRANGE, 0), 100);
  // The setters return the position before the change, so 0 comes back here while 250 is cut to
  // 100.
  EXPECT_EQ(progress::SetPos(p, 250), 0);
  EXPECT_EQ(progress::GetPos(p), 100);
  EXPECT_EQ(s.SendMessage(p, PBM_DELTAPOS, static_cast<WParam>(-130)), 100);
  EXPECT_EQ(progress::GetPos(p), 0);

  progress::SetRange(p, 10, 40);
  s.SendMessage(p, PBM_SETSTEP, 12);
  progress::SetPos(p, 25);
  EXPECT_EQ(progress::StepIt(p), 25);
  EXPECT_EQ(progress::GetPos(p), 37);
  progress::StepIt(p);  // 49 is 9 past 40: round again from 10
  EXPECT_EQ(progress::GetPos(p), 19);

  // A range that shrinks under the position takes it along; an inverted one is empty.
  EXPECT_EQ(s.SendMessage(p, PBM_SETRANGE, 0, MakeLParam(0, 15)), MakeLParam(10, 40));
  EXPECT_EQ(progress::GetPos(p), 15);
  // With the low limit above the high one, both end up at 50, which leaves one position and
  // nothing to fill.
  progress::SetRange(p, 50, 20);
  EXPECT_EQ(s.SendMessage(p, PBM_GETRANGE, 0), 50);
  EXPECT_EQ(progress::GetPos(p), 50);
  EXPECT_TRUE(progress::FilledRect(p).IsEmpty());
}

TEST_F(ProgressControlTest, TheFilledShareFollowsThePositionAcrossOrUpAndPaintsInTheBarColour) {
  const Hwnd across = Child(dlg, kProgressClass, 5, 0, Rect{0, 0, 102, 12});
  const Hwnd up = Child(dlg, kProgressClass, 6, PBS_VERTICAL, Rect{0, 20, 12, 122});
  for (Hwnd h : {across, up}) progress::SetPos(h, 25);
  // A 1-pixel edge leaves 100 of the 102 pixels, so position 25 fills 25 of them: x 1 to 26
  // across, or y 101 up to 76.
  EXPECT_EQ(progress::FilledRect(across), (Rect{1, 1, 26, 11}));
  EXPECT_EQ(progress::FilledRect(up), (Rect{1, 76, 11, 101}));

  s.SendMessage(across, PBM_SETBARCOLOR, 0, Rgb(0, 160, 0));
  s.UpdateWindow(across);
  const RecordingDeviceContext* paint = s.LastPaint(across);
  ASSERT_NE(paint, nullptr);
  bool bar = false;
  for (const auto& c : paint->Calls())
    if (c.op == RecordingDeviceContext::Op::FillRect && c.rect == Rect{1, 1, 26, 11}) bar = c.color == Rgb(0, 160, 0);
  EXPECT_TRUE(bar);
}

}  // namespace
}  // namespace wintest
