/*
 * Draws one two-curve isotherm graph with the axis, title, curve, line and legend painters and
 * checks what arrives on an image, a PDF and a printer page. The fixture builds the graph data,
 * and DrawGraph measures the parts, derives the plot rectangle from their sizes and draws into
 * whichever device context it is given. It hands back the plot rectangle and tick labels, which
 * the checks compare with image pixels or with the text extracted from the finished document. The
 * document checks run the programs pdfinfo, pdffonts and pdftotext.
 */
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "platform/picture/PainterDeviceContext.h"
#include "reports/render/graph/painters/GraphLegendPainter.h"
#include "reports/render/graph/painters/GraphLinePainter.h"
#include "reports/render/graph/painters/GraphTitleBlock.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/style/ReportStyle.h"

namespace {

using platform::win::DeviceContext;
using platform::win::PainterDeviceContext;
using platform::win::Rect;

// Curves and reference lines name their axes by these ids, so the same values must be used when an
// axis is added and when it is looked up.
constexpr int kXAxis = 1;
constexpr int kYAxis = 2;

// What a drawing put where, for the checks.
struct SDrawn {
  Rect plot;
  // Labels of the bottom axis come first, then those of the left axis.
  std::vector<std::string> tickLabels;
};

// Cuts each UTF-16 unit down to one byte, which keeps ASCII intact; a graph text beyond ASCII
// would come out garbled and fail the text search.
std::string Narrow(const CStr& text) {
  std::string out;
  for (char16_t c : text.View()) out += static_cast<char>(c);
  return out;
}

// Lays out and draws the graph in the item rectangle in the graph windows' order: axes with grids, the
// title block, the curves, the reference lines, the legend (in a band right of the plot) and the frame.
SDrawn DrawGraph(const CReportGraphData& graph, DeviceContext& dc, const Rect& item) {
  CGraphAxisPainter x(*graph.FindAxis(kXAxis));
  CGraphAxisPainter y(*graph.FindAxis(kYAxis));
  std::vector<std::unique_ptr<CGraphCurvePainter>> curves;
  // Plain pointers for the legend; the painters sit behind unique_ptr, so their addresses hold
  // while the owning vector grows.
  std::vector<CGraphCurvePainter*> list;
  for (const auto& curve : graph.GetCurves()) {
    curves.push_back(std::make_unique<CGraphCurvePainter>(*curve, x, y));
    list.push_back(curves.back().get());
  }
  const int margin = dc.GetDpiX() / 10;
  CGraphTitleBlock title(graph.GetTitle(), graph.GetSubtitle(), item.Width());
  bool heightChanged = false;
  bool widthChanged = false;
  // The height used for the plot below exists only once the title is measured, as it depends on
  // how many lines the title needs.
  title.Measure(dc, heightChanged, widthChanged);
  title.SetRect(item.left, item.right, item.top);
  CGraphLegendPainter legend(graph.GetLegendMode(), graph.GetLegendMaximum(), list);
  legend.Measure(dc, item.Width() / 3);
  EXPECT_EQ(legend.GetBand(), CGraphLegendPainter::kBandRight);

  // A first estimate of the plot size for measuring the axes. The final rectangle needs their
  // label sizes, which are not known until after these calls.
  const int plotWidth = item.Width() - legend.GetWidth() - 4 * margin;
  const int plotHeight = item.Height() - title.GetHeight() - 2 * margin;
  x.Measure(dc, plotWidth, plotHeight, plotWidth);
  y.Measure(dc, plotWidth, plotHeight, plotHeight);
  // Space an axis takes outside the plot: ticks, labels and one and a half title depths, the extra
  // half leaving air around the title.
  const auto band = [](const CGraphAxisPainter& axis) {
    return axis.GetTickLength() + axis.GetLabelDepth() + axis.GetTitleDepth() * 3 / 2;
  };
  Rect plot;
  plot.left = item.left + margin + band(y);
  // The half extents keep room past the right and top ends of the axes for labels centred on the
  // last tick.
  plot.right = item.right - 2 * margin - legend.GetWidth() - x.GetHalfExtent(1);
  plot.top = item.top + margin + title.GetHeight() + y.GetHalfExtent(1);
  plot.bottom = item.bottom - margin - band(x);
  // Bottom is passed before top, so the start of the y axis lies at the lower edge and values grow
  // upward while pixel rows grow downward.
  for (CGraphAxisPainter* axis : {&x, &y}) axis->Layout(plot.left, plot.bottom, plot.right, plot.top, false);

  // Both grids go first, so that neither crosses over an axis, a curve or a label drawn later.
  for (const CGraphAxisPainter* axis : {&x, &y}) axis->DrawGrid(dc);
  for (const CGraphAxisPainter* axis : {&x, &y}) {
    axis->DrawAxis(dc);
    axis->DrawTitle(dc);
  }
  title.Draw(dc, margin);
  for (const auto& curve : curves) {
    curve->SetPlotRect(plot.left, plot.bottom, plot.right, plot.top);
    curve->Draw(dc);
  }
  for (const auto& line : graph.GetLines()) {
    CGraphLinePainter painter(*line, x, y);
    painter.SetPlotRect(plot.left, plot.bottom, plot.right, plot.top);
    painter.Draw(dc);
  }
  // With plot.right as computed above, this puts the legend's left edge at item.right - margin -
  // legend width, so it ends one margin inside the item.
  legend.Draw(dc, plot.right + margin + x.GetHalfExtent(1), plot.top);
  dc.SelectPen(platform::win::MakePen(platform::win::PS_SOLID, GetReportStyle().frameLineWidth, 0));
  // Without the null brush the frame rectangle would be filled and cover the curves already drawn.
  dc.SelectBrush(platform::win::NullBrush());
  dc.Rectangle(plot);

  SDrawn drawn{plot, {}};
  for (const CGraphAxisPainter* axis : {&x, &y})
    for (const CStr& label : axis->GetTickLabels()) drawn.tickLabels.push_back(Narrow(label));
  return drawn;
}

class GraphDrawingTest : public ::testing::Test {
 protected:
  GraphDrawingTest() {
    m_graph.SetTitle(u"Nitrogen isotherm at 77 K");
    m_graph.SetSubtitle(u"Sample A12");
    // Both limits are fixed rather than automatic, so the plot shows 0 to 1 across and 0 to 400 up
    // whatever the points are.
    m_graph.AddAxis(SReportGraphAxis::kBottom, kXAxis, u"Relative pressure")->SetScale(true, false, false, 0, 1);
    m_graph.AddAxis(SReportGraphAxis::kLeft, kYAxis, u"Quantity adsorbed")->SetScale(true, false, false, 0, 400);
    // Code 4 is the list in the right band, the one place DrawGraph leaves room for.
    m_graph.SetLegendMode(4);
    m_adsorption = m_graph.AddCurve(u"Adsorption", kXAxis, kYAxis);
    m_desorption = m_graph.AddCurve(u"Desorption", kXAxis, kYAxis);
    // Pressures run from 0.05 to 0.95, giving 110 to 290 for the first curve and 131 to 329 for
    // the second. The curves never cross, so neither hides the other's pixels.
    for (int i = 1; i <= 19; ++i) {
      const double p = i / 20.0;
      m_adsorption->AddPoint(p, 100 + 200 * p);
      m_desorption->AddPoint(p, 120 + 220 * p);
    }
    // Style indices 0 and 1 give the curves different colours, which the image test needs to count
    // them apart.
    m_adsorption->ApplyDefaultStyle(SReportCurve::kLine, 0, 0);
    m_desorption->ApplyDefaultStyle(SReportCurve::kLine, 1, 0);
    // Slope 0 and intercept 50: a level line below both curves, in black so that it is not counted
    // as curve colour.
    m_graph.AddLine(0, 50, kXAxis, kYAxis)->color = platform::win::Rgb(0, 0, 0);
  }

