// The variables dialogs of the SPC options on their templates, played headless: the flag order with the
// two free spaces swapped, the user parameters of the default sample, the pore-size labels, the further
// variables with Cancel putting the flags back, OK replacing the list; and the options editor's
// variables command.
#include <gtest/gtest.h>

#include "app/FileTypeTable.h"
#include "app/settings/OptionKeyTable.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/GasLibSPCOptionsEditor.h"
#include "reports/spc/SPCReports.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

using namespace platform::win;

namespace {

// Plays the modal dialogs through queued steps: each step handles the next dialog that opens, so
// steps are queued before the call that opens the first one. The sample supplies the names and use
// flags of three user parameters.
class SPCVariablesDialogTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    keys.SetFlag(13, 1);
    sample = std::make_unique<CGasAdsSample>(Path("default.SMP"), kHVIEditing);
    CUserParameterList& parameters = sample->GetGasAdsSmpInfo()->GetUserParameters();
    const std::pair<const char16_t*, uint16_t> named[] = {{u"Lot size", 1}, {u"Unused", 0}, {u"Operator", 1}};
    for (uint16_t i = 0; i < 3; ++i) {
      // The parameter is read as a copy, so the changed copy has to be put back with SetAt.
      CUserParameter parameter = parameters.GetAt(i);
      parameter.name = named[i].first;
      parameter.flag = named[i].second;
      parameters.SetAt(i, parameter);
    }
    // The table gets a bare pointer to the sample. TearDown clears the entry, because sample is
    // declared after files and is destroyed before it.
    files.SetFileTypeInfo({300, sample.get()});
    steps.Install();
  }
  void TearDown() override {
    if (editor) s.DestroyWindow(editor->GetSafeHwnd());
    files.SetFileTypeInfo({300, nullptr});
    MainWindowTest::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((tmp.Path() / name).string())); }
  Hwnd Ctl(Hwnd dialog, int id) const { return s.GetDlgItem(dialog, id); }
  int Checked(Hwnd dialog, int id) const { return button::GetCheck(Ctl(dialog, id)); }
  std::u16string Text(Hwnd dialog, int id) const { return s.GetWindowText(Ctl(dialog, id)); }

  frameworktest::CSampleDocumentsScope documents;
  COptionKeyTable keys;
  testsupport::TempFolder tmp{"spcdialog-", "/tmp"};
  CFileTypeTable files;
  std::unique_ptr<CGasAdsSample> sample;
  testsupport::InputScript steps;
  CGasLibSPCOptEditor* editor = nullptr;
};

