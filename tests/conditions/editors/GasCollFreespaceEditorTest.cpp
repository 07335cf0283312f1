/*
 * Checks how the free-space form adapts to its record, the collected data and the template it is
 * opened with. Tests prepare the record and the capabilities first, because the form settles its
 * controls, and may correct the record, while it opens; a changed setup is tested by closing and
 * opening again. The results are read from window state, from the record and from the fake log. A
 * derived form replaces three hooks, so change notices and correction requests can be counted
 * without a surrounding editor.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "../FakeCollectedData.h"
#include "../FakeSampleTube.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "conditions/editors/tables/GasCollFreespaceEditor.h"
#include "conditions/parts/GasCollFreespace.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/HVIHub.h"
#include "ui/fields/NumericEditField.h"

namespace win = platform::win;

namespace {

// The form with a change counter and a sample whose gas uses the non-ideality factor.
class CCountingEditor : public CGasCollFreespaceEditor {
 public:
  using CGasCollFreespaceEditor::CGasCollFreespaceEditor;
  int changes = 0;
  // One element per call, so comparing the whole vector checks both the value passed and the
  // number of calls.
  std::vector<bool> corrections;

 protected:
  void OnFreeSpaceChanged() override { ++changes; }
  // Fixed to true, so the tests that depend on the gas need no sample set up for it.
  bool AdsorptiveUsesNonIdeality() const override { return true; }
  void SetCompressibilityCorrection(bool useFactor) override { corrections.push_back(useFactor); }
};

class GasCollFreespaceEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    log = InstallFakeLog(logRecord);
  }
  void TearDown() override {
    Close();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  // Does not close an earlier page; a test that opens again calls Close first, and TearDown closes
  // the last one.
  void Open(uint32_t templateId = CGasCollFreespaceEditor::kFormTemplateId, const CFileSpec& file = CFileSpec()) {
    page = new CCountingEditor(templateId, &record, &data, main, file);
  }
  void Close() {
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    page = nullptr;
  }
  win::Hwnd Control(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }
  bool Visible(int id) const { return s.IsWindowVisible(Control(id)); }
  CStr Text(int id) const { return CStr(s.GetWindowText(Control(id))); }

  CGasCollFreespace record;
  conditionstest::CFakeCollectedData data;
  CCountingEditor* page = nullptr;  // deleted with its window
  std::shared_ptr<SFakeLogRecord> logRecord;
  CFakeLogUI* log = nullptr;
};

TEST_F(GasCollFreespaceEditorTest, AMissingMeasurementOfALockedDocumentBecomesEntered) {
  CHVIHub hub;
  const CFileSpec file(CStr(u"/data/a.smp"));
  conditionstest::CStatusHolder holder;
  holder.status = 1;
  hub.JoinSubset(&holder, 0, file, kHVIReading);
  record.SetMethodCode(CGasCollFreespace::kMeasured);
  // The method says measured but both option words are zero, in contrast to the next test, which
  // sets them to 1 and sees its value shown. Opening the locked document then switches the method
  // to entered and logs a message.
  record.SetOptionWords(0, 0);
  Open(CGasCollFreespaceEditor::kFormTemplateId, file);
  EXPECT_EQ(record.GetMethodCode(), CGasCollFreespace::kEntered);
  ASSERT_FALSE(logRecord->added.empty());
  EXPECT_EQ(logRecord->added.back().text, CStr::CStrFromId(CGasCollFreespaceEditor::kMissingMeasurementText));
  EXPECT_EQ(Text(CGasCollFreespaceEditor::kMeasuredColdId), FormatStr(CStr::CStrFromId(8186), CStr(u"    ---  ")));
}

TEST_F(GasCollFreespaceEditorTest, MeasuredButtonsFollowWhereTheValuesCameFrom) {
  const conditionstest::CFakeSampleTube tube;
  for (bool fromConditions : {false, true}) {
    record.SetFromConditions(fromConditions ? 1 : 0, 10.0, 20.0, false, 6.2e-5, 0.0);
    record.SetMeasuredColdFreeSpace(10.0, 0);
    record.SetOptionWords(1, 1);
    // The tube is present just in the pass with values from the conditions, so button 104 is
    // enabled in that pass alone. Buttons 100 and 101 swap places: one is visible and enabled
    // exactly when the other is not.
    record.SetSampleTube(fromConditions ? &tube : nullptr);
    Open();
    EXPECT_EQ(Visible(100), !fromConditions);
    EXPECT_EQ(Enabled(100), !fromConditions);
    EXPECT_EQ(Visible(101), fromConditions);
    EXPECT_EQ(Enabled(101), fromConditions);
    EXPECT_FALSE(Visible(103));
    EXPECT_EQ(Enabled(104), fromConditions);  // only with a sample tube
    EXPECT_TRUE(Enabled(CGasCollFreespaceEditor::kMeasuredColdId));
    EXPECT_EQ(Text(CGasCollFreespaceEditor::kMeasuredColdId), FormatStr(CStr::CStrFromId(8186), CStr(u"10.0000")));
    Close();
  }
}

TEST_F(GasCollFreespaceEditorTest, ReducedFormLimitsTheColdValue) {
  // 12.0 lies above what the reduced form accepts, as 11.0 is already refused below, and the
  // record's cold value reads 0 once the form is open.
  record.SetEnteredFreeSpace(12.0, 3.0);
  Open(CGasCollFreespaceEditor::kReducedTemplateId);
  EXPECT_TRUE(page->IsReducedForm());
  EXPECT_EQ(record.GetColdFreeSpace(), 0.0);
  EXPECT_EQ(Control(CGasCollFreespaceEditor::kEnteredWarmId), win::kNoWindow);
  EXPECT_EQ(Text(CGasCollFreespaceEditor::kMeasuredColdId), CStr(u"    ---  "));
  auto* cold = dynamic_cast<CHVNumericEditField<double>*>(page->FindFieldById(CGasCollFreespaceEditor::kEnteredColdId));
  ASSERT_NE(cold, nullptr);
  // The limits are tried on both sides: -10.5 is refused and -9.5 accepted, so the lower bound
  // lies between them and negative values are allowed.
  EXPECT_FALSE(cold->IsInRange(11.0));
  EXPECT_FALSE(cold->IsInRange(-10.5));
  EXPECT_TRUE(cold->IsInRange(-9.5));
}

TEST_F(GasCollFreespaceEditorTest, InteractiveChoicesOfferTheMethodsThatRecalculate) {
  for (bool reference : {false, true}) {
    data.m_reference = reference;
    Open(CGasCollFreespaceEditor::kReducedTemplateId);
    // No sample tube is set here, yet 104 becomes enabled, unlike in the measured-buttons test.
    // Button 100 is the one that depends on the data, following the reference flag.
    page->EnableInteractiveChoices();
    for (int id : {102, 104, 105, 107}) EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {101, 103, 106}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(Enabled(100), reference);
    Close();
  }
}

TEST_F(GasCollFreespaceEditorTest, CapabilitiesHideTheGasDataChoices) {
  Open();
  for (int id : {11943, 11944, 11945, 11940, 11946, 118}) EXPECT_FALSE(Visible(id)) << id;
  Close();
  // Assigned while no page is open, since the choices are shown or hidden as the form opens.
  data.m_caps = {0x2011, 0x2007};
  Open();
  for (int id : {11943, 11944, 11940, 118}) EXPECT_TRUE(Visible(id)) << id;
  // The click does more than flip the record's flag to 0: it brings up the gas data question, asks
  // once for the correction to be switched off and reports a change.
  s.Click(Control(CGasCollFreespaceEditor::kUseGasDataId));
  EXPECT_EQ(*record.UseEnteredNonIdealityMember(), 0);
  ASSERT_FALSE(logRecord->boxes.empty());
  EXPECT_EQ(logRecord->boxes.back().text, CStr::CStrFromId(CGasCollFreespaceEditor::kGasDataQuestionText));
  EXPECT_EQ(page->corrections, std::vector<bool>{false});
  EXPECT_GT(page->changes, 0);
}

TEST_F(GasCollFreespaceEditorTest, EntryControlsWidenOnce) {
  data.m_caps = {0x2010};
  Open(CGasCollFreespaceEditor::kPortVolumeTemplateId);
  EXPECT_TRUE(page->IsLayoutDone());
  const win::Rect after = s.GetWindowRect(Control(CGasCollFreespaceEditor::kEnteredColdId));
  // The shift must not be applied twice. If the plain left edge were 100, the first pass would
  // move it to 116, and attaching again must leave it at 116 and not 132.
  page->AttachFields();
  EXPECT_EQ(s.GetWindowRect(Control(CGasCollFreespaceEditor::kEnteredColdId)).left, after.left);
  EXPECT_EQ(Text(113), CStr::CStrFromId(8188));
  EXPECT_FALSE(Text(CGasCollFreespaceEditor::kPortVolumeId).IsEmpty());
  Close();
  data.m_caps = {};
  // Opened without the capability to get the unshifted position for comparison. The control moves
  // by 16 and keeps its width.
  Open(CGasCollFreespaceEditor::kPortVolumeTemplateId);
  const win::Rect plain = s.GetWindowRect(Control(CGasCollFreespaceEditor::kEnteredColdId));
  EXPECT_FALSE(page->IsLayoutDone());
  EXPECT_EQ(after.left - plain.left, 16);
  EXPECT_EQ(after.Width(), plain.Width());
}

}  // namespace
