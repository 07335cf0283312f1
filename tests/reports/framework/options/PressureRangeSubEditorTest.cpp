// The range sub-editor on a headless dialog, and the range's description.
#include <memory>

#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/PressureRange.h"
#include "reports/framework/options/PressureRangeSubEditor.h"

namespace fieldtest {
namespace {

// Types pressures into a range sub-editor on a headless dialog and checks the error codes and the
// range behind it. Make adds the sub-editor before attaching the fields, and Type enters text as a
// user would. The last test needs no dialog and checks the range's description.
class PressureRangeSubEditorTest : public FieldDialogTest {
 protected:
  // The range is held by reference and changed by commits, so it must outlive the editing.
  CPressureRangeSubEditor* Make(CPressureRange& range) {
    CPressureRangeSubEditor* sub = AddPressureRangeSubEditor(range, &editor, kEdit, kUnit, kNumber, kNumberUnit);
    EXPECT_TRUE(editor.AttachFields());
    return sub;
  }
  void Type(int id, const char16_t* text) {
    // Leaving for another field first makes each Type call enter the field anew, even when it
    // already had the focus.
    Focus(kOther);
    Focus(id);
    System().TypeText(text);
  }
};

TEST_F(PressureRangeSubEditorTest, RelativeBoundsAreEditedAndCheckedAsAPair) {
  CPressureRange range(0.05, 0.3, 1);
  CPressureRangeSubEditor* sub = Make(range);
  ASSERT_NE(sub->GetStartField(), nullptr);
  EXPECT_EQ(editor.FindFieldById(kEdit), sub->GetStartField());
  EXPECT_EQ(editor.FindFieldById(kNumber), sub->GetEndField());
  // Only as many characters as the field shows are compared.
  EXPECT_EQ(TextOf(kNumber), DPressureRel(0.3).FormatValue().Text().substr(0, TextOf(kNumber).size()));
  // 0.01 lies below the start bound 0.05, so the pair is inconsistent; 0.25 lies above it.
  Type(kNumber, u"0.01");
  EXPECT_EQ(sub->GetEndField()->GetErrorCode(), kFieldInconsistent);
  Type(kNumber, u"0.25");
  EXPECT_EQ(sub->GetEndField()->GetErrorCode(), kFieldValid);
  EXPECT_TRUE(sub->GetEndField()->CommitChange());
  EXPECT_DOUBLE_EQ(range.GetEnd(), 0.25);
  Type(kNumber, u"1.5");  // above the relative maximum
  // 1.5 is above the start bound, so this error comes from the field's own limit and not from the
  // pair.
  EXPECT_EQ(sub->GetEndField()->GetErrorCode(), kFieldOutOfRange);
}

TEST_F(PressureRangeSubEditorTest, AbsoluteRangesTakeTheFullPressureDefinition) {
  CPressureRange range(10.0, 500.0, 0);
  CPressureRangeSubEditor* sub = Make(range);
  EXPECT_EQ(TextOf(kNumberUnit), DPressureAbsFull::Definition().GetUnitLabelText().Text());
  // 2000 is far beyond the relative limit but valid for an absolute range.
  Type(kNumber, u"2000");
  EXPECT_EQ(sub->GetEndField()->GetErrorCode(), kFieldValid);
  Type(kNumber, u"-1");
  EXPECT_NE(sub->GetEndField()->GetErrorCode(), kFieldValid);
}

TEST(PressureRangeDescription, BoundsInPressureAndTheRelativeFlag) {
  CPressureRange range(0.05, 0.3, 1);
  const NMeta::STypeValue tree = NMeta::DescribeObject(&range);
  ASSERT_EQ(tree.members.size(), 3u);
  const TextFunction pressure = MakeTextFunctionFromId(3514);
  EXPECT_EQ(tree.members[0].label, MakeTextFunctionParen(MakeTextFunctionFromId(3541), pressure)());
  EXPECT_EQ(tree.members[0].value, CStr(u"0.05"));
  EXPECT_EQ(tree.members[1].label, MakeTextFunctionParen(MakeTextFunctionFromId(3542), pressure)());
  EXPECT_EQ(tree.members[2].label, CStr::CStrFromId(3543));
  EXPECT_EQ(tree.members[2].display, BoolToStr(true));
  // The display is worked out anew for each description, so it follows the flag.
  range.SetRelative(0);
  EXPECT_EQ(NMeta::DescribeObject(&range).members[2].display, BoolToStr(false));
}

}  // namespace
}  // namespace fieldtest
