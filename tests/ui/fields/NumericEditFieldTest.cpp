/*
 * Covers numeric edit fields and spin buttons: display, parsing, range checks, typing and a change
 * of unit. A test binds a field to a TFormattedNumeric or a plain variable, attaches it to the
 * fixture's dialog and then changes the text by program, by keystroke or by switching the unit.
 * The main concern is when the stored value may change. An edit field writes valid text back on
 * commit or when it loses the focus, and leaves the value alone if the number shown is the same; a
 * spin button stores typed input at once, clamped to its range.
 */
#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "foundation/text/Format.h"
#include "platform/win/commoncontrols/SpinControl.h"
#include "platform/win/controls/EditControl.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/SpinButtonField.h"
#include "ui/fields/StaticField.h"

namespace fieldtest {
namespace {

// TFormattedNumeric takes the definition by pointer, so callers hold the result in a local
// declared before the number.
STypedNumberDef<double> MakeDef(double minimum, double maximum, const CUnitList& units = CUnitList()) {
  STypedNumberDef<double> d(units, SNumberFormat(8, 3), SNumberFormat(8, 3));
  d.minimum = minimum;
  d.maximum = maximum;
  return d;
}

using NumericFieldTest = FieldDialogTest;

TEST_F(NumericFieldTest, UnchangedDisplayWritesNothing) {
  const auto def = MakeDef(0, 10);
  // The value lies above the maximum of 10, but with three decimals it shows as 10.000, and the
  // field accepts it.
  TFormattedNumeric<double> number(&def, 10.0004);
  CHVNumericEditField<double> field(kNumber, number, 0, 0);
  AttachAndLoad(field);
  EXPECT_EQ(TextOf(kNumber), u"10.000");
  EXPECT_EQ(field.GetErrorCode(), kFieldValid);
  EXPECT_DOUBLE_EQ(number.GetValue(), 10.0004);
  // Committing text nobody edited must not put the rounded 10.000 in place of 10.0004.
  EXPECT_TRUE(field.CommitChange());
  EXPECT_DOUBLE_EQ(number.GetValue(), 10.0004);
  field.SetText(u"10");  // another notation of the same value
  EXPECT_TRUE(field.CommitChange());
  EXPECT_DOUBLE_EQ(number.GetValue(), 10.0004);
  field.SetText(u"9.5");
  EXPECT_TRUE(field.CommitChange());
  EXPECT_DOUBLE_EQ(number.GetValue(), 9.5);
  EXPECT_TRUE(editor.IsModified());
}

TEST_F(NumericFieldTest, CodesAndMessagesOfTypedText) {
  const auto def = MakeDef(0, 10);
  TFormattedNumeric<double> number(&def, 5);
  CHVNumericEditField<double> field(kNumber, number, 0, 0);
  AttachAndLoad(field);
  // Without an error the field offers string 1707 with the bounds as a hint. Once kFieldOutOfRange
  // is set, string 1703 names the same bounds.
  const CStr range = FormatId(1707, CStr(u"0.000"), CStr(u"10.000"));
  EXPECT_EQ(field.GetErrorText(), range);
  // Blanks alone count as empty, and blanks around a number are ignored. A lone minus sign is a
  // refused character, not an empty field.
  const std::pair<const char16_t*, int> table[] = {{u"", kFieldEmpty},        {u"  ", kFieldEmpty},
                                                   {u"11", kFieldOutOfRange}, {u"1x", kFieldRefusedChar},
                                                   {u"-", kFieldRefusedChar}, {u" 7.25 ", kFieldValid}};
  for (auto [text, code] : table) {
    field.SetText(text);
    EXPECT_EQ(field.Validate(), code) << CStr(text).ToUtf8();
  }
  field.SetErrorMessage(kFieldOutOfRange);
  EXPECT_EQ(field.GetErrorText(), FormatId(1703, CStr(u"0.000"), CStr(u"10.000")));
}

TEST_F(NumericFieldTest, OwnLimitsOnASharedNumber) {
  const auto def = MakeDef(0, 100);
  TFormattedNumeric<double> number(&def, 6);
  CHVNumericEditField<double> field(kNumber, number, 0, 0);
  // These limits belong to the field alone: 9 fails here while the definition, at 0 to 100, still
  // accepts it.
  field.SetLimits(5, 8);
  AttachAndLoad(field);
  field.SetText(u"9");
  EXPECT_EQ(field.Validate(), kFieldOutOfRange);
  EXPECT_TRUE(def.IsValueInUnitRange(9));
  field.SetLimits(8, 5);  // ignored: maximum below minimum
  // The 9 that was refused under 5 to 8 passes now, so the maximum of 8 no longer holds after the
  // reversed pair.
  EXPECT_EQ(field.Validate(), kFieldValid);
}

TEST_F(NumericFieldTest, AttachPullsTheValueIntoRangeAndWritesItBack) {
  const auto def = MakeDef(0, 10);
  TFormattedNumeric<double> number(&def, 0);
  number.SetValue(12);  // stored unclamped: outside as displayed
  CHVNumericEditField<double> field(kNumber, number, 0, 0);
  AttachAndLoad(field);
  EXPECT_DOUBLE_EQ(number.GetValue(), 10);
  EXPECT_EQ(TextOf(kNumber), u"10.000");
  EXPECT_TRUE(System().GetStyle(Item(kNumber)) & ES_RIGHT);
  // The control takes three characters more than the format's width of 8.
  EXPECT_EQ(edit::GetLimitText(Item(kNumber)), 8 + 3);
}

TEST_F(NumericFieldTest, TypingOutsideTheRangeShowsRedAndKeepsTheValue) {
  unsigned short count = 3;
  CHVNumericEditField<unsigned short> field(kNumber, &count, 5, 0, 0, 0);
  field.SetLimits(1, 20);
  AttachAndLoad(field);
  Focus(kOther);
  Focus(kNumber);
  // Typing replaces the loaded 3, and without its point the 2.5 becomes 25, which is above the
  // limit of 20.
  System().TypeText(u"2.5");  // the point is refused by the digit class
  EXPECT_EQ(TextOf(kNumber), u"25");
  EXPECT_EQ(field.GetErrorCode(), kFieldOutOfRange);
  EXPECT_EQ(Background(kNumber), CHVEditField::kErrorColour);
  Focus(kOther);
  // Leaving the field in error stores nothing, so the count is still the 3 it was loaded with.
  EXPECT_EQ(count, 3);
  Focus(kNumber);
  // The backspaces empty the control, which still holds the refused 25. The 12 is in range and is
  // stored on leaving.
  System().TypeText(u"\b\b12");
  Focus(kOther);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(editor.errors, 1);
  EXPECT_EQ(editor.cleared, 1);
}

TEST_F(NumericFieldTest, UnitChangeRedisplaysTheValue) {
  auto selection = GetUnitSelection_GasPressure();
  // The unit selection is shared state that outlives this test, so its current id is saved here
  // and selected again at the end.
  const int32_t saved = selection->GetSelectedId();
  const auto& choices = selection->GetChoices();
  ASSERT_GE(choices.size(), 3u);
  selection->Select(choices[0].unitId);
  const auto def = MakeDef(0, 1e6, GetUT_GasPressure());
  TFormattedNumeric<double> number(&def, 760);
  CHVNumericEditField<double> field(kNumber, number, 0, kNumberUnit);
  CUnitText unit(kStatic, GetUT_GasPressure(), u"(", u")");
  AttachAndLoad(field);
  AttachAndLoad(unit);
  const std::u16string first = TextOf(kNumber);

  selection->Select(choices[2].unitId);
  NotifyUnitSelectionChanged();
  // The formatted number is trimmed because the field shows it without the padding of its format.
  CStr expected = def.FormatNumberForField(760);
  expected.Trim();
  EXPECT_EQ(TextOf(kNumber), expected.Text());
  EXPECT_NE(TextOf(kNumber), first);
  EXPECT_EQ(TextOf(kNumberUnit), GetUT_GasPressure().GetLabel().Text());
  EXPECT_EQ(TextOf(kStatic), (CStr(u"(") + GetUT_GasPressure().GetLabel() + CStr(u")")).Text());
  // The text limit follows the unit as well: the width is computed again for the new unit, with
  // the same 3 characters added.
  const int width = MakeWidthNumberFormat(def, def.fieldFormat).width;
  EXPECT_EQ(edit::GetLimitText(Item(kNumber)), width + 3);
  // A change of unit alters the display alone; the stored number stays at 760 and the editor is
  // not marked as modified.
  EXPECT_DOUBLE_EQ(number.GetValue(), 760);
  EXPECT_FALSE(editor.IsModified());
  selection->Select(saved);
  NotifyUnitSelectionChanged();
}

TEST_F(NumericFieldTest, SpinPositionOutsideItsRangeBecomesTheMinimum) {
  unsigned short count = 40;
  CHVSpinButtonField<unsigned short> spin(kSpin, kBuddy, &count);
  // The 40 is above the range, yet it becomes the minimum 2 and not the nearer bound 9. The bound
  // count is overwritten too, without marking the editor as modified.
  spin.SetRange(2, 9);
  AttachAndLoad(spin);
  EXPECT_EQ(spin::GetPos(Item(kSpin)), 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(TextOf(kBuddy), u"2");
  EXPECT_FALSE(editor.IsModified());
}

TEST_F(NumericFieldTest, SpinBuddyEditsReachTheValueClamped) {
  unsigned short count = 3;
  CHVSpinButtonField<unsigned short> spin(kSpin, kBuddy, &count);
  AttachAndLoad(spin);
  EventLog log;
  log.Listen(spin.ChangedEvents(), kEventValueChanged);
  Focus(kOther);
  Focus(kBuddy);
  System().TypeText(u"7");
  EXPECT_EQ(count, 7);
  EXPECT_EQ(log.Count(kEventValueChanged), 1);
  // The buddy already has the focus, so nothing is selected anew and the 5 is appended to the 7.
  Focus(kBuddy);
  System().TypeText(u"5");  // 75, above the maximum 10
  EXPECT_EQ(count, 10);
  EXPECT_EQ(TextOf(kBuddy), u"10");
}

}  // namespace
}  // namespace fieldtest
