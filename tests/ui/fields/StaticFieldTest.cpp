/*
 * Checks static texts: one given by the program replaces the dialog template's, and a unit text
 * shows the string that belongs to the selected unit, between a prefix and a suffix.
 */
#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "ui/fields/StaticField.h"

namespace fieldtest {
namespace {

using StaticFieldTest = FieldDialogTest;

TEST_F(StaticFieldTest, TextGivenByTheProgramReplacesTheTemplate) {
  CHVStaticField given(kStatic, u"Given");
  AttachAndLoad(given);
  EXPECT_EQ(TextOf(kStatic), u"Given");
  CHVStaticField kept(kLabel);
  AttachAndLoad(kept);
  EXPECT_EQ(TextOf(kLabel), u"Name");
  EXPECT_FALSE(kept.IsActive());
}

TEST_F(StaticFieldTest, UnitTextPicksTheStringOfTheCurrentChoice) {
  auto selection = CUnitSelection::Create(u"TestSel", {{9001, 10074}, {9002, 10109}});
  selection->Select(9002);
  // Unit ids and string ids alternate: 9001 goes with 10074 and 9002 with 10109, so the selected
  // 9002 shows string 10109.
  CUnitText text(kStatic, selection, 9001, 10074, 9002, 10109, -1, 0, u"[", u"]");
  AttachAndLoad(text);
  EXPECT_EQ(TextOf(kStatic), (CStr(u"[") + CStr::CStrFromId(10109) + CStr(u"]")).Text());
  selection->Select(9999);  // matches no pair
  NotifyUnitSelectionChanged();
  EXPECT_EQ(TextOf(kStatic), u"[]");
}

}  // namespace
}  // namespace fieldtest
