#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "ui/fields/EditField.h"

namespace fieldtest {
namespace {

using EditFieldExtraFlagTest = FieldDialogTest;

// Without the flag the value is committed only when the field is left (EditFieldTest).
TEST_F(EditFieldExtraFlagTest, CommitsEveryValidChange) {
  CStr text(u"old");
  CHVTextEditField field(kEdit, &text, 20, kCharUnsignedInt | kEmptyAllowed, 0, 0);
  field.SetExtraFlag(1);
  EXPECT_EQ(field.GetExtraFlag(), 1);
  AttachAndLoad(field);
  Focus(kOther);
  Focus(kEdit);
  System().TypeText(u"1");
  EXPECT_EQ(text, CStr(u"1"));
  System().TypeText(u"2x");  // the refused character changes nothing
  EXPECT_EQ(text, CStr(u"12"));
  EXPECT_TRUE(editor.IsModified());
}

}  // namespace
}  // namespace fieldtest
