/*
 * Checks combo boxes with and without an edit part, and the popup list that opens under them.
 * Choices are made by code, mouse and keys, and the parent's logged commands show the order of
 * opening, selecting, ending and closing. Later steps shrink the screen and the control to test
 * where the list goes and how much it shows.
 */
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ControlTest.h"

namespace wintest {
namespace {

using ComboBoxControlTest = ControlTest;

TEST_F(ComboBoxControlTest, ComboBoxesWithAndWithoutEditPart) {
  Hwnd list = Child(dlg, kComboBoxClass, 40, CBS_DROPDOWNLIST | WS_TABSTOP, Rect{0, 0, 100, 120});
  Hwnd edit = Child(dlg, kComboBoxClass, 41, CBS_DROPDOWN | WS_TABSTOP, Rect{0, 30, 100, 150});
  // The closed control takes one text row plus its extra; the 120 pixels given at creation are
  // kept as the dropped height.
  EXPECT_EQ(s.GetRectInParent(list).Height(), 13 + kComboEditExtra);
  EXPECT_EQ(combobox::GetDroppedHeight(list), 120);
  for (Hwnd c : {list, edit}) {
    combobox::AddString(c, u"one");
    combobox::AddString(c, u"two");
  }
  combobox::SetCurSel(list, 1);
  EXPECT_EQ(s.GetWindowText(list), u"two");
  log.clear();
  // Unlike SetCurSel, this plays a user's choice, including the focus, so the whole series of
  // notifications is raised.
  combobox::ChooseItem(list, 0);
  EXPECT_EQ(s.GetWindowText(list), u"one");
  s.SetFocus(edit);
  s.TypeText(u"x");
  EXPECT_EQ(s.GetWindowText(edit), u"x");
  // Typing in the edit part leaves no item selected.
  EXPECT_EQ(combobox::GetCurSel(edit), -1);
  // Set-focus 3, drop-down 7, selection 1, end-ok 9, close-up 8, kill-focus 4; edit-update 6, edit-change 5.
  EXPECT_EQ(Commands(), (Log{"command 40/3", "command 40/7", "command 40/1", "command 40/9", "command 40/8",
                             "command 40/4", "command 41/3", "command 41/6", "command 41/5"}));
}

TEST_F(ComboBoxControlTest, TheDroppedListIsAPopupThatPicksOnReleaseAndCancelsOnAPressOutside) {
  Hwnd combo = Child(dlg, kComboBoxClass, 40, CBS_DROPDOWNLIST | WS_TABSTOP, Rect{10, 10, 110, 200});
  Hwnd other = Child(dlg, u"Button", 41, BS_PUSHBUTTON | WS_TABSTOP, Rect{200, 10, 260, 30});
  for (const char16_t* t : {u"one", u"two", u"three"}) combobox::AddString(combo, t);
  s.SetFocus(combo);
  log.clear();
  s.Click(combo);
  const Hwnd list = combobox::GetDroppedList(combo);
  ASSERT_NE(list, kNoWindow);
  const Rect cr = s.GetWindowRect(combo);
  const Rect lr = s.GetWindowRect(list);
  const int itemH = 13 + 2;
  EXPECT_EQ(lr, (Rect{cr.left, cr.bottom, cr.right, cr.bottom + 3 * itemH + 2}));  // all three fit
  // The list is a top-level window of its own. The focus stays with the combo box, so keys still
  // go there, while the capture lets the list see presses outside it.
  EXPECT_EQ(s.GetTopLevel(list), list);
  EXPECT_EQ(s.GetFocus(), combo);
  EXPECT_EQ(s.GetCapture(), list);
  // With rows of 15 pixels, y 18 falls in the second one.
  s.Click(list, Point{5, itemH + 3});
  EXPECT_EQ(s.GetWindowText(combo), u"two");
  EXPECT_FALSE(s.IsWindow(list));
  EXPECT_EQ(s.GetCapture(), kNoWindow);

  s.Click(combo);
  s.Click(other);  // closes the list and does not press the button
  EXPECT_FALSE(combobox::GetDroppedState(combo));
  EXPECT_EQ(s.GetFocus(), combo);
  // Drop-down 7, selection 1, end-ok 9, close-up 8; drop-down, end-cancel 10, close-up.
  EXPECT_EQ(Commands(), (Log{"command 40/7", "command 40/1", "command 40/9", "command 40/8", "command 40/7",
                             "command 40/10", "command 40/8"}));

  // Keys: arrows move the selection, Enter and Escape end the drop-down without ending the dialog.
  log.clear();
  s.PressKey(VK_F4);
  s.PressKey(VK_DOWN);
  EXPECT_EQ(s.GetWindowText(combo), u"three");
  s.PressKey(VK_DOWN);  // the last already: no second selection change
  s.PressKey(VK_RETURN);
  s.PressKey(VK_F4);
  s.PressKey(VK_ESCAPE);
  EXPECT_EQ(Commands(), (Log{"command 40/7", "command 40/1", "command 40/9", "command 40/8", "command 40/7",
                             "command 40/10", "command 40/8"}));

  // A list with no room below opens above; one that cannot show every item shows what fits.
  s.SetScreenRect(Rect{0, 0, 1280, cr.bottom + 20});
  combobox::SetCurSel(combo, 2);
  // The screen now ends 20 pixels below the combo box, too little for a list of 3 * 15 + 2 = 47.
  combobox::ShowDropDown(combo, true);
  EXPECT_EQ(s.GetWindowRect(combobox::GetDroppedList(combo)).bottom, cr.top);
  combobox::ShowDropDown(combo, false);
  // After 21 pixels for the closed part and 2 for the border, 30 remain, which is two of the four
  // items.
  Hwnd small = Child(dlg, kComboBoxClass, 42, CBS_DROPDOWNLIST, Rect{10, 100, 110, 100 + 21 + 2 * itemH + 2});
  for (const char16_t* t : {u"a", u"b", u"c", u"d"}) combobox::AddString(small, t);
  // The tall screen is restored first, so that the control's own height is what limits the list.
  s.SetScreenRect(Rect{0, 0, 1280, 1024});
  combobox::ShowDropDown(small, true);
  EXPECT_EQ(s.GetClientRect(combobox::GetDroppedList(small)).Height(), 2 * itemH);
  // Saved beforehand, since a destroyed combo box cannot be asked for its list. Destroying it
  // while open must also close the popup and release the capture.
  const Hwnd smallList = combobox::GetDroppedList(small);
  s.DestroyWindow(small);
  EXPECT_FALSE(s.IsWindow(smallList));
  EXPECT_EQ(s.GetCapture(), kNoWindow);
}

}  // namespace
}  // namespace wintest
