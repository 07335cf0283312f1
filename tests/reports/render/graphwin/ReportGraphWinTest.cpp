/*
 * Checks the graph window from layout to output: cursors and zoom by mouse, menu commands, stacked
 * rows, colour indices, label-dependent ranges, text, printing and PDF export. The fixture holds a
 * graph with two curves on shared axes, and Open creates the window over it, so a test changes the
 * graph before Open or calls OnDataChanged afterwards. Drawing is checked by replaying the calls
 * kept by a recording device context. The picture sink and the dialog runners are static hooks
 * shared by all windows, which is why TearDown clears them.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/WindowTestSupport.h"
#include "platform/picture/Image.h"
#include "platform/win/Clipboard.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/itemwin/MakeItemWindow.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/viewer/ReportModelView.h"

namespace {

using platform::win::Hmenu;
using platform::win::Hwnd;
using platform::win::MakeLParam;
using platform::win::Point;
using platform::win::Rect;
using platform::win::System;

constexpr int kGraphXAxis = 1;
constexpr int kGraphYAxis = 2;
// No axis is ever added under this id, so a curve that names it has nothing to be drawn against.
constexpr int kMissingAxis = 9;

class ReportGraphWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    System().Reset();
    m_parent = testsupport::CreateTopLevel(u"page");
    m_graph.SetTitle(u"Isotherm");
    m_graph.SetSubtitle(u"Sample 7");
    m_graph.AddAxis(SReportGraphAxis::kBottom, kGraphXAxis, u"Relative pressure");
    m_graph.AddAxis(SReportGraphAxis::kLeft, kGraphYAxis, u"Quantity");
    m_adsorption = m_graph.AddCurve(u"Adsorption", kGraphXAxis, kGraphYAxis);
    m_desorption = m_graph.AddCurve(u"Desorption", kGraphXAxis, kGraphYAxis);
    // Adsorption runs from 100 to 300 and desorption from 110 to 310, both over x from 0 to 1. The
    // range checks below rest on these ends.
    for (int i = 0; i <= 10; ++i) {
      m_adsorption->AddPoint(i / 10.0, 100.0 + 20.0 * i);
      m_desorption->AddPoint(i / 10.0, 110.0 + 20.0 * i);
    }
    m_graph.SetRect(SItemRect{0, 0, 599, 399}, false);
    m_graph.SetInteractiveMark();
  }
  void TearDown() override {
    // The tests install lambdas that capture their locals by reference, so the hooks must be
    // emptied before another test could call them. The window is destroyed while the window system
    // still knows it, and the reset comes last.
    CReportGraphWin::SetPictureSink({});
    CReportGraphWin::SetCurveDialogRunner({});
    CReportGraphWin::SetAxisDialogRunner({});
    m_window.reset();
    System().Reset();
  }

  CReportGraphWin& Open() {
    m_window = std::make_unique<CReportGraphWin>();
    EXPECT_TRUE(m_window->CreateItemWindow(&m_graph, m_parent));
    return *m_window;
  }
  void Send(unsigned msg, unsigned flags, Point p) {
    System().SendMessage(m_window->GetHwnd(), msg, flags, MakeLParam(p.x, p.y));
  }
  // Sends a complete press, move and release. The release carries no button flag, since the button
  // is already up by then, and it lands on the same point as the move.
  void Drag(Point from, Point to, unsigned flags = 0) {
    Send(platform::win::WM_LBUTTONDOWN, platform::win::MK_LBUTTON | flags, from);
    Send(platform::win::WM_MOUSEMOVE, platform::win::MK_LBUTTON | flags, to);
    Send(platform::win::WM_LBUTTONUP, flags, to);
  }
  Point PlotCentre() const {
    const Rect& plot = m_window->GetPlotRect();
    return {(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
  }
  std::vector<std::u16string> Items(Hmenu menu) const {
    std::vector<std::u16string> out;
    for (int i = 0; i < platform::win::GetMenuItemCount(menu); ++i)
      out.push_back(platform::win::GetMenuString(menu, static_cast<unsigned>(i), platform::win::MF_BYPOSITION));
    return out;
  }

  Hwnd m_parent = platform::win::kNoWindow;
  CReportGraphData m_graph;
  SReportCurve* m_adsorption = nullptr;
  SReportCurve* m_desorption = nullptr;
  std::unique_ptr<CReportGraphWin> m_window;
};

TEST_F(ReportGraphWinTest, CurvesWithoutAShownAxisGetNoPainterAndThePlotLiesInsideTheWindow) {
  EXPECT_NE(dynamic_cast<CReportGraphWin*>(MakeItemWindow(m_graph).get()), nullptr);
  // One curve names an axis that does not exist and the other an axis that is not shown. Both are
  // left out, so two painters remain for four curves and two for three axes.
  m_graph.AddCurve(u"Orphan", kGraphXAxis, kMissingAxis)->AddPoint(0.5, 1.0);
  m_graph.AddAxis(SReportGraphAxis::kRight, 3, u"Hidden")->shown = 0;
  m_graph.AddCurve(u"On hidden axis", kGraphXAxis, 3)->AddPoint(0.5, 1.0);
  CReportGraphWin& window = Open();

  ASSERT_EQ(window.GetCurvePainters().size(), 2U);
  EXPECT_EQ(&window.GetCurvePainters()[0]->GetCurve(), m_adsorption);
  EXPECT_EQ(window.GetAxisPainters().size(), 2U);
  const Rect client = System().GetClientRect(window.GetHwnd());
  const Rect& plot = window.GetPlotRect();
  EXPECT_GT(plot.left, client.left);
  EXPECT_LT(plot.right, client.right);
  EXPECT_GT(plot.top, client.top);
  EXPECT_LT(plot.bottom, client.bottom);
  // The y axis's range covers both curves.
  EXPECT_DOUBLE_EQ(m_graph.FindAxis(kGraphYAxis)->dataMinimum, 100.0);
  EXPECT_DOUBLE_EQ(m_graph.FindAxis(kGraphYAxis)->dataMaximum, 310.0);
}

TEST_F(ReportGraphWinTest, ShortDragsPlaceTheFirstCursorAndLongerOnesZoom) {
  CReportGraphWin& window = Open();
  const Point c = PlotCentre();
  // Only 4 pixels wide but 30 high: a narrow drag does not zoom however tall it is. It counts as a
  // click, and the cursor goes to the release point, c.x + 4.
  Drag(c, {c.x + 4, c.y + 30});
  EXPECT_FALSE(window.IsZoomed());
  EXPECT_TRUE(window.GetCursor(0).shown);
  EXPECT_EQ(window.GetCursor(0).x, c.x + 4);
  EXPECT_FALSE(window.GetCursor(1).shown);

  // Shift+click moves the second cursor; a plain click hides both.
  Send(platform::win::WM_LBUTTONDOWN, platform::win::MK_SHIFT, c);
  Send(platform::win::WM_LBUTTONUP, platform::win::MK_SHIFT, c);
  EXPECT_TRUE(window.GetCursor(1).shown);
  // The client corner lies outside the plot, and a click there clears the cursors.
  Send(platform::win::WM_LBUTTONDOWN, 0, {0, 0});
  Send(platform::win::WM_LBUTTONUP, 0, {0, 0});
  EXPECT_FALSE(window.GetCursor(0).shown);
  EXPECT_FALSE(window.GetCursor(1).shown);

  const CGraphAxisPainter& x = *window.FirstAxisOfKind(SReportGraphAxis::kBottom);
  const CGraphAxisPainter& y = *window.FirstAxisOfKind(SReportGraphAxis::kLeft);
  const Point to{c.x + 40, c.y + 30};
  // These values have to be read before the drag, because the zoom changes the scale that turns
  // pixels into values. Pixel rows grow downwards, so the lower end of the y range comes from to.y
  // and the upper end from c.y.
  const double x0 = x.PixelToValue(c.x);
  const double x1 = x.PixelToValue(to.x);
  const double yLow = y.PixelToValue(to.y);
  const double yHigh = y.PixelToValue(c.y);
  Drag(c, to);
  EXPECT_TRUE(window.IsZoomed());
  EXPECT_FALSE(window.GetCursor(0).shown);
  const SReportGraphAxis& xAxis = *m_graph.FindAxis(kGraphXAxis);
  const SReportGraphAxis& yAxis = *m_graph.FindAxis(kGraphYAxis);
  // Zooming pins the ends of both axes to the dragged rectangle, which means switching their
  // automatic ends off.
  EXPECT_FALSE(xAxis.autoMinimum || xAxis.autoMaximum || yAxis.autoMinimum || yAxis.autoMaximum);
  EXPECT_DOUBLE_EQ(xAxis.minimum, x0);
  EXPECT_DOUBLE_EQ(xAxis.maximum, x1);
  EXPECT_DOUBLE_EQ(yAxis.minimum, yLow);
  EXPECT_DOUBLE_EQ(yAxis.maximum, yHigh);

  // Auto scale undoes the zoom.
  System().SendMessage(window.GetHwnd(), platform::win::WM_COMMAND, CReportGraphWin::kCmdAutoScale, 0);
  EXPECT_FALSE(window.IsZoomed());
  EXPECT_TRUE(xAxis.autoMinimum && xAxis.autoMaximum && yAxis.autoMinimum && yAxis.autoMaximum);
}

TEST_F(ReportGraphWinTest, APressOutsideThePlotStartsNoDrag) {
  CReportGraphWin& window = Open();
  const Rect& plot = window.GetPlotRect();
  // Just two pixels outside the plot's bottom left corner. The later move and release happen
  // inside the plot but must not turn into a drag, since only the press decides that.
  Send(platform::win::WM_LBUTTONDOWN, platform::win::MK_LBUTTON, {plot.left - 2, plot.bottom + 2});
  EXPECT_FALSE(window.IsDragging());
  Send(platform::win::WM_MOUSEMOVE, platform::win::MK_LBUTTON, PlotCentre());
  Send(platform::win::WM_LBUTTONUP, 0, PlotCentre());
  EXPECT_FALSE(window.IsZoomed());
  EXPECT_FALSE(window.GetCursor(0).shown);
}

TEST_F(ReportGraphWinTest, ANonInteractiveGraphOnlyCopiesItsPicture) {
  // Unlike the fixture's graph, this one never gets SetInteractiveMark, so mouse and menu commands
  // should leave it unchanged.
  CReportGraphData still;
  still.AddAxis(SReportGraphAxis::kBottom, kGraphXAxis, u"x");
  still.AddAxis(SReportGraphAxis::kLeft, kGraphYAxis, u"y");
  still.AddCurve(u"c", kGraphXAxis, kGraphYAxis)->AddPoint(1, 2);
  still.SetRect(SItemRect{0, 0, 299, 199}, false);
  m_window = std::make_unique<CReportGraphWin>();
  ASSERT_TRUE(m_window->CreateItemWindow(&still, m_parent));
  int copies = 0;
  // The picture passed to the sink covers the whole client area, not only the plot.
  CReportGraphWin::SetPictureSink([&](const platform::picture::Image& image) {
    ++copies;
    const Rect client = System().GetClientRect(m_window->GetHwnd());
    EXPECT_EQ(image.Width(), client.Width());
    EXPECT_EQ(image.Height(), client.Height());
  });

  Drag(PlotCentre(), {PlotCentre().x + 50, PlotCentre().y + 50});
  EXPECT_FALSE(m_window->IsZoomed());
  EXPECT_FALSE(m_window->GetCursor(0).shown);
  // The command is refused with false, and the legend mode keeps its value of 2.
  EXPECT_FALSE(m_window->OnCommand(CReportGraphWin::kCmdLegend));
  EXPECT_EQ(still.GetLegendMode(), 2);

  // The modifier state is held by the window system and not by the key message, so Ctrl must be
  // set before the message goes out and cleared after it.
  System().SetModifiers(platform::win::kCtrl);
  System().SendMessage(m_window->GetHwnd(), platform::win::WM_KEYUP, 'C', 0);
  System().SetModifiers(0);
  EXPECT_EQ(copies, 1);
}

TEST_F(ReportGraphWinTest, TheContextMenuListsCurvesByRankAndItsCommandsHideAndShowThem) {
  CReportGraphWin& window = Open();
  // The caller owns the menu that is built, so each one is destroyed before the next is requested.
  Hmenu menu = window.BuildContextMenu();
  ASSERT_NE(menu, platform::win::kNoMenu);
  using platform::win::GetMenuState;
  EXPECT_TRUE(GetMenuState(menu, CReportGraphWin::kCmdLegend, 0) & platform::win::MF_CHECKED);
  Hmenu shown = platform::win::GetSubMenu(menu, CReportGraphWin::kCurveVisibilityOffset);
  Hmenu properties = platform::win::GetSubMenu(menu, CReportGraphWin::kCurvePropertiesOffset);
  EXPECT_EQ(Items(shown), (std::vector<std::u16string>{u"Adsorption", u"Desorption"}));
  EXPECT_EQ(Items(properties), (std::vector<std::u16string>{u"Adsorption", u"Desorption"}));
  // An item's command is the base command plus the curve's place in the list, so the second entry
  // carries base + 1.
  EXPECT_EQ(platform::win::GetMenuItemID(shown, 1), static_cast<unsigned>(CReportGraphWin::kCmdHideCurve + 1));
  EXPECT_EQ(platform::win::GetMenuItemID(properties, 1), static_cast<unsigned>(CReportGraphWin::kCmdCurveDialog + 1));
  platform::win::DestroyMenu(menu);

  EXPECT_TRUE(window.OnCommand(CReportGraphWin::kCmdHideCurve));  // the first visible: Adsorption
  EXPECT_EQ(m_adsorption->shown, 0);
  ASSERT_EQ(window.GetCurvePainters().size(), 1U);
  menu = window.BuildContextMenu();
  shown = platform::win::GetSubMenu(menu, CReportGraphWin::kCurveVisibilityOffset);
  // The hidden curve keeps its first place in the submenu, but its item now carries the show
  // command and has lost its check mark.
  EXPECT_EQ(platform::win::GetMenuItemID(shown, 0), static_cast<unsigned>(CReportGraphWin::kCmdShowCurve));
  EXPECT_FALSE(GetMenuState(shown, 0, platform::win::MF_BYPOSITION) & platform::win::MF_CHECKED);
  platform::win::DestroyMenu(menu);
  EXPECT_TRUE(window.OnCommand(CReportGraphWin::kCmdShowCurve));
  EXPECT_EQ(m_adsorption->shown, 1);
  EXPECT_EQ(window.GetCurvePainters().size(), 2U);

  // The command switches between mode 2 and mode 0, so two calls bring back the starting state.
  EXPECT_TRUE(window.OnCommand(CReportGraphWin::kCmdLegend));
  EXPECT_EQ(m_graph.GetLegendMode(), 0);
  EXPECT_TRUE(window.OnCommand(CReportGraphWin::kCmdLegend));
  EXPECT_EQ(m_graph.GetLegendMode(), 2);
  // The legend mode is still 2 here, yet the item is unchecked: stacked mode overrides what the
  // mode alone would show.
  window.SetStackedMode(true);
  menu = window.BuildContextMenu();
  EXPECT_FALSE(GetMenuState(menu, CReportGraphWin::kCmdLegend, 0) & platform::win::MF_CHECKED);
  platform::win::DestroyMenu(menu);
}

TEST_F(ReportGraphWinTest, CurveAndAxisCommandsOpenTheirDialogsWithTheRightRecords) {
  CReportGraphWin& window = Open();
  const SReportCurve* edited = nullptr;
  // The runner stands in for the dialog, so the command can be followed to the curve it picks
  // without any user input.
  CReportGraphWin::SetCurveDialogRunner([&](CReportGraphWin&, SReportCurve& curve) {
    edited = &curve;
    return true;
  });
  std::vector<const SReportGraphAxis*> axes;
  CReportGraphWin::SetAxisDialogRunner(
      [&](CReportGraphWin&, CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2) {
        // The second y axis arrives as a null pointer when the graph has none, as in this fixture,
        // so it must be tested before use.
        axes = {&x->GetAxis(), &y->GetAxis(), y2 ? &y2->GetAxis() : nullptr};
        // Changes the scale as a user would in the dialog; the window has to pick up 0.2 to 0.4
        // after the runner returns.
        x->GetAxis().SetScale(true, false, false, 0.2, 0.4);
        return true;
      });
  // Offset 1 selects the second curve, desorption.
  EXPECT_TRUE(window.OnCommand(CReportGraphWin::kCmdCurveDialog + 1));
  EXPECT_EQ(edited, m_desorption);
  EXPECT_TRUE(window.OnCommand(CReportGraphWin::kCmdAxisDialog));
  ASSERT_EQ(axes.size(), 3U);
  EXPECT_EQ(axes[0], m_graph.FindAxis(kGraphXAxis));
  EXPECT_EQ(axes[1], m_graph.FindAxis(kGraphYAxis));
  EXPECT_EQ(axes[2], nullptr);
  // The rebuilt x axis follows the fixed range.
  const CGraphAxisPainter& x = *window.FirstAxisOfKind(SReportGraphAxis::kBottom);
  EXPECT_DOUBLE_EQ(x.GetMinimum(), 0.2);
  EXPECT_DOUBLE_EQ(x.GetMaximum(), 0.4);
}

TEST_F(ReportGraphWinTest, TextAndPrintedPagesCarryTitleCurvesAndTickLabels) {
  CReportGraphWin& window = Open();
  std::u16string text;
  window.WriteText(text);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind(u"Isotherm\nSample 7\n\nAdsorption\n", 0), 0U);
  EXPECT_NE(text.find(u"Desorption\n"), std::u16string::npos);

  window.OnCommand(CReportGraphWin::kCmdCopyText);
  const std::u16string copied = platform::win::clipboard::GetText().value_or(u"");
  // The copied text goes from the title straight to the curves, without the subtitle that
  // WriteText puts in between.
  EXPECT_EQ(copied.rfind(u"Isotherm\n\nAdsorption\n", 0), 0U);

  platform::win::RecordingDeviceContext printer(300);
  const Rect page{0, 0, 2480, 3508};
  // The pages are laid out for this printer first; DrawToDC then draws one of them by its index.
  window.Paginate(printer, page, page);
  const Rect drawn = window.DrawToDC(printer, 0);
  EXPECT_FALSE(drawn.IsEmpty());
  bool title = false;
  bool tick = false;
  for (const auto& call : printer.Calls()) {
    if (call.text == u"Isotherm") title = true;
    // The number of decimals depends on the tick spacing, so both spellings of the label count.
    if (call.text == u"0.5" || call.text == u"0.50") tick = true;
    if (call.op == platform::win::RecordingDeviceContext::Op::Line) {
      // Start and end of a line may come in either order, so the smaller and the larger x are
      // compared with the returned rectangle.
      EXPECT_GE(std::min(call.rect.left, call.rect.right), drawn.left);
      EXPECT_LE(std::max(call.rect.left, call.rect.right), drawn.right);
    }
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(tick);
  // An index past the last page gives an empty rectangle.
  EXPECT_TRUE(window.DrawToDC(printer, 5).IsEmpty());
}

// Stacked mode: one row per curve, each with its own copies of the axes scaled to its curve; only the bottom
// row's x labels show; zoom works on the pressed row, and a press in a row tells the owner.
TEST_F(ReportGraphWinTest, StackedRowsScaleZoomAndReportTheirOwnCurves) {
  struct CSpy : platform::win::WindowHandler {
    platform::win::LResult OnMessage(const platform::win::MessageCall& call) override {
      // Counts the clicks reported to the owner. They are read only after DispatchPending, so that
      // queued messages have arrived.
      if (call.Msg() == CReportGraphWin::kStackedClickMessage) ++clicks;
      return call.Default();
    }
    int clicks = 0;
  } spy;
  const Hwnd owner = testsupport::CreateTopLevel(u"owner", &spy);
  m_desorption->ClearPoints();
  // Desorption now runs from 1000 to 1500, far away from adsorption's 100 to 300. If the rows
  // shared one y range, the checks on each row's ends would fail.
  for (int i = 0; i <= 10; ++i) m_desorption->AddPoint(i / 10.0, 1000.0 + 50.0 * i);
  CReportGraphWin& window = Open();
  window.SetOwnerWindow(owner);
  window.SetStackedMode(true);
  window.OnDataChanged(0);

  // This is a reference, not a copy, so the checks after the zoom and after auto scale see the
  // rows as they are at that moment.
  const auto& rows = window.GetSubPlots();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(&rows[0].curve->GetCurve(), m_adsorption);
  EXPECT_EQ(rows[0].rect.top, CReportGraphWin::kStackedTop);
  EXPECT_EQ(rows[0].rect.left, rows[1].rect.left);
  EXPECT_GE(rows[0].rect.left, CReportGraphWin::kStackedLeft + 5);
  EXPECT_EQ(rows[0].rect.Height(), rows[1].rect.Height());
  EXPECT_GE(rows[0].rect.Height(), CReportGraphWin::kStackedMinRow);
  // The distance is larger than the plain gap because row 0 keeps space for its x axis even though
  // its labels do not show.
  EXPECT_GT(rows[1].rect.top, rows[0].rect.bottom + CReportGraphWin::kStackedGap) << "room for row 0's x axis";
  const Rect client = System().GetClientRect(window.GetHwnd());
  EXPECT_LE(rows[1].rect.bottom, client.bottom);
  // Each row's y axis is its own copy, ranged by its own curve.
  EXPECT_NE(&rows[0].y->GetAxis(), m_graph.FindAxis(kGraphYAxis));
  EXPECT_NE(&rows[0].y->GetAxis(), &rows[1].y->GetAxis());
  EXPECT_DOUBLE_EQ(rows[0].y->GetAxis().dataMaximum, 300.0);
  EXPECT_DOUBLE_EQ(rows[1].y->GetAxis().dataMinimum, 1000.0);

  platform::win::RecordingDeviceContext dc;
  window.Draw(dc);
  // The upper row's tick labels are drawn too, but in white, so they vanish on white paper. One
  // "0.5" label is expected in each colour, below the row it belongs to.
  int whiteTicks = 0;
  int blackTicks = 0;
  for (const auto& call : dc.Calls()) {
    if (call.op != platform::win::RecordingDeviceContext::Op::Text || (call.text != u"0.5" && call.text != u"0.50"))
      continue;
    (call.color == platform::win::Rgb(255, 255, 255) ? whiteTicks : blackTicks)++;
    EXPECT_GT(call.rect.top, call.color == 0 ? rows[1].rect.bottom : rows[0].rect.bottom);
  }
  EXPECT_EQ(whiteTicks, 1);
  EXPECT_EQ(blackTicks, 1);

  // A drag in the second row zooms its axes only.
  const Rect second = rows[1].rect;
  const double firstMaximum = rows[0].x->GetMaximum();
  // The drag is 90 pixels wide and stays within the second row, so it zooms and also counts as one
  // press for the owner.
  Drag({second.left + 10, second.top + 10}, {second.left + 100, second.bottom - 10});
  System().DispatchPending();
  EXPECT_EQ(spy.clicks, 1);
  EXPECT_TRUE(window.IsZoomed());
  EXPECT_FALSE(rows[1].x->GetAxis().autoMaximum);
  EXPECT_TRUE(rows[0].x->GetAxis().autoMaximum);
  // The first row has its own copy of the x axis, so it keeps its range while the second row's
  // maximum drops below it.
  EXPECT_DOUBLE_EQ(rows[0].x->GetMaximum(), firstMaximum);
  EXPECT_TRUE(m_graph.FindAxis(kGraphXAxis)->autoMaximum) << "the graph's own axis stays";
  EXPECT_LT(rows[1].x->GetMaximum(), firstMaximum);

  // Auto scale returns each row to its curve.
  EXPECT_TRUE(window.OnCommand(CReportGraphWin::kCmdAutoScale));
  EXPECT_FALSE(window.IsZoomed());
  EXPECT_TRUE(rows[1].x->GetAxis().autoMaximum);
  EXPECT_DOUBLE_EQ(rows[1].x->GetMaximum(), firstMaximum);
  EXPECT_DOUBLE_EQ(rows[1].y->GetAxis().dataMinimum, 1000.0);
  // A press between the rows starts no drag and tells nobody.
  Send(platform::win::WM_LBUTTONDOWN, platform::win::MK_LBUTTON, {second.left + 10, second.top - 3});
  EXPECT_FALSE(window.IsDragging());
  Send(platform::win::WM_LBUTTONUP, 0, {second.left + 10, second.top - 3});
  System().DispatchPending();
  EXPECT_EQ(spy.clicks, 1);
  // The graph window goes before its owner, and the owner is destroyed while spy, its message
  // handler, is still in scope.
  m_window.reset();
  System().DestroyWindow(owner);
}

// Colour indices: marker curves claim their own, line curves what their painter holds; the rest take the
// smallest free one, or 0 when all twelve are claimed; a curve whose own index is 11 keeps 11.
TEST_F(ReportGraphWinTest, ColourIndicesTakeTheSmallestUnclaimedOne) {
  CReportGraphWin& window = Open();
  // The two line curves of the fixture, on their first draw: 0, then 1.
  EXPECT_EQ(window.AssignColorIndices(), (std::vector<int>{0, 1}));
  m_graph.ClearCurves();
  // Twelve marker curves claim the shapes 0 to 11, one each, which leaves no free index for the
  // line curve added after them.
  for (int i = 0; i < 12; ++i) {
    SReportCurve* marked = m_graph.AddCurve(u"m", kGraphXAxis, kGraphYAxis);
    marked->AddPoint(0.5, 1);
    marked->drawStyle = SReportCurve::kMarkers;
    marked->markerShape = i;
  }
  m_graph.AddCurve(u"line", kGraphXAxis, kGraphYAxis)->AddPoint(0.5, 1);
  SReportCurve* none = m_graph.AddCurve(u"none", kGraphXAxis, kGraphYAxis);
  none->AddPoint(0.5, 1);
  // A curve without a marker keeps kMarkerNone as its index and takes no part in the search for a
  // free one.
  none->markerShape = SReportCurve::kMarkerNone;
  // The window has to rebuild its painters first, as the indices are worked out from the painters
  // of the current curves.
  window.OnDataChanged(0);
  const std::vector<int> indices = window.AssignColorIndices();
  ASSERT_EQ(indices.size(), 14U);
  EXPECT_EQ(indices[12], 0) << "all twelve claimed";
  EXPECT_EQ(indices[13], SReportCurve::kMarkerNone);
  EXPECT_EQ(indices[3], 3) << "every index but its own is claimed by another";

  m_graph.ClearCurves();
  SReportCurve* first = m_graph.AddCurve(u"a", kGraphXAxis, kGraphYAxis);
  SReportCurve* second = m_graph.AddCurve(u"b", kGraphXAxis, kGraphYAxis);
  first->AddPoint(0.5, 1);
  second->AddPoint(0.5, 1);
  second->drawStyle = SReportCurve::kLineAndMarkers;
  // The second curve claims 0 through its marker, although it comes later. The first curve, a
  // plain line, therefore gets the smallest free index, 1.
  second->markerShape = 0;
  window.OnDataChanged(0);
  EXPECT_EQ(window.AssignColorIndices(), (std::vector<int>{1, 0}));
}

// On a two-colour printer line curves take pen patterns by their running count and line-only curves show
// three markers of their index's shape; a colour printer draws them as they are.
TEST_F(ReportGraphWinTest, TwoColourPrintersTellLinesApartByPatternAndMarkers) {
  // Distinct line colours make it possible to trace each recorded pen back to its curve.
  m_adsorption->lineColor = platform::win::Rgb(200, 0, 0);
  m_desorption->lineColor = platform::win::Rgb(0, 0, 200);
  CReportGraphWin& window = Open();
  const Rect page{0, 0, 2480, 3508};
  struct SCounts {
    std::vector<int> adsorptionStyles, desorptionStyles;
    int triangles = 0;
  };
  // Prints the same page on a device with the given number of colours and collects the pen styles
  // of each curve and the triangles drawn. The window stays the same, so only the device can cause
  // a difference.
  const auto print = [&](int colours) {
    platform::win::DeviceCaps caps;
    caps.dpiX = caps.dpiY = 300;
    caps.rasterPrinter = true;
    caps.colors = colours;
    platform::win::RecordingDeviceContext printer(caps);
    window.Paginate(printer, page, page);
    window.DrawToDC(printer, 0);
    SCounts counts;
    for (const auto& call : printer.Calls()) {
      const bool line = call.op == platform::win::RecordingDeviceContext::Op::Line ||
                        call.op == platform::win::RecordingDeviceContext::Op::Polyline;
      if (line && call.pen.color == m_adsorption->lineColor) counts.adsorptionStyles.push_back(call.pen.style);
      if (line && call.pen.color == m_desorption->lineColor) counts.desorptionStyles.push_back(call.pen.style);
      if (call.op == platform::win::RecordingDeviceContext::Op::Polygon && call.points.size() == 3) ++counts.triangles;
    }
    return counts;
  };
  const auto all = [](const std::vector<int>& styles, int style) {
    // all_of is true for an empty list, so a curve that was not drawn at all would pass without
    // the emptiness check.
    return !styles.empty() && std::all_of(styles.begin(), styles.end(), [&](int s) { return s == style; });
  };
  const SCounts mono = print(2);
  EXPECT_TRUE(all(mono.adsorptionStyles, platform::win::PS_SOLID));
  // The running count gives adsorption pattern 0, solid, and desorption pattern 1, dashed.
  EXPECT_TRUE(all(mono.desorptionStyles, platform::win::PS_DASH));
  // Two curves with three markers and one legend entry each make 2 * (3 + 1) = 8.
  EXPECT_EQ(mono.triangles, 8) << "three markers on each curve and one in each legend entry, shapes 0 and 1";
  const SCounts colour = print(-1);
  EXPECT_TRUE(all(colour.adsorptionStyles, platform::win::PS_SOLID));
  EXPECT_TRUE(all(colour.desorptionStyles, platform::win::PS_SOLID));
  EXPECT_EQ(colour.triangles, 0);
}

// Point labels widen the axis range by their measured size; without a window each counts as 8 x 16.
TEST_F(ReportGraphWinTest, PointLabelsWidenTheRangeByTheirMeasuredWidth) {
  // Returns the width of the automatic x range for a graph whose points all carry the same label.
  // Each call builds its own graph and view, so no earlier range can leak into the next result.
  const auto rangeWith = [&](const char16_t* label, bool window) {
    CReportGraphData graph;
    graph.AddAxis(SReportGraphAxis::kBottom, kGraphXAxis, u"x");
    graph.AddAxis(SReportGraphAxis::kLeft, kGraphYAxis, u"y");
    SReportCurve* curve = graph.AddCurve(u"c", kGraphXAxis, kGraphYAxis);
    // The points run from 1 to 4, a span of 3, so whatever exceeds 3 was added for the labels.
    for (int i = 1; i <= 4; ++i) curve->AddPoint(i, i);
    auto labels = CDataSetColumn::Create();
    for (int i = 1; i <= 4; ++i) labels->AppendText(CStr(label));
    curve->SetColumn(SReportCurve::kSlotLabels, labels, 0);
    curve->labelPosition = 3;  // left of the point
    graph.SetRect(SItemRect{0, 0, 599, 399}, false);
    CReportGraphWin view;
    // With a window the label text can be measured; Attach alone leaves nothing to measure it
    // with, and a fixed size is used.
    if (window)
      EXPECT_TRUE(view.CreateItemWindow(&graph, m_parent));
    else
      view.Attach(&graph);
    const SReportGraphAxis& x = *graph.FindAxis(kGraphXAxis);
    return x.dataMaximum - x.dataMinimum;
  };
  const double wide = rangeWith(u"WWWWWWWWWWWWWWWWWWWWWWWW", true);
  const double narrow = rangeWith(u"i", true);
  EXPECT_GT(wide, narrow);
  EXPECT_GT(narrow, 3.0);
  // Without a window the long and the short label count the same, so both ranges come out equal.
  EXPECT_DOUBLE_EQ(rangeWith(u"WWWWWWWWWWWWWWWWWWWWWWWW", false), rangeWith(u"i", false));
}

// Runs without the fixture, so it resets the window system itself, before and after.
TEST(ReportGraphWinPdfTest, AGraphPageExportsItsTitleAndTickLabels) {
  System().Reset();
  testsupport::TempFolder folder{"graph-pdf-"};
  auto model = std::make_shared<CReportModel>(u"Report");
  CReportGraphData* graph = model->AddPage(u"Graph")->AddGraphItem(nullptr, 75, 775);
  graph->SetTitle(u"Nitrogen isotherm");
  graph->AddAxis(SReportGraphAxis::kBottom, kGraphXAxis, u"Relative pressure")->SetScale(true, false, false, 0, 1);
  graph->AddAxis(SReportGraphAxis::kLeft, kGraphYAxis, u"Quantity")->SetScale(true, false, false, 0, 400);
  SReportCurve* curve = graph->AddCurve(u"Adsorption", kGraphXAxis, kGraphYAxis);
  // The data end at x 0.9 and y 360, so the "400" looked for below can come only from the axis
  // labels, not from a point.
  for (int i = 1; i < 10; ++i) curve->AddPoint(i / 10.0, 40.0 * i);
  CReportModelView view(model, CFileSpec());
  const std::string path = (folder.Path() / "graph.pdf").string();
  ASSERT_TRUE(view.ExportReportModel(CFileSpec(CStr::FromUtf8(path))));
  // Needs the pdftotext program on the machine; the dash makes it write to standard output. The
  // extracted text is printed when a check fails.
  const std::string text = testsupport::RunProgram({"pdftotext", path, "-"}).output;
  EXPECT_NE(text.find("Nitrogen isotherm"), std::string::npos) << text;
  EXPECT_NE(text.find("Relative pressure"), std::string::npos) << text;
  EXPECT_NE(text.find("0.6"), std::string::npos) << text;
  EXPECT_NE(text.find("400"), std::string::npos) << text;
  System().Reset();
}

}  // namespace

namespace {

// The automatic ranges take in the points of a curve's shown twin (the points left out of a fit), and a
// twin without points names nothing in the legend.
TEST_F(ReportGraphWinTest, AutomaticRangesTakeInTwinsAndEmptyTwinsStayOutOfTheLegend) {
  SReportCurve* beyond = m_adsorption->AddTwin(u"Beyond the fit");
  // Lies well outside the curves, which end at x 1.0 and y 310, so the automatic range reaches 1.6
  // and 900 only if the twin is counted.
  beyond->AddPoint(1.6, 900.0);
  SReportCurve* empty = m_desorption->AddTwin(u"Nothing here");
  for (SReportGraphAxis* axis : {m_graph.FindAxis(kGraphXAxis), m_graph.FindAxis(kGraphYAxis)})
    axis->SetAutoRange(true, true);
  m_graph.SetLegendMode(2);
  // The window is opened after the twins are added, so the first ranges it works out already
  // include them.
  CReportGraphWin& window = Open();
  EXPECT_GE(m_graph.FindAxis(kGraphXAxis)->dataMaximum, 1.6);
  EXPECT_GE(m_graph.FindAxis(kGraphYAxis)->dataMaximum, 900.0);

  platform::win::RecordingDeviceContext printer(300);
  const Rect page{0, 0, 2480, 3508};
  window.Paginate(printer, page, page);
  window.DrawToDC(printer, 0);
  int beyondNames = 0;
  int emptyNames = 0;
  for (const auto& call : printer.Calls()) {
    // A comparison adds 1 or 0, so this counts how often the name was drawn: once for its legend
    // entry.
    beyondNames += call.text == u"Beyond the fit";
    emptyNames += call.text == u"Nothing here";
  }
  EXPECT_EQ(beyondNames, 1);
  EXPECT_EQ(emptyNames, 0);
  // A hidden twin draws nothing, so it widens nothing either.
  beyond->shown = 0;
  // Both ends are set to automatic again and the window rebuilt, so the maximum is worked out
  // afresh. Without the twin's 1.6 it falls back towards the curves' own end at 1.0.
  m_graph.FindAxis(kGraphXAxis)->SetAutoRange(true, true);
  window.OnDataChanged(kChangeRebuild);
  EXPECT_LT(m_graph.FindAxis(kGraphXAxis)->dataMaximum, 1.6);
  EXPECT_TRUE(empty->IsEmpty(false));
}

}  // namespace
