#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ControlTest.h"
#include "platform/win/Dialog.h"

namespace wintest {
namespace {

using ButtonControlTest = ControlTest;

TEST_F(ButtonControlTest, ButtonsClickByMouseSpaceAndDialogKeysAndRadiosStayInGroup) {
  Hwnd b = Child(dlg, kButtonClass, 3, WS_TABSTOP, Rect{}, u"Go");
  Hwnd r1 = Child(dlg, kButtonClass, 100, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, Rect{}, u"A");
  Hwnd r2 = Child(dlg, kButtonClass, 101, BS_AUTORADIOBUTTON, Rect{}, u"B");
  Hwnd other = Child(dlg, kButtonClass, 102, WS_GROUP | BS_AUTORADIOBUTTON, Rect{}, u"C");
  button::SetCheck(other, BST_CHECKED);
  log.clear();
  s.Click(b);
  s.PressKey(VK_SPACE);
  s.PressKey(VK_RETURN);  // the focused push button is the one Enter presses
  EXPECT_EQ(Commands(), (Log{"command 3/0", "command 3/0", "command 3/0"}));
  s.Click(r1);
  s.Click(r2);
  EXPECT_EQ(button::GetCheck(r1), BST_UNCHECKED);
  EXPECT_EQ(button::GetCheck(r2), BST_CHECKED);
  EXPECT_EQ(button::GetCheck(other), BST_CHECKED);
  CheckRadioButton(dlg, 100, 101, 100);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 100), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 101), BST_UNCHECKED);
  // Disabled windows take no mouse input.
  s.EnableWindow(b, false);
  log.clear();
  s.Click(b);
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace wintest
