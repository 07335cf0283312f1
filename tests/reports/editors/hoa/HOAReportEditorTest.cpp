// The heat-of-adsorption editor over a report with three Langmuir isotherms: the quantity count and
// range rebuild the isosteres, the two isotherm panes share their range, and the list buttons.
#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "HoaTestSupport.h"
#include "platform/resources/Resources.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/HOAReportEditor.h"
#include "reports/editors/hoa/IsothermGraph.h"
#include "reports/editors/hoa/IsothermGrid.h"
#include "reports/editors/hoa/IsothermSet.h"
#include "ui/fields/NumericEditField.h"

using namespace NGasNotebook;
using namespace platform::win;

namespace {

class HOAReportEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    folder = std::make_unique<hoatest::SampleFolder>();
    ASSERT_TRUE(hoatest::AddThreeLangmuirIsotherms(*folder, report.GetIsotherms()));
    report.SetQuantities(1, 9, 5);
  }
  void TearDown() override {
    CIsothermSet::SetSampleFileChooser(nullptr);
    if (editor) s.DestroyWindow(editor->GetSafeHwnd());
    folder.reset();
    MainWindowTest::TearDown();
  }
  void Open() {
    editor = new CHOAReportEditor(report, main);
    ASSERT_NE(editor->GetSafeHwnd(), kNoWindow);
  }

  std::unique_ptr<hoatest::SampleFolder> folder;
  CHOAReport report;
  CHOAReportEditor* editor = nullptr;
};

TEST_F(HOAReportEditorTest, OpeningCalculatesAndFillsTheFourPanes) {
  Open();
  EXPECT_EQ(editor->GetQuantityCount(), 5);
  EXPECT_EQ(report.GetResults().size(), 5u);
  EXPECT_EQ(editor->GetPane(0).GetCurves().size(), 1u);  // heat against quantity
  EXPECT_EQ(editor->GetPane(1).GetCurves().size(), 3u);  // one curve per isotherm
  EXPECT_EQ(editor->GetPane(2).GetCurves().size(), 5u);  // one isostere per quantity
  EXPECT_EQ(editor->GetPane(3).GetCurves().size(), 3u);
  EXPECT_EQ(editor->GetPane(1).FindAxis(kIsothermPressureAxis)->linear, 1);
  EXPECT_EQ(editor->GetPane(3).FindAxis(kIsothermPressureAxis)->linear, 0);
  EXPECT_EQ(editor->GetPaneRange(1), (std::pair{1.0, 9.0}));
  EXPECT_EQ(editor->GetPaneRange(3), (std::pair{1.0, 9.0}));
  EXPECT_EQ(editor->GetGrid()->GetDataRowCount(), 3);
}

TEST_F(HOAReportEditorTest, TheCountIsKeptBetweenTwoAndAThousand) {
  Open();
  CHVNumericEditField<unsigned short>* field = editor->GetCountField();
  EXPECT_FALSE(field->IsInRange(1001));
  EXPECT_TRUE(field->IsInRange(1000));
  EXPECT_TRUE(field->IsInRange(2));
  for (auto [typed, kept] : {std::pair<uint16_t, size_t>{1, 2}, {0, 2}, {1001, 1000}, {7, 7}}) {
    editor->SetQuantityCount(typed);
    EXPECT_TRUE(editor->OnQuantityCountChanged());
    EXPECT_EQ(report.GetConfiguration().size(), kept) << typed;
    EXPECT_EQ(report.GetQuantityRange(), (std::pair{1.0, 9.0}));
  }
  EXPECT_EQ(editor->GetPane(2).GetCurves().size(), 7u);
}

TEST_F(HOAReportEditorTest, DraggingEitherIsothermPaneMovesTheOther) {
  Open();
  editor->SetModified(false);
  editor->OnQuantityRangeChanged(3, 2.0, 6.0);
  EXPECT_EQ(editor->GetPaneRange(1), (std::pair{2.0, 6.0}));
  EXPECT_EQ(editor->GetPaneRange(3), (std::pair{2.0, 6.0}));
  EXPECT_EQ(report.GetQuantityRange(), (std::pair{2.0, 6.0}));
  EXPECT_EQ(report.GetConfiguration().size(), 5u);
  EXPECT_TRUE(editor->IsModified());
  editor->OnQuantityRangeChanged(1, 3.0, 4.0);
  EXPECT_EQ(editor->GetPaneRange(3), (std::pair{3.0, 4.0}));
  editor->OnQuantityRangeChanged(2, 5.0, 8.0);  // not an isotherm pane
  EXPECT_EQ(report.GetQuantityRange(), (std::pair{3.0, 4.0}));
}

TEST_F(HOAReportEditorTest, TheListButtonsChangeNothingWhenCancelledOrWithoutARow) {
  Open();
  const auto before = report.GetConfiguration().size();
  EXPECT_FALSE(editor->OnRemoveIsotherm());  // no row has the focus
  EXPECT_EQ(report.GetIsotherms().GetCount(), 3u);
  CIsothermSet::SetSampleFileChooser([](std::vector<CStr>&) { return false; });
  EXPECT_FALSE(editor->OnAddIsotherms());
  EXPECT_EQ(report.GetIsotherms().GetCount(), 3u);
  EXPECT_EQ(report.GetConfiguration().size(), before);

  // A chosen row goes; the grid and the panes follow.
  editor->GetGrid()->GetGrid()->SetFocusCell(1, 1);
  EXPECT_TRUE(editor->OnRemoveIsotherm());
  EXPECT_EQ(report.GetIsotherms().GetCount(), 2u);
  EXPECT_EQ(editor->GetGrid()->GetDataRowCount(), 2);
  EXPECT_EQ(editor->GetPane(1).GetCurves().size(), 2u);
}

TEST_F(HOAReportEditorTest, ThePartChecksChangeOnlyThePrintedReport) {
  Open();
  const size_t curves = editor->GetPane(2).GetCurves().size();
  s.Click(s.GetDlgItem(editor->GetSafeHwnd(), CHOAReportEditor::kIsostereCheck));
  EXPECT_EQ(report.m_isostereGraphFlag, 0);
  EXPECT_FALSE(report.IsPartEnabled(1));
  EXPECT_EQ(editor->GetPane(2).GetCurves().size(), curves);
}

}  // namespace
