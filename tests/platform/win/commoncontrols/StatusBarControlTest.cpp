/*
 * Checks where a status bar docks and that its simple text can be read back.
 */
#include "platform/win/commoncontrols/StatusBarControl.h"
#include "platform/win/controls/ControlTest.h"

namespace wintest {
namespace {

using StatusBarControlTest = ControlTest;

TEST_F(StatusBarControlTest, DocksAtTheBottomAndKeepsTheSimpleText) {
  Hwnd bar = Child(dlg, kStatusBarClass, 70, CCS_BOTTOM);
  Rect client = s.GetClientRect(dlg);
  // CCS_BOTTOM places the bar; no rectangle was passed at creation.
  EXPECT_EQ(s.GetRectInParent(bar), (Rect{0, client.bottom - kStatusBarHeight, client.right, client.bottom}));
  statusbar::SetSimple(bar, true);
  statusbar::SetText(bar, statusbar::SB_SIMPLEID, u"Ready");
  EXPECT_EQ(statusbar::GetText(bar, 255), u"Ready");
}

}  // namespace
}  // namespace wintest