  std::string PathOf(const char* name) const { return (m_folder.Path() / name).string(); }

  // An A4 page, every font embedded, and the title, tick labels and legend names as text.
  static void ExpectPdf(const std::string& path, const SDrawn& drawn) {
    const std::string info = testsupport::RunProgram({"pdfinfo", path}).output;
    const std::size_t pages = info.find("Pages:");
    // Has to stop here: npos + 6 would wrap round to 5 and the page count would be read from
    // unrelated text.
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string fonts = testsupport::RunProgram({"pdffonts", path}).output;
    std::istringstream table(fonts);
    int lines = 0;
    int embedded = 0;
    bool body = false;
    for (std::string line; std::getline(table, line);) {
      if (body && !line.empty()) {
        ++lines;
        embedded += line.find(" yes ") != std::string::npos ? 1 : 0;
      }
      // Set after the row check, so the dashed rule under the table heading ends the heading
      // without being counted as a font.
      body = body || line.starts_with("---");
    }
    EXPECT_GT(lines, 0) << fonts;
    EXPECT_EQ(embedded, lines) << fonts;
    const std::string text = testsupport::RunProgram({"pdftotext", path, "-"}).output;
    // The title is looked up in pieces, which still match if it was broken into several lines.
    std::vector<std::string> expected = {"Nitrogen",   "77 K",       "Sample A12",
                                         "Adsorption", "Desorption", "Relative pressure"};
    expected.insert(expected.end(), drawn.tickLabels.begin(), drawn.tickLabels.end());
    for (const std::string& t : expected) EXPECT_NE(text.find(t), std::string::npos) << t << " in " << text;
  }

