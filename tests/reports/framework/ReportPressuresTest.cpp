/*
 * Checks how a report type has its pressure ranges edited, with a hook taking the place of the
 * dialog. EditReportPressures passes the hook pointers to the caller's ranges and value, and the
 * result word decides: 0 marks the editor modified, 1 puts the value back. The hook and the window
 * system are global, so both are reset around each test.
 */
#include <gtest/gtest.h>

#include "common/WindowTestSupport.h"
#include "reports/framework/rpo/ReportPressuresDialog.h"
#include "reports/framework/StandInReportTypes.h"
#include "ui/editors/EditorBase.h"

using namespace frameworktest;

namespace {

class ReportPressuresTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::win::System().Reset(); }
  void TearDown() override {
    // The hook captures the fixture, so it must be gone before the fixture is destroyed.
    SetReportPressuresHook(nullptr);
    platform::win::System().Reset();
  }
  // A hook that records the request, changes the value as a user would and answers the result word.
  void Answer(uint16_t result) {
    SetReportPressuresHook([this, result](const SReportPressuresRequest& r) {
      requests.push_back(r);
      // The request for a single range carries no second value, so the pointer can be null.
      if (r.secondValue) *r.secondValue = 9.5;
      return result;
    });
  }

  CHVEditorBase editor;
  CStandInReportType type{nullptr, {123, 313, 0, 1, true, u"BET"}};
  CPressureRange second{0.05, 0.3, 1};
  double value = 2.0;
  std::vector<SReportPressuresRequest> requests;
};

TEST_F(ReportPressuresTest, ADismissedDialogRestoresTheValueAndAConfirmedOneModifiesTheEditor) {
  editor.SetEditorWindow(testsupport::CreateTopLevel(u"Options"));
  Answer(1);
  EXPECT_FALSE(type.EditReportPressures(editor, type.GetPressureRange(), &second, &value));
  // The hook wrote 9.5 through the pointer, so 2.0 here proves that the old value was put back.
  EXPECT_EQ(value, 2.0);
  EXPECT_FALSE(editor.IsModified());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].templateId, kReportPressuresTwoRangeTemplateId);
  EXPECT_EQ(requests[0].reportTypeId, 123);
  EXPECT_EQ(requests[0].name, CStr(u"BET"));
  EXPECT_EQ(requests[0].secondRange, &second);
  EXPECT_EQ(requests[0].dataSet, nullptr);  // the type sits in no sample

  Answer(0);
  EXPECT_TRUE(type.EditReportPressures(editor));
  EXPECT_TRUE(editor.IsModified());
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].templateId, kReportPressuresTemplateId);
  EXPECT_EQ(requests[1].range, &type.GetPressureRange());
  EXPECT_EQ(requests[1].secondValue, nullptr);
}

TEST_F(ReportPressuresTest, WithoutAWindowOrAHookNothingIsEdited) {
  Answer(0);
  // The hook would have answered 0, so the refusal comes from the missing editor window alone.
  EXPECT_FALSE(type.EditReportPressures(editor));
  EXPECT_TRUE(requests.empty());
  SetReportPressuresHook(nullptr);
  editor.SetEditorWindow(testsupport::CreateTopLevel(u"Options"));
  EXPECT_FALSE(type.EditReportPressures(editor, type.GetPressureRange(), &second, &value));
  EXPECT_FALSE(editor.IsModified());
}

}  // namespace