// The five steps follow one Edit call: the variables dialog, the further variables cancelled, the
// variables dialog again, the further variables accepted, and the final OK. Nested dialogs take
// their steps from the same queue, so the order of the Then calls is the order in which the
// windows ask for input.
TEST_F(SPCVariablesDialogTest, FlagsUserParametersFurtherVariablesAndOk) {
  CGasLibSPCVarList list;
  list.ResetToDefaults();
  for (uint16_t id : {108, 135, 144}) list.Append(id, 1.0, 0.0);
  CStr unit = GetUnitSelection_BJHPoreDim()->GetSelectedText();
  unit.MakeLower();
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(s.GetWindowText(d), u"SPC variables Selection");
    // A box's control id is the variable's id plus 1700, so 108 is at 1808. The two free spaces
    // are the exception: 135 sits at 1834 and 134 at 1835, which is why the next two checks look
    // crossed.
    EXPECT_EQ(Checked(d, 1808), 1);
    EXPECT_EQ(Checked(d, 1834), 1);  // 135
    EXPECT_EQ(Checked(d, 1835), 0);  // 134
    EXPECT_EQ(Text(d, 1834), u"Cold free space");
    // Parameter 2 is not in use: hidden and its flag cleared; the others show their names.
    EXPECT_TRUE(s.IsWindowVisible(Ctl(d, 1843)));
    EXPECT_EQ(Text(d, 1843), u"Lot size");
    EXPECT_FALSE(s.IsWindowVisible(Ctl(d, 1844)));
    // Variable 144 was put in the list above, yet its box is off because the second parameter has
    // flag 0. It is therefore missing from the final list too.
    EXPECT_EQ(Checked(d, 1844), 0);
    EXPECT_EQ(Text(d, 1845), u"Operator");
    EXPECT_EQ(Text(d, 1825), FormatId(7824, unit).Text());
    EXPECT_EQ(Ctl(d, 1846), kNoWindow);  // a further variable
    // Turns 134 on and 135 off. Both clicks come before the further variables are opened, so the
    // next visit to this dialog can show that cancelling there leaves them alone.
    s.Click(Ctl(d, 1835));
    s.Click(Ctl(d, 1834));
    s.Click(Ctl(d, CGLSPCOptionsEditor::kMoreButton));
  });
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(s.GetWindowText(d), u"SPC variables More");
    EXPECT_EQ(Text(d, 1851), FormatId(7826, unit).Text());
    s.Click(Ctl(d, 1846));
    s.Click(Ctl(d, 1857));
    EXPECT_EQ(Checked(d, 1857), 1);
    s.PressKey(VK_ESCAPE);
  });
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(Checked(d, 1835), 1);
    s.Click(Ctl(d, CGLSPCOptionsEditor::kMoreButton));
  });
  steps.Then([&](Hwnd d) {
    // Cancel put back the flags as they were when the dialog opened.
    EXPECT_EQ(Checked(d, 1846), 0);
    EXPECT_EQ(Checked(d, 1857), 0);
    // This time the further choice, variable 150, is confirmed, but it reaches the list only with
    // the OK of the outer dialog in the next step.
    s.Click(Ctl(d, 1850));
    s.Click(Ctl(d, IDOK));
  });
  steps.Then([&](Hwnd d) { s.Click(Ctl(d, IDOK)); });
  ASSERT_TRUE(list.Edit(main));
  // From 0, 108, 135 and 144, the clicks removed 135 and added 134 and 150, and the unused
  // parameter took 144 away. The entry 0 comes from ResetToDefaults and has stayed.
  EXPECT_EQ(list.GetIds(), (std::vector<uint16_t>{0, 108, 134, 150}));
  // A variable switched on in the dialog has no earlier limits to keep, so it starts with the
  // default absolute pressure and zero, not with the 1.0 given to the appended ones.
  EXPECT_EQ(list.FindVariable(134)->GetFirst(), DPressureAbs::Definition().defaultValue);
  EXPECT_EQ(list.FindVariable(134)->GetSecond(), 0.0);
  EXPECT_TRUE(steps.Empty());
}

TEST_F(SPCVariablesDialogTest, WithoutADefaultSampleTheUserParametersAreHiddenAndCancelKeepsTheList) {
  files.SetFileTypeInfo({300, nullptr});
  CGasLibSPCVarList list;
  list.ResetToDefaults();
  list.Append(143, 1.0, 0.0);
  steps.Then([&](Hwnd d) {
    for (int id : {1843, 1844, 1845}) EXPECT_FALSE(s.IsWindowVisible(Ctl(d, id))) << id;
    s.Click(Ctl(d, 1800));
    s.PressKey(VK_ESCAPE);
  });
  // Variable 143 stays although its box was hidden: a cancelled dialog writes neither the click on
  // 1800 nor the state of the hidden boxes back.
  EXPECT_FALSE(list.Edit(main));
  EXPECT_EQ(list.GetIds(), (std::vector<uint16_t>{0, 143}));
}

