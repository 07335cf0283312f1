// Typed results put on a report page: graph axes, curve colours and markers, table columns and their
// widths, summary rows, a failed run's output through the error list; a printed page read by pdftotext.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "python/results/UDRResultEmit.h"
#include "python/results/UDRTestDoubles.h"
#include "reports/framework/run/Report.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/viewer/ReportModelView.h"

using pytest::CFakePyManager;
using pytest::CTestReport;

namespace {

// Only the name and points must be given. Left out, the colour is -1 and the marker is the
// automatic one, so a test names just the values it is about.
SUDRCurve Curve(const char16_t* name, std::vector<std::pair<double, double>> points, int32_t color = -1,
                int marker = SUDRCurve::kAutomaticMarker, bool first = true) {
  SUDRCurve curve;
  curve.name = CStr(name);
  curve.points = std::move(points);
  curve.color = color;
  curve.marker = marker;
  curve.onFirstYAxis = first;
  return curve;
}

// Setting the graph pointer, and no other, is what makes the entry a graph. All four labels are
// filled, so a label for the second y axis is there even when no curve uses that axis. Scales and
// ranges keep the struct's defaults, and a test changes them afterwards through entry.graph.
SUDRResultEntry GraphEntry(std::vector<SUDRCurve> curves) {
  auto graph = std::make_shared<SUDRGraph>();
  graph->title = CStr(u"G");
  graph->xLabel = CStr(u"X");
  graph->yLabel = CStr(u"Y");
  graph->yyLabel = CStr(u"YY");
  graph->curves = std::move(curves);
  SUDRResultEntry entry;
  entry.graph = std::move(graph);
  return entry;
}

// The colour moved toward its grey mean by the factor, channel by channel.
platform::win::ColorRef Greyed(platform::win::ColorRef color, double factor) {
  // The lowest byte is red, so 0x123456 splits into r = 0x56, g = 0x34 and b = 0x12.
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  const int mean = (r + g + b) / 3;
  // For (200, 100, 0) and a factor of 0.4 the mean is 100 and the result (140, 100, 60). The mean
  // drops its remainder while the channel is rounded to nearest. Results are compared exactly, so
  // another rounding here would be off by one for some colours.
  auto channel = [&](int c) { return static_cast<int>(std::lround(mean + (c - mean) * factor)); };
  return platform::win::Rgb(channel(r), channel(g), channel(b));
}

// Reads the cells back through GetCellText, so a test compares the text a column shows and not the
// way its data is held.
std::vector<CStr> Cells(const CTableColumnInfo& column) {
  std::vector<CStr> cells;
  for (size_t i = 0; i < column.GetData()->GetCount(); ++i) cells.push_back(column.GetCellText(i));
  return cells;
}

// The manager installs itself when constructed, answering that NumPy and SciPy are there, and as
// the first member it is also the last one destroyed. The page pointer comes from the model, so
// model has to stay declared above it.
class UDRResultEmit : public ::testing::Test {
 protected:
  CFakePyManager manager{true};
  CTestReport report;
  CReportModel model;
  CReportPageData* page = model.AddPage(CStr(u"Page"));
};

}  // namespace

