#include <memory>

#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "gas/editors/MinMaxSubEditor.h"
#include "ui/fields/NumericEditField.h"

namespace fieldtest {
namespace {

// A minimum field on kNumber and a maximum field on kOther, owned by the fixture's editor.
class MinMaxSubEditorTest : public FieldDialogTest {
 protected:
  void Make(double low, double high, double gap) {
    m_low = low;
    m_high = high;
    minimum = editor.Add(std::make_unique<CHVNumericEditField<double>>(kNumber, &m_low, 8, 2, 0, 0));
    maximum = editor.Add(std::make_unique<CHVNumericEditField<double>>(kOther, &m_high, 8, 2, 0, 0));
    minimum->SetLimits(0, 100);
    maximum->SetLimits(0, 100);
    pair = new CHVMinMaxSubEditor<double>(&editor, minimum, maximum, gap);  // owned by the editor
    ASSERT_TRUE(editor.AttachFields());
  }
  // Focusing selects the whole text, so the typed text replaces it.
  void Type(int id, const char16_t* text) {
    Focus(kEdit);
    Focus(id);
    System().TypeText(text);
  }

  CHVNumericEditField<double>* minimum = nullptr;
  CHVNumericEditField<double>* maximum = nullptr;
  CHVMinMaxSubEditor<double>* pair = nullptr;

 private:
  double m_low = 0;
  double m_high = 0;
};

TEST_F(MinMaxSubEditorTest, TheFieldJustChangedCarriesTheInconsistency) {
  Make(10, 20, 0);
  EXPECT_EQ(minimum->GetErrorCode(), kFieldValid);
  Type(kOther, u"5");
  EXPECT_EQ(maximum->GetErrorCode(), kFieldInconsistent);
  EXPECT_EQ(minimum->GetErrorCode(), kFieldValid);
  EXPECT_EQ(Background(kOther), CHVEditField::kWarningColour);
  // Mending the pair from the other side clears the mark on both.
  Type(kNumber, u"4");
  EXPECT_EQ(maximum->GetErrorCode(), kFieldValid);
  EXPECT_EQ(minimum->GetErrorCode(), kFieldValid);
  Type(kNumber, u"30");
  EXPECT_EQ(minimum->GetErrorCode(), kFieldInconsistent);
  EXPECT_EQ(maximum->GetErrorCode(), kFieldValid);
  Type(kNumber, u"5");  // equal values are in order with gap 0
  EXPECT_EQ(minimum->GetErrorCode(), kFieldValid);
}

TEST_F(MinMaxSubEditorTest, TheGapAndTheFirstCheck) {
  Make(5, 6, 2);  // already closer than the gap when the fields are shown
  EXPECT_EQ(minimum->GetErrorCode(), kFieldInconsistent);
  Type(kOther, u"7");
  EXPECT_EQ(minimum->GetErrorCode(), kFieldValid);
  EXPECT_EQ(maximum->GetErrorCode(), kFieldValid);
  Type(kOther, u"6.5");
  EXPECT_EQ(maximum->GetErrorCode(), kFieldInconsistent);
}

TEST_F(MinMaxSubEditorTest, OtherErrorsStayAndUnreadableTextsDecideNothing) {
  Make(10, 20, 0);
  maximum->SetValue(-5);  // below the minimum, and out of range
  ASSERT_EQ(maximum->GetErrorCode(), kFieldOutOfRange);
  pair->CheckMaximum(nullptr);
  EXPECT_EQ(maximum->GetErrorCode(), kFieldOutOfRange);
  Type(kOther, u"15");
  Type(kNumber, u"\b");
  ASSERT_EQ(minimum->GetErrorCode(), kFieldEmpty);
  Type(kOther, u"1");
  EXPECT_EQ(maximum->GetErrorCode(), kFieldValid);  // no minimum to compare with
  EXPECT_EQ(minimum->GetErrorCode(), kFieldEmpty);
  Type(kNumber, u"12");
  EXPECT_EQ(minimum->GetErrorCode(), kFieldInconsistent);
}

TEST_F(MinMaxSubEditorTest, ADeletedPairNoLongerListens) {
  Make(10, 20, 0);
  delete pair;
  Type(kOther, u"5");
  EXPECT_EQ(maximum->GetErrorCode(), kFieldValid);
}

}  // namespace
}  // namespace fieldtest
