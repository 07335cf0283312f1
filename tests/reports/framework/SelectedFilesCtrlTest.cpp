#include "common/ListTestSupport.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/framework/SelectedFilesCtrl.h"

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

  const std::vector<CStr> before = chosen;
  Move(VK_UP, 0);
  Move(VK_DOWN, 2);
  EXPECT_EQ(chosen, before);
}

}  // namespace