// Two graphs are emitted one after the other. The first gets no previous item, the second gets the
// first, and the differences in position and anchor follow from that argument.
TEST_F(UDRResultEmit, GraphItemBelowThePreviousWithItsAxes) {
  SUDRResultEntry entry = GraphEntry({Curve(u"a", {{1, 2}, {3, 4}})});
  // The y minimum is left automatic on purpose: together with the logarithmic scale it shows which
  // default minimum the axis takes.
  entry.graph->yLinear = false;
  entry.graph->xRange.minimumAutomatic = false;
  entry.graph->xRange.minimum = 0.25;
  entry.graph->yRange.maximumAutomatic = false;
  entry.graph->yRange.maximum = 50.0;
  entry.graph->xInverted = true;
  auto* first = dynamic_cast<CReportGraphData*>(EmitUserReportResult(report, *page, entry, nullptr));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetRect().bottom, 650);
  EXPECT_EQ(first->GetAnchor(), nullptr);
  const SReportGraphAxis* x = first->FindAxis(1);
  const SReportGraphAxis* y = first->FindAxis(2);
  ASSERT_TRUE(x && y);
  // Axis 1 is x, 2 the first y axis and 3 the second. Axis 3 comes into being through a curve that
  // is not on the first y axis, as in the second graph below.
  EXPECT_EQ(first->FindAxis(3), nullptr) << "a yylabel alone makes no second y axis";
  EXPECT_EQ(x->kind, SReportGraphAxis::kBottom);
  // The flags are gathered as ints so that one comparison covers them all and a failure prints the
  // whole row.
  EXPECT_EQ((std::vector<int>{x->linear, x->autoMinimum, x->autoMaximum, x->reversed}), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_DOUBLE_EQ(x->minimum, 0.25);
  EXPECT_EQ((std::vector<int>{y->linear, y->autoMinimum, y->autoMaximum}), (std::vector<int>{0, 1, 0}));
  EXPECT_DOUBLE_EQ(y->minimum, 0.1) << "a logarithmic axis keeps its default minimum";
  EXPECT_DOUBLE_EQ(y->maximum, 50.0);

  // The last argument puts curve b on the second y axis, which is what this graph adds over the
  // first.
  SUDRResultEntry linear = GraphEntry({Curve(u"a", {{1, 2}}), Curve(u"b", {{1, 2}}, -1, 12, false)});
  auto* second = dynamic_cast<CReportGraphData*>(EmitUserReportResult(report, *page, linear, first));
  ASSERT_TRUE(second);
  // An item placed after another gets 630 where the first on the page gets 650.
  EXPECT_EQ(second->GetRect().bottom, 630);
  EXPECT_EQ(second->GetAnchor(), first);
  EXPECT_DOUBLE_EQ(second->FindAxis(1)->minimum, 0.0) << "a linear axis starts at 0";
  ASSERT_TRUE(second->FindAxis(3));
  EXPECT_EQ(second->FindAxis(3)->kind, SReportGraphAxis::kRight);
  // Curves are counted from 0 and axes from 1, so this is curve b on the right axis.
  EXPECT_EQ(second->GetCurve(1)->GetYAxisId(), 3);
  EXPECT_EQ(page->GetItemCount(), 2u);
}

// One graph holds a curve for each way of giving a colour or marker, because both may depend on
// the curve's place in the list.
TEST_F(UDRResultEmit, CurveColoursMarkersAndPoints) {
  SUDRResultEntry entry =
      GraphEntry({Curve(u"a", {{1, 10}, {2, 20}}), Curve(u"b", {{1, 1}}), Curve(u"c", {{1, 1}}, 0x123456, 11),
                  Curve(u"d", {{1, 1}}, -2, 9), Curve(u"e", {{1, 1}}, -1, 12)});
  auto* graph = dynamic_cast<CReportGraphData*>(EmitUserReportResult(report, *page, entry, nullptr));
  ASSERT_TRUE(graph);
  // Curve a asks for colour -1 and is first, so it gets palette colour 0 greyed by 0.4. Curve b
  // also asks for -1 but is second, and keeps palette colour 1 unchanged.
  EXPECT_EQ(graph->GetCurve(0)->lineColor, Greyed(GetCurveColor(0), 0.4));
  // Greying leaves a colour with three equal channels as it is. This makes sure that palette
  // colour 0 is not such a colour, or the check above would prove nothing.
  EXPECT_NE(graph->GetCurve(0)->lineColor, GetCurveColor(0));
  EXPECT_EQ(graph->GetCurve(0)->fillColor, graph->GetCurve(0)->lineColor);
  EXPECT_EQ(graph->GetCurve(1)->lineColor, GetCurveColor(1));
  EXPECT_EQ(graph->GetCurve(2)->lineColor, 0x123456u);
  EXPECT_EQ(graph->GetCurve(3)->lineColor, GetCurveColor(3));
  // Curves a and b, with the automatic marker, and e, with 12, take their index as the shape: 0, 1
  // and 4. Curves c and d keep the 11 and 9 they ask for.
  const std::vector<int> markers = {0, 1, 11, 9, 4};
  for (size_t i = 0; i < markers.size(); ++i) EXPECT_EQ(graph->GetCurve(i)->markerShape, markers[i]) << i;
  EXPECT_EQ(graph->GetCurve(0)->GetXColumn()->GetCount(), 2u);
  EXPECT_DOUBLE_EQ(graph->GetCurve(0)->GetYColumn()->GetNumbers().at(1), 20.0);
  // The first place in the list is not enough for greying: -2 there still gives the plain palette
  // colour.
  const SUDRResultEntry firstOnly = GraphEntry({Curve(u"a", {{1, 1}}, -2)});
  EXPECT_EQ(
      dynamic_cast<CReportGraphData*>(EmitUserReportResult(report, *page, firstOnly, nullptr))->GetCurve(0)->lineColor,
      GetCurveColor(0))
      << "only -1 is greyed";
}

