/*
 * Runs the axis and curve dialogs on a simulated window system and checks which controls they show
 * and enable and what OK or Cancel does to the graph data. A dialog blocks while it is open, so
 * each test first queues its steps and installs the script, then starts the dialog, which works
 * through them. The steps read and change controls by id, and the closing checks look at the axis
 * or curve after the dialog has returned.
 */
#include <memory>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/WindowTestSupport.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/RSGraphAxisDlg.h"
#include "reports/render/graphwin/RSGraphCurveDlg.h"
#include "reports/render/itemwin/ModalDlgManager.h"
#include "reports/render/style/ReportStyle.h"

namespace {

namespace win = platform::win;
using win::Hwnd;
using win::System;

class GraphDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    System().Reset();
    m_main = testsupport::CreateTopLevel(u"main");
    // The report style is shared by the whole program, so a changed line width would leak into
    // other tests unless it is put back in TearDown.
    m_lineWidth = GetReportStyle().defaultLineWidth;
  }
  void TearDown() override {
    GetReportStyle().defaultLineWidth = m_lineWidth;
    System().Reset();
  }

  bool Enabled(Hwnd dialog, int id) const { return System().IsWindowEnabled(System().GetDlgItem(dialog, id)); }
  bool Visible(Hwnd dialog, int id) const { return System().IsWindowVisible(System().GetDlgItem(dialog, id)); }
  void Press(int id) {
    // Queues the command a button sends when clicked; nothing happens until the script reaches
    // this step inside the running dialog.
    m_steps.Then([id](Hwnd dialog) { System().SendMessage(dialog, win::WM_COMMAND, static_cast<win::WParam>(id), 0); });
  }

  Hwnd m_main = win::kNoWindow;
  int16_t m_lineWidth = 0;
  testsupport::InputScript m_steps;
};

TEST_F(GraphDialogsTest, TheAxisDialogHidesAMissingAxisAndTheScaleOfALinearOnlyAxis) {
  SReportGraphAxis xAxis(SReportGraphAxis::kBottom, 1);
  xAxis.title = u"Pressure";
  xAxis.logPermitted = 0;
  xAxis.linear = 0;  // not allowed: the dialog makes it linear
  SReportGraphAxis yAxis(SReportGraphAxis::kLeft, 2);
  yAxis.SetScale(false, false, true, 1.0, 1000.0);
  yAxis.SetDataRange(2.0, 500.0);
  CGraphAxisPainter x(xAxis);
  CGraphAxisPainter y(yAxis);
  // Works out the limits in use, which the dialog shows for automatic ends; for the y axis the
  // maximum becomes the data's 500.
  x.ChooseTickSteps(10);
  y.ChooseTickSteps(10);
  CModalDlgManager manager;
  CRSGraphAxisDlg dialog(m_main, &x, &y, nullptr);
  // The scale is already corrected to linear on construction, before the window exists.
  EXPECT_EQ(dialog.GetValues(0).scale, 0);
  EXPECT_EQ(dialog.GetValues(1).scale, 1);
  dialog.SetManager(&manager);

  m_steps.Then([&](Hwnd h) {
    EXPECT_EQ(manager.GetActiveDialog(), h);
    EXPECT_EQ(win::GetDlgItemText(h, CRSGraphAxisDlg::kTitle), u"Pressure");
    EXPECT_FALSE(Visible(h, CRSGraphAxisDlg::kScaleLinear));
    // Scale buttons come in pairs per axis, so + 2 is the second axis and + 4 the third. The other
    // controls have one id per axis, where + 2 is the third axis, missing here.
    EXPECT_TRUE(Visible(h, CRSGraphAxisDlg::kScaleLinear + 2));
    for (int id :
         {CRSGraphAxisDlg::kTitle, CRSGraphAxisDlg::kMinimum, CRSGraphAxisDlg::kMaximum, CRSGraphAxisDlg::kAutoMinimum,
          CRSGraphAxisDlg::kAutoMaximum, CRSGraphAxisDlg::kReversed, CRSGraphAxisDlg::kGridLines})
      EXPECT_FALSE(Visible(h, id + 2)) << id;
    EXPECT_FALSE(Visible(h, CRSGraphAxisDlg::kScaleLinear + 4));
    // The automatic maximum shows the limit in use, in a disabled edit; the fixed minimum its value.
    EXPECT_FALSE(Enabled(h, CRSGraphAxisDlg::kMaximum + 1));
    EXPECT_TRUE(Enabled(h, CRSGraphAxisDlg::kMinimum + 1));
    ASSERT_DOUBLE_EQ(y.GetMaximum(), 500.0);
    EXPECT_EQ(win::GetDlgItemText(h, CRSGraphAxisDlg::kMaximum + 1), u"500");
    EXPECT_EQ(win::GetDlgItemText(h, CRSGraphAxisDlg::kMinimum + 1), u"1");
    // Unchecking the automatic maximum enables its edit.
    win::CheckDlgButton(h, CRSGraphAxisDlg::kAutoMaximum + 1, 0);
    // Setting the check mark by program sends no notification, so the click must be reported
    // separately for the dialog to update the edit.
    System().SendMessage(h, win::WM_COMMAND, CRSGraphAxisDlg::kAutoMaximum + 1, 0);
    EXPECT_TRUE(Enabled(h, CRSGraphAxisDlg::kMaximum + 1));
    win::SetDlgItemText(h, CRSGraphAxisDlg::kMaximum + 1, u"800");
    // Not a number, so the OK that follows must be refused.
    win::SetDlgItemText(h, CRSGraphAxisDlg::kMinimum + 1, u"x5");
  });
  Press(win::IDOK);
  m_steps.Then([&](Hwnd h) {
    // The invalid minimum keeps the dialog open.
    EXPECT_TRUE(System().IsWindow(h));
    win::SetDlgItemText(h, CRSGraphAxisDlg::kMinimum + 1, u"5");
  });
  Press(win::IDOK);
  // Has to be done before RunModal, which does not return until a step closes the dialog.
  m_steps.Install();
  EXPECT_EQ(dialog.RunModal(), win::IDOK);
  // Steps left over would mean that their checks never ran.
  EXPECT_TRUE(m_steps.Empty());
  EXPECT_EQ(xAxis.linear, 1);
  EXPECT_EQ(yAxis.linear, 0);
  EXPECT_EQ(yAxis.autoMaximum, 0);
  EXPECT_DOUBLE_EQ(yAxis.minimum, 5.0);
  EXPECT_DOUBLE_EQ(yAxis.maximum, 800.0);
}

