/*
 * Drives the list of chosen report files through Ctrl+Up and Ctrl+Down and checks that the row and
 * its path move together. The control works directly on the `chosen` vector, so the tests compare
 * that vector with the texts in the list box. Make must run first, since it creates the control
 * and attaches it to the dialog's list.
 */
#include <string>

#include "common/ListTestSupport.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/framework/selection/SelectedFilesCtrl.h"

using namespace listtest;

namespace {

class SelectedFilesCtrlTest : public ListDialogTest {
 protected:
  CSelectedFilesCtrl& Make() {
    auto* ctrl = new CSelectedFilesCtrl(&owner, chosen, 25, kFancyList);  // owned by the editor
    owner.SetEditorWindow(dialog);
    EXPECT_TRUE(owner.AttachFields());
    return *ctrl;
  }
  // The caret row is the one that moves, so it is set before the key is sent.
  void Move(unsigned vk, int caret) {
    listbox::SetCaretIndex(Item(kFancyList), caret);
    Key(Item(kFancyList), vk, kCtrl);
  }

  CHVEditorBase owner;
  std::vector<CStr> chosen{CStr(u"/s/A.SMP"), CStr(u"/s/B.SMP"), CStr(u"/s/C.SMP")};
};

TEST_F(SelectedFilesCtrlTest, MovesReorderTheChosenPathsAndStopAtTheEnds) {
  CSelectedFilesCtrl& ctrl = Make();
  const Hwnd list = Item(kFancyList);
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"/s/A.SMP", u"/s/B.SMP", u"/s/C.SMP"}));
  EXPECT_EQ(listbox::GetCurSel(list), 0);

  Move(VK_DOWN, 0);
  EXPECT_EQ(chosen, (std::vector<CStr>{CStr(u"/s/B.SMP"), CStr(u"/s/A.SMP"), CStr(u"/s/C.SMP")}));
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"/s/B.SMP", u"/s/A.SMP", u"/s/C.SMP"}));
  EXPECT_EQ(ctrl.GetListField()->GetSelection(), 1);
  EXPECT_TRUE(owner.IsModified());

  Move(VK_UP, 2);
  EXPECT_EQ(chosen, (std::vector<CStr>{CStr(u"/s/B.SMP"), CStr(u"/s/C.SMP"), CStr(u"/s/A.SMP")}));
  EXPECT_EQ(ctrl.GetListField()->GetSelection(), 1);

  // At either end the key changes nothing; the order does not wrap around.
  const std::vector<CStr> before = chosen;
  Move(VK_UP, 0);
  Move(VK_DOWN, 2);
  EXPECT_EQ(chosen, before);
}

TEST_F(SelectedFilesCtrlTest, AMoveKeepsTheScrollPositionUnlessThatHidesTheMovedRow) {
  chosen.clear();
  for (int i = 0; i < 40; ++i) chosen.push_back(CStr::FromUtf8("/s/N" + std::to_string(100 + i) + ".SMP"));
  Make();
  const Hwnd list = Item(kFancyList);
  const int visible = System().GetClientRect(list).Height() / listbox::GetItemHeight(list);
  // The bounds keep the rows used below apart from the first two moves and inside the 40 entries.
  ASSERT_GT(visible, 4);
  ASSERT_LT(visible, 30);
  listbox::SetTopIndex(list, 5);
  Move(VK_DOWN, 6);
  EXPECT_EQ(listbox::GetTopIndex(list), 5);
  Move(VK_UP, 5);  // to row 4, above the top: it becomes the top
  EXPECT_EQ(listbox::GetTopIndex(list), 4);
  Move(VK_DOWN, 4 + visible - 1);  // past the last row in view: the list scrolls one row
  EXPECT_EQ(listbox::GetTopIndex(list), 5);
  // With 10 visible rows and the top at 4, the last row in view is 13; its entry N113 moves to row
  // 14 and the top becomes 5.
  EXPECT_EQ(chosen[static_cast<size_t>(4 + visible)],
            CStr::FromUtf8("/s/N" + std::to_string(100 + 3 + visible) + ".SMP"));
}

}  // namespace
