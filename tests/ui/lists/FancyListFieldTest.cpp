/*
 * Checks the colour list control: its message window, the arrow keys, drawing, and the colours
 * kept beside the items. Ctrl with an arrow key is not carried out by the control itself; it posts
 * a request that arrives in OnMoveEntry once messages are dispatched, and MovingList records it
 * there. Plain arrows move the selection directly. Colours live in the list field and must change
 * with each insert, delete and clear, before attaching as well as after.
 */
#include "common/ListTestSupport.h"
#include "platform/win/controls/ListBoxControl.h"
#include "ui/lists/FancyListField.h"

using namespace listtest;

namespace {

class EditorWithSubEditors : public CHVEditorBase {};

// A fancy list that records the move requests it receives.
class MovingList : public CHVFancyListCtrl {
 public:
  using CHVFancyListCtrl::CHVFancyListCtrl;
  std::vector<std::pair<unsigned, int>> moves;

 protected:
  // Receives the key code and the index of the entry to move. Nothing is moved here, so the list
  // stays as it was and only the request is checked.
  int OnMoveEntry(unsigned key, int index) override {
    moves.emplace_back(key, index);
    return 1;
  }
};

class FancyListTest : public ListDialogTest {
 protected:
  MovingList& Make(int id, int count) {
    auto* ctrl = new MovingList(&owner, id);  // owned by the editor
    // Items are named a, b, c and so on, with the index as value and a red that grows by 10: item
    // 1 is b in Rgb(20, 0, 0). A count above 25 would take red past 255. They are inserted before
    // attaching and so start out as pending items.
    for (int i = 0; i < count; ++i)
      ctrl->InsertItem(i, CStr::FromUtf8(std::string(1, static_cast<char>('a' + i))), i, false,
                       Rgb(10 * (i + 1), 0, 0));
    owner.SetEditorWindow(dialog);
    EXPECT_TRUE(owner.AttachFields());
    return *ctrl;
  }
  std::vector<int> Selected(Hwnd list) { return listbox::GetSelItems(list); }

