// The options pages of the SPC report types on their templates, played headless: the chart set's kind,
// variables and name, its control-settings dialog with Cancel putting the settings back, and the
// tabular report's variables and row order.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/text/Format.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "reports/framework/rpo/ROBaseEditor.h"
#include "reports/spc/charts/SPCChartEditors.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/GasLibSPCOptionsEditor.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/SPCReports.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/lists/CheckListBoxField.h"

using namespace platform::win;

namespace {

// Gives the tests an options object for e.SPC whose report list starts from one tabular report and
// twelve chart sets, looked up below by ids from 3000 on. The tests bind variables on a report
// first, then open its editor, work the controls by id and read the report object back.
class SPCChartEditorsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    keys.SetFlag(13, 1);
    auto types = std::make_unique<CReportListBase>();
    types->Add(new CSPCTabularReport(nullptr, 2));
    for (uint16_t type = 583; type <= 594; ++type) types->Add(new CSPCGraphSet(nullptr, 2, type));
    SetSPCDefaultReportList(std::move(types));
    options = std::make_unique<CGasLibSPCOpt>(CFileSpec(CStr::FromUtf8((tmp.Path() / "e.SPC").string())), kHVIEditing,
                                              GetSPCDefaultReportList());
    options->GetVariableList()->ResetToDefaults();
    // Together with id 0 these make the table 0, 100, 108, so combo item 1 means 100 and item 2
    // means 108 in the tests below.
    for (uint16_t id : {100, 108}) options->GetVariableList()->Append(id, 0, 0);
    steps.Install();
  }
  void TearDown() override {
    // The window goes before the options, because its editor works on a report from their list. A
    // test that opens no page of its own leaves kNoWindow here.
    if (page != kNoWindow) s.DestroyWindow(page);
    options.reset();
    SetSPCDefaultReportList(nullptr);
    MainWindowTest::TearDown();
  }
  Hwnd Ctl(Hwnd dialog, int id) const { return s.GetDlgItem(dialog, id); }
  // The id must be that of a chart set: for the tabular report's 3000 the cast gives null, and the
  // result is dereferenced at once.
  CSPCGraphSet& Set(int id) { return *dynamic_cast<CSPCGraphSet*>(options->GetReportList()->FindTypeById(id)); }

  COptionKeyTable keys;
  testsupport::TempFolder tmp{"spceditors-", "/tmp"};
  std::unique_ptr<CGasLibSPCOpt> options;
  // Handlers for dialogs still to open. A step is queued before the click that opens its dialog,
  // since the checks after that click already expect the dialog to be closed.
  testsupport::InputScript steps;
  Hwnd page = kNoWindow;
};

TEST_F(SPCChartEditorsTest, TheChartSetPageFollowsItsKindAndNamesTheSet) {
  CSPCGraphSet& set = Set(3002);
  // Bound before the editor is made, so that the page opens with 108 already selected.
  set.SetYVariable(0, 108);
  CHVEditor* editor = set.MakeOptionsEditor(main);
  ASSERT_TRUE(editor);
  page = editor->GetSafeHwnd();
  ASSERT_EQ(options->GetVariableList()->GetIds(), (std::vector<uint16_t>{0, 100, 108}));
  // The combos list the variables in table order, the bound ones selected.
  EXPECT_EQ(combobox::GetCount(Ctl(page, 1273)), 3);
  EXPECT_EQ(CStr(combobox::GetLBText(Ctl(page, 1273), combobox::GetCurSel(Ctl(page, 1273)))),
            NGasLibSPC::GetVariableLabel(108, 1));
  // Regression: the x variable is offered, the x kinds are not.
  EXPECT_TRUE(s.IsWindowEnabled(Ctl(page, 1272)));
  EXPECT_FALSE(s.IsWindowEnabled(Ctl(page, 1332)));
  // Item 1 is id 100. The choice reaches the set at once, with no separate apply step, and the
  // window title follows the new display name.
  combobox::ChooseItem(Ctl(page, 1272), 1);
  EXPECT_EQ(set.GetXVariable(), 100);
  EXPECT_EQ(CStr(s.GetWindowText(page)), set.GetDisplayName());
  // Switching to a control chart swaps the two controls: the x variable is disabled and the x
  // kinds become available.
  s.Click(Ctl(page, 1243));
  EXPECT_TRUE(set.IsControlChart());
  EXPECT_FALSE(s.IsWindowEnabled(Ctl(page, 1272)));
  EXPECT_TRUE(s.IsWindowEnabled(Ctl(page, 1332)));
  s.Click(Ctl(page, 1336));
  EXPECT_EQ(set.GetXKind(), 4);
  // A second control set of the same variable: both numbered.
  Set(3003).SetChartKind(CSPCGraphSet::kControl);
  Set(3003).SetYVariable(0, 108);
  // Item 0 is id 0, so the name still shows 108 alone, but the choice passes through the page.
  // After it set 3002 carries number 1 ahead of 3003, and the title shows it.
  combobox::ChooseItem(Ctl(page, 1274), 0);
  EXPECT_EQ(set.GetDuplicateNumber(), 1);
  EXPECT_EQ(CStr(s.GetWindowText(page)), NGasLibSPC::GetVariableLabel(108, 1) + u" 1");
}

