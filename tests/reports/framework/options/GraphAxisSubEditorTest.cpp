// The axis sub-editor on the DFT result graph's dialog template (5286): its fields on the base ids, the
// limits enabled only while the scale is not automatic, and the limits kept in order.
#include <gtest/gtest.h>

#include "common/FieldTestSupport.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceTemplates.h"
#include "reports/framework/options/GraphAxisSubEditor.h"
#include "reports/render/graph/GraphAxisOptions.h"
#include "ui/fields/CheckField.h"

namespace fieldtest {
namespace {

// Runs two axis sub-editors, one for each axis of the graph, on a dialog made from a stored
// template. Each sub-editor is created on an options object and adds its fields to the shared
// editor, which then attaches them to the dialog's controls. Simulated clicks and typing drive the
// fields, and the test checks both the field state and the options behind them.
DialogTemplate ResultGraphTemplate() {
  platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  std::optional<DialogTemplate> found = platform::resources::FindDialogTemplate(5286);
  EXPECT_TRUE(found.has_value());
  // If the template is not found, the expectation above fails and an empty template is used, so
  // the missing optional is not dereferenced.
  DialogTemplate t = found.value_or(DialogTemplate{});
  t.style |= WS_VISIBLE;
  return t;
}

class GraphAxisSubEditorTest : public testsupport::TemplateDialogTest {
 protected:
  GraphAxisSubEditorTest() : TemplateDialogTest(ResultGraphTemplate(), editor) {}
  void Type(int id, const char16_t* text) {
    // Going to item 1 first makes the target field gain the focus anew, even when the previous
    // call left it there.
    System().SetFocus(Item(1));
    System().SetFocus(Item(id));
    System().TypeText(text);
  }

  TestEditor editor;
};

TEST_F(GraphAxisSubEditorTest, LimitsFollowTheAutomaticBoxAndStayInOrder) {
  CGraphAxisOptions x(DPoreWidth(10.0));
  CGraphAxisOptions y(DPoreVolume(0.0));
  x.SetAutomatic(true);
  x.SetMinimum(10.0);
  x.SetMaximum(500.0);
  y.SetAutomatic(false);
  // The automatic box sits on the base id, the minimum at +2 and the maximum at +3: 110, 112 and
  // 113 here. Both sub-editors must exist before AttachFields.
  CGraphAxisSubEditor* xs = CreateGraphAxisEditor(x, &editor, 110, false);
  CGraphAxisSubEditor* ys = CreateGraphAxisEditor(y, &editor, 120, false);
  ASSERT_TRUE(editor.AttachFields());
  EXPECT_EQ(editor.FindFieldById(110), xs->GetAutomaticField());
  EXPECT_EQ(editor.FindFieldById(112), xs->GetMinimumField());
  EXPECT_EQ(editor.FindFieldById(113), xs->GetMaximumField());
  EXPECT_EQ(editor.FindFieldById(123), ys->GetMaximumField());
  EXPECT_EQ(xs->GetScaleField(), nullptr);
  EXPECT_TRUE(xs->HasOrderCheck());

  EXPECT_FALSE(xs->GetMinimumField()->IsEnabled());
  EXPECT_FALSE(xs->GetMaximumField()->IsEnabled());
  EXPECT_TRUE(ys->GetMinimumField()->IsEnabled());
  System().Click(Item(110));
  EXPECT_FALSE(x.IsAutomatic());
  EXPECT_TRUE(xs->GetMinimumField()->IsEnabled());
  EXPECT_TRUE(xs->GetMaximumField()->IsEnabled());

  // 5 is below the minimum and is marked inconsistent; 800 is above it and clears the error.
  Type(113, u"5");
  EXPECT_EQ(xs->GetMaximumField()->GetErrorCode(), kFieldInconsistent);
  Type(113, u"800");
  EXPECT_EQ(xs->GetMaximumField()->GetErrorCode(), kFieldValid);
  EXPECT_TRUE(xs->GetMaximumField()->CommitChange());
  // The typed number is in the displayed unit, while the options hold the internal one.
  EXPECT_DOUBLE_EQ(x.GetMaximum().GetValue(), DPoreWidth::Definition().units.ToInternal(800.0));
  System().Click(Item(110));
  EXPECT_TRUE(x.IsAutomatic());
  EXPECT_FALSE(xs->GetMaximumField()->IsEnabled());
}

}  // namespace
}  // namespace fieldtest