TEST_F(SPCVariablesDialogTest, TheEditorListsTheSpcReportsAndItsVariablesCommandMarksItModified) {
  // One tabular report and the twelve graph types 583 to 594 make the 13 listed ids; the graphs
  // alone make the 12 chart sets checked at the end. The list must be set before the options,
  // which take it in their constructor.
  auto types = std::make_unique<CReportListBase>();
  types->Add(new CSPCTabularReport(nullptr, 2));
  for (uint16_t type = 583; type <= 594; ++type) types->Add(new CSPCGraphSet(nullptr, 2, type));
  SetSPCDefaultReportList(std::move(types));
  CGasLibSPCOpt options(Path("a.SPC"), kHVIEditing, GetSPCDefaultReportList());
  editor = new CGasLibSPCOptEditor(CGasLibSPCOpt::kEditorTemplateId, &options, main);
  EXPECT_EQ(editor->GetListedIds().size(), 13u);
  EXPECT_FALSE(editor->IsModified());

  // Cancelled, nothing changes.
  steps.Then([&](Hwnd) { s.PressKey(VK_ESCAPE); });
  s.Click(Ctl(editor->GetSafeHwnd(), CGasLibSPCOptEditor::kVariablesButton));
  EXPECT_FALSE(editor->IsModified());

  steps.Then([&](Hwnd d) {
    s.Click(Ctl(d, 1808));
    s.Click(Ctl(d, IDOK));
  });
  s.Click(Ctl(editor->GetSafeHwnd(), CGasLibSPCOptEditor::kVariablesButton));
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(options.GetVariableList()->GetIds(), (std::vector<uint16_t>{0, 108}));
  EXPECT_EQ(options.GetChartSets().size(), 12u);
  EXPECT_TRUE(steps.Empty());
  SetSPCDefaultReportList(nullptr);
}

TEST_F(SPCVariablesDialogTest, TheEditorWindowIsMadeOnItsTemplate) {
  CGasLibSPCOpt options(Path("b.SPC"), kHVIEditing, nullptr);
  ASSERT_TRUE(options.CreateEditorWindow(main));
  Hwnd window = kNoWindow;
  // The options do not hand out the window they made, so it is found as the child of main that has
  // the variables button.
  for (Hwnd child : s.Children(main))
    if (s.GetDlgItem(child, CGasLibSPCOptEditor::kVariablesButton) != kNoWindow) window = child;
  ASSERT_NE(window, kNoWindow);
  s.DestroyWindow(window);
}

// The sample files chosen replace the list and enable processing; the two flags are bound to their boxes.
TEST_F(SPCVariablesDialogTest, ChosenSampleFilesEnableProcessingAndTheFlagsFollowTheirBoxes) {
  CGasLibSPCOpt options(Path("c.SPC"), kHVIEditing, nullptr);
  // Starts from an explicitly empty sample list, the state in which the process box has to be
  // disabled.
  options.SetSampleFiles({});
  editor = new CGasLibSPCOptEditor(CGasLibSPCOpt::kEditorTemplateId, &options, main);
  const Hwnd window = editor->GetSafeHwnd();
  EXPECT_FALSE(s.IsWindowEnabled(Ctl(window, CSPCReportOptEditor::kProcessSamples)));
  editor->TakeSampleFiles({});
  EXPECT_FALSE(editor->IsModified());
  editor->TakeSampleFiles({Path("one.SMP"), Path("two.SMP")});
  EXPECT_TRUE(editor->IsModified());
  ASSERT_EQ(options.GetSampleList().GetEntries().size(), 2u);
  EXPECT_TRUE(options.GetSampleList().GetEntries()[1].IsSamePath(Path("two.SMP")));
  EXPECT_TRUE(s.IsWindowEnabled(Ctl(window, CSPCReportOptEditor::kProcessSamples)));
  // The states before the clicks are remembered, so the checks hold whichever defaults the two
  // flags have.
  const bool recollect = options.IsRecollect(), label = options.IsLabelPoints();
  s.Click(Ctl(window, CSPCReportOptEditor::kRecollect));
  s.Click(Ctl(window, CSPCReportOptEditor::kLabelPoints));
  EXPECT_NE(options.IsRecollect(), recollect);
  EXPECT_NE(options.IsLabelPoints(), label);
}

}  // namespace
