/*
 * Tests check box, radio and push button fields on a dialog with real controls. A check box or
 * radio field is bound to a variable, is attached to the editor and loaded, and then writes each
 * click straight to that variable, raises events and applies its enable rules to other fields.
 * Push buttons are tested for clicks, captions, icons and tooltips. A radio field covers a run of
 * control ids and stores the index of the chosen button, acting towards the editor as a single
 * field.
 */
#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "platform/win/commoncontrols/TooltipControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/RadioField.h"

namespace fieldtest {
namespace {

using ButtonFieldTest = FieldDialogTest;

TEST_F(ButtonFieldTest, CheckBoxSwitchesItsTargetAndWritesAtOnce) {
  short degas = 0;
  CStr name(u"n");
  CHVCheckField check(kCheck, &degas);
  CHVTextEditField target(kEdit, &name, 20);
  check.EnableWhenChecked(&target, true);
  AttachAndLoad(target);
  AttachAndLoad(check);
  EventLog log;
  log.Listen(check.ClickedEvents(), kEventClicked);
  log.Listen(check.ChangedEvents(), kEventValueChanged);
  // The variable starts at 0, so loading the unchecked box already turns the target off.
  EXPECT_FALSE(target.IsEnabled());

  System().Click(Item(kCheck));
  EXPECT_EQ(degas, 1);
  EXPECT_TRUE(target.IsEnabled());
  // The click event comes before the change event, and the variable is written without leaving the
  // field.
  EXPECT_EQ(log.codes, (std::vector<int>{kEventClicked, kEventValueChanged}));

  check.Disable();  // cascade: disabled whatever the box shows
  EXPECT_FALSE(target.IsEnabled());
  check.Enable(true);
  EXPECT_TRUE(target.IsEnabled());
  // This click clears the box again, so the target is turned off by the rule and no longer by the
  // cascade.
  System().Click(Item(kCheck));
  EXPECT_EQ(degas, 0);
  EXPECT_FALSE(target.IsEnabled());
}

TEST_F(ButtonFieldTest, CheckBoxRuleEntryStopsWithItsRule) {
  bool on = false;
  CStr name;
  CHVCheckField check(kCheck, &on);
  CHVTextEditField target(kEdit, &name, 20);
  AttachAndLoad(target);
  // The test holds the owning pointer. Resetting it below must end the entry, so the field may not
  // keep the rule alive.
  auto rule = std::make_shared<CHVCheckField::SEnableWhenChecked>(check.GetFieldData(), true);
  check.AddEnableRule(&target, rule);
  AttachAndLoad(check);
  EXPECT_FALSE(target.IsEnabled());
  rule.reset();
  check.SetChecked(false);
  target.Enable(true);
  // The box is unchecked, so a live rule would disable the target here; it stays enabled because
  // the rule is gone.
  check.ApplyEnableRules();
  EXPECT_TRUE(target.IsEnabled());
}

TEST_F(ButtonFieldTest, RadioRulesLetAnEnablingAnswerWin) {
  unsigned short mode = 0;
  CStr name;
  CHVRadioField radio(kRadio0, kRadio2, &mode);
  CHVTextEditField target(kEdit, &name, 20);
  radio.EnableWhenChecked(&target, kRadio1);
  radio.EnableWhenNotChecked(&target, kRadio2);
  AttachAndLoad(target);
  AttachAndLoad(radio);
  // kRadio1 comes twice, so the target is also seen turning on again after it was turned off.
  const std::pair<int, bool> table[] = {{kRadio0, false}, {kRadio1, true}, {kRadio2, false}, {kRadio1, true}};
  for (auto [id, enabled] : table) {
    System().Click(Item(id));
    // The stored value is the button's place in the group, kRadio1 giving 1, which needs
    // consecutive ids.
    EXPECT_EQ(mode, id - kRadio0);
    EXPECT_EQ(target.IsEnabled(), enabled) << id;
  }
}

TEST_F(ButtonFieldTest, RadioClickCommitsAndRaisesFromTheGroup) {
  short mode = 0;
  CHVRadioField radio(kRadio0, kRadio2, &mode);
  AttachAndLoad(radio);
  std::vector<int> ids;
  radio.ChangedEvents().AddBinding(this, kEventValueChanged, 0, 0, [&](zEvent* e) {
    ids.push_back(e->id);
    return 0;
  });
  System().Click(Item(kRadio2));
  EXPECT_EQ(mode, 2);
  // Although kRadio2 was clicked, the event carries the id of the group's first button, so a
  // listener binds to one id for the whole group.
  EXPECT_EQ(ids, std::vector<int>{kRadio0});
  EXPECT_TRUE(editor.IsModified());
}

TEST_F(ButtonFieldTest, RadioOutOfRangeValueStartsOnTheFirstButton) {
  short mode = 7;
  CHVRadioField radio(kRadio0, kRadio2, &mode);
  // The valid range is 0 to 2. The constructor already corrects 7 in the bound variable, and
  // loading does the same for the -2 set afterwards.
  EXPECT_EQ(mode, 0);
  mode = -2;
  AttachAndLoad(radio);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(button::GetCheck(Item(kRadio0)), BST_CHECKED);
}

TEST_F(ButtonFieldTest, RadioChoiceStatesSetBeforeAttachAreApplied) {
  short mode = 0;
  CHVRadioField radio(kRadio0, kRadio2, &mode);
  // No control is attached yet, so the field has to keep these three settings and apply them on
  // attaching.
  radio.EnableChoice(kRadio1, false);
  radio.ShowChoice(kRadio2, false);
  radio.SetChoiceText(kRadio0, u"First");
  AttachAndLoad(radio);
  EXPECT_FALSE(System().IsWindowEnabled(Item(kRadio1)));
  EXPECT_FALSE(System().IsWindowVisible(Item(kRadio2)));
  EXPECT_EQ(TextOf(kRadio0), u"First");
  // One disabled choice does not disable the field, and the hidden button still counts among its
  // three controls.
  EXPECT_TRUE(radio.IsEnabled());
  EXPECT_EQ(radio.GetControls().size(), 3u);
}

TEST_F(ButtonFieldTest, RadioFocusMovesInsideTheGroupAreNoLeave) {
  short mode = 0;
  CHVRadioField radio(kRadio0, kRadio2, &mode);
  AttachAndLoad(radio);
  Focus(kRadio0);
  EXPECT_EQ(editor.GetCurrentField(), &radio);
  Focus(kRadio1);
  EXPECT_EQ(editor.GetCurrentField(), &radio);
  // kOther belongs to no attached field, so the editor is left without a current one.
  Focus(kOther);
  EXPECT_EQ(editor.GetCurrentField(), nullptr);
}

TEST_F(ButtonFieldTest, EnterOnAButtonIsAClick) {
  CHVButtonField go(kButton);
  AttachAndLoad(go);
  EventLog log;
  log.Listen(go.ClickedEvents(), kEventClicked);
  System().SendMessage(Item(kButton), WM_CHAR, VK_RETURN, 1);
  System().Click(Item(kButton));
  // One click comes from the Enter character and one from the mouse.
  EXPECT_EQ(log.Count(kEventClicked), 2);
}

TEST_F(ButtonFieldTest, ProgramCaptionReplacesTheTemplateCaption) {
  CHVButtonField go(kButton);
  go.SetText(u"Start");
  AttachAndLoad(go);
  EXPECT_EQ(TextOf(kButton), u"Start");
}

TEST_F(ButtonFieldTest, TooltipShowsTheCaptionWithoutItsAmpersand) {
  auto field = CHVButtonField::CreateWithTooltip(&editor, Rect{0, 0, 40, 20}, 0, 900, u"&Browse", 210);
  ASSERT_NE(field->GetControl(), kNoWindow);
  EXPECT_EQ(button::GetImage(field->GetControl()), 210);
  EXPECT_TRUE(System().GetStyle(field->GetControl()) & BS_ICON);
  // The tool is registered under the button's handle. Going through 32 unsigned bits first keeps
  // the sign from being extended when the handle is widened.
  const auto id = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(field->GetControl()));
  EXPECT_EQ(tooltip::GetToolText(field->GetTooltip(), dialog, id), u"Browse");
  // Made for a view, with or without an icon, it takes the dialog font.
  auto plain = CHVButtonField::CreateWithTooltip(&editor, Rect{0, 30, 40, 50}, 0, 901, u"Save", 0);
  for (CHVButtonField* made : {field.get(), plain.get()})
    EXPECT_EQ(System().GetFont(made->GetControl()), CreateDialogFont());
}

TEST_F(ButtonFieldTest, IconConstructorRebuildsTheItemInPlace) {
  // The rectangle is read first because the constructor replaces the template's control; the new
  // one must take over its id, place and caption.
  const Rect before = System().GetRectInParent(Item(kButton));
  CHVButtonField field(&editor, kButton, 219, WS_VISIBLE | WS_TABSTOP | uint32_t{BS_ICON});
  ASSERT_NE(field.GetControl(), kNoWindow);
  EXPECT_EQ(Item(kButton), field.GetControl());
  EXPECT_EQ(System().GetRectInParent(field.GetControl()), before);
  EXPECT_EQ(TextOf(kButton), u"Go");
  EXPECT_EQ(button::GetImage(field.GetControl()), 219);
}

}  // namespace
}  // namespace fieldtest