TEST_F(GraphDialogsTest, TheCurveDialogEnablesByDrawStyleAndOkFillsTheMarkersOfTheCurveAndItsTwin) {
  SReportCurve curve(u"Adsorption");
  curve.drawStyle = SReportCurve::kLine;
  curve.hollowMarkers = 1;
  // Not a style the list offers: the dialog falls back to entry 0, and OK stores that.
  curve.penStyle = 7;
  curve.lineColor = win::Rgb(1, 2, 3);
  SReportCurve* twin = curve.AddTwin(u"Desorption");
  // The twin starts with the curve's colour, which is the condition for it to follow the change.
  twin->lineColor = curve.lineColor;
  // Pen styles can be chosen for lines of width 1; the next test shows them disabled at 2.
  GetReportStyle().defaultLineWidth = 1;
  // Stands in for the colour window, which would otherwise wait for input; returning true means
  // that a colour was picked.
  CRSGraphCurveDlg::SetColorChooser([](Hwnd, win::ColorRef& color) {
    color = win::Rgb(200, 0, 0);
    return true;
  });

  m_steps.Then([&](Hwnd h) {
    EXPECT_EQ(win::combobox::GetCount(System().GetDlgItem(h, CRSGraphCurveDlg::kMarkerShape)), 12);
    EXPECT_EQ(win::combobox::GetCurSel(System().GetDlgItem(h, CRSGraphCurveDlg::kPenStyle)), 0);
    EXPECT_TRUE(Enabled(h, CRSGraphCurveDlg::kPenStyle));
    EXPECT_FALSE(Enabled(h, CRSGraphCurveDlg::kMarkerShape));
    EXPECT_FALSE(Enabled(h, CRSGraphCurveDlg::kFillColor));
    // Markers only: no line option nor pen style, the line colour stays.
    win::combobox::ChooseItem(System().GetDlgItem(h, CRSGraphCurveDlg::kDrawStyle), SReportCurve::kMarkers);
    EXPECT_FALSE(Enabled(h, CRSGraphCurveDlg::kLineOption));
    EXPECT_FALSE(Enabled(h, CRSGraphCurveDlg::kPenStyle));
    EXPECT_FALSE(Enabled(h, CRSGraphCurveDlg::kLineLabel));
    EXPECT_TRUE(Enabled(h, CRSGraphCurveDlg::kMarkerShape));
    EXPECT_TRUE(Enabled(h, CRSGraphCurveDlg::kLineColor));
  });
  Press(CRSGraphCurveDlg::kLineColor);
  Press(win::IDOK);
  m_steps.Install();
  CModalDlgManager manager;
  EXPECT_TRUE(RunCurveDialog(manager, curve));
  EXPECT_EQ(manager.GetActiveDialog(), win::kNoWindow);
  EXPECT_EQ(curve.drawStyle, SReportCurve::kMarkers);
  // OK turns hollow markers into filled ones, though no step touched that setting.
  EXPECT_EQ(curve.hollowMarkers, 0);
  EXPECT_EQ(curve.penStyle, 0);
  EXPECT_EQ(curve.lineColor, win::Rgb(200, 0, 0));
  EXPECT_EQ(twin->lineColor, win::Rgb(200, 0, 0));
  // The chooser belongs to the dialog class and not to one dialog, so it must be removed for later
  // tests.
  CRSGraphCurveDlg::SetColorChooser({});
}

TEST_F(GraphDialogsTest, CancelLeavesTheCurveAndAWideDefaultLineKeepsThePenStyleOff) {
  SReportCurve curve(u"c");
  curve.drawStyle = SReportCurve::kLineAndMarkers;
  curve.markerShape = 4;
  GetReportStyle().defaultLineWidth = 2;
  m_steps.Then([&](Hwnd h) {
    EXPECT_FALSE(Enabled(h, CRSGraphCurveDlg::kPenStyle));
    EXPECT_TRUE(Enabled(h, CRSGraphCurveDlg::kLineOption));
    // A change is made in the dialog before it is cancelled; otherwise the unchanged curve at the
    // end would prove nothing.
    win::combobox::ChooseItem(System().GetDlgItem(h, CRSGraphCurveDlg::kDrawStyle), SReportCurve::kBars);
    EXPECT_TRUE(Enabled(h, CRSGraphCurveDlg::kFillColor));
  });
  Press(win::IDCANCEL);
  m_steps.Install();
  CModalDlgManager manager;
  EXPECT_FALSE(RunCurveDialog(manager, curve));
  EXPECT_EQ(curve.drawStyle, SReportCurve::kLineAndMarkers);
  EXPECT_EQ(curve.markerShape, 4);
}

}  // namespace
