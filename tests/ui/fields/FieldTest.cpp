/*
 * Tests what the field classes have in common: error codes and their strings, typed access to
 * bound variables, attaching to a dialog, loading and validation. A field is built on a variable
 * first and attached afterwards, so state set in between has to be kept until the controls exist.
 * EventLog and the fixture's editor record what the fields report, which lets the tests count
 * events, errors and clearings.
 */
#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "platform/win/controls/ButtonControl.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace fieldtest {
namespace {

TEST(FieldErrorText, CodesMapToTheirStrings) {
  // Code 42 gets 1700, the same string as code 6. Code 0 maps to id 0, and the error text stays
  // empty.
  const std::pair<int, uint32_t> table[] = {{0, 0},    {1, 1701}, {2, 1702}, {3, 1704}, {4, 1705},
                                            {5, 1706}, {6, 1700}, {7, 1708}, {8, 1709}, {42, 1700}};
  CHVStaticField field(1);
  for (auto [code, id] : table) {
    EXPECT_EQ(GetFieldErrorStringId(code), id) << code;
    field.SetErrorMessage(code);
    EXPECT_EQ(field.GetErrorText().IsEmpty(), code == 0) << code;
  }
}

enum class EShortChoice : short { kA = -1, kB = 3 };

TEST(FieldData, TypedBindingsExtendAndTruncateBySize) {
  short s = 0;
  CTypedFieldData<short> sd(&s);
  // The low 16 bits are stored, so 0x18001 becomes 0x8001, which reads back with its sign extended
  // as -32767.
  sd.Set(0x18001);
  EXPECT_EQ(s, static_cast<short>(0x8001));
  EXPECT_EQ(sd.Get(), -32767);

  unsigned short u = 0;
  CTypedFieldData<unsigned short> ud(&u);
  // -1 is stored as 0xFFFF and comes back as 65535, because an unsigned type is extended with
  // zeros.
  ud.Set(-1);
  EXPECT_EQ(ud.Get(), 65535);

  bool b = false;
  CTypedFieldData<bool> bd(&b);
  // The 7 collapses to true, so reading gives 1 and not the number that was set.
  bd.Set(7);
  EXPECT_TRUE(b);
  EXPECT_EQ(bd.Get(), 1);

  // The enum is read and written through its underlying short with the sign kept, so -1 lands on
  // kA.
  EShortChoice e = EShortChoice::kB;
  auto ed = MakeFieldData(&e);
  EXPECT_EQ(ed->Get(), 3);
  ed->Set(-1);
  EXPECT_EQ(e, EShortChoice::kA);
  EXPECT_EQ(ed->GetDataAddress(), &e);
}

using FieldBaseTest = FieldDialogTest;

TEST_F(FieldBaseTest, StateSetBeforeAttachIsAppliedAtAttach) {
  CStr name(u"n");
  CHVTextEditField field(kEdit, &name, 20, kLabel, kUnit);
  // No window exists yet. Both calls are remembered and reach the edit control, its label and its
  // unit text on attaching.
  field.Disable();
  field.Hide();
  EXPECT_FALSE(field.IsEnabled());
  AttachAndLoad(field);
  EXPECT_FALSE(System().IsWindowEnabled(Item(kEdit)));
  EXPECT_FALSE(System().IsWindowVisible(Item(kEdit)));
  EXPECT_FALSE(System().IsWindowEnabled(Item(kLabel)));
  EXPECT_FALSE(System().IsWindowVisible(Item(kUnit)));
  EXPECT_EQ(field.GetControls().size(), 3u);
}

TEST_F(FieldBaseTest, AttachNeedsTheEditorWindowAndTheItem) {
  CStr text(u"kept");
  // This editor has no window, so attaching fails although kEdit is a valid item of the fixture's
  // dialog.
  TestEditor noWindow;
  CHVTextEditField field(kEdit, &text, 20);
  EXPECT_FALSE(field.AttachToEditor(&noWindow));
  // The dialog has no item 999. The field still keeps its enabled state and reads its text from
  // the bound string.
  CHVTextEditField missing(999, &text, 20);
  EXPECT_FALSE(missing.AttachToEditor(&editor));
  missing.Disable();
  EXPECT_FALSE(missing.IsEnabled());
  EXPECT_EQ(missing.GetText(), CStr(u"kept"));
}

// A record as editors bind it.
struct SRecord {
  CStr name = u"Sample 7";
  short degas = 1;
  unsigned short mode = 2;
  double mass = 0.125;
};

TEST_F(FieldBaseTest, LoadingFromARecordRaisesNoEventAndMarksNothing) {
  SRecord r;
  CHVTextEditField name(kEdit, &r.name, 40);
  CHVCheckField degas(kCheck, &r.degas);
  CHVRadioField mode(kRadio0, kRadio2, &r.mode);
  CHVNumericEditField<double> mass(kNumber, &r.mass, 8, 3, 0, 0);
  // The listeners are connected before the fields load, so an event raised by the loading itself
  // would be logged.
  EventLog log;
  log.Listen(name.ChangedEvents(), kEventTextEdited);
  log.Listen(degas.ClickedEvents(), kEventClicked);
  log.Listen(degas.ChangedEvents(), kEventValueChanged);
  log.Listen(mode.ChangedEvents(), kEventValueChanged);
  log.Listen(mass.ChangedEvents(), kEventTextEdited);

  for (CHVField* f : std::initializer_list<CHVField*>{&name, &degas, &mode, &mass}) AttachAndLoad(*f);

  EXPECT_EQ(TextOf(kEdit), u"Sample 7");
  EXPECT_EQ(button::GetCheck(Item(kCheck)), BST_CHECKED);
  EXPECT_EQ(button::GetCheck(Item(kRadio2)), BST_CHECKED);
  EXPECT_EQ(TextOf(kNumber), u"0.125");
  EXPECT_TRUE(log.codes.empty());
  EXPECT_FALSE(editor.IsModified());
  EXPECT_FALSE(name.IsDirty());
}

TEST_F(FieldBaseTest, AFieldInErrorKeepsItsFirstCodeAndTellsTheEditorOnce) {
  CStr text;
  CHVTextEditField field(kEdit, &text, 20);
  AttachAndLoad(field);
  field.UpdateValidation(false, kFieldEmpty, true);
  // The second code arrives while kFieldEmpty still stands. It neither replaces that code nor
  // counts as a new error; in the same way, the repeated clearing below counts once.
  field.UpdateValidation(false, kFieldRefusedChar, true);
  EXPECT_EQ(field.GetErrorCode(), kFieldEmpty);
  EXPECT_EQ(editor.errors, 1);
  field.UpdateValidation(true, 0, true);
  field.UpdateValidation(true, 0, true);
  EXPECT_EQ(editor.cleared, 1);
}

TEST_F(FieldBaseTest, TheFocusedFieldShowsItsMessage) {
  CStr text(u"ok");
  CHVTextEditField field(kEdit, &text, 20, kEmptyAllowed | kCharUnsignedInt, 0, 0);
  AttachAndLoad(field);
  // Moving to kOther first makes the next call a real change of focus, even if the edit control
  // had it already.
  Focus(kOther);
  Focus(kEdit);
  EXPECT_EQ(editor.GetCurrentField(), &field);
  EXPECT_EQ(editor.GetFieldMessage(), CStr::CStrFromId(1705));
  Focus(kOther);
  EXPECT_EQ(editor.GetCurrentField(), nullptr);
}

}  // namespace
}  // namespace fieldtest
