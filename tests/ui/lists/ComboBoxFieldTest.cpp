/*
 * Checks how combo box fields carry selections between their control and a bound variable, and
 * which changes they report. Items added before attaching are held back and put into the control
 * by AttachAndLoad. After that, selections made from code stay silent, while ChooseItem stands for
 * a user whose choice raises events and commits. The typed fields also write the chosen item's
 * number into the member they are bound to.
 */
#include <cstdint>

#include "common/ListTestSupport.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "ui/lists/ComboBoxField.h"

using namespace listtest;

namespace {

class ComboFieldTest : public ListDialogTest {};

TEST_F(ComboFieldTest, SetSelectionIsSilentAndAUsersChoiceRaisesCodeTwoOnce) {
  CHVComboBoxField field(kCombo);
  for (const char16_t* t : {u"a", u"b", u"c"}) field.AddItemText(t);
  Events sel;
  sel.Listen(field.SelChangedEvents(), kEventSelChanged);
  AttachAndLoad(field);
  EXPECT_EQ(field.SetSelection(1, true), 1);
  EXPECT_EQ(field.GetSelection(), 1);
  EXPECT_TRUE(sel.codes.empty());
  EXPECT_FALSE(editor.IsModified());

  combobox::ChooseItem(Item(kCombo), 2);
  System().DispatchPending();
  EXPECT_EQ(sel.values, std::vector<int>{2});
  EXPECT_EQ(field.GetSelectedItems(), std::vector<int>{2});
  EXPECT_TRUE(field.IsItemSelected(2));
  EXPECT_TRUE(editor.IsModified());
}

TEST_F(ComboFieldTest, PendingItemsLandOnTheirTextsInASortedCombo) {
  CHVComboBoxField field(kSortedCombo);
  EXPECT_EQ(field.SelectItemByText(u"b", true), -1);  // needs the control
  field.AddItem(u"c", 3, false);
  field.AddItem(u"b", 2, true);
  field.AddItem(u"a", 1, false);
  // Sorting turns c, b, a into a, b, c. Values and the pending selection must follow their texts:
  // value 3 ends at index 2, and the selected b at index 1.
  AttachAndLoad(field);
  EXPECT_EQ(field.GetItemText(0).Text(), u"a");
  EXPECT_EQ(field.GetItemValue(2), 3);
  EXPECT_EQ(field.GetSelection(), 1);
  EXPECT_EQ(field.GetItemText(9).Text(), u"");
  EXPECT_EQ(field.SelectItemByText(u"C", true), 2);
  EXPECT_EQ(field.GetSelection(), 2);
  // A text that is not found answers -1 and leaves the selection alone.
  EXPECT_EQ(field.SelectItemByText(u"z", true), -1);
  EXPECT_EQ(field.GetSelection(), 2);
}

// A combo that counts how often it was asked before a selection change.
class AskingCombo : public CHVComboBoxField {
 public:
  using CHVComboBoxField::CHVComboBoxField;
  // Counts the question and gives the answer set by the test; false refuses the change.
  bool CanChangeSelection() override {
    ++asked;
    return answer;
  }
  void OnDropDown() override { ++dropped; }
  int asked = 0;
  int dropped = 0;
  bool answer = true;
};

TEST_F(ComboFieldTest, ARefusedChangeSkipsTheCommitButStillRaisesTheEvent) {
  AskingCombo field(kCombo);
  field.AddItemText(u"a");
  field.AddItemText(u"b");
  Events sel;
  sel.Listen(field.SelChangedEvents(), kEventSelChanged);
  AttachAndLoad(field);
  // Attaching may already have asked, so the count starts again here.
  field.asked = 0;
  field.answer = false;
  combobox::ChooseItem(Item(kCombo), 1);
  EXPECT_EQ(field.asked, 1);
  EXPECT_EQ(field.dropped, 1);
  EXPECT_FALSE(editor.IsModified());
  EXPECT_EQ(sel.Count(kEventSelChanged), 1);
  // Selecting by text asks only when the index differs from the remembered one.
  field.asked = 0;
  // The refused choice still counts as the remembered index, 1. Selecting b therefore asks
  // nothing, while a, at index 0, asks once.
  field.SelectItemByText(u"b", true);
  EXPECT_EQ(field.asked, 0);
  field.SelectItemByText(u"a", true);
  EXPECT_EQ(field.asked, 1);
}

TEST_F(ComboFieldTest, TypedComboShowsTheMemberAndCommitsTheChosenNumber) {
  std::int16_t member = 20;
  CHVComboBoxTypedField<std::int16_t> field(kCombo, &member);
  field.AddItem(u"A", 10, false);
  field.AddItem(u"B", 20, false);
  Events changed;
  changed.Listen(field.ChangedEvents(), kEventValueChanged);
  AttachAndLoad(field);
  EXPECT_EQ(field.GetBoundData(), &member);
  // The member's 20 matches the number of item B, which is index 1.
  EXPECT_EQ(field.GetSelection(), 1);
  EXPECT_EQ(System().GetWindowText(Item(kCombo)), u"B");
  EXPECT_TRUE(changed.codes.empty());

  combobox::ChooseItem(Item(kCombo), 0);
  EXPECT_EQ(member, 10);
  // The event carries the index 0, whereas the member receives the item's number, 10.
  EXPECT_EQ(changed.values, std::vector<int>{0});

  // A refresh re-selects the remembered selection without reading the member again.
  member = 20;
  field.UpdateControl();
  EXPECT_EQ(field.GetSelection(), 0);
}

TEST_F(ComboFieldTest, TypedComboItemAddedSelectedOverridesTheMember) {
  int member = 10;
  auto field = MakeIntComboField(kCombo, &member);
  // SetChoice takes number and text in either order; the flag at the end marks the item to select.
  field->SetChoice(10, u"ten", false);
  field->SetChoice(u"twenty", 20, true);
  AttachAndLoad(*field);
  // The item added as selected wins over the member's 10, and attaching writes its 20 back.
  EXPECT_EQ(member, 20);
  EXPECT_EQ(field->GetSelection(), 1);
  field->SetChoice(CHVComboBoxTypedField<int>::kClearChoices, u"", false);
  EXPECT_EQ(field->GetItemCount(), 0);
  // Nothing selected: no commit.
  EXPECT_FALSE(field->CommitChange());
  EXPECT_EQ(member, 20);
}

TEST_F(ComboFieldTest, TypedComboOverPointerItemsCommitsTheIndex) {
  unsigned short member = 0;
  int a = 0, b = 0;
  CHVComboBoxTypedField<unsigned short> field(kCombo, &member);
  field.AddItemWithPointer(u"a", &a, false);
  field.AddItemWithPointer(u"b", &b, true);
  AttachAndLoad(field);
  EXPECT_EQ(member, 0);  // pointer items leave the member alone at attach
  EXPECT_TRUE(field.CommitChange());
  // Pointer items have no number to store, so the commit writes the index of b.
  EXPECT_EQ(member, 1);
  EXPECT_EQ(field.GetItemPointer(1), &b);
}

TEST_F(ComboFieldTest, ViewComboIsCreatedAsADropDownList) {
  // Given an editor and a rectangle, the field creates its own window at once, so no attach step
  // is needed before adding items.
  CHVComboBoxField field(&editor, Rect{0, 0, 100, 100}, 0, 301);
  ASSERT_TRUE(field.HasWindow());
  EXPECT_EQ(System().GetStyle(field.GetSafeHwnd()) & 0x3u, static_cast<std::uint32_t>(CBS_DROPDOWNLIST));
  field.AddItem(u"x", 7, true);
  EXPECT_EQ(field.GetSelection(), 0);
  EXPECT_EQ(field.GetItemValue(0), 7);
}

}  // namespace
