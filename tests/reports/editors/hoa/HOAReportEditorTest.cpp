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
#include "reports/render/graphwin/ReportGraphRangeWinBase.h"
#include "reports/render/graphwin/ReportGraphYRangeWin.h"
#include "ui/fields/NumericEditField.h"

using namespace NGasNotebook;
using namespace platform::win;

namespace {

// Every test starts from the same report: isotherms at 77, 87 and 97 K and the quantities 1, 3, 5,
// 7 and 9. SetUp stops short of opening the editor, so a test calls Open first and, where it needs
// laid-out panes, Size after it.
class HOAReportEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    folder = std::make_unique<hoatest::SampleFolder>();
    ASSERT_TRUE(hoatest::AddThreeLangmuirIsotherms(*folder, report.GetIsotherms()));
    report.SetQuantities(1, 9, 5);
  }
  // The order matters. The chooser is static and would otherwise carry a test's lambda into the
  // next test. The editor window goes while the sample folder still stands, and the base class
  // tears down last because the window system is still needed here.
  void TearDown() override {
    CIsothermSet::SetSampleFileChooser(nullptr);
    if (editor) s.DestroyWindow(editor->GetSafeHwnd());
    folder.reset();
    MainWindowTest::TearDown();
  }
  // A failed ASSERT returns from this helper only, so the calling test would still run on.
  void Open() {
    editor = report.OpenEditor(main);
    ASSERT_NE(editor->GetSafeHwnd(), kNoWindow);
  }

  // The editor at the size, as its frame sizes it.
  void Size(int width, int height) {
    s.SetWindowPos(editor->GetSafeHwnd(), kNoWindow, 0, 0, width, height, SWP_NOMOVE);
  }
  CReportGraphWin& Window(int pane) { return *editor->GetSlotWindow(pane); }
  // A mouse message to a pane window, at a quantity (stored units) on its y axis in the middle of the plot.
  void Mouse(int pane, unsigned msg, double quantity, unsigned flags = 0) {
    CReportGraphWin& w = Window(pane);
    int y = 0;
    const CGraphAxisPainter* axis = w.FirstAxisOfKind(SReportGraphAxis::kLeft);
    // The axis works in display units, so the stored quantity is converted before its pixel is
    // looked up. A quantity outside the visible axis ends the helper here and no message is sent.
    ASSERT_TRUE(axis->VisiblePixel(axis->GetAxis().ToDisplay(quantity), y)) << quantity;
    const int x = (w.GetPlotRect().left + w.GetPlotRect().right) / 2;
    s.SendMessage(w.GetHwnd(), msg, flags, MakeLParam(x, y));
  }

  // Held by pointer so that it is made after the base SetUp and released before the base TearDown.
  std::unique_ptr<hoatest::SampleFolder> folder;
  CHOAReport report;
  // Null until Open; TearDown relies on that to skip the window of a test that never opened one.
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
  // The two isotherm panes draw the same three curves; their pressure axes differ, linear in pane
  // 1 and not in pane 3.
  EXPECT_EQ(editor->GetPane(1).FindAxis(kIsothermPressureAxis)->linear, 1);
  EXPECT_EQ(editor->GetPane(3).FindAxis(kIsothermPressureAxis)->linear, 0);
  EXPECT_EQ(editor->GetPaneRange(1), (std::pair{1.0, 9.0}));
  EXPECT_EQ(editor->GetPaneRange(3), (std::pair{1.0, 9.0}));
  EXPECT_EQ(editor->GetGrid()->GetDataRowCount(), 3);
}

