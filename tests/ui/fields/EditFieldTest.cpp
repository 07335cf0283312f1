/*
 * Tests the text edit field from keystroke to bound variable. Typed characters are filtered before
 * they reach the control, while pasted text goes in whole and is then validated; the resulting
 * error code sets the background colour. The bound value changes when an edited, valid field loses
 * focus or CommitChange is called. Most tests attach and load the field, move the focus to it and
 * then type or paste.
 */
#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "platform/win/Clipboard.h"
#include "platform/win/controls/EditControl.h"
#include "ui/fields/EditField.h"

namespace fieldtest {
namespace {

using EditFieldTest = FieldDialogTest;

TEST_F(EditFieldTest, RefusedKeystrokesNeverReachTheControl) {
  CStr text;
  CHVTextEditField field(kEdit, &text, 20, kCharUnsignedInt | kEmptyAllowed, 0, 0);
  AttachAndLoad(field);
  EventLog log;
  log.Listen(field.ChangedEvents(), kEventTextEdited);
  Focus(kEdit);
  System().TypeText(u"1a\"2");
  EXPECT_EQ(TextOf(kEdit), u"12");
  EXPECT_EQ(field.GetErrorCode(), kFieldValid);
  // Four characters are typed and two are refused, so there are two edit events; a refused key
  // also leaves no error behind.
  EXPECT_EQ(log.Count(kEventTextEdited), 2);
  EXPECT_TRUE(field.IsDirty());
  EXPECT_TRUE(editor.IsModified());
}

TEST_F(EditFieldTest, PasteOfARefusedCharacterGoesInAndShowsRed) {
  CStr text;
  CHVTextEditField field(kEdit, &text, 20, kCharUnsignedInt | kEmptyAllowed, 0, 0);
  AttachAndLoad(field);
  Focus(kEdit);
  EXPECT_EQ(Background(kEdit), CHVEditField::kNormalColour);
  // A paste is not filtered character by character: "4x" arrives complete, and validation then
  // reports the x.
  clipboard::SetText(u"4x");
  System().SendMessage(Item(kEdit), WM_PASTE);
  EXPECT_EQ(TextOf(kEdit), u"4x");
  EXPECT_EQ(field.GetErrorCode(), kFieldRefusedChar);
  EXPECT_EQ(Background(kEdit), CHVEditField::kErrorColour);
}

TEST_F(EditFieldTest, PasteReadsUnicodeText) {
  CStr text;
  CHVTextEditField field(kEdit, &text, 20);
  AttachAndLoad(field);
  Focus(kEdit);
  // The text mixes Greek and Chinese characters, which a detour through a single-byte code page
  // could not keep together.
  clipboard::SetText(u"\u03a9 \u4e2d");
  System().SendMessage(Item(kEdit), WM_PASTE);
  EXPECT_EQ(TextOf(kEdit), u"\u03a9 \u4e2d");
  EXPECT_EQ(field.GetErrorCode(), kFieldValid);
}

TEST_F(EditFieldTest, ProgramTextIsNoEdit) {
  CStr text(u"a");
  CHVTextEditField field(kEdit, &text, 20);
  AttachAndLoad(field);
  EventLog log;
  log.Listen(field.ChangedEvents(), kEventTextEdited);
  // Text set by the program must not look like typing, or loading a value would mark the document
  // as modified.
  field.SetText(u"b");
  EXPECT_EQ(TextOf(kEdit), u"b");
  EXPECT_FALSE(field.IsDirty());
  EXPECT_TRUE(log.codes.empty());
  EXPECT_FALSE(editor.IsModified());
}

TEST_F(EditFieldTest, LeavingAnEditedFieldCommitsAndRaisesChangedOnce) {
  CStr text(u"old");
  CHVTextEditField field(kEdit, &text, 20);
  AttachAndLoad(field);
  EventLog log;
  log.Listen(field.ChangedEvents(), kEventValueChanged);
  Focus(kOther);
  Focus(kEdit);  // selects the whole text
  System().TypeText(u"new");
  // Until the field is left, the typed text is held by the control alone.
  EXPECT_EQ(text, CStr(u"old"));
  Focus(kOther);
  EXPECT_EQ(text, CStr(u"new"));
  EXPECT_EQ(log.Count(kEventValueChanged), 1);
  // A second visit without typing commits nothing, so the count stays at one.
  Focus(kEdit);
  Focus(kOther);
  EXPECT_EQ(log.Count(kEventValueChanged), 1);
}

TEST_F(EditFieldTest, EmptyTextWithoutTheOptionIsAlwaysCodeOne) {
  CStr text(u"kept");
  // The options lack kEmptyAllowed, which makes an empty text an error.
  CHVTextEditField field(kEdit, &text, 20, kCharFreeText, 0, 0);
  AttachAndLoad(field);
  Focus(kOther);
  Focus(kEdit);
  // The a replaces the selected text and the backspace then removes it, so the field becomes empty
  // through editing.
  System().TypeText(u"a");
  System().TypeText(u"\b");
  EXPECT_EQ(field.GetErrorCode(), kFieldEmpty);
  EXPECT_EQ(field.Validate(), kFieldEmpty);  // also while the error shows
  Focus(kOther);
  EXPECT_EQ(text, CStr(u"kept"));  // not committed empty
  EXPECT_EQ(editor.errors, 1);
  EXPECT_EQ(Background(kEdit), CHVEditField::kErrorColour);
}

// Counts the validations of the change algorithm.
class CountingTextField : public CHVTextEditField {
 public:
  using CHVTextEditField::CHVTextEditField;
  // Counts and then defers to the real validation, so the field behaves as usual.
  int Validate() override {
    ++validations;
    return CHVTextEditField::Validate();
  }
  int validations = 0;
};

TEST_F(EditFieldTest, ReleasingDeleteValidatesOnceMore) {
  CStr text(u"ab");
  CountingTextField field(kEdit, &text, 20);
  AttachAndLoad(field);
  Focus(kOther);
  Focus(kEdit);
  // The caret goes to the start so that Delete removes the a. The counter is cleared afterwards,
  // which leaves out validations from loading and focusing.
  edit::SetSel(Item(kEdit), 0, 0);
  field.validations = 0;
  System().PressKey(VK_DELETE);
  EXPECT_EQ(TextOf(kEdit), u"b");
  EXPECT_EQ(field.validations, 2);  // the change itself, then the key release
}

TEST_F(EditFieldTest, BackgroundFollowsTheState) {
  CStr text(u"x");
  CHVTextEditField field(kEdit, &text, 20);
  AttachAndLoad(field);
  struct Case {
    int code;
    bool enabled;
    ColorRef colour;
  };
  // The last two rows share an error code: a disabled field takes the dialog's face colour even
  // while it is in error.
  const Case cases[] = {
      {kFieldValid, true, CHVEditField::kNormalColour},
      {kFieldInconsistent, true, CHVEditField::kWarningColour},
      {kFieldEmpty, true, CHVEditField::kErrorColour},
      {kFieldEmpty, false, GetSysColor(COLOR_BTNFACE)},
  };
  for (const Case& c : cases) {
    field.SetErrorCode(c.code);
    field.Enable(c.enabled);
    EXPECT_EQ(Background(kEdit), c.colour) << c.code << " " << c.enabled;
  }
  // The error is cleared and the field enabled first, since either state has its own colour.
  field.Enable(true);
  field.SetErrorCode(kFieldValid);
  field.SetBackgroundColour(Rgb(1, 2, 3), true);
  EXPECT_EQ(Background(kEdit), Rgb(1, 2, 3));
}

TEST_F(EditFieldTest, BufferCommitKeepsATerminator) {
  char16_t buffer[5] = {u'a', 0, 0, 0, 0};
  CHVTextEditField field(kEdit, buffer, 5, kDefaultTextOptions);
  ASSERT_TRUE(field.AttachToEditor(&editor));
  // A limit of 0 lifts the control's own length limit, so cutting the ten characters is left to
  // the commit.
  edit::LimitText(Item(kEdit), 0);
  field.SetText(u"0123456789");
  ASSERT_TRUE(field.CommitChange());
  // Five places hold four characters and the terminator. The explicit length of 5 makes the
  // comparison include the final null.
  EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"0123\0", 5));
  EXPECT_EQ(field.GetBoundData(), buffer);
}

TEST_F(EditFieldTest, CaseOptionsBecomeControlStyles) {
  CStr text;
  CHVTextEditField field(kEdit, &text, 20, kDefaultTextOptions | kUpperCase, 0, 0);
  AttachAndLoad(field);
  // The option turns into a style of the control, which then converts typed letters itself.
  EXPECT_TRUE(System().GetStyle(Item(kEdit)) & ES_UPPERCASE);
  Focus(kOther);
  Focus(kEdit);
  System().TypeText(u"ab");
  EXPECT_EQ(TextOf(kEdit), u"AB");
}

}  // namespace
}  // namespace fieldtest
