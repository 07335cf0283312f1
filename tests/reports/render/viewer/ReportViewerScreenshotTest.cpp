/*
 * Builds a report model with one graph page, shows it in a view inside a top-level window, scrolls
 * and zooms it through window messages and mouse input, and saves the result as a PNG. The steps
 * depend on each other: the view needs the window and the filled model, and the mouse positions
 * are taken from the axes only after painting and scrolling. The checks cover the zoom state and
 * the file's size; the picture itself is left to the eye.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop/Presenter.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportModelSplitterWnd.h"
#include "reports/render/viewer/ReportModelView.h"
#include "reports/render/viewer/ReportPageWin.h"

namespace {

using namespace platform::win;

// Screenshots go beside the build's other output, for a person to look at.
std::string ShotFolder() {
  // The directory macro must expand to a string literal, as it is joined with the next literal at
  // compile time. An existing folder is no error for create_directories.
  const std::string folder = ALDRANE_BINARY_DIR "/screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

// The graph window of the shown page.
CReportGraphWin* FindGraphWindow(Hwnd pane) {
  // Goes through the direct children in sibling order and takes the first one handled by a graph
  // window; the text item's window, if it comes earlier, is passed over.
  for (Hwnd child = System().GetWindow(pane, GW_CHILD); child != kNoWindow;
       child = System().GetWindow(child, GW_HWNDNEXT))
    if (auto* graph = System().FindHandler<CReportGraphWin>(child)) return graph;
  return nullptr;
}

TEST(ReportViewerScreenshotTest, AGraphPageScrolledAndZoomedByTheMouseIsShownOnTheDesktop) {
  System().Reset();
  platform::desktop::Presenter presenter(System());
  CreateParams frame;
  frame.className = kPlainWindowClass;
  frame.text = u"Report";
  frame.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  frame.rect = {0, 0, 900, 600};
  const Hwnd top = System().CreateWindowEx(frame);
  auto model = std::make_shared<CReportModel>(u"Report");
  CReportPageData* page = model->AddPage(u"Isotherm");
  CReportTextData* text = page->AddTextItem();
  text->SetRect({75, 0, 775, 20}, false);
  text->SetText(u"Isotherm linear plot");
  CReportGraphData* graph = page->AddGraphItem(text, 75, 775);
  graph->SetTitle(u"Nitrogen at 77 K");
  graph->SetInteractiveMark();
  // The numbers 1 and 2 given to the axes are the ones AddCurve names below, so they must stay in
  // step.
  graph->AddAxis(SReportGraphAxis::kBottom, 1, u"Relative pressure");
  graph->AddAxis(SReportGraphAxis::kLeft, 2, u"Quantity adsorbed");
  for (int c = 0; c < 2; ++c) {
    SReportCurve* curve = graph->AddCurve(c == 0 ? u"Adsorption" : u"Desorption", 1, 2);
    // Points run from x = 0.025 to 0.975, leaving out both ends. The first curve rises from 105 to
    // 295 and the second lies 10 above it.
    for (int i = 1; i < 40; ++i) curve->AddPoint(i / 40.0, 100 + 200 * i / 40.0 + 10 * c);
    curve->ApplyDefaultStyle(SReportCurve::kLineAndMarkers, c, 0);
  }
  CReportModelView view(model, CFileSpec());
  ASSERT_TRUE(view.Create(top, System().GetClientRect(top), 1));
  presenter.PaintNow();

  const Hwnd pane = view.GetSplitter()->GetBodyPane()->GetHwnd();
  System().SendMessage(pane, WM_VSCROLL, SB_LINEDOWN, 0);
  CReportGraphWin* window = FindGraphWindow(pane);
  ASSERT_NE(window, nullptr);
  // A rectangle around the curves from P/Po 0.2 to 0.6.
  int x0 = 0;
  int x1 = 0;
  int y0 = 0;
  int y1 = 0;
  // Between 0.2 and 0.6 the curves run from 140 to 230, so a box from 130 to 250 encloses that
  // stretch of both.
  ASSERT_TRUE(window->FirstAxisOfKind(SReportGraphAxis::kBottom)->VisiblePixel(0.2, x0));
  ASSERT_TRUE(window->FirstAxisOfKind(SReportGraphAxis::kBottom)->VisiblePixel(0.6, x1));
  ASSERT_TRUE(window->FirstAxisOfKind(SReportGraphAxis::kLeft)->VisiblePixel(250, y0));
  ASSERT_TRUE(window->FirstAxisOfKind(SReportGraphAxis::kLeft)->VisiblePixel(130, y1));
  // Mouse input takes screen coordinates, while the axes give client pixels. Converting after the
  // scroll uses the window's present position.
  const Point from = System().ClientToScreen(window->GetHwnd(), {x0, y0});
  const Point to = System().ClientToScreen(window->GetHwnd(), {x1, y1});
  // The zoom needs the full press, move and release. The release carries no button flag because
  // the button is already up by then.
  System().MouseInput(WM_LBUTTONDOWN, from, MK_LBUTTON);
  System().MouseInput(WM_MOUSEMOVE, to, MK_LBUTTON);
  System().MouseInput(WM_LBUTTONUP, to, 0);
  EXPECT_TRUE(window->IsZoomed());
  // Paints again so that the screenshot holds the zoomed graph and not the earlier picture.
  presenter.PaintNow();
  const std::string png = ShotFolder() + "/report-viewer-graph.png";
  EXPECT_TRUE(presenter.SaveScreenshot(top, png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  System().Reset();
}

}  // namespace
