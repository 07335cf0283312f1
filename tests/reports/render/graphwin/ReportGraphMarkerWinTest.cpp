/*
 * Drives the marker windows over a graph with simulated mouse messages and checks the marker
 * values, hover states, cursor shapes and listener calls that follow. The fixture builds one graph
 * with a straight line of eleven points on fixed axes. Each test creates its own window, hands it
 * to Open, and then converts data values to pixels through that window's axis painters, so no
 * pixel position is hard-coded. Open has to come before the mouse and pixel helpers, because they
 * go through m_window.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/WindowTestSupport.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphPointWin.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/graphwin/ReportGraphYRangeWin.h"

namespace {

using platform::win::Hwnd;
using platform::win::MakeLParam;
using platform::win::Point;
using platform::win::System;
namespace win = platform::win;

constexpr int kMarkerXAxis = 1;
constexpr int kMarkerYAxis = 2;

struct SRangeCall {
  int id;
  int final;
  double lower;
  double upper;
};

// Range-only and combined callbacks go to separate lists, so a test that registers both can count
// them separately.
class CListener : public CReportGraphRangeWinNotify, public CReportGraphPointWinNotify {
 public:
  void OnRangeChanged(int id, int final, double lower, double upper) override {
    ranges.push_back({id, final, lower, upper});
  }
  void OnSelectionChanged(int, const TSelection& selection) override { selections.push_back(selection); }
  void OnRangeAndSelectionChanged(int id, int final, double lower, double upper, const TSelection&) override {
    both.push_back({id, final, lower, upper});
  }
  // Point moves reuse SRangeCall: id holds the marker index, lower the new value, and upper is
  // just 0.
  void OnPointMoved(int index, int final, double value) override { points.push_back({index, final, value, 0}); }

  std::vector<SRangeCall> ranges;
  std::vector<SRangeCall> both;
  std::vector<SRangeCall> points;
  std::vector<TSelection> selections;
};

class ReportGraphMarkerWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    System().Reset();
    m_parent = testsupport::CreateTopLevel(u"page");
    m_graph.AddAxis(SReportGraphAxis::kBottom, kMarkerXAxis, u"x")->SetScale(true, false, false, 0.0, 1.0);
    m_graph.AddAxis(SReportGraphAxis::kLeft, kMarkerYAxis, u"y")->SetScale(true, false, false, 0.0, 100.0);
    SReportCurve* curve = m_graph.AddCurve(u"c", kMarkerXAxis, kMarkerYAxis);
    // Point i lies at (i/10, 10*i), so index 5 is (0.5, 50), the point the Ctrl+click test aims
    // at.
    for (int i = 0; i <= 10; ++i) curve->AddPoint(i / 10.0, 10.0 * i);
    m_graph.SetRect(SItemRect{0, 0, 599, 399}, false);
    m_graph.SetInteractiveMark();
  }
  void TearDown() override { System().Reset(); }

  // A failed ASSERT_TRUE returns from Open only, not from the calling test, and leaves m_window
  // null. The pointer refers to a window local to the test, so it must not be used in TearDown,
  // when that window is already gone.
  void Open(CReportGraphWin& window) {
    ASSERT_TRUE(window.CreateItemWindow(&m_graph, m_parent));
    m_window = &window;
  }
  void Send(unsigned msg, unsigned flags, Point p) {
    System().SendMessage(m_window->GetHwnd(), msg, flags, MakeLParam(p.x, p.y));
  }
  void Move(Point p, unsigned flags = 0) { Send(win::WM_MOUSEMOVE, flags, p); }
  void Press(Point p, unsigned flags = 0) { Send(win::WM_LBUTTONDOWN, win::MK_LBUTTON | flags, p); }
  void Release(Point p, unsigned flags = 0) { Send(win::WM_LBUTTONUP, flags, p); }
  int XPixel(double v) const {
    int pixel = 0;
    EXPECT_TRUE(m_window->FirstAxisOfKind(SReportGraphAxis::kBottom)->VisiblePixel(v, pixel));
    return pixel;
  }
  int YPixel(double v) const {
    int pixel = 0;
    EXPECT_TRUE(m_window->FirstAxisOfKind(SReportGraphAxis::kLeft)->VisiblePixel(v, pixel));
    return pixel;
  }
  int MidY() const { return (m_window->GetPlotRect().top + m_window->GetPlotRect().bottom) / 2; }

  Hwnd m_parent = win::kNoWindow;
  CReportGraphData m_graph;
  CReportGraphWin* m_window = nullptr;
  CListener m_listener;
};

TEST_F(ReportGraphMarkerWinTest, ARangeMarkerDraggedPastThePlotPinsToItsEdgeAndReportsSortedValues) {
  CReportGraphRangeWin window;
  Open(window);
  // Low and high are crossed on purpose: the window keeps them as given, while the listener gets
  // them sorted. The ids 11 and 12 tell the two registrations apart.
  window.SetRangeListener(0.7, 0.3, &m_listener, 11);
  window.SetRangeAndSelection(0.7, 0.3, {}, &m_listener, 12);
  const Point onLow{XPixel(0.7), MidY()};
  Move(onLow);
  EXPECT_EQ(window.GetState(), CReportGraphRangeWin::kHoverLow);
  EXPECT_EQ(System().GetCursor(), win::kSizeWeCursor);
  Press(onLow);
  EXPECT_EQ(window.GetState(), CReportGraphRangeWin::kDragLow);
  EXPECT_TRUE(window.IsMarkerDrag());
  // The pointer is 40 pixels past the right edge, so the low marker stops at the axis maximum 1.0.
  // With the high marker still at 0.3, the listener hears lower 0.3 and upper 1.0.
  Move({window.GetPlotRect().right + 40, MidY()}, win::MK_LBUTTON);
  EXPECT_NEAR(window.GetLow(), 1.0, 1e-9);
  ASSERT_EQ(m_listener.ranges.size(), 1U);
  EXPECT_EQ(m_listener.ranges[0].id, 11);
  EXPECT_EQ(m_listener.ranges[0].final, 0);
  EXPECT_DOUBLE_EQ(m_listener.ranges[0].lower, 0.3);
  EXPECT_NEAR(m_listener.ranges[0].upper, 1.0, 1e-9);
  // Released outside the plot: the last dragged value stays.
  Release({window.GetPlotRect().right + 60, MidY()});
  EXPECT_NEAR(window.GetLow(), 1.0, 1e-9);
  EXPECT_FALSE(window.IsMarkerDrag());
  // The move reported once with final 0 and the release once more with final 1; the combined
  // listener was called in step with it.
  ASSERT_EQ(m_listener.ranges.size(), 2U);
  EXPECT_EQ(m_listener.ranges[1].final, 1);
  ASSERT_EQ(m_listener.both.size(), 2U);
  EXPECT_EQ(m_listener.both[1].id, 12);
  EXPECT_EQ(window.GetState(), CReportGraphRangeWin::kIdle);
}

TEST_F(ReportGraphMarkerWinTest, AMarkerBelowTheAxisIsReachedOnlyThroughTheLeftEdgeIndicator) {
  CReportGraphRangeWin window;
  Open(window);
  // The axis starts at 0, so a low marker at -0.5 has no place inside the plot and can be grabbed
  // only at the indicator beside it.
  window.SetRangeListener(-0.5, 0.6, &m_listener, 1);
  const win::Rect plot = window.GetPlotRect();
  Move({plot.left + 1, MidY()});
  EXPECT_EQ(window.GetState(), CReportGraphRangeWin::kIdle);
  // The indicator lies strictly between 7 and 1 pixels left of the plot.
  Move({plot.left - 7, MidY()});
  EXPECT_EQ(window.GetState(), CReportGraphRangeWin::kIdle);
  Move({plot.left - 4, MidY()});
  EXPECT_EQ(window.GetState(), CReportGraphRangeWin::kHoverLow);
  win::RecordingDeviceContext dc;
  window.Draw(dc);
  // Looks for a vertical line three pixels left of the plot, which is how the indicator shows up
  // among the recorded calls.
  bool edgeLine = false;
  for (const auto& call : dc.Calls())
    edgeLine = edgeLine || (call.op == win::RecordingDeviceContext::Op::Line && call.rect.left == plot.left - 3 &&
                            call.rect.right == plot.left - 3);
  EXPECT_TRUE(edgeLine);
  Press({plot.left - 4, MidY()});
  Move({XPixel(0.2), MidY()}, win::MK_LBUTTON);
  Release({XPixel(0.2), MidY()});
  // The value comes back from a whole pixel, so it matches 0.2 only within a small tolerance.
  EXPECT_NEAR(window.GetLow(), 0.2, 0.01);
  EXPECT_EQ(m_listener.ranges.back().final, 1);
}

TEST_F(ReportGraphMarkerWinTest, CtrlClickTogglesTheNearestPointWithinNinePixels) {
  CReportGraphRangeWin window;
  Open(window);
  window.SetRangeAndSelection(0.0, 1.0, {}, &m_listener, 3);
  window.SetSelectionListener(&m_listener, 4);
  const Point point{XPixel(0.5), YPixel(50.0)};
  // Nine pixels off in both directions is about 12.7 in a straight line, yet it still hits: the
  // reach applies to each direction separately.
  Press({point.x + 9, point.y - 9}, win::MK_CONTROL);
  Release({point.x + 9, point.y - 9}, win::MK_CONTROL);
  // The selection was handed over empty; the first toggle sizes it to one entry for each of the
  // eleven points.
  ASSERT_EQ(window.GetSelection().size(), 11U);
  EXPECT_EQ(window.GetSelection()[5], 1);
  ASSERT_EQ(m_listener.selections.size(), 1U);
  ASSERT_EQ(m_listener.both.size(), 1U);
  EXPECT_EQ(m_listener.both[0].final, 1);
  EXPECT_FALSE(window.IsDragging());

  Press(point, win::MK_CONTROL);
  EXPECT_EQ(window.GetSelection()[5], 0);
  // Halfway between two points and far from both.
  Press({(XPixel(0.5) + XPixel(0.6)) / 2, YPixel(95.0)}, win::MK_CONTROL);
  EXPECT_EQ(m_listener.selections.size(), 2U);
}

TEST_F(ReportGraphMarkerWinTest, PointMarkersPickTheHighestIndexAndReportTheirListener) {
  CReportGraphPointWin window(2);
  Open(window);
  CListener other;
  // Both markers share one position, so only the index can decide which is picked, and the
  // separate listeners show which one was told.
  window.SetPoint(0, 0.4, &other);
  window.SetPoint(1, 0.4, &m_listener);
  Move({XPixel(0.4), MidY()});
  EXPECT_EQ(window.GetState(), CReportGraphPointWin::kHover);
  EXPECT_EQ(window.GetActiveIndex(), 1);
  Press({XPixel(0.4), MidY()});
  Move({XPixel(0.6), MidY()}, win::MK_LBUTTON);
  Release({XPixel(0.6), MidY()});
  EXPECT_NEAR(window.GetPoint(1), 0.6, 0.01);
  EXPECT_DOUBLE_EQ(window.GetPoint(0), 0.4);
  ASSERT_EQ(m_listener.points.size(), 2U);
  EXPECT_EQ(m_listener.points[0].id, 1);
  EXPECT_EQ(m_listener.points[1].final, 1);
  EXPECT_TRUE(other.points.empty());

  double low = 0.0;
  double high = 0.0;
  EXPECT_TRUE(window.GetMarkerExtent(*window.FirstAxisOfKind(SReportGraphAxis::kBottom), low, high));
  // Without markers there is no extent to report, so the call returns false.
  window.SetPointCount(0);
  EXPECT_FALSE(window.GetMarkerExtent(*window.FirstAxisOfKind(SReportGraphAxis::kBottom), low, high));
}

TEST_F(ReportGraphMarkerWinTest, YRangeMarkersMoveAlongTheYAxis) {
  CReportGraphYRangeWin window;
  Open(window);
  window.SetRangeListener(20.0, 80.0, &m_listener, 7);
  const int x = (window.GetPlotRect().left + window.GetPlotRect().right) / 2;
  Move({x, YPixel(80.0)});
  EXPECT_EQ(window.GetState(), CReportGraphYRangeWin::kHoverHigh);
  EXPECT_EQ(System().GetCursor(), win::kSizeNsCursor);
  Press({x, YPixel(80.0)});
  // Dragging the high marker from 80 down to 10 passes the low one at 20. GetHigh then gives about
  // 10, while the listener receives the sorted pair 10 and 20.
  Move({x, YPixel(10.0)}, win::MK_LBUTTON);
  Release({x, YPixel(10.0)});
  EXPECT_NEAR(window.GetHigh(), 10.0, 1.0);
  ASSERT_FALSE(m_listener.ranges.empty());
  EXPECT_NEAR(m_listener.ranges.back().lower, 10.0, 1.0);
  EXPECT_DOUBLE_EQ(m_listener.ranges.back().upper, 20.0);
}

}  // namespace
