/*
 * Checks tab geometry, the question asked before a selection changes, and the item data handed to
 * an owner that draws the tabs.
 */
#include "platform/win/commoncontrols/TabControl.h"
#include "platform/win/controls/ControlTest.h"

namespace wintest {
namespace {

using TabControlTest = ControlTest;

TEST_F(TabControlTest, TabSelectionAsksFirstAndOwnerDrawGetsItemData) {
  Hwnd t = Child(dlg, kTabClass, 60, TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED, Rect{0, 0, 300, 100});
  tab::SetItemSize(t, Size{80, 0});
  tab::InsertItem(t, 0, u"One", 11);
  tab::InsertItem(t, 1, u"Two", 22);
  // The first tab starts at 2, so the second runs from 2 + 80 to 162. A height of 0 leaves the
  // default of 20.
  EXPECT_EQ(tab::GetItemRect(t, 1), (Rect{82, 2, 162, 22}));
  EXPECT_EQ(tab::AdjustRect(t, false, Rect{0, 0, 300, 100}), (Rect{4, 24, 296, 96}));
  // True converts the other way, from the display area back to the whole control.
  EXPECT_EQ(tab::AdjustRect(t, true, Rect{4, 24, 296, 96}), (Rect{0, 0, 300, 100}));
  log.clear();
  s.Click(t, Point{100, 10});
  EXPECT_EQ(tab::GetCurSel(t), 1);
  // TCN_SELCHANGING (-552) can still be refused; TCN_SELCHANGE (-551) reports the finished change.
  EXPECT_EQ(Commands(), (Log{"notify -552", "notify -551"}));
  std::vector<std::uintptr_t> data;
  spy.onMessage = [&](const MessageCall& c, LResult& r) {
    if (c.Msg() == WM_DRAWITEM) data.push_back(reinterpret_cast<DrawItemStruct*>(c.msg.lParam)->itemData);
    if (c.Msg() == WM_NOTIFY && reinterpret_cast<NmHdr*>(c.msg.lParam)->code == TCN_SELCHANGING) {
      r = 1;
      return true;
    }
    return false;
  };
  s.Click(t, Point{10, 10});
  EXPECT_EQ(tab::GetCurSel(t), 1);  // refused
  s.UpdateWindow(t);
  EXPECT_EQ(data, (std::vector<std::uintptr_t>{11, 22}));
}

}  // namespace
}  // namespace wintest
