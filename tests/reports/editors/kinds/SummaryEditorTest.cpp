// The summary options page on template 5260: the item checks, the two single-point pressures with their
// limits, select-all and clear-all, the pore-dimension labels and the pass/fail limits.
#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "foundation/numbers/UnitSelection.h"
#include "platform/resources/Resources.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/SummaryEditor.h"
#include "reports/isotherm/summary/SummaryPassFail.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "ui/fields/NumericEditField.h"

namespace win = platform::win;

namespace {

// Drives the summary options page through its real child windows and compares the controls with
// the CSummaryReportType that the page edits. SetUp loads the templates and installs the editor
// faces before MakeOptionsEditor builds the page. A test then either changes the type and calls
// RefreshFields, or clicks a control, and reads the outcome from the window, the type or both. The
// limit's own editor opens inside a click, so that test queues an InputScript step first to answer
// it.
class SummaryEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    page = dynamic_cast<CSummaryEditor*>(type.MakeOptionsEditor(main));
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    // A script declared in a test body is already destroyed here, so the driver is cleared before
    // the window goes down.
    s.SetInputDriver(nullptr);
    // GoogleTest runs TearDown even after a fatal failure in SetUp, and page is null when the cast
    // there failed.
    if (page) s.DestroyWindow(page->GetSafeHwnd());
    MainWindowTest::TearDown();
  }
  win::Hwnd Item(int id) const { return s.GetDlgItem(page->GetSafeHwnd(), id); }
  bool Checked(int id) const { return s.SendMessage(Item(id), win::BM_GETCHECK, 0, 0) != 0; }

  CSummaryReportType type{nullptr};
  CSummaryEditor* page = nullptr;
};

TEST_F(SummaryEditorTest, SelectAllSetsTheItemsOnlyAndClearAllClearsThem) {
  // One limit is switched off and the pressure gets a value of its own, so select-all would show
  // if it touched either.
  type.PassFail(1).m_enabled = 0;
  type.m_adsPoreVolumePressure = 0.9;
  page->RefreshFields();
  s.Click(Item(CSummaryEditor::kSelectAll));
  for (int id : {11501, 11508, 11526, 11649, 11574, 11525}) EXPECT_TRUE(Checked(id)) << id;
  EXPECT_TRUE(type.GetFlag(CSummaryReportType::kShowHKPoreWidth));
  EXPECT_FALSE(Checked(CSummaryEditor::kFirstPassFailCheck + 1));
  EXPECT_EQ(type.m_adsPoreVolumePressure, 0.9);
  EXPECT_TRUE(page->IsModified());
  EXPECT_TRUE(s.IsWindowEnabled(Item(CSummaryEditor::kAdsPressure)));
  s.Click(Item(CSummaryEditor::kClearAll));
  EXPECT_FALSE(Checked(11502));
  EXPECT_FALSE(type.GetFlag(CSummaryReportType::kShowBETArea));
  // The pressure follows its check.
  EXPECT_FALSE(s.IsWindowEnabled(Item(CSummaryEditor::kAdsPressure)));
}

TEST_F(SummaryEditorTest, ThePressuresLieAboveZeroAndBelowOne) {
  auto* field = dynamic_cast<CHVNumericEditField<double>*>(page->FindFieldById(CSummaryEditor::kDesPressure));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->IsInRange(1.0));
  EXPECT_FALSE(field->IsInRange(0.0));
  EXPECT_TRUE(field->IsInRange(0.9998));
  // Both ends are excluded: 0.0 and 1.0 are refused, while values as close as 1e-9 and 0.9998
  // pass.
  EXPECT_TRUE(field->IsInRange(1e-9));
}

TEST_F(SummaryEditorTest, ThePoreDimensionLabelsFollowTheChoice) {
  const auto selection = GetUnitSelection_BJHPoreDim();
  // The selection comes from a global accessor, not from the fixture, so its value is kept and put
  // back for later tests.
  const int32_t before = selection->GetSelectedId();
  selection->Select(30);
  NotifyUnitSelectionChanged();
  EXPECT_EQ(s.GetWindowText(Item(11536)), CStr::CStrFromId(6178).Text());
  selection->Select(31);
  NotifyUnitSelectionChanged();
  for (int id : {11536, 11537, 11550, 11551}) EXPECT_EQ(s.GetWindowText(Item(id)), CStr::CStrFromId(6179).Text());
  selection->Select(before);
  NotifyUnitSelectionChanged();
}

TEST_F(SummaryEditorTest, APassFailLimitShowsItsDescriptionAfterItsEditor) {
  type.PassFail(2).m_enabled = 1;
  page->RefreshFields();
  const int button = CSummaryEditor::kFirstPassFailButton + 2;
  EXPECT_TRUE(s.IsWindowEnabled(Item(button)));
  EXPECT_FALSE(s.IsWindowEnabled(Item(CSummaryEditor::kFirstPassFailButton)));
  testsupport::InputScript script;
  // This runs while the click on the button is still in progress, and IDOK is what lets that click
  // return.
  script.Then([&](win::Hwnd d) {
    type.PassFail(2).m_kind = 2;  // as the editor's kind choice would
    s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
  });
  script.Install();
  s.Click(Item(button));
  EXPECT_EQ(CStr(s.GetWindowText(Item(CSummaryEditor::kFirstPassFailCheck + 2))),
            GetPassFailKindName(type.PassFail(2)));
}

}  // namespace
