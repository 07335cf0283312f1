#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/UnitSelDlg.h"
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
  void SaveUnitSelections() override { ++saves; }
  int saves = 0;
};

class CRedrawCounter : public CUnitSelectionChangeNotify {
 public:
  void OnUnitSelectionChanged() override { ++redraws; }
  int redraws = 0;
};

class UnitSelDlgTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    pressure->Select(2);
    length->Select(7);  // not offered by its group
    SetUpUnitSelection(5375, {{pressure, 630, {1, 2, 3}}, {length, 610, {5, 6}}}, &menu);
  }
  void TearDown() override {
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
  win::button::Click(Button(dlg, 611));
  EXPECT_EQ(length->GetSelectedId(), 6);

  s.SendMessage(dlg->GetEditorWindow(), win::WM_COMMAND, win::IDCANCEL, 0);
  EXPECT_EQ(CUnitSelDlg::GetOpen(), nullptr);
  EXPECT_EQ(pressure->GetSelectedId(), 2);
  EXPECT_EQ(length->GetSelectedId(), 7);  // also a unit that no button of its group offers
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
  EXPECT_EQ(defaults.saves, 1);
}

}  // namespace