TEST_F(HOAReportEditorTest, ThePanesAreGraphWindowsInTheQuadrantsLeftOfTheForm) {
  Open();
  const Hwnd grid = s.GetDlgItem(editor->GetSafeHwnd(), CHOAReportEditor::kGrid);
  // Where the grid stands when the form is not moved.
  const int gridHome = s.GetRectInParent(grid).left - editor->GetControlOffset().x;
  const int form = editor->GetTemplateSize().cx;
  Size(1300, 700);
  // Mode 5: the panes take the client width less the form, at least twice the form's width; the form follows.
  const Rect client = s.GetClientRect(editor->GetSafeHwnd());
  // With a form 300 wide, a client width of 1300 would give max(1000, 600) = 1000, so each column
  // of panes would be 500 wide. In a narrow client the second term wins and the form is pushed out
  // to the right.
  const int width = std::max(client.Width() - form, 2 * form);
  const int height = client.Height();
  // Neighbouring panes share the same halved edge, so they meet without a gap, and an odd pixel
  // goes to the right or bottom pane.
  const Rect expected[] = {{0, 0, width / 2, height / 2},
                           {width / 2, 0, width, height / 2},
                           {0, height / 2, width / 2, height},
                           {width / 2, height / 2, width, height}};
  for (int pane = 0; pane < CHOAReportEditor::kPaneCount; ++pane) {
    CReportGraphWin& w = Window(pane);
    ASSERT_TRUE(w.HasWindow()) << pane;
    EXPECT_EQ(s.GetParent(w.GetHwnd()), editor->GetSafeHwnd());
    EXPECT_EQ(s.GetRectInParent(w.GetHwnd()), expected[pane]) << pane;
    EXPECT_EQ(w.GetGraph(), &editor->GetPane(pane));
    EXPECT_EQ(dynamic_cast<CReportGraphYRangeWin*>(&w) != nullptr, pane == 1 || pane == 3) << pane;
    EXPECT_EQ(dynamic_cast<CReportGraphRangeWinBase*>(&w) != nullptr, pane == 1 || pane == 3) << pane;
    EXPECT_FALSE(w.GetPlotRect().IsEmpty()) << pane;
  }
  EXPECT_EQ(s.GetRectInParent(grid).left, gridHome + width);
  EXPECT_EQ(Window(1).GetCurvePainters().size(), 3u);
  EXPECT_EQ(Window(2).GetCurvePainters().size(), 5u);
  EXPECT_TRUE(editor->IsInteractiveMode());

  // The same size again moves nothing; a wider one moves the form with the panes' edge.
  Size(1300, 700);
  EXPECT_EQ(s.GetRectInParent(grid).left, gridHome + width);
  Size(1500, 700);
  // The full 200 pixels arrive here only if the client width, not twice the form's width, already
  // decides the pane width at 1300. A form wide enough to change that would break this
  // expectation.
  EXPECT_EQ(s.GetRectInParent(grid).left, gridHome + width + 200);
  EXPECT_EQ(s.GetRectInParent(Window(3).GetHwnd()).right, width + 200);
}

TEST_F(HOAReportEditorTest, DroppingAMarkerOfEitherIsothermPaneSetsTheQuantitiesAndMovesTheOther) {
  Open();
  Size(1300, 700);
  editor->SetModified(false);
  // A drag is taken when the marker is dropped, not while it moves.
  Mouse(3, WM_MOUSEMOVE, 9.0);
  Mouse(3, WM_LBUTTONDOWN, 9.0, MK_LBUTTON);
  Mouse(3, WM_MOUSEMOVE, 6.0, MK_LBUTTON);
  EXPECT_EQ(report.GetQuantityRange(), (std::pair{1.0, 9.0}));
  EXPECT_FALSE(editor->IsModified());
  // Releasing the button commits the drag, and the message carries no MK_LBUTTON because the
  // button is no longer down.
  Mouse(3, WM_LBUTTONUP, 6.0);
  const auto [low, high] = report.GetQuantityRange();
  EXPECT_DOUBLE_EQ(low, 1.0);
  // The marker is dropped on a whole pixel, so its quantity is only close to 6. The lower end was
  // not dragged and is compared as it stands.
  EXPECT_NEAR(high, 6.0, 0.1);
  EXPECT_EQ(report.GetConfiguration().size(), 5u);
  EXPECT_EQ(editor->GetPaneRange(1), report.GetQuantityRange());
  EXPECT_EQ(editor->GetPaneRange(3), report.GetQuantityRange());
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(Window(0).GetCurvePainters().size(), 1u);

  // The same drag in the other pane, this time with the lower marker from 1 to 2, shows that the
  // link works in both directions.
  Mouse(1, WM_MOUSEMOVE, 1.0);
  Mouse(1, WM_LBUTTONDOWN, 1.0, MK_LBUTTON);
  Mouse(1, WM_MOUSEMOVE, 2.0, MK_LBUTTON);
  Mouse(1, WM_LBUTTONUP, 2.0);
  EXPECT_NEAR(report.GetQuantityRange().first, 2.0, 0.1);
  EXPECT_EQ(editor->GetPaneRange(3), report.GetQuantityRange());
}

