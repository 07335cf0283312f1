// The report types of an SPC file: the chart sets' statistics against numpy and scipy values, the layout of
// control and regression charts with their lines and statistics rows, their errors, names and duplicate
// numbers; the tabular report's parts, columns and record.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "common/WindowTestSupport.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/spc/charts/SPCStatistics.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/SPCReports.h"

namespace {

// NIST StRD NumAcc2 to 4: the first value base + 0.2, then base + 0.1 and base + 0.3 alternating, 1001 values.
std::vector<double> NumAcc(double base) {
  // 1 + 2 * 500 = 1001 values with mean base + 0.2. A thousand of them lie 0.1 off, so the squares
  // add to 10, and 10 / 1000 gives a variance of 0.01 and an s of 0.1. A large base leaves few
  // digits for the 0.1, which strains the summation.
  std::vector<double> values{base + 0.2};
  for (int i = 0; i < 500; ++i) {
    values.push_back(base + 0.1);
    values.push_back(base + 0.3);
  }
  return values;
}

TEST(SPCStatistics, ControlStatisticsMatchNumpy) {
  struct SCase {
    const char* name;
    std::vector<double> y;
    // The tolerance applies to s and cv; the mean is held to a relative 1e-13. For the five masses
    // the deviations are -1, 1, 0, 2 and -2, their squares add to 10, and 10 / 4 = 2.5 gives s =
    // 1.58114 and cv = s / 11 = 0.14374.
    double mean, s, cv, tolerance;
  };
  const SCase cases[] = {
      {"five masses", {10, 12, 11, 13, 9}, 11.0, 1.58113883008419, 0.143739893644017, 1e-13},
      {"one value", {7.5}, 7.5, 0.0, 0.0, 0.0},
      {"mean 0", {-1, 1}, 0.0, std::sqrt(2.0), 0.0, 1e-15},
      {"NumAcc2", NumAcc(1.0), 1.2, 0.1, 0.1 / 1.2, 1e-9},
      {"NumAcc3", NumAcc(1000000.0), 1000000.2, 0.1, 0.1 / 1000000.2, 1e-9},
      {"NumAcc4", NumAcc(10000000.0), 10000000.2, 0.1, 0.1 / 10000000.2, 1e-9},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SSPCControlStats stats = ComputeControlStats(c.y);
    EXPECT_EQ(stats.n, c.y.size());
    // Relative to the mean, so for the case with mean 0 the allowance is 0 and the result must be
    // exact. That case also fixes cv at 0, where s / mean would divide by zero.
    EXPECT_NEAR(stats.mean, c.mean, 1e-13 * std::abs(c.mean));
    EXPECT_NEAR(stats.s, c.s, c.tolerance);
    EXPECT_NEAR(stats.cv, c.cv, std::max(c.tolerance, 1e-15));
  }
  // The 3-sigma lines of the five masses.
  const SSPCControlStats five = ComputeControlStats(std::vector<double>{10, 12, 11, 13, 9});
  EXPECT_NEAR(five.mean + 3 * five.s, 15.7434164902526, 1e-12);
  EXPECT_NEAR(five.mean - 3 * five.s, 6.25658350974743, 1e-12);
}

TEST(SPCStatistics, RegressionMatchesScipyLinregress) {
  struct SCase {
    const char* name;
    std::vector<double> x, y;
    // The tolerance is for the intercept alone. In the ordinary case the means are 3 and 4, the
    // products of deviations add to 6 and the x squares to 10, so the slope is 0.6 and the
    // intercept 4 - 0.6 * 3 = 2.2.
    double slope, intercept, r, tolerance;
  };
  const SCase cases[] = {
      {"ordinary", {1, 2, 3, 4, 5}, {2, 4, 5, 4, 5}, 0.6, 2.2, 0.774596669241483, 1e-12},
      {"far from 0",
       {1e8 + 1, 1e8 + 2, 1e8 + 3, 1e8 + 4, 1e8 + 5},
       {2, 4, 5, 4, 5},
       0.6,
       -59999997.8,
       0.774596669241483,
       1e-6},
      {"equal x", {3, 3, 3}, {1, 2, 6}, 0.0, 3.0, 0.0, 0.0},
      {"exact line", {10, 11, 12, 13, 9}, {100, 110, 120, 130, 90}, 10.0, 0.0, 1.0, 1e-9},
      {"no pairs", {}, {}, 0.0, 0.0, 0.0, 0.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Moving x by 1e8 must leave slope and r as they were; only the intercept moves, to 4 - 0.6 *
    // 100000003 = -59999997.8. Equal x values have no slope, so the result is slope 0, r 0 and the
    // mean of y, 9 / 3 = 3, as intercept. Empty input gives zeros instead of a division by n.
    const SSPCRegressionStats stats = ComputeRegressionStats(c.x, c.y);
    EXPECT_EQ(stats.n, c.x.size());
    EXPECT_NEAR(stats.slope, c.slope, 1e-9);
    EXPECT_NEAR(stats.intercept, c.intercept, c.tolerance);
    EXPECT_NEAR(stats.r, c.r, 1e-12);
  }
}

// Holds an options object whose records are put in by hand, so the reports can be emitted without
// reading sample files. A test adds records, configures a report from the list, calls EmitPart on
// a page and inspects the items it left there.
class SPCChartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the local time zone, so dates and day numbers do not depend on the machine; kFirst is
    // then midnight in local time too.
    setenv("TZ", "UTC", 1);
    tzset();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    // User messages, the file manager, the subset registry and the default report list outlive a
    // single test, so they are set up afresh here and cleared again in TearDown.
    ResetUserMessagesForTest();
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    auto list = std::make_unique<CReportListBase>();
    list->Add(new CSPCTabularReport(nullptr, 2));
    for (uint16_t type = 583; type <= 594; ++type) list->Add(new CSPCGraphSet(nullptr, 2, type));
    SetSPCDefaultReportList(std::move(list));
    options = std::make_unique<CGasLibSPCOpt>(CFileSpec(CStr::FromUtf8((tmp.Path() / "c.SPC").string())), kHVIEditing,
                                              GetSPCDefaultReportList());
    // The listed variables. Id 150 is left out on purpose: the tests use it as a variable that a
    // report refers to but the list does not know.
    for (uint16_t id : {100, 108, 114}) options->GetVariableList()->Append(id, 0, 0);
  }
  void TearDown() override {
    options.reset();
    SetSPCDefaultReportList(nullptr);
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  // A record of a sample file with a time and values by id.
  void AddRecord(const char* name, int64_t time, const std::vector<std::pair<uint16_t, double>>& values) {
    // The path only names the record; its values come from the arguments. A variable left out of
    // the list has no entry at all, which is how the tests make a missing value.
    auto record = std::make_shared<CSPCData>(CFileSpec(CStr::FromUtf8(std::string("/data/") + name + ".SMP")));
    record->time = time;
    record->text = CStr::FromUtf8(std::string("Lot ") + name);
    for (const auto& [id, value] : values) record->values[id] = value;
    options->GetCollectedData().Insert(record);
    // Sorted after the insertion, so tests may add records in any order and the reports still find
    // them by time.
    options->GetCollectedData().SortByTime();
  }
  CSPCGraphSet& Set(int reportId) {
    // Meant for chart set ids, here 3001 to 3012. The tabular report's 3000 would make the cast
    // null.
    return *dynamic_cast<CSPCGraphSet*>(options->GetReportList()->FindTypeById(reportId));
  }
  // The texts of a one-row table's cells with their widths.
  static std::vector<std::pair<CStr, int32_t>> Cells(const CReportTableData& table) {
    // Reads row 0 only, which is all a statistics table has. Text and width are paired so that one
    // comparison covers both.
    std::vector<std::pair<CStr, int32_t>> cells;
    for (const auto& column : table.GetColumns()) cells.emplace_back(column->GetCellText(0), column->width);
    return cells;
  }
  static void SetY(CSPCGraphSet& set, const std::array<uint16_t, 3>& ids) {
    // Writes all three slots, with 0 for an unused one, so nothing from an earlier case of the
    // same set stays behind.
    for (size_t i = 0; i < 3; ++i) set.SetYVariable(i, ids[i]);
  }
  static CStr Texts(uint32_t id, const CStr& value) { return FormatId(id, value); }

  testsupport::TempFolder tmp{"spccharts-", "/tmp"};
  // Must stay declared after tmp, whose path its initializer uses; members are initialized in the
  // order of their declaration.
  testsupport::CTestDefaults defaults{tmp.Path() / "aldrane.ini"};
  std::unique_ptr<CGasLibSPCOpt> options;
};

// Five samples, masses 10, 12, 11, 13, 9 g by date; the second has no surface area.
constexpr int64_t kDay = 86400;
constexpr int64_t kFirst = 946684800;  // 2000-01-01 00:00:00 UTC

TEST_F(SPCChartsTest, ControlChartsOfThreeVariablesWithTheirLinesAndStatistics) {
  const double masses[] = {10, 12, 11, 13, 9};
  for (int i = 0; i < 5; ++i) {
    std::vector<std::pair<uint16_t, double>> values{{100, masses[i]}, {114, 0.5}};
    // The areas are ten times the masses. The second record gets none, so 120 never appears and
    // four areas remain for five masses.
    if (i != 1) values.push_back({108, 10 * masses[i]});
    // Names run from S5 down to S1 while the dates rise. Ordering by name would give the masses
    // backwards, so the expected 10, 12, 11, 13, 9 also proves the order by time.
    AddRecord(("S" + std::to_string(5 - i)).c_str(), kFirst + i * kDay, values);
  }
  CSPCGraphSet& set = Set(3001);
  set.SetChartKind(CSPCGraphSet::kControl);
  // The records lie exactly one day apart, so under this kind the first gets x 1 and the fifth x
  // 5.
  set.SetXKind(4);
  SetY(set, {100, 108, 114});
  set.GetControlData(0).SetCenterKind(CSPCControlData::kMeanCenter);
  set.GetControlData(0).SetLimitKind(CSPCControlData::kSigmaLimits);
  // The arguments are centre, sigma factor, upper limit and lower limit. With a mean centre and
  // sigma limits only the 3.0 shows in the lines; the stored kinds of the next variable use the
  // other three.
  set.GetControlData(0).SetValues(0, 3.0, 0, 0);
  set.GetControlData(1).SetCenterKind(CSPCControlData::kStoredCenter);
  set.GetControlData(1).SetLimitKind(CSPCControlData::kStoredLimits);
  set.GetControlData(1).SetValues(100.0, 0, 140.0, 60.0);
  CReportPageData page(u"p");
  set.EmitPart(0, options->GetCollectedData(), options->GetSampleList(), page);
  ASSERT_TRUE(set.GetErrors().empty());
  // Three bound variables give three pairs of a graph and its statistics table, in the order of
  // the variables.
  ASSERT_EQ(page.GetItemCount(), 6u);
  std::vector<CReportGraphData*> graphs;
  for (size_t k = 0; k < 6; k += 2) {
    auto* graph = dynamic_cast<CReportGraphData*>(page.GetItems()[k].get());
    auto* table = dynamic_cast<CReportTableData*>(page.GetItems()[k + 1].get());
    ASSERT_TRUE(graph && table);
    graphs.push_back(graph);
    // The height 216 is a third, in whole numbers, of the 650 that a lone chart gets in the
    // regression test.
    EXPECT_EQ(graph->GetRect(), (SItemRect{75, 0, 775, 216}));
    // The tops are all 0, and the order down the page lies in the anchors: a table hangs on its
    // graph, and a later graph on the table of the pair before it. The first graph has no anchor.
    EXPECT_EQ(graph->GetAnchor(), k == 0 ? nullptr : page.GetItems()[k - 1].get());
    EXPECT_EQ(table->GetRect(), (SItemRect{75, 0, 775, 14}));
    EXPECT_EQ(table->GetAnchor(), graph);
    EXPECT_FALSE(table->AreHeadingsShown());
  }
  // The masses: centre at the mean (red, solid), limits at mean +- 3 s (red, dashed), the curve blue over
  // days 1 to 5.
  const CReportGraphData& mass = *graphs[0];
  ASSERT_EQ(mass.GetLines().size(), 3u);
  // The order is centre, upper limit, lower limit, each with its pen style: 11 +- 3 * 1.58114
  // gives 15.7434 and 6.25658.
  const double expected[][2] = {{11.0, 0}, {15.7434164902526, 1}, {6.25658350974743, 1}};
  for (size_t k = 0; k < 3; ++k) {
    const SReportGraphLine& line = *mass.GetLines()[k];
    // The lines are horizontal, so any x serves; 123 lies well outside the days charted.
    EXPECT_NEAR(line.function.ValueAt(123.0), expected[k][0], 1e-12);
    EXPECT_EQ(line.penStyle, expected[k][1]);
    // Colours hold red in the lowest byte, as Windows does, so 0x0000FF is red and 0xFF0000 is
    // blue.
    EXPECT_EQ(line.color, 0x0000FFu);
  }
  const SReportCurve& curve = *mass.GetCurve(0);
  EXPECT_EQ(curve.lineColor, 0xFF0000u);
  EXPECT_EQ(curve.drawStyle, SReportCurve::kLineAndMarkers);
  EXPECT_EQ(curve.GetXColumn()->GetNumbers(), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(curve.GetYColumn()->GetNumbers(), (std::vector<double>{10, 12, 11, 13, 9}));
  // The cells show mean, s, cv and count. Numbers are cut to six significant digits without
  // trailing zeros: 1.58113883 becomes 1.58114 and 0.143739894 becomes 0.14374.
  EXPECT_EQ(Cells(*dynamic_cast<CReportTableData*>(page.GetItems()[1].get())),
            (std::vector<std::pair<CStr, int32_t>>{{Texts(2302, u"11"), 160},
                                                   {Texts(2303, u"1.58114"), 220},
                                                   {Texts(2304, u"0.14374"), 160},
                                                   {FormatId(2306, 5), 160}}));
  // The areas: the missing value is left out; stored centre and limits.
  const CReportGraphData& area = *graphs[1];
  EXPECT_EQ(area.GetCurve(0)->GetYColumn()->GetNumbers(), (std::vector<double>{100, 110, 130, 90}));
  ASSERT_EQ(area.GetLines().size(), 3u);
  EXPECT_EQ(area.GetLines()[0]->function.ValueAt(0), 100.0);
  EXPECT_EQ(area.GetLines()[1]->function.ValueAt(0), 140.0);
  EXPECT_EQ(area.GetLines()[2]->function.ValueAt(0), 60.0);
  // The count follows the values that are present, 4 here, and not the five records.
  EXPECT_EQ(Cells(*dynamic_cast<CReportTableData*>(page.GetItems()[3].get()))[3].first, FormatId(2306, 4));
  // One value alone: s 0, and the third chart has no lines.
  EXPECT_TRUE(graphs[2]->GetLines().empty());
  // All five records carry 0.5, so every deviation is 0 and s prints as a bare 0. Control data 2
  // was never set up, which is why this chart has no lines.
  EXPECT_EQ(Cells(*dynamic_cast<CReportTableData*>(page.GetItems()[5].get()))[1].first, Texts(2303, u"0"));

  // Drawn: red dashed limits, a red solid centre and the blue curve.
  platform::win::System().Reset();
  const platform::win::Hwnd parent = testsupport::CreateTopLevel(u"page");
  {
    // The inner scope destroys the graph window before the window system is reset below.
    CReportGraphWin window;
    ASSERT_TRUE(window.CreateItemWindow(graphs[0], parent));
    platform::win::RecordingDeviceContext printer(300);
    // An A4 sheet at the context's 300 dots per inch: 210 mm / 25.4 * 300 is about 2480, and 297
    // mm about 3508.
    const platform::win::Rect sheet{0, 0, 2480, 3508};
    window.Paginate(printer, sheet, sheet);
    window.DrawToDC(printer, 0);
    int dashedRed = 0;
    int solidRed = 0;
    int blue = 0;
    for (const auto& call : printer.Calls()) {
      if (call.op != platform::win::RecordingDeviceContext::Op::Line &&
          call.op != platform::win::RecordingDeviceContext::Op::Polyline)
        continue;
      // A red pen counts as dashed only with PS_DASH; any other style goes to the solid count. The
      // checks below are lower bounds, since a line may reach the device in several calls and
      // other parts may share a colour.
      if (call.pen.color == 0x0000FF) (call.pen.style == platform::win::PS_DASH ? dashedRed : solidRed)++;
      if (call.pen.color == 0xFF0000) ++blue;
    }
    EXPECT_GE(dashedRed, 2);
    EXPECT_GE(solidRed, 1);
    EXPECT_GE(blue, 1);
  }
  platform::win::System().Reset();
}

TEST_F(SPCChartsTest, RegressionChartsSkipMissingPairsAndLabelEveryRecord) {
  options->SetLabelPoints(true);
  AddRecord("A", kFirst, {{100, 1}, {108, 2}});
  // B has no value for the x variable 100, so it forms no pair. The other five give the pairs of
  // the ordinary case in the linregress test, and with them its slope, intercept and r.
  AddRecord("B", kFirst + 1, {{108, 3}});
  AddRecord("C", kFirst + 2, {{100, 2}, {108, 4}});
  AddRecord("D", kFirst + 3, {{100, 3}, {108, 5}, {114, 1}});
  AddRecord("E", kFirst + 4, {{100, 4}, {108, 4}});
  AddRecord("F", kFirst + 5, {{100, 5}, {108, 5}});
  CSPCGraphSet& set = Set(3002);
  set.SetXKind(0);
  set.SetXVariable(100);
  SetY(set, {108, 0, 0});
  CReportPageData page(u"p");
  set.EmitPart(0, options->GetCollectedData(), options->GetSampleList(), page);
  ASSERT_EQ(page.GetItemCount(), 2u);
  const auto& graph = dynamic_cast<const CReportGraphData&>(*page.GetItems()[0]);
  // A single chart takes the full height of 650.
  EXPECT_EQ(graph.GetRect(), (SItemRect{75, 0, 775, 650}));
  const SReportCurve& curve = *graph.GetCurve(0);
  EXPECT_EQ(curve.drawStyle, SReportCurve::kMarkers);
  EXPECT_EQ(curve.GetXColumn()->GetNumbers(), (std::vector<double>{1, 2, 3, 4, 5}));
  std::vector<CStr> labels;
  for (const SUnitAwareText& text : curve.GetSlot(SReportCurve::kSlotLabels).column->GetTexts())
    labels.push_back(FormatWithContext(nullptr, text));
  // Labels are the numbers of the records among all six, not of the points drawn: B is number 2,
  // so 2 is missing and the last point is labelled 6.
  EXPECT_EQ(labels, (std::vector<CStr>{u"1", u"3", u"4", u"5", u"6"}));
  ASSERT_EQ(graph.GetLines().size(), 1u);
  // The value at 0 is the intercept, and the step from 0 to 1 is the slope.
  EXPECT_NEAR(graph.GetLines()[0]->function.ValueAt(0), 2.2, 1e-12);
  EXPECT_NEAR(graph.GetLines()[0]->function.ValueAt(1) - 2.2, 0.6, 1e-12);
  EXPECT_EQ(Cells(dynamic_cast<const CReportTableData&>(*page.GetItems()[1])),
            (std::vector<std::pair<CStr, int32_t>>{{Texts(2311, u"0.6"), 160},
                                                   {Texts(2312, u"2.2"), 180},
                                                   {Texts(2313, u"0.774597"), 250},
                                                   {FormatId(2314, 5), 110}}));
}

TEST_F(SPCChartsTest, NothingToChartGivesTheErrorItem) {
  AddRecord("A", kFirst, {{100, 1}});
  struct SCase {
    const char* name;
    uint16_t kind, x;
    std::array<uint16_t, 3> y;
    // The errors expected, in order. An unlisted id first reports 3725 for itself, and then 3726
    // follows because nothing is left to chart; an id of 0 brings 3726 alone.
    std::vector<CStr> errors;
  };
  const SCase cases[] = {
      {"control without variables", CSPCGraphSet::kControl, 0, {0, 0, 0}, {CStr::CStrFromId(3726)}},
      {"control of an unlisted variable",
       CSPCGraphSet::kControl,
       0,
       {0, 150, 0},
       {CStr::CStrFromId(3725), CStr::CStrFromId(3726)}},
      {"regression without x", CSPCGraphSet::kRegression, 0, {100, 0, 0}, {CStr::CStrFromId(3726)}},
      {"regression of an unlisted x",
       CSPCGraphSet::kRegression,
       150,
       {100, 0, 0},
       {CStr::CStrFromId(3725), CStr::CStrFromId(3726)}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSPCGraphSet& set = Set(3003);
    // The cases share set 3003, and its errors would otherwise carry over from one case to the
    // next.
    set.ClearErrors();
    set.SetChartKind(c.kind);
    set.SetXVariable(c.x);
    SetY(set, c.y);
    CReportPageData page(u"p");
    set.EmitPart(0, options->GetCollectedData(), options->GetSampleList(), page);
    EXPECT_EQ(set.GetErrors(), c.errors);
    ASSERT_EQ(page.GetItemCount(), 1u);
    // In place of a graph the page gets one table, so the part never comes out empty.
    EXPECT_TRUE(dynamic_cast<const CReportTableData*>(page.GetItems()[0].get()));
  }
}

TEST_F(SPCChartsTest, DisplayNamesAndDuplicateNumbers) {
  const CStr mass = NGasLibSPC::GetVariableLabel(100, 1);
  const CStr area = NGasLibSPC::GetVariableLabel(108, 1);
  const CStr volume = NGasLibSPC::GetVariableLabel(114, 1);
  const CStr none = NGasLibSPC::GetVariableLabel(0, 1);
  struct SSet {
    int id;
    uint16_t kind, x;
    std::array<uint16_t, 3> y;
    CStr name;
  };
  // 3001 and 3002 regress the same y on different x: both alone. 3003 repeats 3001. The control set 3004
  // counts every set with its y variables, 3005 is its twin. 3006 charts an unlisted id.
  const std::vector<SSet> sets = {
      {3001, CSPCGraphSet::kRegression, 100, {108, 0, 0}, area + u" vs. " + mass + u" 1"},
      {3002, CSPCGraphSet::kRegression, 114, {108, 0, 0}, area + u" vs. " + volume},
      {3003, CSPCGraphSet::kRegression, 100, {108, 0, 0}, area + u" vs. " + mass + u" 2"},
      {3004, CSPCGraphSet::kControl, 0, {0, 100, 114}, mass + u", " + volume + u" 1"},
      {3005, CSPCGraphSet::kControl, 100, {0, 100, 114}, mass + u", " + volume + u" 2"},
      {3006, CSPCGraphSet::kControl, 0, {150, 150, 0}, none},
  };
  // All sets are configured before the renumbering, because the number of a set depends on what
  // the others chart.
  for (const SSet& s : sets) {
    CSPCGraphSet& set = Set(s.id);
    set.SetChartKind(s.kind);
    set.SetXVariable(s.x);
    SetY(set, s.y);
  }
  // Equal sets are numbered from 1 in list order, and a set without an equal gets no number.
  // Regressions compare x as well as y, which parts 3002 from 3001; for control charts x does not
  // matter, so 3004 and 3005 pair up although their x values are 0 and 100.
  options->RenumberChartSets();
  for (const SSet& s : sets) EXPECT_EQ(Set(s.id).GetDisplayName(), s.name) << s.id;
  // The six sets left at their defaults are equal among themselves: 1 to 6.
  EXPECT_EQ(Set(3007).GetDisplayName(), CStr::CStrFromId(2324) + u" 1");
  // The last of the twelve sets, and so the sixth of those left at their defaults.
  EXPECT_EQ(Set(3012).GetDisplayName(), CStr::CStrFromId(2324) + u" 6");
}

TEST_F(SPCChartsTest, TabularPartsOfFourVariablesOrOneForAWorkbook) {
  for (uint16_t id : {101, 109}) options->GetVariableList()->Append(id, 0, 0);
  // By time the rows are C, B, A, with C first because its time is 0. By name they are the other
  // way round, so the two numbering columns run in opposite directions.
  AddRecord("B", kFirst + kDay, {{100, 2.5}, {109, 7}});
  AddRecord("A", kFirst + 2 * kDay, {{100, 1.5}});
  AddRecord("C", 0, {{100, 3.5}});
  auto& table = dynamic_cast<CSPCTabularReport&>(*options->GetReportList()->FindTypeById(3000));
  // 150 is not listed: it makes no column and does not count.
  for (uint16_t id : {150, 114, 109, 108, 101, 100}) table.SelectId(id);
  // Five of the selected ids are listed, and a part holds up to four variables, so the fifth needs
  // a second part.
  ASSERT_EQ(table.GetPartCount(), 2);
  EXPECT_EQ(table.GetPartName(0), FormatStr(CStr(u"%1% - %2%"), CStr::CStrFromId(2323), 1));
  EXPECT_EQ(table.GetPartName(1), FormatStr(CStr(u"%1% - %2%"), CStr::CStrFromId(2323), 2));
  const auto headings = [](const CReportTableData& t) {
    std::vector<CStr> out;
    for (const auto& column : t.GetColumns()) out.push_back(column->GetHeadingText(false));
    return out;
  };
  // The five columns that open both parts: number by date, number by name, file name, description
  // and time. Variable columns therefore start at index 5.
  const std::vector<CStr> fixed = {CStr::CStrFromId(2326), CStr::CStrFromId(2325), CStr::CStrFromId(2290),
                                   CStr::CStrFromId(2291), CStr::CStrFromId(2292)};
  const auto label = [](uint16_t id) { return NGasLibSPC::GetVariableLabel(id, 0); };
  {
    CReportPageData page(u"p");
    table.EmitPart(1, options->GetCollectedData(), options->GetSampleList(), page);
    ASSERT_EQ(page.GetItemCount(), 1u);
    const auto& t = dynamic_cast<const CReportTableData&>(*page.GetItems()[0]);
    std::vector<CStr> expected = fixed;
    // Variables are dealt out by ascending id, not in the order of selection or of appending, so
    // 114 is the one left for the second part.
    expected.push_back(label(114));
    EXPECT_EQ(headings(t), expected);
  }
  CReportPageData page(u"p");
  table.EmitPart(0, options->GetCollectedData(), options->GetSampleList(), page);
  const auto& t = dynamic_cast<const CReportTableData&>(*page.GetItems()[0]);
  EXPECT_EQ(t.GetRect(), (SItemRect{30, 0, 775, 14}));
  EXPECT_EQ(headings(t), (std::vector<CStr>{fixed[0], fixed[1], fixed[2], fixed[3], fixed[4], label(100), label(101),
                                            label(108), label(109)}));
  // Rows by date; the by-name numbers beside them; no time shows 2293; a missing value is NaN.
  const auto cells = [&](size_t column) {
    std::vector<CStr> out;
    for (size_t row = 0; row < 3; ++row) out.push_back(t.GetColumn(column)->GetCellText(row));
    return out;
  };
  EXPECT_EQ(cells(0), (std::vector<CStr>{u"1", u"2", u"3"}));
  EXPECT_EQ(cells(1), (std::vector<CStr>{u"3", u"2", u"1"}));
  EXPECT_EQ(cells(2), (std::vector<CStr>{u"C.SMP", u"B.SMP", u"A.SMP"}));
  // C was added with time 0, which counts as no time. B in the next row has one and must show
  // something else.
  EXPECT_EQ(t.GetColumn(4)->GetCellText(0), CStr::CStrFromId(2293));
  EXPECT_NE(t.GetColumn(4)->GetCellText(1), CStr::CStrFromId(2293));
  // Column 5 is variable 100 and column 8 is 109. Row 1 is B, the only record with both; C in row
  // 0 lacks 109.
  EXPECT_DOUBLE_EQ(t.GetColumn(5)->GetCellNumber(1), 2.5);
  EXPECT_TRUE(std::isnan(t.GetColumn(8)->GetCellNumber(0)));
  EXPECT_DOUBLE_EQ(t.GetColumn(8)->GetCellNumber(1), 7.0);
  // File names of 5, descriptions of 5 characters: 184 / 100.
  EXPECT_EQ(t.GetColumn(2)->width, 184);
  EXPECT_EQ(t.GetColumn(3)->width, 100);

  // To a workbook file: one part of every shown variable.
  options->GetReportDest().SetKind(kDestFile);
  // Only the file destination and the XLS type together lift the limit of four, so all variables
  // fit in one part and its name drops the number. The table then has 5 + 5 = 10 columns.
  options->GetReportDest().SetFileType(kExportXls);
  EXPECT_EQ(table.GetPartCount(), 1);
  EXPECT_EQ(table.GetPartName(0), CStr::CStrFromId(2323));
  CReportPageData book(u"b");
  table.EmitPart(0, options->GetCollectedData(), options->GetSampleList(), book);
  EXPECT_EQ(dynamic_cast<const CReportTableData&>(*book.GetItems()[0]).GetColumnCount(), 10u);
  // No shown variable: no part.
  options->GetReportDest().SetKind(kDestPreview);
  // Id 150 stays selected, but being unlisted it cannot bring about a part.
  for (uint16_t id : {100, 101, 108, 109, 114}) table.UnselectId(id);
  EXPECT_EQ(table.GetPartCount(), 0);
}

TEST_F(SPCChartsTest, TabularNameAndDescriptionWidths) {
  struct SCase {
    const char* file;
    const char* description;
    // In all three cases the widths share a total of 284. An 18-character file name beside the 5
    // characters of "short" takes 184, the reverse takes 100, and beside the 12 of "twelve chars"
    // both get 142.
    int32_t fileWidth, descriptionWidth;
  };
  const SCase cases[] = {
      {"A", "a long description", 100, 184},
      {"long-file-name", "short", 184, 100},
      {"long-file-name", "twelve chars", 142, 142},
  };
  auto& table = dynamic_cast<CSPCTabularReport&>(*options->GetReportList()->FindTypeById(3000));
  // Without a shown variable the report would have no part to emit.
  table.SelectId(100);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    // Empties the collection, so the widths depend on the record of this case alone.
    options->GetCollectedData().SetDefaults();
    auto record = std::make_shared<CSPCData>(CFileSpec(CStr::FromUtf8(std::string("/d/") + c.file + ".SMP")));
    record->text = CStr::FromUtf8(c.description);
    options->GetCollectedData().Insert(record);
    options->GetCollectedData().SortByTime();
    CReportPageData page(u"p");
    table.EmitPart(0, options->GetCollectedData(), options->GetSampleList(), page);
    const auto& t = dynamic_cast<const CReportTableData&>(*page.GetItems()[0]);
    EXPECT_EQ(t.GetColumn(2)->width, c.fileWidth);
    EXPECT_EQ(t.GetColumn(3)->width, c.descriptionWidth);
  }
}

TEST(SPCTabularRecord, IdsCollapseAndACountBeyondTheBytesFails) {
  // u16 row order 1, u32 count 3, ids 108, 100, 108.
  const std::string body("\x01\x01\x00\x03\x00\x00\x00\x6c\x00\x64\x00\x6c\x00", 13);
  CSPCTabularReport table(nullptr, 2);
  std::istringstream in(body, std::ios::binary);
  ASSERT_TRUE(table.Read(in));
  EXPECT_EQ(table.GetRowOrder(), 1);
  EXPECT_EQ(table.GetSelectedIds(), (std::set<uint16_t>{100, 108}));
  std::ostringstream out(std::ios::binary);
  table.Write(out);
  // The repeated 108 is gone and the ids come out ascending, so the count is 2 and the length 1 +
  // 2 + 4 + 2 * 2 = 11.
  EXPECT_EQ(out.str(), std::string("\x01\x01\x00\x02\x00\x00\x00\x64\x00\x6c\x00", 11));
  // A count of ids that the bytes cannot hold, and one past 10,000,000: the defaults.
  for (const std::string& bad : {std::string("\x01\x00\x00\x09\x00\x00\x00\x64\x00", 9),
                                 std::string("\x01\x00\x00\x81\x96\x98\x00\x64\x00", 9)}) {
    CSPCTabularReport other(nullptr, 2);
    // Selected beforehand so that the last check means something: a failed read must clear the
    // selection, not just leave it alone. The counts tried are 9 with a single id behind it, and
    // 0x989681 = 10,000,001.
    other.SelectId(5);
    std::istringstream bytes(bad, std::ios::binary);
    EXPECT_FALSE(other.Read(bytes));
    EXPECT_TRUE(other.GetSelectedIds().empty());
  }
}

TEST_F(SPCChartsTest, TheRunUsesStoredRecordsAndGivesAnErrorPageToATypeWithoutParts) {
  std::shared_ptr<SFakeLogRecord> log;
  InstallFakeLog(log);
  // Without recollection the run reports the records already held and does not need the sample
  // files.
  options->SetRecollect(false);
  // The sample files do not exist: the stored records are reported.
  AddRecord("A", kFirst, {{100, 1}});
  AddRecord("B", kFirst + kDay, {{100, 2}});
  CSPCGraphSet& set = Set(3004);
  set.SetChartKind(CSPCGraphSet::kControl);
  SetY(set, {100, 0, 0});
  // Selected in the reverse of list order, to show that the pages follow the list and not the
  // selection.
  options->SelectReport(3004);
  options->SelectReport(3000);
  COptionKeyTable flags;
  COptionKeyNotify::SetOptionKey(CSPCReport::kFeatureFlag);
  CReportModel model;
  ASSERT_TRUE(options->BuildReport(model));
  // One page for each selected report: the tabular one has no variable selected, yet it still gets
  // a page that names the error.
  ASSERT_EQ(model.GetPageCount(), 2u);
  // List order: the tabular report first, without a variable and so without parts.
  const CReportPageData& error = **model.begin();
  EXPECT_EQ(error.GetName(), CStr::CStrFromId(2323) + u" : " + CStr::CStrFromId(3111));
  ASSERT_EQ(error.GetItemCount(), 2u);
  const auto& errors = dynamic_cast<const CReportTableData&>(*error.GetItems()[1]);
  EXPECT_EQ(errors.GetColumn(0)->GetCellText(0), CStr::CStrFromId(3075));
  const CReportPageData& chart = **std::next(model.begin());
  EXPECT_EQ(chart.GetName(), set.GetDisplayName());
  ASSERT_TRUE(chart.GetHeaderItem());
  const CReportTableData& info = chart.GetHeaderItem()->GetInfoTable();
  // The label and value cells row by row: first and last analysis, then the report time.
  std::vector<CStr> cells;
  for (size_t row = 0; row < 2; ++row)
    for (size_t column = 0; column < info.GetColumnCount(); ++column)
      cells.push_back(info.GetColumn(column)->GetCellText(row));
  ASSERT_GE(cells.size(), 6u);
  EXPECT_EQ(std::vector<CStr>(cells.begin(), cells.begin() + 4),
            (std::vector<CStr>{CStr::CStrFromId(2294), CDateTime(kFirst).FormatLocal(), CStr::CStrFromId(2295),
                               CDateTime(kFirst + kDay).FormatLocal()}));
  // The cells were gathered row by row, so the index equal to the column count is the first cell
  // of the second row.
  EXPECT_EQ(cells[info.GetColumnCount()], CStr::CStrFromId(2296));
  // In a full run the graph is item 1, whereas EmitPart on a bare page puts it at 0.
  EXPECT_TRUE(dynamic_cast<const CReportGraphData*>(chart.GetItems()[1].get()));
  // Neither the absent sample files nor the error page raises a message box.
  EXPECT_TRUE(log->boxes.empty());

  // Nothing collected and nothing to collect: 2644 and no report.
  options->GetCollectedData().SetDefaults();
  CReportModel none;
  EXPECT_FALSE(options->BuildReport(none));
  EXPECT_TRUE(none.IsEmpty());
  ASSERT_EQ(log->boxes.size(), 1u);
  EXPECT_EQ(log->boxes[0].text, CStr::CStrFromId(2644));
}

}  // namespace