// In the options file's window the chart set's page is a child page; a variable chosen there renames the
// set's row in the options editor's report list at once.
TEST_F(SPCChartEditorsTest, AVariableChosenOnTheChartPageRenamesItsRowInTheReportList) {
  auto* frame = new CContainerForSubset(options.get(), false);
  ASSERT_TRUE(frame->CreateFrame(Rect{}));
  ASSERT_EQ(frame->GetPages().size(), 1u);
  auto* editor = dynamic_cast<CROBaseEditor*>(frame->GetPages()[0]);
  ASSERT_NE(editor, nullptr);
  const std::vector<int>& ids = editor->GetListedIds();
  // The position among the listed ids is also the row in the list box. If 3002 were missing, row
  // would equal the size and the next check would stop the test.
  const int row = static_cast<int>(std::find(ids.begin(), ids.end(), 3002) - ids.begin());
  ASSERT_LT(row, static_cast<int>(ids.size()));
  const Hwnd list = editor->GetTypeList()->GetSafeHwnd();
  // Twelve sets with no variable are equal: each is numbered.
  const std::u16string none = CStr::CStrFromId(2324).Text();
  // 3002 is the second of the twelve chart sets, hence the 2.
  EXPECT_EQ(CStr(listbox::GetText(list, row)).ToUtf8(), CStr(none + u" 2").ToUtf8());
  editor->GetTypeList()->SetSelection(row, true);
  ASSERT_TRUE(editor->OpenSelectedTypeOptions());
  ASSERT_EQ(frame->GetChildCount(), 1u);
  ASSERT_FALSE(frame->GetChild(0)->GetPages().empty());
  const Hwnd chart = frame->GetChild(0)->GetPages()[0]->GetEditorWindow();
  // Item 2 is id 108. The list row is read again afterwards without any refresh from the test, so
  // the page itself must have caused the renaming.
  combobox::ChooseItem(Ctl(chart, 1273), 2);
  EXPECT_EQ(Set(3002).GetYVariable(0), 108);
  EXPECT_EQ(CStr(listbox::GetText(list, row)).ToUtf8(), Set(3002).GetDisplayName().ToUtf8());
  EXPECT_EQ(listbox::GetText(list, row).find(none), std::u16string::npos);
  // The frame is closed here because page was never set, so TearDown would not destroy it.
  s.DestroyWindow(frame->GetSafeHwnd());
}

