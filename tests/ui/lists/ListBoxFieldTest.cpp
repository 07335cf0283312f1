/*
 * Tests CHVListBoxField in its two states. Before attaching, items wait in the field's own pending
 * list; AttachAndLoad then moves them into the list control, and from there on a sorted control
 * decides their indices. The tests drive the control with simulated input or direct calls and
 * compare its contents with what the field reports, while Events objects record the notices
 * raised. The editor and dialog come from the ListDialogTest fixture.
 */
#include "common/ListTestSupport.h"
#include "foundation/files/FileSpec.h"
#include "platform/win/controls/ListBoxControl.h"
#include "ui/lists/CheckListBoxField.h"
#include "ui/lists/ListBoxField.h"

using namespace listtest;

namespace {

class ListFieldTest : public ListDialogTest {};

// Pending indices follow the order of adding, and values and selection travel with their texts:
// Cherry moves from 0 to 2 and keeps 30, while the selected Apple moves from 1 to 0.
TEST_F(ListFieldTest, PendingItemsReachSortedControlWithValuesAndSelection) {
  CHVListBoxField field(kSortedList);
  EXPECT_EQ(field.AddItem(u"Cherry", 30, false), 0);
  EXPECT_EQ(field.AddItem(u"Apple", 10, true), 1);
  EXPECT_EQ(field.AddItem(u"Banana", 20, false), 2);
  EXPECT_EQ(field.GetItemCount(), 3);
  AttachAndLoad(field);

  const Hwnd list = Item(kSortedList);
  EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"Apple", u"Banana", u"Cherry"}));
  EXPECT_EQ(field.GetItemValue(0), 10);
  EXPECT_EQ(field.GetItemValue(1), 20);
  EXPECT_EQ(field.GetItemValue(2), 30);
  EXPECT_EQ(field.GetSelection(), 0);
  EXPECT_EQ(listbox::GetCurSel(list), 0);
  EXPECT_TRUE(field.GetPendingItems().empty());

  // After attach the sorted control decides the index.
  EXPECT_EQ(field.AddItem(u"Avocado", 15, false), 1);
  // Avocado sorts between Apple and Banana, so Banana is now at index 2.
  EXPECT_EQ(field.GetItemValue(1), 15);
  // Adding an unselected item leaves the current item alone.
  EXPECT_EQ(listbox::GetCurSel(list), 0);
  // Loading and adding items from code does not count as an edit.
  EXPECT_FALSE(editor.IsModified());
}

// An item added without a value reports kNoItemValue. An unknown index gives -1 for numbers, the
// same as a stored -1 would, and null for pointers.
TEST_F(ListFieldTest, ItemValuesHoldWholePointersAndSignedNumbers) {
  CHVListBoxField numbers(kPlainList);
  numbers.AddItem(u"minus", -5, false);
  numbers.AddItemText(u"none");
  AttachAndLoad(numbers);
  EXPECT_EQ(numbers.GetValueKind(), CHVListBoxBase::kValueNumbers);
  EXPECT_EQ(numbers.GetItemValue(0), -5);
  EXPECT_EQ(numbers.GetItemValue(1), kNoItemValue);
  EXPECT_EQ(numbers.GetItemValue(7), -1);  // unknown index: the list error

  // A 64-bit address (stack addresses lie above 4 GiB) survives the control.
  double target = 0;
  int other = 0;
  CHVListBoxField pointers(kSortedList);
  pointers.AddItemWithPointer(u"b", &target, false);
  pointers.InsertItemWithPointer(0, u"a", &other, false);
  AttachAndLoad(pointers);
  EXPECT_EQ(pointers.GetValueKind(), CHVListBoxBase::kValuePointers);
  EXPECT_EQ(pointers.GetItemPointer(0), &other);
  EXPECT_EQ(pointers.GetItemPointer(1), &target);
  EXPECT_EQ(pointers.GetItemPointer(2), nullptr);
  pointers.SetItemPointer(0, &target);
  EXPECT_EQ(pointers.GetItemPointer(0), &target);
}

// Before attaching, only empty text is looked up, so x is not found although it is pending at 0.
// Afterwards the pending list is empty, so empty text is not found although the control holds such
// an item.
TEST_F(ListFieldTest, FindItemOfEmptyTextLooksOnlyAtPendingItems) {
  CHVListBoxField field(kPlainList);
  field.AddItemText(u"x");
  field.AddItemText(u"");
  EXPECT_EQ(field.FindItem(u""), 1);
  EXPECT_EQ(field.FindItem(u"x"), -1);  // no control yet
  AttachAndLoad(field);
  EXPECT_EQ(field.FindItem(u""), -1);
  EXPECT_EQ(field.FindItem(u"X"), 0);  // the control's search ignores case
  EXPECT_EQ(field.FindItem(u"y"), -1);
}

