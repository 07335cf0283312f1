#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ControlTest.h"

namespace wintest {
namespace {

using ComboBoxControlTest = ControlTest;

TEST_F(ComboBoxControlTest, ComboBoxesWithAndWithoutEditPart) {
  Hwnd list = Child(dlg, kComboBoxClass, 40, CBS_DROPDOWNLIST | WS_TABSTOP, Rect{0, 0, 100, 120});
  Hwnd edit = Child(dlg, kComboBoxClass, 41, CBS_DROPDOWN | WS_TABSTOP, Rect{0, 30, 100, 150});
  EXPECT_EQ(s.GetRectInParent(list).Height(), 13 + kComboEditExtra);
  EXPECT_EQ(combobox::GetDroppedHeight(list), 120);
  for (Hwnd c : {list, edit}) {
    combobox::AddString(c, u"one");
    combobox::AddString(c, u"two");
  }
  combobox::SetCurSel(list, 1);
  EXPECT_EQ(s.GetWindowText(list), u"two");
  log.clear();
  combobox::ChooseItem(list, 0);
  EXPECT_EQ(s.GetWindowText(list), u"one");
  s.SetFocus(edit);
  s.TypeText(u"x");
  EXPECT_EQ(s.GetWindowText(edit), u"x");
  EXPECT_EQ(combobox::GetCurSel(edit), -1);
  // Set-focus 3, drop-down 7, selection 1, end-ok 9, close-up 8, kill-focus 4; edit-update 6, edit-change 5.
  EXPECT_EQ(Commands(), (Log{"command 40/3", "command 40/7", "command 40/1", "command 40/9", "command 40/8",
                             "command 40/4", "command 41/3", "command 41/6", "command 41/5"}));
}

}  // namespace
}  // namespace wintest
