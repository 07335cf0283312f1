/*
 * Checks the legend, title block, reference line, density and surface painters by the drawing
 * calls they make, without looking at pixels. The fixture lays two axes out on a 100 by 100
 * square, and a recording device context keeps each call's operation, place and colour for
 * comparison with positions worked out by hand. Painters are measured before they are drawn, and
 * the recorder is cleared between drawings so that counts belong to one of them.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/paint/RecordingDeviceContext.h"
#include "reports/render/graph/DensityGraphView.h"
#include "reports/render/graph/painters/GraphLegendPainter.h"
#include "reports/render/graph/painters/GraphLinePainter.h"
#include "reports/render/graph/painters/GraphSurfacePainter.h"
#include "reports/render/graph/painters/GraphTitleBlock.h"

namespace {

using platform::win::RecordingDeviceContext;
using Op = RecordingDeviceContext::Op;

class GraphLegendTitleTest : public ::testing::Test {
 protected:
  GraphLegendTitleTest() {
    m_graph.AddAxis(SReportGraphAxis::kBottom, 1, u"x")->SetScale(true, false, false, 0, 10);
    m_graph.AddAxis(SReportGraphAxis::kLeft, 2, u"y")->SetScale(true, false, false, 0, 10);
    m_x = std::make_unique<CGraphAxisPainter>(*m_graph.FindAxis(1));
    m_y = std::make_unique<CGraphAxisPainter>(*m_graph.FindAxis(2));
    // Values 0 to 10 cover 100 pixels on both axes, so one unit is 10 pixels: x = 4 is column 40,
    // and y = 3 is row 70 because y runs upward from row 100.
    m_x->Layout(0, 100, 100, 0, false);
    m_y->Layout(0, 100, 100, 0, false);
  }

  void AddCurves(const std::vector<const char16_t*>& names) {
    for (const char16_t* name : names) {
      SReportCurve* curve = m_graph.AddCurve(name, 1, 2);
      // One point is enough to make the curve count as not empty; without it the legend would
      // leave the curve out.
      curve->AddPoint(1, 1);
      m_painters.push_back(std::make_unique<CGraphCurvePainter>(*curve, *m_x, *m_y));
      m_list.push_back(m_painters.back().get());
    }
  }

  CReportGraphData m_graph;
  std::unique_ptr<CGraphAxisPainter> m_x;
  std::unique_ptr<CGraphAxisPainter> m_y;
  // Members are destroyed in reverse order, so the curve painters go before the axis painters and
  // the graph they were built from.
  std::vector<std::unique_ptr<CGraphCurvePainter>> m_painters;
  std::vector<CGraphCurvePainter*> m_list;
};

TEST_F(GraphLegendTitleTest, LegendCodes) {
  AddCurves({u"aa", u"bbbb", u"aa", u"", u"cc"});
  m_graph.GetCurve(4)->ClearPoints();
  // The painter is built anew after the points are cleared. The assignment deletes the old one, so
  // the pointer in m_list must be renewed as well.
  m_painters[4] = std::make_unique<CGraphCurvePainter>(*m_graph.GetCurve(4), *m_x, *m_y);
  m_list[4] = m_painters[4].get();
  RecordingDeviceContext dc;
  using L = CGraphLegendPainter;
  const struct {
    int code;
    L::EBand band;
    L::EArrangement arrangement;
  } cases[] = {{0, L::kBandNone, L::kHidden}, {1, L::kBandTop, L::kList},   {2, L::kBandTop, L::kGrid},
               {3, L::kBandLeft, L::kList},   {4, L::kBandRight, L::kList}, {5, L::kBandBottom, L::kGrid},
               {6, L::kBandNone, L::kRow},    {7, L::kBandNone, L::kRow}};
  for (const auto& c : cases) {
    CGraphLegendPainter legend(c.code, 8, m_list);
    legend.Measure(dc, 1000);
    EXPECT_EQ(legend.GetBand(), c.band) << c.code;
    EXPECT_EQ(legend.GetArrangement(), c.arrangement) << c.code;
    if (c.code == 0) {
      EXPECT_EQ(legend.GetHeight(), 0);
      continue;
    }
    // Of the five curves "aa" and "bbbb" remain: the third repeats a name, the fourth has none and
    // the fifth lost its points.
    ASSERT_EQ(legend.GetEntries().size(), 2u) << "repeated, unnamed and empty curves are left out";
    const int a = m_painters[0]->GetEntryWidth();
    const int b = m_painters[1]->GetEntryWidth();
    const int h = m_painters[0]->GetLegendHeight();
    // An entry is one and a half sample widths plus its name. With a sample of 20 and letters 8
    // wide, "aa" takes 30 + 16 = 46 and "bbbb" 30 + 32 = 62; the difference of 16 is the width of
    // "aa" itself.
    EXPECT_EQ(b - a, 2 * (a - m_painters[0]->GetLegendSampleWidth() * 3 / 2) / 2) << "two more letters";
    // A list is as wide as its widest entry and two entries high. A row adds up the entries' own
    // widths, while a grid gives both cells the wider width.
    if (c.arrangement == L::kList) {
      EXPECT_EQ(legend.GetWidth(), b);
      EXPECT_EQ(legend.GetHeight(), 2 * h);
    } else if (c.arrangement == L::kRow) {
      EXPECT_EQ(legend.GetWidth(), a + b);
      EXPECT_EQ(legend.GetHeight(), h);
    } else {
      EXPECT_EQ(legend.GetWidth(), 2 * b);
      EXPECT_EQ(legend.GetHeight(), h);
    }
    // Top legends are shifted up by their own height and the right one left by its own width; the
    // other codes stay at the given origin.
    EXPECT_EQ(legend.GetOriginShift().y, c.code == 1 || c.code == 2 ? -legend.GetHeight() : 0);
    EXPECT_EQ(legend.GetOriginShift().x, c.code == 4 ? -legend.GetWidth() : 0);
  }
  // A grid narrower than two cells has one column.
  CGraphLegendPainter grid(2, 8, m_list);
  // One pixel more than the wider entry, while two columns would need twice its width.
  grid.Measure(dc, m_painters[1]->GetEntryWidth() + 1);
  EXPECT_EQ(grid.GetColumns(), 1);
  dc.Clear();
  grid.Draw(dc, 10, 20);
  std::vector<std::pair<int, int>> names;
  for (const auto& call : dc.Calls())
    if (call.op == Op::Text) names.emplace_back(call.origin.x, call.origin.y);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].second - names[0].second, m_painters[1]->GetLegendHeight());
  CGraphLegendPainter capped(1, 1, m_list);
  capped.Measure(dc, 1000);
  EXPECT_EQ(capped.GetEntries().size(), 1u);
}

TEST_F(GraphLegendTitleTest, TitleLines) {
  // Breaks fall at spaces, which are dropped, and the lines may differ in length. A title without
  // spaces is cut into equal parts: six letters become three and three.
  EXPECT_EQ(CGraphTitleBlock::SplitTitle(u"aaaa bbbb cccc", 2), (std::vector<std::u16string>{u"aaaa bbbb", u"cccc"}));
  EXPECT_EQ(CGraphTitleBlock::SplitTitle(u"aaa bbb ccc ddd", 3),
            (std::vector<std::u16string>{u"aaa bbb", u"ccc", u"ddd"}));
  EXPECT_EQ(CGraphTitleBlock::SplitTitle(u"abcdef", 2), (std::vector<std::u16string>{u"abc", u"def"}));
  m_graph.SetTitle(u"Isotherm Linear Plot of a sample");
  m_graph.SetSubtitle(u"first\nsecond");
  RecordingDeviceContext dc;
  int width = 0;
  {
    // With ample room the title stays on one line, and its measured width is the base for the
    // limits tried below.
    CGraphTitleBlock probe(m_graph.GetTitle(), m_graph.GetSubtitle(), 100000);
    bool h = false, w = false;
    probe.Measure(dc, h, w);
    EXPECT_TRUE(h && w);
    EXPECT_EQ(probe.GetTitleLines(), 1);
    width = probe.GetWidth();
  }
  // One line needs less than three quarters of the available width. For a title 300 wide, 404
  // gives 303 and fits, while 400 gives exactly 300 and breaks in two. At 196 three lines are
  // used, and even 10 does not lead to a fourth.
  for (const auto& [available, lines] : {std::pair{width * 4 / 3 + 4, 1}, std::pair{width * 4 / 3, 2},
                                         std::pair{width * 2 / 3 - 4, 3}, std::pair{10, 3}}) {
    CGraphTitleBlock block(m_graph.GetTitle(), m_graph.GetSubtitle(), available);
    bool h = false, w = false;
    block.Measure(dc, h, w);
    EXPECT_EQ(block.GetTitleLines(), lines) << available;
    block.SetRect(0, 400, 10);
    dc.Clear();
    block.Draw(dc, 0);
    std::vector<int> ys;
    for (const auto& call : dc.Calls())
      if (call.op == Op::Text) {
        ys.push_back(call.origin.y);
        // The middle of 0 to 400: the text origin is the centre of the line, not its left end.
        EXPECT_EQ(call.origin.x, 200);
      }
    // The two added lines are the subtitle's, split at its line break.
    EXPECT_EQ(ys.size(), static_cast<size_t>(lines + 2));
    EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()));
    // Both flags start as true, so Measure has to clear them itself when nothing has changed.
    bool again = true, widthAgain = true;
    block.Measure(dc, again, widthAgain);
    EXPECT_FALSE(again || widthAgain);
  }
}

TEST_F(GraphLegendTitleTest, ReferenceLines) {
  SReportGraphLine* line = m_graph.AddLine(2, -5, 1, 2);  // y = 2x - 5
  CGraphLinePainter painter(*line, *m_x, *m_y);
  painter.SetPlotRect(0, 100, 100, 0);
  RecordingDeviceContext dc;
  painter.Draw(dc);
  for (const auto& call : dc.Calls()) {
    ASSERT_EQ(call.op, Op::Line);
    // The line enters at y = 0 for x = 2.5 and leaves at y = 10 for x = 7.5, columns 25 and 75;
    // one pixel on either side allows for rounding.
    EXPECT_GE(call.rect.left, 24) << "clamped columns below the range are not joined";
    EXPECT_LE(call.rect.right, 76);
  }
  EXPECT_FALSE(dc.Calls().empty());
  SReportGraphLine* vertical = m_graph.AddVerticalLine(4, 1, 2);
  CGraphLinePainter upright(*vertical, *m_x, *m_y);
  upright.SetPlotRect(0, 100, 100, 0);
  dc.Clear();
  upright.Draw(dc);
  ASSERT_EQ(dc.Calls().size(), 1u);
  EXPECT_EQ(dc.Calls()[0].rect, (platform::win::Rect{40, 100, 40, 0}));
  // The painter is not rebuilt, so it has to read the flag from the line when drawing.
  vertical->shown = 0;
  dc.Clear();
  upright.Draw(dc);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(GraphLegendTitleTest, DensityAndSurface) {
  EXPECT_EQ(JetColor(0, 0, 1), platform::win::Rgb(0, 0, 255));
  EXPECT_EQ(JetColor(1, 0, 1), platform::win::Rgb(255, 0, 0));
  EXPECT_EQ(JetColor(0.5, 0, 1), platform::win::Rgb(0, 255, 0));
  // Equal ends would mean dividing by zero, so the colour must be settled before the value is
  // scaled.
  EXPECT_EQ(JetColor(0.5, 0, 0), platform::win::Rgb(0, 0, 255)) << "no span: the low end";
  EXPECT_EQ(SurfaceColor(0), platform::win::Rgb(0, 255, 0));
  EXPECT_EQ(SurfaceColor(255), platform::win::Rgb(254, 0, 1));

  SReportSeriesData* data = m_graph.SetSeriesData(1, 2, 3);
  data->firstColumn = CDataSetColumn::Create();
  for (double x = 0; x < 8; ++x) data->firstColumn->AppendNumber(x);
  RecordingDeviceContext dc;
  CDensityGraphView view(m_graph, m_x.get(), m_y.get(), nullptr);
  view.Draw(dc);
  EXPECT_TRUE(dc.Calls().empty()) << "no series";
  // Every value 0 or below: the scale has no span and every cell takes its low colour.
  data->AddSeries(1, std::vector<double>(8, 0.0));
  data->AddSeries(3, std::vector<double>(8, -2.0));
  data->AddSeries(5, std::vector<double>(8, NAN));
  view.Draw(dc);
  // Eight x values make 7 steps and three series leave 2 gaps between them: 7 * 2 = 14 cells,
  // those next to the NaN series included.
  ASSERT_EQ(dc.Calls().size(), 14u);
  for (const auto& call : dc.Calls()) EXPECT_EQ(call.color, platform::win::Rgb(0, 0, 255));
  // The first cell spans x 0 to 1 and series values 1 to 3, hence columns 0 to 10 and rows 90 up
  // to 70.
  EXPECT_EQ(dc.Calls()[0].rect, (platform::win::Rect{0, 70, 10, 90}));
  EXPECT_DOUBLE_EQ(view.GetScaleMaximum(), 0);
  // A missing x axis must be tolerated; the call just has to return.
  CDensityGraphView(m_graph, nullptr, m_y.get(), nullptr).Draw(dc);

  SReportGraphAxis depthAxis(SReportGraphAxis::kDepth, 3);
  depthAxis.SetScale(true, false, false, 0, 10);
  CGraphAxisPainter depth(depthAxis);
  depth.Measure(dc, 100, 100, 100);
  depth.Layout(0, 100, 100, 0, false);
  // Replaces the NaN series with 9 on a depth scale of 0 to 10. The last cell takes its colour
  // from 0.9 * 255 = 229.5, cut to 229.
  data->series[2].assign(8, 9.0);
  CGraphSurfacePainter surface(*data, *m_x, *m_y, depth);
  dc.Clear();
  surface.Draw(dc);
  EXPECT_EQ(dc.Calls().size(), 14u);
  EXPECT_EQ(dc.Calls().back().brush.color, SurfaceColor(static_cast<int>(0.9 * 255)));
  // Each saved device state must have been restored by the end of the drawing.
  EXPECT_EQ(dc.SavedDepth(), 0);
}

}  // namespace