// A table entry with two tables and a summary entry with two sections become four table items in
// one chain, each anchored to the one before.
TEST_F(UDRResultEmit, TablesAndSummarySectionsFollowEachOther) {
  SUDRResultEntry table;
  table.table = std::make_shared<SUDRTable>();
  // A column is a list of heading, alignment letter and then cells. The four columns of t1 are a
  // full one, one without cells, one with a heading alone and another full one. The third still
  // takes up a place, so "C" stays at index 3.
  table.table->tables = {{CStr(u"t1"),
                          {{CStr(u"H"), CStr(u"l"), CStr(u"1.5"), CStr(u"2.0")},
                           {CStr(u"Name"), CStr(u"x")},
                           {CStr(u"Name")},
                           {CStr(u"C"), CStr(u"c"), CStr(u"a"), CStr(u"b")}}},
                         {CStr(u"t2"), {{CStr(u"K"), CStr(u"r"), CStr(u"z")}}}};
  SUDRResultEntry summary;
  summary.summary = std::make_shared<SUDRSummary>();
  summary.summary->sections = {{CStr(u"s1"), {{CStr(u"a"), CStr(u"1")}}}, {CStr(u"s2"), {{CStr(u"b"), CStr(u"2")}}}};
  // The call returns the last item it placed, here t2, and handing that on is what joins the
  // summary to the tables.
  CReportDataItemBase* last = EmitUserReportResult(report, *page, table, nullptr);
  last = EmitUserReportResult(report, *page, summary, last);
  ASSERT_EQ(page->GetItemCount(), 4u);
  std::vector<CReportTableData*> items;
  // Each cast must succeed for the anchor checks to mean anything, since a null item would be
  // dereferenced in the loop below.
  for (const auto& item : *page) items.push_back(dynamic_cast<CReportTableData*>(item.get()));
  EXPECT_EQ(last, items[3]);
  for (size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i]->GetAnchor(), items[i - 1]) << i;
  const CReportTableData& first = *items[0];
  ASSERT_EQ(first.GetColumnCount(), 4u);
  EXPECT_EQ(first.GetColumn(0)->GetHeadingText(false), CStr(u"H"));
  // Letter l gives 0 and c gives 1, while the unknown x gives 2 just as r would.
  EXPECT_EQ(first.GetColumn(0)->alignment, 0);
  EXPECT_EQ(Cells(*first.GetColumn(0)), (std::vector<CStr>{CStr(u"1.5"), CStr(u"2.0")}));
  EXPECT_EQ(first.GetColumn(1)->GetHeadingText(false), CStr(u"Name"));
  EXPECT_EQ(first.GetColumn(1)->alignment, 2) << "any other letter aligns right";
  EXPECT_TRUE(Cells(*first.GetColumn(1)).empty());
  EXPECT_TRUE(first.GetColumn(2)->GetHeadingText(false).IsEmpty()) << "a heading alone is no column";
  EXPECT_EQ(first.GetColumn(3)->alignment, 1);
  EXPECT_EQ(items[2]->GetTitleText(), CStr(u"s1"));
}