  EditorWithSubEditors owner;
};

TEST_F(FancyListTest, EachListHasItsOwnMessageWindowClass) {
  MovingList& first = Make(kFancyList, 0);
  auto* second = new MovingList(&owner, kFancyMulti);
  EXPECT_NE(first.GetWindowClassName(), second->GetWindowClassName());
  // The class names differ between lists but share these 16 characters.
  EXPECT_EQ(first.GetWindowClassName().Left(16).Text(), u"CHVFancyListCtrl");
  EXPECT_EQ(System().GetWindowText(first.GetMessageWindow()), u"CHVFancyListCtrl");
  EXPECT_EQ(System().GetClassName(first.GetMessageWindow()), first.GetWindowClassName().Text());
  EXPECT_EQ(System().GetParent(first.GetMessageWindow()), kNoWindow);
  ASSERT_NE(first.GetListField(), nullptr);
  EXPECT_EQ(owner.FindFieldById(kFancyList), first.GetListField());
}

TEST_F(FancyListTest, CtrlArrowsPostMoveRequestsExceptAtTheEnds) {
  MovingList& ctrl = Make(kFancyList, 5);
  const Hwnd list = Item(kFancyList);
  ctrl.GetListField()->SetSelection(2, true);
  // The caret is on the last of five items, so there is nowhere to move down and no request is
  // posted.
  listbox::SetCaretIndex(list, 4);
  Key(list, VK_DOWN, kCtrl);
  EXPECT_TRUE(ctrl.moves.empty());

  listbox::SetCaretIndex(list, 2);
  System().SetFocus(list);
  System().PressKey(VK_DOWN, kCtrl);
  System().DispatchPending();  // the key, then the posted request
  // The request holds key 40 for the down arrow and index 2, the caret's item before any move.
  EXPECT_EQ(ctrl.moves, (std::vector<std::pair<unsigned, int>>{{40u, 2}}));
  EXPECT_EQ(listbox::GetCurSel(list), 2);

  listbox::SetCaretIndex(list, 0);
  Key(list, VK_UP, kCtrl);
  EXPECT_EQ(ctrl.moves.size(), 1u);
  listbox::SetCaretIndex(list, 1);
  Key(list, VK_UP, kCtrl);
  EXPECT_EQ(ctrl.moves.back(), (std::pair<unsigned, int>{38u, 1}));
}

TEST_F(FancyListTest, PlainArrowsMoveASingleSelection) {
  MovingList& ctrl = Make(kFancyMulti, 5);
  const Hwnd list = Item(kFancyMulti);
  CHVFancyListField& field = *ctrl.GetListField();
  // Items 0, 4 and 1 are selected when the key arrives, so the result of item 2 alone shows that
  // the arrow clears the others.
  field.SelectItemRaw(0, true);
  field.SelectItemRaw(4, true);
  field.SetSelection(1, true);
  listbox::SetCaretIndex(list, 1);
  Key(list, VK_DOWN);
  EXPECT_EQ(Selected(list), std::vector<int>{2});
  EXPECT_EQ(field.GetSelection(), 2);
  EXPECT_TRUE(ctrl.moves.empty());
  Key(list, VK_UP);
  EXPECT_EQ(Selected(list), std::vector<int>{1});
}

TEST_F(FancyListTest, ItemsAreDrawnInTheirColours) {
  MovingList& ctrl = Make(kFancyList, 2);
  CHVFancyListField& field = *ctrl.GetListField();
  field.AddItemText(u"z");  // no colour entry: black
  field.SetSelection(1, true);
  const Hwnd list = Item(kFancyList);
  System().InvalidateRect(list, nullptr, true);
  System().UpdateWindow(list);
  const RecordingDeviceContext* paint = System().LastPaint(list);
  ASSERT_NE(paint, nullptr);
  std::vector<std::pair<std::u16string, ColorRef>> texts;
  for (const auto& call : paint->Calls())
    if (call.op == RecordingDeviceContext::Op::Text) texts.emplace_back(call.text, call.color);
  // The selected b is drawn in white instead of its own Rgb(20, 0, 0).
  EXPECT_EQ(texts,
            (std::vector<std::pair<std::u16string, ColorRef>>{{u"a", Rgb(10, 0, 0)}, {u"b", 0xFFFFFFu}, {u"z", 0u}}));
  // Each saved drawing state must have been restored by the end of painting.
  EXPECT_EQ(paint->SavedDepth(), 0);
}

TEST_F(FancyListTest, InsertDeleteAndClearKeepColoursInStep) {
  auto* ctrl = new MovingList(&owner, kFancyList);
  ctrl->InsertItem(0, u"b", 2, false, Rgb(0, 0, 2));
  // Inserting at 0 pushes b to index 1, which is the item deleted next.
  ctrl->InsertItem(0, u"a", 1, false, Rgb(0, 0, 1));
  ctrl->DeleteItem(1);  // before attach: the pending item goes too
  EXPECT_EQ(ctrl->GetListField()->GetColors(), std::vector<ColorRef>{Rgb(0, 0, 1)});
  ctrl->InsertItem(1, u"c", 3, false, Rgb(0, 0, 3));
  owner.SetEditorWindow(dialog);
  ASSERT_TRUE(owner.AttachFields());
  EXPECT_EQ(Texts(Item(kFancyList)), (std::vector<std::u16string>{u"a", u"c"}));
  // After attaching, a delete must reach the control and the colours together, or c would be drawn
  // in the colour of a.
  ctrl->DeleteItem(0);
  EXPECT_EQ(Texts(Item(kFancyList)), std::vector<std::u16string>{u"c"});
  EXPECT_EQ(ctrl->GetListField()->GetColors(), std::vector<ColorRef>{Rgb(0, 0, 3)});
  ctrl->ClearItems();
  EXPECT_EQ(listbox::GetCount(Item(kFancyList)), 0);
  EXPECT_TRUE(ctrl->GetListField()->GetColors().empty());
}

}  // namespace
