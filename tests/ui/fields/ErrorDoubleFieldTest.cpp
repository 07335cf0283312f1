/*
 * Checks a field for doubles that reports a value outside its limits through its error code and a
 * red background while the bound number stays as it is. Each test stacks a number definition, a
 * number and a field, then attaches the field to the fixture's dialog so that it loads.
 */
#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "ui/fields/ErrorDoubleField.h"

namespace fieldtest {
namespace {

using ErrorDoubleFieldTest = FieldDialogTest;

TEST_F(ErrorDoubleFieldTest, LimitsMarkTheValueWithoutChangingIt) {
  STypedNumberDef<double> def(CUnitList(), SNumberFormat(8, 1), SNumberFormat(8, 1));
  def.minimum = 1e-3;
  def.maximum = 1.0;
  TFormattedNumeric<double> number(&def, 25.0);
  CErrorDoubleField field(kNumber, number);
  // The field's own maximum of 30 takes precedence over the definition's 1.0, so 25 loads as
  // valid.
  field.SetLimits(def.minimum, 30.0);
  AttachAndLoad(field);
  EXPECT_EQ(number.GetValue(), 25.0);
  EXPECT_EQ(field.GetErrorCode(), kFieldValid);

  // Narrowing the maximum to 1.0 rechecks at once: 25 is now outside, with no edit or focus change
  // in between.
  field.SetLimits(def.minimum, def.maximum);
  EXPECT_EQ(number.GetValue(), 25.0);
  EXPECT_TRUE(field.IsValueOutOfLimits());
  EXPECT_EQ(field.GetErrorCode(), kFieldOutOfRange);
  EXPECT_EQ(Background(kNumber), CHVEditField::kErrorColour);

  field.SetLimits(def.minimum, 30.0);
  EXPECT_EQ(field.GetErrorCode(), kFieldValid);
  EXPECT_NE(Background(kNumber), CHVEditField::kErrorColour);
}

TEST_F(ErrorDoubleFieldTest, AnOutsideValueStaysWhenTheFieldIsAttached) {
  STypedNumberDef<double> def(CUnitList(), SNumberFormat(8, 1), SNumberFormat(8, 1));
  def.minimum = 0.0;
  def.maximum = 1.0;
  TFormattedNumeric<double> number(&def, 5.0);
  CErrorDoubleField field(kNumber, number);
  AttachAndLoad(field);
  EXPECT_EQ(number.GetValue(), 5.0);
  EXPECT_EQ(field.GetErrorCode(), kFieldOutOfRange);
}

}  // namespace
}  // namespace fieldtest
