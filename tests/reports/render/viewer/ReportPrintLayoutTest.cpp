// The print layouts of the viewer: what the page windows made for printing draw, whatever happened to
// the model or to the screen view between the count of the sheets and their drawing.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/itemwin/ReportTableWin.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/style/ReportStyle.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/viewer/ReportModelView.h"

namespace {

using namespace platform::win;

// Axis numbers: a curve names the two axes it is drawn against, so AddAxis and AddCurve must be
// given the same ones.
constexpr int kX = 1;
constexpr int kY = 2;

// Row i holds i * step: 30 rows of step 0.03 run from 0 to 0.87.
std::shared_ptr<CDataSetColumn> Numbers(int rows, double step) {
  auto column = CDataSetColumn::Create();
  for (int i = 0; i < rows; ++i) column->AppendNumber(i * step);
  return column;
}

// Every drawing call of a print with its geometry and text, one line each.
std::string Drawing(const RecordingDeviceContext& dc) {
  // Turning the calls into one string lets two prints be compared with ==. A shift of one unit,
  // another order of calls or a changed text makes them differ.
  std::ostringstream out;
  for (const RecordingDeviceContext::Call& call : dc.Calls()) {
    out << static_cast<int>(call.op) << ' ' << call.rect.left << ',' << call.rect.top << ',' << call.rect.right << ','
        << call.rect.bottom << ' ' << CStr(call.text).ToUtf8();
    for (const Point& p : call.points) out << ' ' << p.x << ':' << p.y;
    out << '\n';
  }
  return out.str();
}

class ReportPrintLayoutTest : public ::testing::Test {
 protected:
  // The style decides how things are drawn, so it is loaded from the test's own folder and not
  // from wherever an earlier test pointed it.
  void SetUp() override {
    System().Reset();
    SetReportStylePath(CStr::FromUtf8((m_folder.Path() / "reportstyle.dta").string()));
    ReloadReportStyle();
    m_model = std::make_shared<CReportModel>(u"Report");
  }
  void TearDown() override {
    System().Reset();
    SetReportStylePath(CStr::FromUtf8((m_folder.Path() / "none.dta").string()));
    ReloadReportStyle();
  }

  // A page of a header, a graph of one curve with its legend and a table below the graph.
  CReportGraphData* AddGraphPage(const char16_t* name) {
    CReportPageData* page = m_model->AddPage(name);
    CReportHeaderData* header = page->AddHeaderItem();
    header->SetTitle(u"Header Title");
    header->SetApplicationName(u"Identity Cell");
    CReportGraphData* graph = page->AddGraphItem(nullptr, 75, 775);
    graph->SetTitle(name);
    graph->SetLegendMode(2);
    // Both ends of the range are automatic, so points added later can widen it.
    graph->AddAxis(SReportGraphAxis::kBottom, kX, u"Relative pressure")->SetAutoRange(true, true);
    graph->AddAxis(SReportGraphAxis::kLeft, kY, u"Quantity")->SetAutoRange(true, true);
    SReportCurve* curve = graph->AddCurve(u"Adsorption", kX, kY);
    // Nine points, from (0.1, 40) to (0.9, 360).
    for (int i = 1; i < 10; ++i) curve->AddPoint(i / 10.0, 40.0 * i);
    CReportTableData* table = page->AddTableItem();
    table->SetRect({75, 0, 775, 20}, false);
    // The anchor places the table 10 below the graph, wherever the graph ends; the top of 0 set
    // above is only a start.
    table->AnchorTo(graph, 10);
    table->SetTitle(u"Points");
    table->AddColumn(u"P/Po", Numbers(30, 0.03))->width = 120;
    table->AddColumn(u"Quantity", Numbers(30, 12.5))->width = 120;
    return graph;
  }
  // Keeps the order a print needs: count the sheets, draw that many, then end the printing. The
  // device context gathers the calls, so pass a new one for each print or the drawings of both
  // would run together.
  static std::string Print(CReportModelView& view, RecordingDeviceContext& dc) {
    const int32_t sheets = view.CountPrintPages(dc);
    EXPECT_GT(sheets, 0);
    EXPECT_TRUE(view.DrawPrintPages(dc, sheets));
    view.EndPrinting();
    return Drawing(dc);
  }