TEST_F(HOAReportEditorTest, TheCountIsKeptBetweenTwoAndAThousand) {
  Open();
  CHVNumericEditField<unsigned short>* field = editor->GetCountField();
  EXPECT_FALSE(field->IsInRange(1001));
  EXPECT_TRUE(field->IsInRange(1000));
  EXPECT_TRUE(field->IsInRange(2));
  // Counts outside the limits are moved to the nearest one: 0 and 1 become 2, and 1001 becomes
  // 1000. The handler still answers true for them, and the range stays 1 to 9. Keep 7 as the last
  // case, since the curve count after the loop depends on it.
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
  // The handler is called directly with the pane number and the new ends, so this test needs no
  // layout or mouse. Five quantities remain; only their spacing changes.
  editor->OnQuantityRangeChanged(3, 2.0, 6.0);
  EXPECT_EQ(editor->GetPaneRange(1), (std::pair{2.0, 6.0}));
  EXPECT_EQ(editor->GetPaneRange(3), (std::pair{2.0, 6.0}));
  EXPECT_EQ(report.GetQuantityRange(), (std::pair{2.0, 6.0}));
  EXPECT_EQ(report.GetConfiguration().size(), 5u);
  EXPECT_TRUE(editor->IsModified());
  editor->OnQuantityRangeChanged(1, 3.0, 4.0);
  EXPECT_EQ(editor->GetPaneRange(3), (std::pair{3.0, 4.0}));
  // Pane 2 shows the isosteres and has no quantity range, so the call is ignored and the 3 to 4
  // set just before stays.
  editor->OnQuantityRangeChanged(2, 5.0, 8.0);  // not an isotherm pane
  EXPECT_EQ(report.GetQuantityRange(), (std::pair{3.0, 4.0}));
}

TEST_F(HOAReportEditorTest, TheListButtonsChangeNothingWhenCancelledOrWithoutARow) {
  Open();
  const auto before = report.GetConfiguration().size();
  EXPECT_FALSE(editor->OnRemoveIsotherm());  // no row has the focus
  EXPECT_EQ(report.GetIsotherms().GetCount(), 3u);
  // A chooser that answers false stands for a cancelled dialog, which must leave both the
  // isotherms and the quantities as they were.
  CIsothermSet::SetSampleFileChooser([](std::vector<CStr>&) { return false; });
  EXPECT_FALSE(editor->OnAddIsotherms());
  EXPECT_EQ(report.GetIsotherms().GetCount(), 3u);
  EXPECT_EQ(report.GetConfiguration().size(), before);

  // A chosen row goes; the grid and the panes follow.
  editor->GetGrid()->GetGrid()->SetFocusCell(1, 1);
  // Removal acts on the row that has the focus, so the same call that failed above now succeeds
  // and takes the count from 3 to 2.
  EXPECT_TRUE(editor->OnRemoveIsotherm());
  EXPECT_EQ(report.GetIsotherms().GetCount(), 2u);
  EXPECT_EQ(editor->GetGrid()->GetDataRowCount(), 2);
  EXPECT_EQ(editor->GetPane(1).GetCurves().size(), 2u);
  EXPECT_EQ(Window(1).GetCurvePainters().size(), 2u);  // the windows show the new curves
  EXPECT_EQ(Window(3).GetCurvePainters().size(), 2u);
}

TEST_F(HOAReportEditorTest, ThePartChecksChangeOnlyThePrintedReport) {
  Open();
  const size_t curves = editor->GetPane(2).GetCurves().size();
  // The click goes through the real check box, so the wiring from control to report flag is tested
  // too. The pane keeps its curves because the flag governs only part 1 of the printed report.
  s.Click(s.GetDlgItem(editor->GetSafeHwnd(), CHOAReportEditor::kIsostereCheck));
  EXPECT_EQ(report.m_isostereGraphFlag, 0);
  EXPECT_FALSE(report.IsPartEnabled(1));
  EXPECT_EQ(editor->GetPane(2).GetCurves().size(), curves);
}

}  // namespace
