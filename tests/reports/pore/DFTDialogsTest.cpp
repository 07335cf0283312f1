// The column-choice dialog over the DFT pore columns and the options dialog of a DFT result graph, run
// headless on the window layer.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/TempFolder.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/WindowSystem.h"
#include "reports/pore/dft/DFTResultGraph.h"
#include "reports/pore/dft/DFTSubReports.h"

using namespace platform::win;

namespace {

// Drives two option dialogs without a screen by scripted steps. A test queues its steps first and
// then calls the edit method, which opens the dialog; the steps check the controls, choose items
// and press OK or Cancel, and the test then reads the method's result and the stored values. The
// window system is shared by the process, so it is reset before and after each test, and the
// resources are loaded anew each time because one test replaces them.
class DFTDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallFakeLog(log);
    steps.Install();
  }
  void TearDown() override { s.Reset(); }
  // The combos carry consecutive ids, 2610 for position 0 up to 2615 for position 5.
  Hwnd Combo(Hwnd dialog, int position) const { return s.GetDlgItem(dialog, 2610 + position); }
  std::vector<int> Columns() const {
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(columns.GetColumn(i));
    return ids;
  }

  WindowSystem& s = System();
  std::shared_ptr<SFakeLogRecord> log;
  testsupport::InputScript steps;
  CPoreColumns columns;
};

TEST_F(DFTDialogsTest, AChoiceGoesIntoTheSetAtOnceAndCancelPutsItBack) {
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(s.GetWindowText(d), FormatId(8831, CStr(u"Pore Table")).Text());
    // The selected index is the column number itself, with entry 0 carrying text 5290. The ten
    // entries therefore stand for the numbers 0 to 9.
    const std::vector<int> held{1, 3, 2, 7, 6, 0};
    for (int i = 0; i < 6; ++i) {
      ASSERT_EQ(combobox::GetCount(Combo(d, i)), 10) << i;
      EXPECT_EQ(combobox::GetCurSel(Combo(d, i)), held[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(combobox::GetLBText(Combo(d, 5), 0), CStr::CStrFromId(5290).Text());
    // Position 2 goes from column 2 to 4. The next step looks at the set while the dialog is still
    // open, which shows that the choice does not wait for OK.
    combobox::ChooseItem(Combo(d, 2), 4);
  });
  steps.Then([&](Hwnd d) {
    EXPECT_EQ(Columns(), (std::vector<int>{1, 3, 4, 7, 6, 0})) << "stored at once";
    // A change of the units refills every combo and keeps each position's choice.
    NotifyUnitSelectionChanged();
    EXPECT_EQ(combobox::GetCount(Combo(d, 0)), 10);
    EXPECT_EQ(combobox::GetCurSel(Combo(d, 2)), 4);
    EXPECT_EQ(combobox::GetCurSel(Combo(d, 3)), 7);
    s.Click(s.GetDlgItem(d, IDCANCEL));
  });
  EXPECT_FALSE(columns.EditColumns(kNoWindow, CStr(u"Pore Table")));
  EXPECT_EQ(Columns(), (std::vector<int>{1, 3, 2, 7, 6, 0})) << "Cancel restores the set";

  // The same column twice is allowed; OK keeps the choices.
  steps.Then([&](Hwnd d) {
    // Column 1 already stands at position 0, so this choice makes the duplicate; the set starts
    // from the restored 1, 3, 2, 7, 6, 0.
    combobox::ChooseItem(Combo(d, 1), 1);
    s.Click(s.GetDlgItem(d, IDOK));
  });
  EXPECT_TRUE(columns.EditColumns(kNoWindow, CStr(u"Pore Table")));
  EXPECT_EQ(Columns(), (std::vector<int>{1, 1, 2, 7, 6, 0}));
}

// Without its template nothing could be chosen: the user is told, and the caller sees no change.
TEST_F(DFTDialogsTest, AMissingTemplateIsReportedAsNoChange) {
  testsupport::TempFolder texts("nodialogs");  // the texts without the dialogs
  std::filesystem::create_directory_symlink(std::filesystem::absolute(ALDRANE_SOURCE_DIR "/resources/strings"),
                                            texts.Path() / "strings");
  // This replaces the resources loaded by SetUp. Only the strings are linked into the folder, so
  // the message text can be found but the dialog cannot.
  platform::resources::LoadFolder(texts.Path().string());
  EXPECT_FALSE(columns.EditColumns(kNoWindow, CStr(u"Pore Table")));
  EXPECT_EQ(log->added.size(), 1u) << "the template's message";
  EXPECT_EQ(Columns(), (std::vector<int>{1, 3, 2, 7, 6, 0}));
}

TEST_F(DFTDialogsTest, TheResultGraphOffersTheOtherQuantitiesAndStoresTheChoice) {
  CDFTResultGraph area(0, 2, nullptr);
  // The graph's own primary type, here 2, is left out of its choices. The order is that of the
  // list, not of the numbers, so a combo index must be translated: index 3 means type 9.
  const std::vector<uint16_t> expected{0, 1, 3, 9, 4, 5, 6, 10, 7};
  EXPECT_EQ(area.GetSecondCurveChoices(), expected);
  EXPECT_EQ(CDFTResultGraph(1, 2, nullptr).GetSecondCurveChoices(), (std::vector<uint16_t>{0, 1, 3, 9}));
  EXPECT_EQ(CDFTResultGraph(0, 5, nullptr).GetSecondCurveChoices(),
            (std::vector<uint16_t>{0, 1, 8, 2, 3, 9, 4, 6, 10, 7}))
      << "the imported data for a volume quantity";
  steps.Then([&](Hwnd d) {
    const Hwnd combo = s.GetDlgItem(d, CDFTResultGraph::kSecondCurveId);
    ASSERT_EQ(combobox::GetCount(combo), 9);
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(combobox::GetLBText(combo, i), area.GetShortLabel(expected[static_cast<size_t>(i)]).Text()) << i;
    EXPECT_EQ(combobox::GetCurSel(combo), 1);  // overlays, the default
    // Index 3 stands for expected[3] = 9, which is what GetSecondCurves must return after OK; the
    // index itself would be a different type.
    combobox::ChooseItem(combo, 3);
    s.Click(s.GetDlgItem(d, 102));
    // The X axis: automatic, its limits disabled until the box is cleared.
    EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(d, 112)));
    s.Click(s.GetDlgItem(d, 110));
    EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(d, 112)));
    s.Click(s.GetDlgItem(d, IDOK));
  });
  ASSERT_TRUE(area.EditPartOptionsDialog(kNoWindow, nullptr));
  EXPECT_EQ(area.GetSecondCurves(), 9);
  EXPECT_EQ(area.GetPlotStyle(), 1);
  EXPECT_FALSE(area.GetXAxisOptions().IsAutomatic());
  // Two changes are made before Cancel, a second curve choice and a click on 120, and neither may
  // reach the graph: the choice stays 9 and the Y axis stays automatic.
  steps.Then([&](Hwnd d) {
    combobox::ChooseItem(s.GetDlgItem(d, CDFTResultGraph::kSecondCurveId), 0);
    s.Click(s.GetDlgItem(d, 120));
    s.Click(s.GetDlgItem(d, IDCANCEL));
  });
  EXPECT_FALSE(area.EditPartOptionsDialog(kNoWindow, nullptr));
  EXPECT_EQ(area.GetSecondCurves(), 9) << "Cancel changes nothing";
  EXPECT_TRUE(area.GetYAxisOptions().IsAutomatic());
}

}  // namespace