  testsupport::TempFolder m_folder{"print-layout-"};
  std::shared_ptr<CReportModel> m_model;
};

TEST_F(ReportPrintLayoutTest, AGraphChangedAfterTheCountDrawsItsNewData) {
  CReportGraphData* graph = AddGraphPage(u"Isotherm");
  CReportModelView view(m_model, CFileSpec());
  RecordingDeviceContext dc(300);
  // The count lays out the pages with the old curve only. The curve added next must still be
  // drawn, so the drawing may not rely on graph data kept from the count.
  const int32_t sheets = view.CountPrintPages(dc);
  ASSERT_GT(sheets, 0);
  SReportCurve* late = graph->AddCurve(u"Late desorption", kX, kY);
  late->AddPoint(0.5, 5000.0);
  late->AddPoint(0.9, 5200.0);
  ASSERT_TRUE(view.DrawPrintPages(dc, sheets));
  view.EndPrinting();
  EXPECT_NE(Drawing(dc).find("Late desorption"), std::string::npos);
  // Before the change the largest quantity was 360, so this holds only if the axis took in the
  // late points.
  EXPECT_GE(graph->FindAxis(kY)->dataMaximum, 5200.0) << "the new points widen the automatic range";
}

TEST_F(ReportPrintLayoutTest, APrintAfterAScreenViewAtAnotherSizeDrawsAsWithoutOne) {
  AddGraphPage(u"First");
  AddGraphPage(u"Second");
  // This view never gets a window; its print is the measure for the two that follow.
  CReportModelView hidden(m_model, CFileSpec());
  RecordingDeviceContext alone(300);
  const std::string expected = Print(hidden, alone);
  // Guards the comparisons below, which two drawings without any content would pass as well.
  ASSERT_NE(expected.find("Adsorption"), std::string::npos);

  CreateParams frame;
  frame.className = kPlainWindowClass;
  frame.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  frame.rect = {0, 0, 1000, 700};
  const Hwnd parent = System().CreateWindowEx(frame);
  CReportModelView shown(m_model, CFileSpec());
  ASSERT_TRUE(shown.Create(parent, System().GetClientRect(parent), 1));
  // A small window showing the second page gives the screen view sizes unlike those of the print.
  // None of them may leak into the sheets.
  System().MoveWindow(shown.GetHwnd(), {0, 0, 420, 310});
  shown.ShowPage(std::next(m_model->begin())->get());
  RecordingDeviceContext afterScreen(300);
  EXPECT_EQ(Print(shown, afterScreen), expected);
  // And once more, the printing layouts of the first print being gone.
  RecordingDeviceContext again(300);
  EXPECT_EQ(Print(shown, again), expected);
}

// A table window made only to print measures its height once for a content and width, and again after
// either changes.
TEST_F(ReportPrintLayoutTest, APrintOnlyTableFitsItsHeightAgainAfterAChange) {
  CreateParams frame;
  frame.className = kPlainWindowClass;
  frame.style = WS_OVERLAPPEDWINDOW;
  frame.rect = {0, 0, 1000, 700};
  const Hwnd parent = System().CreateWindowEx(frame);
  // Declared before the window, which is given its address: locals are destroyed in reverse order,
  // so the table outlives the window.
  CReportTableData table;
  table.SetRect({0, 0, 799, 99}, false);
  table.SetTitle(u"A title long enough to take two lines in a narrow table and one in a wide one");
  table.AddColumn(u"Quantity", Numbers(12, 2.5))->width = 120;
  CReportTableWin window;
  window.SetPrintOnly(true);
  ASSERT_TRUE(window.CreateItemWindow(&table, parent));
  // The fitted height is written back into the table's own rectangle, and that is where it is
  // read.
  const auto fittedHeight = [&] {
    window.FitHeightToContent();
    return table.GetRect().Height();
  };
  const int32_t wide = fittedHeight();
  // Fitting again with nothing changed must not let the height creep.
  EXPECT_EQ(fittedHeight(), wide);
  // Changes the width and also sets the height back, so an answer kept from the wide table would
  // show up at once.
  table.SetRect({0, 0, 199, 99}, false);
  const int32_t narrow = fittedHeight();
  EXPECT_GT(narrow, wide) << "the title wraps in the narrow table";
  // The table is as long as its longest column: 30 rows now instead of 12, at the same narrow
  // width.
  table.AddColumn(u"More", Numbers(30, 1.0))->width = 120;
  EXPECT_GT(fittedHeight(), narrow) << "the rows of the new column lengthen the table";
}

}  // namespace
