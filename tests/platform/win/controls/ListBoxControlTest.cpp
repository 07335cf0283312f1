/*
 * Exercises list boxes with added strings, clicks and keys, and checks the selection, the check
 * marks and the messages the owner receives. The first box is sorted. The second has check
 * squares, and there the dialog can decide what a key does and is asked to draw the items.
 */
#include "platform/win/controls/ControlTest.h"
#include "platform/win/controls/ListBoxControl.h"

namespace wintest {
namespace {

using ListBoxControlTest = ControlTest;

TEST_F(ListBoxControlTest, ListBoxSortsFindsAndNotifiesOnlyUserSelection) {
  Hwnd lb = Child(dlg, kListBoxClass, 20, LBS_SORT | LBS_NOTIFY | WS_TABSTOP, Rect{0, 0, 100, 130});
  for (const char16_t* t : {u"pear", u"Apple", u"fig"}) listbox::AddString(lb, t);
  EXPECT_EQ(listbox::GetText(lb, 0), u"Apple");
  EXPECT_EQ(listbox::GetText(lb, 2), u"pear");
  // The search ignores case but needs the whole text, so FIG finds fig and fi finds nothing.
  EXPECT_EQ(listbox::FindStringExact(lb, -1, u"FIG"), 1);
  EXPECT_EQ(listbox::FindStringExact(lb, -1, u"fi"), LB_ERR);
  // Nearly the largest pointer-sized value, which would be damaged if item data went through a
  // narrower type.
  std::uintptr_t big = ~std::uintptr_t{0} - 5;
  listbox::SetItemData(lb, 1, big);
  EXPECT_EQ(listbox::GetItemData(lb, 1), big);
  log.clear();
  listbox::SetCurSel(lb, 0);
  EXPECT_TRUE(Commands().empty());
  s.Click(lb, Point{5, 13 + 2});  // second row (13 px items)
  EXPECT_EQ(listbox::GetCurSel(lb), 1);
  s.PressKey(VK_DOWN);
  EXPECT_EQ(listbox::GetCurSel(lb), 2);
  s.DoubleClick(lb, Point{5, 2});
  // The click and the Down key give one line each, the double click gives a selection line and
  // then 20/2, and SetCurSel gave none.
  EXPECT_EQ(Commands(), (Log{"command 20/1", "command 20/1", "command 20/1", "command 20/2"}));
}

TEST_F(ListBoxControlTest, CheckListAndKeyToItemHook) {
  Hwnd lb = Child(dlg, kListBoxClass, 21, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY);
  listbox::EnableChecks(lb, true);
  listbox::AddString(lb, u"a");
  listbox::AddString(lb, u"b");
  s.Click(lb, Point{3, 3});  // inside the check square
  EXPECT_EQ(listbox::GetCheck(lb, 0), 1);
  EXPECT_EQ(listbox::GetCurSel(lb), -1);
  s.PressKey(VK_SPACE);
  EXPECT_EQ(listbox::GetCheck(lb, 0), 0);
  // The hook below reads this by reference, so a new value changes the answer to the next key.
  int answer = -2;
  spy.onMessage = [&](const MessageCall& c, LResult& r) {
    if (c.Msg() != WM_VKEYTOITEM) return false;
    r = answer;
    return true;
  };
  s.PressKey(VK_DOWN);
  EXPECT_EQ(listbox::GetCurSel(lb), -1);  // -2: the owner handled the key
  answer = -1;
  s.PressKey(VK_DOWN);
  EXPECT_EQ(listbox::GetCurSel(lb), 0);
  // Owner-drawn items are drawn by the parent, with their data and selection.
  std::vector<std::pair<int, unsigned>> drawn;
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_DRAWITEM) {
      auto* di = reinterpret_cast<DrawItemStruct*>(c.msg.lParam);
      drawn.emplace_back(di->itemId, di->itemState & ODS_SELECTED);
    }
    return false;
  };
  s.UpdateWindow(lb);
  EXPECT_EQ(drawn, (std::vector<std::pair<int, unsigned>>{{0, ODS_SELECTED}, {1, 0}}));
  // One is for the click on the check square and one for the space key.
  EXPECT_EQ(std::count(log.begin(), log.end(), "command 21/40"), 2);
}

}  // namespace
}  // namespace wintest