// The table without columns comes first, so the check also shows that skipping it does not stop
// the next one and that the returned item is the table really placed.
TEST_F(UDRResultEmit, ATableOfNoColumnsPlacesNothing) {
  SUDRResultEntry table;
  table.table = std::make_shared<SUDRTable>();
  table.table->tables = {{CStr(u"empty"), {}}, {CStr(u"t"), {{CStr(u"H"), CStr(u"r"), CStr(u"1")}}}};
  CReportDataItemBase* item = EmitUserReportResult(report, *page, table, nullptr);
  ASSERT_EQ(page->GetItemCount(), 1u);
  EXPECT_EQ(dynamic_cast<CReportTableData*>(item)->GetColumnCount(), 1u);
}

// The output entry is tried empty and then with text. Afterwards a graph is emitted under a
// manager that reports no modules.
TEST_F(UDRResultEmit, OutputGoesToTheErrorListAndWithoutNumpyOnlyTheErrorItemIsPlaced) {
  SUDRResultEntry output;
  output.output = std::make_shared<SUDROutput>();
  // Output with no text places nothing. The null returned equals the previous item passed in.
  EXPECT_EQ(EmitUserReportResult(report, *page, output, nullptr), nullptr);
  EXPECT_EQ(page->GetItemCount(), 0u);
  output.output->combined = CStr(u"printed\nwarning");
  CReportDataItemBase* item = EmitUserReportResult(report, *page, output, nullptr);
  ASSERT_TRUE(item);
  // The text goes in as one error with its line break kept, not as one error for each line.
  EXPECT_EQ(report.GetErrors(), (std::vector<CStr>{CStr(u"printed\nwarning")}));

  // Installed after the fixture's manager, this one is asked from here on, although the other is
  // still alive.
  CFakePyManager without(false);
  const SUDRResultEntry graph = GraphEntry({Curve(u"a", {{1, 1}})});
  CReportDataItemBase* error = EmitUserReportResult(report, *page, graph, item);
  EXPECT_EQ(dynamic_cast<CReportGraphData*>(error), nullptr);
  // The error item takes the graph's place in the chain, so whatever follows can still be anchored
  // to it.
  EXPECT_EQ(error->GetAnchor(), item);
  EXPECT_EQ(page->GetItemCount(), 2u);
}

// Widths are worked out from the item's rectangle and a measuring function, which the test
// supplies so that no font has any part in the result.
TEST(UDRResultTableWidths, SpareWidthGoesToTheColumnsPast100Pixels) {
  CReportTableData item;
  SItemRect rect;
  // The edges 75 and 775 are 700 apart, or 701 pixels with both ends counted, which is the 701 in
  // the formula below.
  MakeItemRect(rect, 75, 0, 775, 50);
  item.SetRect(rect, false);
  struct SCase {
    std::vector<int> pixels;  // of each column's longest text
    std::vector<int32_t> widths;
  };
  // Spare = 701 - 100 n + 1, shared in proportion to the excesses past 100 pixels, rounded down.
  const std::vector<SCase> cases = {
      {{50}, {100}},
      {{100}, {100}},
      {{100, 30}, {100, 100}},
      {{150, 50}, {602, 100}},
      {{200, 150, 100}, {100 + 402 * 100 / 150, 100 + 402 * 50 / 150, 100}},
      {{900, 900, 900, 900, 900, 900, 900, 900}, {100, 100, 100, 100, 100, 100, 100, 100}}};
  // For {150, 50} the spare is 701 - 200 + 1 = 502 and goes wholly to the first column: 602. For
  // {200, 150, 100} it is 402, split 100 to 50 into 268 and 134. Eight columns give -98, so
  // nothing is shared and none falls below 100. Where no column is past 100 the excesses sum to 0,
  // and the widths stay at 100 without a division.
  for (const SCase& c : cases) {
    SUDRTable::STable table;
    for (size_t i = 0; i < c.pixels.size(); ++i)
      table.columns.push_back({CStr(u"H"), CStr(u"r"), CStr::FromUtf8(std::to_string(c.pixels[i]))});
    // The cell's text is its own width in digits. The heading "H" would make stoi throw, so these
    // cases also show that the longer cell is measured and not the heading.
    auto measure = [](const CReportTableData&, const CStr& text) { return std::stoi(text.ToUtf8()); };
    EXPECT_EQ(ComputeResultTableWidths(table, &item, measure), c.widths) << c.pixels.size() << " " << c.pixels[0];
  }
  // The heading has 5 characters and the cells 11 and 10. The lambda keeps the last text it was
  // asked about, and its 0 leaves the width at the minimum.
  SUDRTable::STable longest;
  longest.columns.push_back({CStr(u"short"), CStr(u"l"), CStr(u"the longest"), CStr(u"a tie long")});
  CStr measured;
  ComputeResultTableWidths(longest, &item, [&](const CReportTableData&, const CStr& text) {
    measured = text;
    return 0;
  });
  EXPECT_EQ(measured, CStr(u"the longest"));
  // Without an item there is no rectangle to share out, and the column gets the plain 100.
  EXPECT_EQ(ComputeResultTableWidths(longest, nullptr), std::vector<int32_t>{100});
}

