/*
 * Tests the unit selection dialog, first with two made-up groups and then with the program's own
 * groups on its template. A menu command opens the dialog, which stays open beside the test, so
 * clicks and the closing OK or Cancel are sent to it as separate calls. A choice goes to its
 * CUnitSelection at once and the listeners are told. Cancel puts back the units found on opening,
 * while OK keeps the choices and saves them.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/UnitSelDlg.h"
#include "app/startup/K614App.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "platform/win/controls/ButtonControl.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace {

class CCountingDefaults : public testsupport::CTestDefaults {
 public:
  using CTestDefaults::CTestDefaults;
  // Counts the save instead of writing it, so a test can tell OK from Cancel.
  void SaveUnitSelections() override { ++saves; }
  int saves = 0;
};

class CRedrawCounter : public CUnitSelectionChangeNotify {
 public:
  // The fixture merely constructs the listener, which is enough for it to be told of changes.
  void OnUnitSelectionChanged() override { ++redraws; }
  int redraws = 0;
};

class UnitSelDlgTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    pressure->Select(2);
    length->Select(7);  // not offered by its group
    // Each group names its selection, the id of its first button and the units in button order.
    // Button 632 is therefore the third from 630 and stands for unit 3.
    SetUpUnitSelection(5375, {{pressure, 630, {1, 2, 3}}, {length, 610, {5, 6}}}, &menu);
  }
  void TearDown() override {
    // A test may leave the dialog open, so it is closed before the groups it shows are taken away.
    if (CUnitSelDlg* open = CUnitSelDlg::GetOpen()) s.DestroyWindow(open->GetEditorWindow());
    SetUnitGroups({});
    MainWindowTest::TearDown();
  }
  CUnitSelDlg* Open() {
    menu.DispatchCommand(nullptr, CUnitSelDlg::kCommandId);
    return CUnitSelDlg::GetOpen();
  }
  win::Hwnd Button(CUnitSelDlg* dlg, int id) const { return s.GetDlgItem(dlg->GetEditorWindow(), id); }

  testsupport::TempFolder folder{"unitsel"};
  // Uses the folder's path, so it must be declared after folder.
  CCountingDefaults defaults{folder.Path() / "Aldrane.INI"};
  std::shared_ptr<CUnitSelection> pressure =
      CUnitSelection::Create(CStr(u"TestPressureUnits"), {{1, 0}, {2, 0}, {3, 0}});
  std::shared_ptr<CUnitSelection> length = CUnitSelection::Create(CStr(u"TestLengthUnits"), {{5, 0}, {6, 0}, {7, 0}});
  CHVMenu menu;
  CRedrawCounter listener;
};

TEST_F(UnitSelDlgTest, TheCommandOpensOneDialogShowingTheCurrentChoices) {
  CUnitSelDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(Open(), dlg);  // no second dialog
  // The chosen value is an index, not a unit: unit 2 is second in {1, 2, 3}, which gives 1 and so
  // button 630 + 1.
  EXPECT_EQ(dlg->GetChosen(0), 1);
  EXPECT_EQ(win::button::GetCheck(Button(dlg, 631)), win::BST_CHECKED);
  // The length's choice is not offered: the first button shows, the selection keeps its choice.
  EXPECT_EQ(win::button::GetCheck(Button(dlg, 610)), win::BST_CHECKED);
  EXPECT_EQ(length->GetSelectedId(), 7);
}

TEST_F(UnitSelDlgTest, AChoiceAppliesAtOnceAndCancelRestoresTheOpeningUnits) {
  CUnitSelDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  win::button::Click(Button(dlg, 632));
  EXPECT_EQ(pressure->GetSelectedId(), 3);
  EXPECT_EQ(listener.redraws, 1);
  // Button 611 is the second of the length group, which offers units 5 and 6, so unit 6 is chosen.
  win::button::Click(Button(dlg, 611));
  EXPECT_EQ(length->GetSelectedId(), 6);

  s.SendMessage(dlg->GetEditorWindow(), win::WM_COMMAND, win::IDCANCEL, 0);
  EXPECT_EQ(CUnitSelDlg::GetOpen(), nullptr);
  EXPECT_EQ(pressure->GetSelectedId(), 2);
  EXPECT_EQ(length->GetSelectedId(), 7);  // also a unit that no button of its group offers
  // The two clicks count one each and Cancel one more, although it restores two selections.
  EXPECT_EQ(listener.redraws, 3);
  EXPECT_EQ(defaults.saves, 0);
}

TEST_F(UnitSelDlgTest, OkKeepsTheChoicesAndSavesThem) {
  CUnitSelDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  win::button::Click(Button(dlg, 630));
  s.SendMessage(dlg->GetEditorWindow(), win::WM_COMMAND, win::IDOK, 0);
  EXPECT_EQ(CUnitSelDlg::GetOpen(), nullptr);
  EXPECT_EQ(pressure->GetSelectedId(), 1);
  // One save covers the whole dialog, made on OK and not on the click.
  EXPECT_EQ(defaults.saves, 1);
}

// The program's groups on the program's template: every button names a unit of its group's selection, and the
// button of each selection's current unit is the checked one.
class ProgramUnitGroupsTest : public testsupport::MainWindowTest {
 protected:
  void TearDown() override {
    if (CUnitSelDlg* open = CUnitSelDlg::GetOpen()) s.DestroyWindow(open->GetEditorWindow());
    // The program's pressure selection outlives the test, so the 34 selected there is replaced
    // before other tests use it.
    GetUnitSelection_GasPressure()->Select(32);
    SetUnitGroups({});
    MainWindowTest::TearDown();
  }
  testsupport::TempFolder folder{"unitgroups"};
  CCountingDefaults defaults{folder.Path() / "Aldrane.INI"};
  CHVMenu menu;
};

TEST_F(ProgramUnitGroupsTest, EachButtonOfTheTemplateNamesTheUnitOfItsGroup) {
  CK614App::SetUpUnits(&menu);
  // Selected before the dialog opens, so that it must show unit 34 as checked on button 632, the
  // one captioned mmHg.
  GetUnitSelection_GasPressure()->Select(34);
  menu.DispatchCommand(nullptr, CUnitSelDlg::kCommandId);
  CUnitSelDlg* dlg = CUnitSelDlg::GetOpen();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetGroupCount(), 7u);
  const auto button = [&](int id) { return s.GetDlgItem(dlg->GetEditorWindow(), id); };
  // The ids run from 60x to 66x, one ten for each of the seven groups counted above.
  const std::vector<std::pair<int, const char16_t*>> captions = {
      {600, u"mmol/g"},   {601, u"cm³/g STP"}, {602, u"µmol/g"}, {610, u"nm"},   {611, u"Å"},    {620, u"Width"},
      {621, u"Diameter"}, {622, u"Radius"},    {630, u"kPa"},    {631, u"mbar"}, {632, u"mmHg"}, {640, u"P/Po"},
      {641, u"p/p°"},     {650, u"K"},         {651, u"°C"},     {661, u"K"},    {662, u"°C"}};
  // Both sides are turned into UTF-8 so that a failure prints readable text for captions such as
  // µmol/g.
  for (const auto& [id, text] : captions)
    EXPECT_EQ(CStr(s.GetWindowText(button(id))).ToUtf8(), CStr(text).ToUtf8()) << id;
  EXPECT_EQ(win::button::GetCheck(button(632)), win::BST_CHECKED);
}

}  // namespace