  testsupport::TempFolder m_folder{"graphdraw"};
  CReportGraphData m_graph;
  // Point to curves held by m_graph, so they are good only while the graph keeps those curves.
  SReportCurve* m_adsorption = nullptr;
  SReportCurve* m_desorption = nullptr;
};

TEST_F(GraphDrawingTest, OnAnImageEverythingStaysInTheItemAndTheCurvesShowInThePlot) {
  constexpr platform::picture::Argb kWhite = 0xFFFFFFFF;
  // Leaves a white border of 40 pixels above and 60 on the other sides, where stray drawing would
  // show.
  const Rect item{60, 40, 860, 640};
  auto dc = PainterDeviceContext::OverImage(920, 700, platform::win::Rgb(255, 255, 255));
  const SDrawn drawn = DrawGraph(m_graph, *dc, item);
  EXPECT_TRUE(dc->SavePng(PathOf("graph.png")));
  const platform::picture::Image image = dc->Bits();

  int outside = 0;
  int inked = 0;
  for (int py = 0; py < image.Height(); ++py)
    for (int px = 0; px < image.Width(); ++px) {
      const bool in = px >= item.left && px < item.right && py >= item.top && py < item.bottom;
      // Pure white alone counts as empty, so a faint blended edge pixel outside the item fails the
      // test too.
      const bool ink = image.Pixel(px, py) != kWhite;
      outside += !in && ink ? 1 : 0;
      inked += ink ? 1 : 0;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inked, 2000);
  EXPECT_GT(drawn.plot.Width(), item.Width() / 2);
  EXPECT_GT(drawn.plot.Height(), item.Height() / 2);
  EXPECT_GE(drawn.tickLabels.size(), 6u);

  for (const SReportCurve* curve : {m_adsorption, m_desorption}) {
    // The exact line colour is searched for; pixels blended with the background by smoothing are
    // not counted.
    const platform::picture::Argb colour = platform::picture::ArgbFromColorRef(curve->lineColor);
    int inside = 0;
    int beyond = 0;
    for (int py = 0; py < image.Height(); ++py)
      for (int px = 0; px < image.Width(); ++px) {
        if (image.Pixel(px, py) != colour) continue;
        const bool inPlot =
            px >= drawn.plot.left && px <= drawn.plot.right && py >= drawn.plot.top && py <= drawn.plot.bottom;
        (inPlot ? inside : beyond) += 1;
      }
    // The points span nine tenths of the x range, so a drawn curve crosses about 0.9 of the plot's
    // columns; asking for half leaves room for blended pixels.
    EXPECT_GT(inside, drawn.plot.Width() / 2) << Narrow(curve->GetNameText());
    // Only the legend's sample lies outside the plot, right of it.
    EXPECT_LT(beyond, inside / 4) << Narrow(curve->GetNameText());
  }
}

TEST_F(GraphDrawingTest, PdfWriterAndPrinterPagesHoldTheGraphTexts) {
  {
    const std::string path = PathOf("graph.pdf");
    auto dc = PainterDeviceContext::OverPdf({path, 96});
    ASSERT_TRUE(dc->StartDoc(u"Graph"));
    ASSERT_TRUE(dc->StartPage());
    // One inch in from the page corner at 96 dpi; the height of 504 dots is 5.25 inches.
    const SDrawn drawn = DrawGraph(m_graph, *dc, {96, 96, 700, 600});
    ASSERT_TRUE(dc->EndPage());
    // The document must be ended before it is examined: the device context is still alive at that
    // point, so its destruction cannot be what completes the file.
    ASSERT_TRUE(dc->EndDoc());
    ExpectPdf(path, drawn);
  }
  {
    platform::win::PrinterTarget target;
    target.outputFile = PathOf("printed.pdf");
    target.dpi = 600;
    auto dc = PainterDeviceContext::OverPrinter(target);
    ASSERT_TRUE(dc->StartDoc(u"Graph"));
    ASSERT_TRUE(dc->StartPage());
    // The same place at 600 dpi: one inch in and 3150 / 600 = 5.25 inches high. DrawGraph's margin
    // grows from 9 to 60 dots with the resolution.
    const SDrawn drawn = DrawGraph(m_graph, *dc, {600, 600, 4400, 3750});
    ASSERT_TRUE(dc->EndPage());
    ASSERT_TRUE(dc->EndDoc());
    ExpectPdf(target.outputFile, drawn);
  }
}

}  // namespace