TEST_F(ListFieldTest, InsertKeepsPositionsAndTheRememberedSelection) {
  CHVListBoxField field(kPlainList);
  field.AddItem(u"a", 1, false);
  field.AddItem(u"c", 3, false);
  EXPECT_EQ(field.InsertItem(1, u"b", 2, false), 1);
  AttachAndLoad(field);
  EXPECT_EQ(Texts(Item(kPlainList)), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  field.SetSelection(2, true);
  // The selection is remembered as an index, not as an item. It stays 2 although the items have
  // shifted and index 2 now holds b, and the new item's selected flag does not change it.
  EXPECT_EQ(field.InsertItem(0, u"first", 0, true), 0);
  EXPECT_EQ(field.GetSelection(), 2);
  EXPECT_EQ(field.GetItemValue(0), 0);
}

TEST_F(ListFieldTest, UserSelectionAndDoubleClickRaiseEventsWithTheCaretIndex) {
  CHVListBoxField field(kPlainList);
  for (const char16_t* t : {u"a", u"b", u"c"}) field.AddItemText(t);
  Events sel, clicks;
  // Listening starts before the attach, so the empty list below proves that loading raises no
  // selection event.
  sel.Listen(field.SelChangedEvents(), kEventSelChanged);
  clicks.Listen(field.ClickedEvents(), kEventDoubleClicked);
  AttachAndLoad(field);
  EXPECT_TRUE(sel.codes.empty());

  ClickItem(Item(kPlainList), 2);
  EXPECT_EQ(sel.values, std::vector<int>{2});
  EXPECT_EQ(field.GetSelection(), 2);
  EXPECT_TRUE(editor.IsModified());
  EXPECT_EQ(sel.events[0].source, static_cast<CHVField*>(&field));
  EXPECT_EQ(sel.events[0].id, kPlainList);

  const Rect second = listbox::GetItemRect(Item(kPlainList), 1);
  // One pixel below the item's top edge lies inside item 1.
  System().DoubleClick(Item(kPlainList), Point{5, second.top + 1});
  System().DispatchPending();
  EXPECT_EQ(clicks.codes, std::vector<int>{kEventDoubleClicked});
  EXPECT_EQ(sel.values, (std::vector<int>{2, 1}));  // the double click's first press selects

  // Selecting from code with the second argument true raises the same event as a click.
  EXPECT_EQ(field.SetSelection(0, true), 0);
  EXPECT_EQ(sel.values, (std::vector<int>{2, 1, 0}));
}

// The window itself stays enabled; it is the field that turns clicks and selection calls away
// until Enable.
TEST_F(ListFieldTest, DisabledListKeepsItsWindowButIgnoresInput) {
  CHVListBoxField field(kPlainList);
  field.AddItemText(u"a");
  field.AddItemText(u"b");
  Events sel;
  sel.Listen(field.SelChangedEvents(), kEventSelChanged);
  AttachAndLoad(field);
  field.Disable();
  EXPECT_TRUE(System().IsWindowEnabled(Item(kPlainList)));
  EXPECT_EQ(field.SelectItemRaw(1, true), -1);
  ClickItem(Item(kPlainList), 1);
  EXPECT_TRUE(sel.codes.empty());
  EXPECT_FALSE(editor.IsModified());

  field.Enable();
  EXPECT_EQ(field.SelectItemRaw(1, true), 1);
}

TEST_F(ListFieldTest, MultipleSelectionStylesSetEachItemsState) {
  CHVListBoxField field(kMultiList);
  for (const char16_t* t : {u"a", u"b", u"c", u"d"}) field.AddItemText(t);
  AttachAndLoad(field);
  EXPECT_TRUE(field.GetSelectedItems().empty());  // loading with nothing remembered selects nothing
  // With multiple selection each call adds to the state: 3 and then 1 leaves both selected,
  // reported in index order.
  EXPECT_EQ(field.SelectItemRaw(3, true), 3);
  EXPECT_EQ(field.SelectItemRaw(1, true), 1);
  EXPECT_EQ(field.GetSelectedItems(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(field.IsItemSelected(3));
  // Index -1 addresses all items and also returns -1, the same result as the failing call with
  // index 9, so the return value alone does not tell success from failure.
  EXPECT_EQ(field.SelectItemRaw(-1, true), -1);  // all items, none of them remembered
  EXPECT_EQ(field.GetSelectedItems().size(), 4u);
  EXPECT_EQ(field.SelectItemRaw(9, true), -1);
}

// Nothing selected stays nothing selected through every refresh (UpdateControl with notices on): no
// item, no event, no edit.
TEST_F(ListFieldTest, MultipleSelectionWithNothingSelectedRemembersNone) {
  CHVListBoxField field(kMultiList);
  for (const char16_t* t : {u"a", u"b", u"c"}) field.AddItemText(t);
  Events sel;
  sel.Listen(field.SelChangedEvents(), kEventSelChanged);
  AttachAndLoad(field);
  EXPECT_EQ(field.GetSelection(), -1);
  for (int refresh = 0; refresh < 2; ++refresh) field.UpdateControl();
  EXPECT_EQ(field.GetSelection(), -1);
  EXPECT_TRUE(field.GetSelectedItems().empty());
  EXPECT_TRUE(sel.codes.empty());
  EXPECT_FALSE(editor.IsModified());

  // A remembered item is restored by a refresh.
  field.SetSelection(1, true);
  // Deselects in the control behind the field's back, so only the field's remembered index 1 can
  // bring the item back.
  listbox::SetSel(Item(kMultiList), 1, false);
  field.UpdateControl();
  EXPECT_EQ(field.GetSelectedItems(), std::vector<int>{1});
}

// The files arrive in the order they were dropped, b before a, even though the list itself is
// sorted.
TEST_F(ListFieldTest, DroppedFilesReachTheDropHandlerInOrder) {
  CHVListBoxField field(kSortedList);
  std::vector<CFileSpec> got;
  int value = 0;
  field.DropEvents().AddBinding(this, kEventFilesDropped, 0, 0, [&](zEvent* e) {
    got = GetDroppedFiles(e);
    value = e->value;
    return 1;
  });
  AttachAndLoad(field);
  field.AddItem(u"x", 1, true);
  System().DropFilesOn(Item(kSortedList), {u"/data/b.SMP", u"/data/a.SMP"});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].GetFullPath().Text(), u"/data/b.SMP");
  EXPECT_EQ(got[1].GetFullPath().Text(), u"/data/a.SMP");
  EXPECT_EQ(value, 0);

  // Emptied first, so that an empty result after the second drop shows that the disabled field
  // passed nothing on.
  got.clear();
  field.Disable();
  System().DropFilesOn(Item(kSortedList), {u"/data/c.SMP"});
  EXPECT_TRUE(got.empty());
}

// Hello takes 5 * 6 = 30 pixels plus 3 + 3, which makes 36. In the tabbed text the tab moves to 8
// * 6 = 48 and b adds 6, so 54 plus 2 + 3 makes 59.
TEST_F(ListFieldTest, HorizontalExtentGrowsToTheWidestText) {
  // The fixed font model: 6 px per character.
  struct Case {
    int id;
    const char16_t* text;
    int extent;
  } cases[] = {
      {kSortedList, u"Hello", 5 * 6 + 3 + 3},
      {kPlainList, u"a\tb", (48 + 6) + 2 + 3},  // tabs every 8 average widths, tabbed width + 2
  };
  for (const Case& c : cases) {
    CHVListBoxField field(c.id);
    AttachAndLoad(field);
    field.AddItemText(c.text);
    EXPECT_EQ(listbox::GetHorizontalExtent(Item(c.id)), c.extent) << c.id;
    field.AddItemText(u"a");  // narrower: unchanged
    EXPECT_EQ(listbox::GetHorizontalExtent(Item(c.id)), c.extent) << c.id;
  }
}

// Clears once while items are pending and once in the control. The item a must not come back with
// the load, so b is at index 0, and the second clear also forgets the selection.
TEST_F(ListFieldTest, ClearItemsEmptiesEitherState) {
  CHVListBoxField field(kPlainList);
  field.AddItem(u"a", 1, true);
  field.ClearItems();
  EXPECT_EQ(field.GetItemCount(), 0);
  EXPECT_EQ(field.GetValueKind(), CHVListBoxBase::kValueNumbers);
  field.AddItem(u"b", 2, true);
  AttachAndLoad(field);
  EXPECT_EQ(field.GetSelection(), 0);
  field.ClearItems();
  EXPECT_EQ(field.GetItemCount(), 0);
  EXPECT_EQ(field.GetSelection(), -1);
}

// No control has the id 999, and the second editor has no window. Both attaches fail without
// losing the items, which stay in the pending list.
TEST_F(ListFieldTest, AttachFailsWithoutWindowOrItemAndKeepsItemsPending) {
  CHVListBoxField missing(999);
  missing.AddItemText(u"a");
  EXPECT_FALSE(missing.AttachToEditor(&editor));
  Editor noWindow;
  CHVListBoxField field(kPlainList);
  field.AddItemText(u"a");
  EXPECT_FALSE(field.AttachToEditor(&noWindow));
  EXPECT_EQ(missing.GetPendingItems().size(), 1u);
  EXPECT_EQ(field.GetPendingItems().size(), 1u);
}

TEST_F(ListFieldTest, ViewListIsCreatedSortedAndTakesInput) {
  // This constructor creates the window at once, so the field has one before it is attached.
  CHVListBoxField field(&editor, Rect{0, 0, 100, 100}, 0, 300);
  ASSERT_TRUE(field.HasWindow());
  EXPECT_EQ(System().GetStyle(field.GetSafeHwnd()) & (LBS_SORT | LBS_NOTIFY),
            static_cast<std::uint32_t>(LBS_SORT | LBS_NOTIFY));
  EXPECT_TRUE(field.AttachToEditor(&editor));
  field.AddItemText(u"b");
  field.AddItemText(u"a");
  // The sorted control puts a before b, so b is found at 1 although it was added first.
  EXPECT_EQ(field.SelectItemByText(u"b", true), 1);
  EXPECT_EQ(listbox::GetCurSel(field.GetSafeHwnd()), 1);
}

}  // namespace