// The resource folder is loaded after the base class has set up. ALDRANE_SOURCE_DIR has to be a
// string literal, since it is joined to the path at compile time.
class UDRResultPrintTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  }
};

// Runs the whole way from typed results to paper: entries are emitted on a page, the model is
// exported as a PDF and the text is read back from it.
TEST_F(UDRResultPrintTest, APrintedPageShowsTheCellsAndRows) {
  CFakePyManager manager(true);
  CTestReport report;
  auto model = std::make_shared<CReportModel>(CStr(u"User"));
  CReportPageData* page = model->AddPage(CStr(u"User Report"));
  SUDRResultEntry table;
  table.table = std::make_shared<SUDRTable>();
  table.table->tables = {{CStr(u"Pressures"),
                          {{CStr(u"Point"), CStr(u"r"), CStr(u"17"), CStr(u"18")},
                           {CStr(u"Quantity adsorbed"), CStr(u"r"), CStr(u"1.5"), CStr(u"2.0")}}}};
  SUDRResultEntry summary;
  summary.summary = std::make_shared<SUDRSummary>();
  summary.summary->sections = {{CStr(u"Results"), {{CStr(u"Surface area"), CStr(u"250.125")}}}};
  CReportDataItemBase* last = EmitUserReportResult(report, *page, table, nullptr);
  EmitUserReportResult(report, *page, summary, last);

  testsupport::TempFolder folder("udr-print");
  const std::string pdf = (folder.Path() / "page.pdf").string();
  // The view takes the model and a file name of its own; the test never creates page.udr, and the
  // PDF goes to the path given to the export.
  CReportModelView view(model, CFileSpec(CStr::FromUtf8((folder.Path() / "page.udr").string())));
  ASSERT_TRUE(view.ExportReportModel(CFileSpec(CStr::FromUtf8(pdf))));
  // The final "-" sends the text to standard output, where it is captured, and -layout keeps cells
  // of one row on one line. pdftotext must be installed for this test to pass.
  const testsupport::ProgramResult text = testsupport::RunProgram({"pdftotext", "-layout", pdf, "-"});
  ASSERT_EQ(text.exitCode, 0);
  for (const char* cell :
       {"Pressures", "Point", "Quantity adsorbed", "17", "2.0", "Results", "Surface area", "250.125"})
    EXPECT_NE(text.output.find(cell), std::string::npos) << cell << "\n" << text.output;
  EXPECT_NE(text.output.find("18"), std::string::npos);
  // A missing "Results" would give npos, the largest value, and pass here, so the loop above has
  // to establish first that both words are present.
  EXPECT_LT(text.output.find("Pressures"), text.output.find("Results")) << text.output;
}
