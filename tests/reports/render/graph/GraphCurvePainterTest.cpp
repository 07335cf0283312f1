/*
 * Tests how a curve painter turns data points into lines, smoothed lines, bars, markers and point
 * labels. The fixture holds a graph with two axes and a laid-out painter for each; a test adds a
 * curve, changes its settings, builds a curve painter over both axes and compares the recorded
 * device calls with pixels worked out by hand or by a separate calculation. On the default ranges
 * 0 to 10 and a plot of 100 x 100, a point (x, y) falls on pixel (10x, 100 - 10y), which most
 * expected numbers rest on. Settings have to be made before the curve painter is built or draws.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/paint/RecordingDeviceContext.h"
#include "reports/render/graph/painters/GraphCurvePainter.h"
#include "reports/render/graph/painters/GraphMarkerShape.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/style/ReportStyle.h"

namespace {

using platform::win::DeviceCaps;
using platform::win::Point;
using platform::win::RecordingDeviceContext;
using Op = RecordingDeviceContext::Op;

// A graph with a bottom axis (id 1) and a left axis (id 2) over fixed ranges, laid out on a
// 100 x 100 plot from (0, 0).
class GraphCurvePainterTest : public ::testing::Test {
 protected:
  GraphCurvePainterTest() { Axes(true, 0, 10, true, 0, 10); }

  // May be called again with other ranges, as the first test does. The axis painters are then
  // rebuilt from the axes found under ids 1 and 2, so those lookups must give the new scales.
  void Axes(bool xLinear, double x0, double x1, bool yLinear, double y0, double y1) {
    m_graph.AddAxis(SReportGraphAxis::kBottom, 1, u"x")->SetScale(xLinear, false, false, x0, x1);
    m_graph.AddAxis(SReportGraphAxis::kLeft, 2, u"y")->SetScale(yLinear, false, false, y0, y1);
    m_x = std::make_unique<CGraphAxisPainter>(*m_graph.FindAxis(1));
    m_y = std::make_unique<CGraphAxisPainter>(*m_graph.FindAxis(2));
    m_x->Layout(0, 100, 100, 0, false);
    m_y->Layout(0, 100, 100, 0, false);
  }

  SReportCurve* Curve(const std::vector<double>& x, const std::vector<double>& y) {
    SReportCurve* curve = m_graph.AddCurve(u"curve", 1, 2);
    curve->SetPoints(x, y);
    // Smoothing is off here so that points are joined by straight lines with predictable pixels;
    // tests of smoothing turn it back on.
    curve->smoothed = 0;
    return curve;
  }

  std::unique_ptr<CGraphCurvePainter> Painter(const SReportCurve& curve) {
    auto painter = std::make_unique<CGraphCurvePainter>(curve, *m_x, *m_y);
    painter->SetPlotRect(0, 100, 100, 0);
    return painter;
  }

  static std::vector<RecordingDeviceContext::Call> Calls(const RecordingDeviceContext& dc, Op op) {
    std::vector<RecordingDeviceContext::Call> out;
    for (const auto& call : dc.Calls())
      if (call.op == op) out.push_back(call);
    return out;
  }

  // The line segments drawn: lines, and each polyline taken apart into its segments.
  static std::vector<RecordingDeviceContext::Call> Segments(const RecordingDeviceContext& dc) {
    std::vector<RecordingDeviceContext::Call> out;
    for (const auto& call : dc.Calls()) {
      if (call.op == Op::Line) out.push_back(call);
      if (call.op != Op::Polyline) continue;
      // A polyline of n points yields n - 1 segments, each a copy of the call so that its pen can
      // still be checked.
      for (size_t i = 1; i < call.points.size(); ++i) {
        RecordingDeviceContext::Call segment = call;
        segment.op = Op::Line;
        // The rectangle holds start and end rather than sorted corners, so left may be greater
        // than right and the drawing direction is kept.
        segment.rect = {call.points[i - 1].x, call.points[i - 1].y, call.points[i].x, call.points[i].y};
        out.push_back(segment);
      }
    }
    return out;
  }

  // Declared before the axis painters and so destroyed after them, because they work on axes this
  // graph owns.
  CReportGraphData m_graph;
  std::unique_ptr<CGraphAxisPainter> m_x;
  std::unique_ptr<CGraphAxisPainter> m_y;
};

TEST_F(GraphCurvePainterTest, PointsWithoutAPlaceAreDroppedAndBreaksFollow) {
  Axes(false, 1, 100, true, 0, 10);
  // On the logarithmic x axis -5 and NaN have no place, so points 1 and 3 go and four remain, at
  // the logarithms 0, 1, 2 and about 1.7.
  SReportCurve* curve = Curve({1, -5, 10, NAN, 100, 50}, {1, 2, 3, 4, 5, 6});
  auto labels = CDataSetColumn::Create();
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e", u"f"}) labels->AppendText(text);
  curve->SetColumn(SReportCurve::kSlotLabels, labels, 0);
  // Unsorted on purpose, with 3 twice, a leading 0 and one index past the last point. 3 names the
  // dropped NaN point, so the break moves on to the next point kept, 100.
  curve->breaks = {5, 0, 3, 3, 2, 6};
  const auto painter = Painter(*curve);
  ASSERT_EQ(painter->GetPointCount(), 4u);
  EXPECT_EQ(painter->GetX(), (std::vector<double>{0, 1, 2, std::log10(50.0)}));
  std::vector<std::string> kept;
  for (const CStr& label : painter->GetLabels()) kept.push_back(label.ToUtf8());
  EXPECT_EQ(kept, (std::vector<std::string>{"a", "c", "e", "f"}));
  // 2 falls to 1, 3 to 2, 5 to 3 and 6 to the count 4, which goes like the leading 0.
  EXPECT_EQ(painter->GetBreaks(), (std::vector<size_t>{1, 2, 3}));
}

TEST_F(GraphCurvePainterTest, ClippingEqualsAnIndependentClipper) {
  // Cohen-Sutherland against the box 1 .. 99 (a 2-pixel pen), ends rounded like the painter's.
  const auto outcode = [](double x, double y) {
    // One bit per side: 1 left, 2 right, 4 above, 8 below. A corner region sets two, so (0, 0)
    // gives 5.
    return (x < 1 ? 1 : 0) | (x > 99 ? 2 : 0) | (y < 1 ? 4 : 0) | (y > 99 ? 8 : 0);
  };
  const auto clip = [&](double x0, double y0, double x1, double y1, Point& a, Point& b) {
    int c0 = outcode(x0, y0);
    int c1 = outcode(x1, y1);
    for (;;) {
      if (!(c0 | c1)) break;
      // A shared bit means both ends lie beyond the same side, so the segment cannot enter the
      // box.
      if (c0 & c1) return false;
      const int c = c0 ? c0 : c1;
      double x = 0, y = 0;
      // Moves one outside end along the segment to the edge it is beyond. From (-9, 50) to (11,
      // 60) the left edge gives y = 50 + 10 x 10 / 20 = 55 at x = 1. The divisor is not zero: the
      // ends share no bit here, so they differ in that coordinate. Setting the edge coordinate
      // exactly clears its bit, which lets the loop end.
      if (c & 8)
        x = x0 + (x1 - x0) * (99 - y0) / (y1 - y0), y = 99;
      else if (c & 4)
        x = x0 + (x1 - x0) * (1 - y0) / (y1 - y0), y = 1;
      else if (c & 2)
        y = y0 + (y1 - y0) * (99 - x0) / (x1 - x0), x = 99;
      else
        y = y0 + (y1 - y0) * (1 - x0) / (x1 - x0), x = 1;
      if (c == c0)
        x0 = x, y0 = y, c0 = outcode(x0, y0);
      else
        x1 = x, y1 = y, c1 = outcode(x1, y1);
    }
    // Rounds to the nearest pixel with floor, so negative values round the same way as positive
    // ones; a plain cast would cut towards zero.
    a = {static_cast<int>(std::floor(x0 + 0.5)), static_cast<int>(std::floor(y0 + 0.5))};
    b = {static_cast<int>(std::floor(x1 + 0.5)), static_cast<int>(std::floor(y1 + 0.5))};
    return true;
  };
  std::mt19937 random(5);
  // Values from -5 to 15 on axes of 0 to 10 put points on each side of the plot, so segments start
  // inside, end inside, cross right through or miss it.
  std::uniform_real_distribution<double> value(-5, 15);
  std::vector<double> xs, ys;
  for (int i = 0; i < 400; ++i) {
    xs.push_back(value(random));
    ys.push_back(value(random));
  }
  SReportCurve* curve = Curve(xs, ys);
  // Without this the style's width applies. With a width of 2 the clip box lies 1 pixel inside the
  // plot, which gives the 1 to 99 above.
  curve->defaultWidth = 0;
  curve->lineWidth = 2;
  RecordingDeviceContext dc;
  Painter(*curve)->Draw(dc);
  const auto lines = Segments(dc);
  size_t next = 0;
  for (size_t i = 1; i < xs.size(); ++i) {
    Point a, b;
    // Pixels: x = 10 v, y = 100 - 10 v.
    if (!clip(10 * xs[i - 1], 100 - 10 * ys[i - 1], 10 * xs[i], 100 - 10 * ys[i], a, b)) continue;
    if (a == b) continue;  // a segment within one pixel draws nothing
    // The drawn segments are matched in order, and next moves on just for segments expected to
    // show. An extra one at the end is caught by the count after the loop.
    ASSERT_LT(next, lines.size());
    EXPECT_EQ(Point({lines[next].rect.left, lines[next].rect.top}), a) << i;
    EXPECT_EQ(Point({lines[next].rect.right, lines[next].rect.bottom}), b) << i;
    ++next;
  }
  EXPECT_EQ(next, lines.size());
  EXPECT_EQ(dc.SavedDepth(), 0);
}

TEST_F(GraphCurvePainterTest, SegmentsOutsideAndOnTheEdge) {
  RecordingDeviceContext dc;
  SReportCurve* outside = Curve({-5, -1}, {2, 8});
  outside->defaultWidth = 0;
  Painter(*outside)->Draw(dc);
  EXPECT_TRUE(Segments(dc).empty());
  SReportCurve* edge = Curve({0, 0}, {2, 8});
  edge->defaultWidth = 0;
  Painter(*edge)->Draw(dc);
  // The context was not cleared, but the curve outside drew nothing, so this one segment belongs
  // to the curve along the edge.
  ASSERT_EQ(Segments(dc).size(), 1u);
  EXPECT_EQ(Segments(dc)[0].rect.left, 0);
  dc.Clear();
  SReportCurve* broken = Curve({1, 2, 3, 4}, {1, 2, 3, 4});
  broken->breaks = {2};
  Painter(*broken)->Draw(dc);
  EXPECT_EQ(Segments(dc).size(), 2u) << "the segment into the break point is a move";
}

TEST_F(GraphCurvePainterTest, PenWidthsAndRasterPrinters) {
  SReportCurve* curve = Curve({1, 2}, {1, 2});
  const int styleWidth = GetCurveStyleDefaults().defaultLineWidth;
  for (const auto& [raster, ownWidth, expected] :
       {std::tuple{false, 0, styleWidth}, std::tuple{true, 0, 5 * styleWidth}, std::tuple{false, 3, 3},
        std::tuple{true, 3, 15}}) {
    DeviceCaps caps;
    // A raster printer gets five times the width, for the style's width and for the curve's own
    // alike: 3 becomes 15.
    caps.rasterPrinter = raster;
    RecordingDeviceContext dc(caps);
    curve->defaultWidth = ownWidth == 0 ? 1 : 0;
    curve->lineWidth = ownWidth;
    Painter(*curve)->Draw(dc);
    ASSERT_FALSE(Segments(dc).empty());
    EXPECT_EQ(Segments(dc)[0].pen.width, expected) << raster << " " << ownWidth;
  }
}

TEST_F(GraphCurvePainterTest, MarkerShapes) {
  // The expected number of points, indexed by shape code. Shape 4 is described by two points, the
  // corners of its box, and shape 11 has none and draws nothing.
  const std::vector<int> counts = {3, 3, 3, 3, 2, 4, 4, 12, 12, 4, 4, 0, 12};
  for (int shape = 0; shape <= 12; ++shape) {
    const CGraphMarkerShape marker(shape, 5);
    EXPECT_EQ(marker.GetPointCount(), counts[static_cast<size_t>(shape)]) << shape;
    RecordingDeviceContext dc;
    marker.Draw(dc, {50, 50});
    if (shape == 11) {
      EXPECT_TRUE(dc.Calls().empty());
    } else if (shape == 4) {
      ASSERT_EQ(dc.Calls().size(), 1u);
      // The box reaches 4 units each way: 50 - 8 = 42 and 50 + 8 = 58, with one more on the right
      // and bottom, where the rectangle's edge is exclusive.
      EXPECT_EQ(dc.Calls()[0].rect, (platform::win::Rect{42, 42, 59, 59})) << "(5 + 3) / 4 = 2 per unit";
    } else {
      ASSERT_EQ(dc.Calls().size(), 1u);
      EXPECT_EQ(dc.Calls()[0].points.size(), static_cast<size_t>(counts[static_cast<size_t>(shape)]));
    }
  }
  EXPECT_EQ(CGraphMarkerShape(12, 5).GetPoint(0), CGraphMarkerShape(7, 5).GetPoint(0));
  // Marker points are offsets from the centre, not places on the device; y grows downwards, so -8
  // is above it.
  EXPECT_EQ(CGraphMarkerShape(0, 5).GetPoint(1), Point({8, -8}));

  // Selection 0 draws hollow only; the rest filled only; points outside the plot get none.
  SReportCurve* curve = Curve({1, 2, 3, 20}, {1, 2, 3, 4});
  curve->drawStyle = SReportCurve::kMarkers;
  auto selection = CDataSetColumn::Create();
  for (double v : {0.0, 1.0, 0.0, 1.0}) selection->AppendNumber(v);
  curve->SetColumn(SReportCurve::kSlotSelection, selection, 0);
  RecordingDeviceContext dc;
  Painter(*curve)->Draw(dc);
  const auto polygons = Calls(dc, Op::Polygon);
  ASSERT_EQ(polygons.size(), 3u);
  // The hollow markers of points 0 and 2 come before the filled one of point 1, so the two kinds
  // are drawn in separate passes and not point by point.
  EXPECT_EQ(polygons[0].brush.style, platform::win::BS_NULL);
  EXPECT_EQ(polygons[1].brush.style, platform::win::BS_NULL);
  EXPECT_EQ(polygons[2].brush.style, platform::win::BS_SOLID);
}

TEST_F(GraphCurvePainterTest, PointLabelPlaces) {
  SReportCurve* curve = Curve({5}, {5});
  auto labels = CDataSetColumn::Create();
  labels->AppendText(u"ab");
  curve->SetColumn(SReportCurve::kSlotLabels, labels, 0);
  for (int code = 0; code <= 8; ++code) {
    curve->labelPosition = code;
    RecordingDeviceContext dc;
    Painter(*curve)->DrawPointLabels(dc);
    const auto texts = Calls(dc, Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    const auto& call = texts[0];
    const int w = call.rect.Width();
    const int h = call.rect.Height();
    // The gap between point and label is half the width of an "A" in the label's own font.
    const int b = platform::win::TextWidth(*call.font, u"A") / 2;
    // The code counts places row by row: code % 3 is the column and code / 3 the row. The tables
    // give the shift in half label sizes, -2 for left or above, -1 for centred, 0 for right or
    // below.
    const int hx[9] = {-2, -1, 0, -2, -1, 0, -2, -1, 0};
    const int vy[9] = {-2, -2, -2, -1, -1, -1, 0, 0, 0};
    // The gap is added outwards and left out when centred. Code 0 starts at 50 - w - b, code 4 at
    // 50 - w / 2 and code 8 at 50 + b. Multiplying before dividing cuts towards zero, so w = 13
    // centred shifts by -6.
    const int expectX = 50 + w * hx[code] / 2 + (hx[code] == -2 ? -b : hx[code] == 0 ? b : 0);
    const int expectY = 50 + h * vy[code] / 2 + (vy[code] == -2 ? -b : vy[code] == 0 ? b : 0);
    EXPECT_EQ(call.origin, Point({expectX, expectY})) << code;
  }
}

TEST_F(GraphCurvePainterTest, SmoothedRunsAndBars) {
  SReportCurve* curve = Curve({1, 2, 3, 2, 2, 5, 6}, {1, 4, 9, 4, 5, 6, 7});
  curve->smoothed = 1;
  curve->breaks = {5};
  const auto painter = Painter(*curve);
  // Rising to 3, falling to 2; the equal x ends that run; point 4 stands alone before the break.
  std::vector<std::pair<size_t, size_t>> runs;
  for (const auto& s : painter->GetSegments()) runs.emplace_back(s.first, s.last);
  // The first two runs share point 2, the turning point, so the line stays joined there although
  // each run has its own table.
  EXPECT_EQ(runs, (std::vector<std::pair<size_t, size_t>>{{0, 2}, {2, 3}, {4, 4}, {5, 6}}));
  RecordingDeviceContext dc;
  painter->Draw(dc);
  for (const auto& line : Segments(dc)) {
    EXPECT_GE(std::min(line.rect.left, line.rect.right), 1);
    EXPECT_LE(std::max(line.rect.top, line.rect.bottom), 99);
  }

  SReportCurve* bars = Curve({2, 4, 6}, {3, 5, 7});
  bars->drawStyle = SReportCurve::kBars;
  dc.Clear();
  Painter(*bars)->Draw(dc);
  const auto rects = Calls(dc, Op::Rectangle);
  ASSERT_EQ(rects.size(), 3u);
  // Bars are as wide as the spacing of the points, 20 pixels, and centred on them: x = 2 is pixel
  // 20 and covers 10 to 30. They stand on the plot's bottom at 100, and y = 3 puts the top at 70.
  EXPECT_EQ(rects[0].rect, (platform::win::Rect{10, 70, 30, 100}));
  EXPECT_EQ(rects[1].rect, (platform::win::Rect{30, 50, 50, 100}));
  EXPECT_EQ(rects[2].rect, (platform::win::Rect{50, 30, 70, 100}));
}

// Points on one straight line go on as one segment; a line that turns back keeps its turning point.
TEST_F(GraphCurvePainterTest, StraightRunsAreOneSegmentAndTurnsStay) {
  RecordingDeviceContext dc;
  Painter(*Curve({1, 2, 3, 4, 3, 2}, {1, 2, 3, 4, 3, 2}))->Draw(dc);
  const auto polylines = Calls(dc, Op::Polyline);
  ASSERT_EQ(polylines.size(), 1u);
  // (40, 60) lies on one straight line with both neighbours, so direction has to be compared as
  // well. Dropping it would lose the stretch from 20 to 40.
  EXPECT_EQ(polylines[0].points, (std::vector<Point>{{10, 90}, {40, 60}, {20, 80}}));
}

// A smoothed line is drawn through far fewer points than pixel columns, and stays within a screen pixel of
// its curve at every column; a 600 dpi device draws the same plot through as few points as the screen.
TEST_F(GraphCurvePainterTest, SmoothedLinesLeaveOutPointsNotThePlace) {
  std::vector<double> x, y;
  for (int i = 0; i <= 10; ++i) {
    x.push_back(i * 0.95);
    // A square root rises steeply at the left and flattens out, so the line needs close points in
    // one part and few in the other.
    y.push_back(9.5 * std::sqrt(i / 10.0));
  }
  size_t screenPoints = 0;
  for (const int dpi : {96, 600}) {
    // 100 pixels at 96 dpi and 625 at 600, where a screen pixel is 6.25 device pixels.
    const int side = 100 * dpi / 96;  // the plot's pixels at this resolution
    const double pixel = dpi / 96.0;  // a screen pixel in device pixels
    m_x->Layout(0, side, side, 0, false);
    m_y->Layout(0, side, side, 0, false);
    SReportCurve* curve = Curve(x, y);
    curve->smoothed = 1;
    auto painter = std::make_unique<CGraphCurvePainter>(*curve, *m_x, *m_y);
    painter->SetPlotRect(0, side, side, 0);
    ASSERT_EQ(painter->GetSegments().size(), 1u);
    // A reference into the painter's segment, so the painter has to stay alive until the columns
    // have been compared.
    const CInterpolationTable& table = painter->GetSegments()[0].table;
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = dpi;
    RecordingDeviceContext dc(caps);
    painter->Draw(dc);
    std::vector<Point> line;
    for (const auto& call : dc.Calls())
      if (call.op == Op::Polyline) line.insert(line.end(), call.points.begin(), call.points.end());
    ASSERT_GE(line.size(), 2u) << dpi;
    EXPECT_LT(line.size(), 30u) << "of " << side * 95 / 100 << " columns at " << dpi;
    // The screen resolution comes first in the loop, so its count is set before the finer device
    // is compared with it.
    if (dpi == 96) screenPoints = line.size();
    EXPECT_LE(line.size(), screenPoints + 1) << "the finer device's line has the screen's points";
    EXPECT_EQ(line.front().x, 1) << dpi;  // the plot edge, inside the clip
    EXPECT_NEAR(line.back().x, side * 0.95, 1) << dpi;
    for (size_t i = 1; i < line.size(); ++i) {
      const Point a = line[i - 1], b = line[i];
      // Strictly rising x is asserted, not just expected, because the interpolation below divides
      // by the difference.
      ASSERT_GT(b.x, a.x) << dpi;
      for (int c = a.x; c <= b.x; ++c) {
        const double drawn = a.y + double(b.y - a.y) * (c - a.x) / (b.x - a.x);
        // Rounding can place the last point past the data: at 600 dpi, 593.75 becomes column 594,
        // which is x = 9.504. The clamp keeps the lookup within the table's 0 to 9.5.
        const double curveY = side - side / 10.0 * table.ValueAt(std::clamp(c * 10.0 / side, x.front(), x.back()));
        EXPECT_NEAR(drawn, curveY, pixel) << "column " << c << " at " << dpi;
      }
    }
  }
}

TEST_F(GraphCurvePainterTest, TextForm) {
  SReportCurve* curve = Curve({1, 2}, {3, 4});
  // The twin is reached through its curve, yet it is written as a block of its own with its name
  // and headings, after the curve's points.
  curve->AddTwin(u"twin")->AddPoint(5, 6);
  std::wostringstream out;
  CGraphCurvePainter(*curve, *m_x, *m_y).WriteText(out);
  EXPECT_EQ(out.str(), L"curve\nx\ty\n1\t3\n2\t4\ntwin\nx\ty\n5\t6\n");
}

}  // namespace