TEST_F(SPCChartEditorsTest, TheControlSettingsDialogEditsInPlaceAndCancelPutsThemBack) {
  CSPCGraphSet& set = Set(3001);
  set.SetChartKind(CSPCGraphSet::kControl);
  // Only the second y variable is bound. Its settings are control data 1, while the dialog title
  // counts from one and therefore shows 2.
  set.SetYVariable(1, 100);
  CHVEditor* editor = set.MakeOptionsEditor(main);
  ASSERT_TRUE(editor);
  page = editor->GetSafeHwnd();
  // The first visit picks the mean centre with 1235 and sigma limits with 1247, which enables 1249
  // while 1252 stays disabled. OK keeps both choices.
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(CStr(s.GetWindowText(d)), FormatId(2285, 2));
    EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, 1249)));
    s.Click(Ctl(d, 1235));
    s.Click(Ctl(d, 1247));
    EXPECT_TRUE(s.IsWindowEnabled(Ctl(d, 1249)));
    EXPECT_FALSE(s.IsWindowEnabled(Ctl(d, 1252)));
    s.Click(Ctl(d, IDOK));
  });
  s.Click(Ctl(page, 1285));
  EXPECT_EQ(set.GetControlData(1).GetCenterKind(), CSPCControlData::kMeanCenter);
  EXPECT_EQ(set.GetControlData(1).GetLimitKind(), CSPCControlData::kSigmaLimits);
  EXPECT_TRUE(editor->IsModified());
  // The second visit changes the limit kind with 1248 and leaves by Escape. The kind must then be
  // back at the sigma limits kept by the first visit.
  steps.Then([&](Hwnd d) {
    s.Click(Ctl(d, 1248));
    s.PressKey(VK_ESCAPE);
  });
  s.Click(Ctl(page, 1285));
  EXPECT_EQ(set.GetControlData(1).GetLimitKind(), CSPCControlData::kSigmaLimits);
  // An empty queue proves that the dialog opened both times. Had the second one not appeared, the
  // unchanged limit kind would have passed the check above for the wrong reason.
  EXPECT_TRUE(steps.Empty());
}

TEST_F(SPCChartEditorsTest, TheTabularPageChecksTheShownVariablesAndTheRowOrder) {
  auto& table = dynamic_cast<CSPCTabularReport&>(*options->GetReportList()->FindTypeById(3000));
  table.SelectId(108);
  CHVEditor* editor = table.MakeOptionsEditor(main);
  ASSERT_TRUE(editor);
  page = editor->GetSafeHwnd();
  auto* list = dynamic_cast<CHVCheckListBoxField*>(editor->FindFieldById(CSPCTabularEditor::kVariables));
  ASSERT_TRUE(list);
  // Id 0 is left out.
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(0), NGasLibSPC::GetVariableLabel(100, 1));
  EXPECT_FALSE(list->IsChecked(0));
  EXPECT_TRUE(list->IsChecked(1));
  // Sets the check and notifies the page as a user's click would, so the selection moves from
  // {108} to {100} in the report itself.
  list->SetCheckNotify(0, true);
  list->SetCheckNotify(1, false);
  EXPECT_EQ(table.GetSelectedIds(), (std::set<uint16_t>{100}));
  EXPECT_TRUE(editor->IsModified());
  s.Click(Ctl(page, CSPCTabularEditor::kByName));
  EXPECT_EQ(table.GetRowOrder(), 1);
}

TEST_F(SPCChartEditorsTest, ProcessReportsTheSampleFilesAndSaysWhenNoneGivesValues) {
  std::shared_ptr<SFakeLogRecord> log;
  InstallFakeLog(log);
  // The file is named but never created, so processing yields no values and ends in a single
  // message box.
  options->SetSampleFiles({CFileSpec(CStr::FromUtf8((tmp.Path() / "gone.SMP").string()))});
  auto* editor = new CGasLibSPCOptEditor(CGasLibSPCOpt::kEditorTemplateId, options.get(), main);
  page = editor->GetSafeHwnd();
  s.Click(Ctl(page, CSPCReportOptEditor::kProcessSamples));
  ASSERT_EQ(log->boxes.size(), 1u);
  EXPECT_EQ(log->boxes[0].text, CStr::CStrFromId(2644));
}

}  // namespace
