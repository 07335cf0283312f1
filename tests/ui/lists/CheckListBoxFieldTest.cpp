/*
 * Checks that a check list box field keeps its ticks apart from its highlighted item, for items
 * queued before the control exists and for clicks afterwards. Fields are filled first and then
 * attached with AttachAndLoad. Events objects record the codes and values raised.
 */
#include "common/ListTestSupport.h"
#include "ui/lists/CheckListBoxField.h"

using namespace listtest;

namespace {

class CheckListTest : public ListDialogTest {};

TEST_F(CheckListTest, PendingTicksAndOwnerDrawStylesAfterAttach) {
  CHVCheckListBoxField field(kCheckList);
  Events sel;
  sel.Listen(field.SelChangedEvents(), kEventSelChanged);
  field.AddItem(u"one", 1, false);
  field.AddItem(u"two", 2, true);
  AttachAndLoad(field);
  const Hwnd list = Item(kCheckList);
  EXPECT_EQ(System().GetStyle(list) & 0x50u, 0x50u);
  EXPECT_FALSE(CCheckListBoxIsChecked(field, 0));
  EXPECT_TRUE(CCheckListBoxIsChecked(&field, 1));
  EXPECT_EQ(field.GetItemValue(1), 2);
  EXPECT_EQ(listbox::GetCurSel(list), 0);  // item 0 highlighted at attach, silently
  EXPECT_TRUE(sel.codes.empty());
  // The text matches in any case, and in this list selecting an item means ticking it.
  EXPECT_EQ(field.SelectItemByText(u"ONE", true), 0);
  EXPECT_TRUE(field.IsChecked(0));
}

TEST_F(CheckListTest, UserChecksAndSelectionsRaiseTheirCodes) {
  CHVCheckListBoxField field(kCheckList);
  for (const char16_t* t : {u"a", u"b", u"c"}) field.AddItemText(t);
  Events checks, sel, clicks;
  checks.Listen(field.CheckedEvents(), kEventCheckChanged);
  sel.Listen(field.SelChangedEvents(), kEventSelChanged);
  clicks.Listen(field.ClickedEvents(), kEventDoubleClicked);
  AttachAndLoad(field);
  const Hwnd list = Item(kCheckList);

  // A click in the check square toggles the check.
  Rect r = listbox::GetItemRect(list, 2);
  // An x of 2 falls in the check square; the double click below uses 40, which lies on the text.
  System().Click(list, Point{2, r.top + 2});
  System().DispatchPending();
  EXPECT_EQ(checks.values, std::vector<int>{2});
  EXPECT_TRUE(field.IsChecked(2));
  EXPECT_EQ(field.GetSelection(), 2);
  EXPECT_TRUE(editor.IsModified());

  // Cleared so that the next check sees only the effect of the selection click.
  editor.SetModified(false);
  ClickItem(list, 1);
  EXPECT_EQ(sel.values, std::vector<int>{1});
  EXPECT_FALSE(editor.IsModified());  // a selection change commits nothing

  System().DoubleClick(list, Point{40, r.top + 2});
  System().DispatchPending();
  EXPECT_EQ(clicks.Count(kEventDoubleClicked), 1);

  EXPECT_EQ(field.SetCheckNotify(0, true), 0);
  EXPECT_EQ(checks.values, (std::vector<int>{2, 0}));
  EXPECT_EQ(field.SelectItemNotify(0, false), 0);
  EXPECT_FALSE(field.IsChecked(0));
  // The earlier values were 2 and 0; unticking item 0 raises the third.
  EXPECT_EQ(checks.values.size(), 3u);
}

}  // namespace
