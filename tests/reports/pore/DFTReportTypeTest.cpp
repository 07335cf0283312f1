// The DFT report types: records against struct fixtures (data/dft_records.py), runs over a 100 x 100 test
// kernel whose isotherms are the kernel times a chosen distribution against scipy's nnls of the described
// system (data/dft_nnls.py), the interactive stepping, the pages and the result rows.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/DFTModelWriter.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"
#include "common/WindowTestSupport.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/SurfaceAreaRunTest.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/dft/DFTResultGraph.h"
#include "reports/pore/dft/DFTSubReports.h"
#include "reports/pore/PoreRecords.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace dft_test {

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

// Checks the DFT report types from stored record to finished page. Record tests read fixture bytes
// and compare members and rewritten bytes; run tests write model files into a temporary folder,
// scan them into the shared model list and add samples whose isotherm is the kernel times a known
// distribution. A run sets the options inside the sample, calls DoInitReport on a separate type
// object and then reads its calculations, tables or curves. In interactive mode each DoInitReport
// call does one step, so the number of calls matters. The model list must be emptied after each
// run test.
std::string DftRecord(const std::string& kind) { return poretest::PythonRecord("dft_records.py", kind); }

// A part of another class gives null, so tests that build on a position check the pointer first;
// reaching through the result directly relies on the part order fixed by the defaults test.
template <typename T>
T* Part(CDFTReportType& type, uint32_t i) {
  return dynamic_cast<T*>(type.GetParts().GetAt(i));
}

std::vector<int> Enabled(const CDFTReportType& type) {
  std::vector<int> flags;
  for (uint16_t i = 0; i < type.GetParts().GetCount(); ++i) flags.push_back(type.GetParts().GetAt(i)->IsEnabled());
  return flags;
}

std::vector<std::string> ErrorTexts(const CReport& report) {
  std::vector<std::string> texts;
  for (const CStr& text : report.GetErrors()) texts.push_back(text.ToUtf8());
  return texts;
}

std::vector<int> Columns(const CColumnArrayBase& columns) {
  std::vector<int> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(columns.GetColumn(i));
  return ids;
}

TEST(DFTRecord, DefaultsAndPartLists) {
  CDFTPoreSizeReportType pore(nullptr);
  EXPECT_EQ(pore.GetParts().GetCount(), 12);
  EXPECT_EQ(pore.GetSubsetType(), 328);
  EXPECT_EQ(pore.GetBranch(), 0);
  EXPECT_EQ(pore.GetReferencePressureRange().GetStart(), 1e-9);
  EXPECT_EQ(pore.GetPressureRange().GetStart(), 0.0);
  ASSERT_NE(Part<CDFTPoreResultTable>(pore, 0), nullptr);
  EXPECT_EQ(Columns(Part<CDFTPoreResultTable>(pore, 0)->GetColumns()), (std::vector<int>{1, 3, 2, 7, 6, 0}));
  std::vector<int> types;
  // Positions 2 to 9 are the result graphs, and the position is not the type: position 4, for
  // example, shows type 9. Records and pages address parts by position, so this order must be
  // kept.
  for (uint32_t i = 2; i <= 9; ++i) types.push_back(Part<CDFTResultGraph>(pore, i)->GetPrimaryType());
  EXPECT_EQ(types, (std::vector<int>{2, 3, 9, 4, 5, 6, 10, 7}));
  EXPECT_TRUE(Part<CDFTGoodnessOfFitGraph>(pore, 10)->IsLogarithmic());
  EXPECT_FALSE(Part<CDFTGoodnessOfFitGraph>(pore, 11)->IsLogarithmic());
  CDFTSurfaceEnergyReportType energy(nullptr);
  EXPECT_EQ(energy.GetParts().GetCount(), 7);
  EXPECT_EQ(energy.GetModel().m_kind, 1);
  EXPECT_NE(Part<CDFTSurfaceEnergyResultTable>(energy, 0), nullptr);
  EXPECT_EQ(CDFTDualModelReportType(nullptr).GetTypeKey().ToUtf8(), "CDFTDualModelReportType");
  EXPECT_EQ(CDFTDualModelReportType(nullptr).GetOptionsTemplateId(), 5467);
  // The overlays of the result graphs ask for every data set.
  EXPECT_TRUE(pore.IsPerDataSet());
  // Per-data-set running is wanted as long as a result graph asks for overlays, which they do by
  // default. It ends only once all eight graphs are set to 0.
  for (uint32_t i = 2; i <= 9; ++i) Part<CDFTResultGraph>(pore, i)->SetSecondCurves(0);
  EXPECT_FALSE(pore.IsPerDataSet());
}

TEST(DFTRecord, VersionFourReadsEveryMemberAndWritesTheSameBytes) {
  for (const char* kind : {"pore_v4", "dual_v4", "energy_v4"}) {
    const std::string bytes = DftRecord(kind);
    std::unique_ptr<CDFTReportType> type;
    // The object must fit the record's kind, because the part lists differ in length: twelve parts
    // for pore size, seven for surface energy.
    if (std::string(kind) == "energy_v4")
      type = std::make_unique<CDFTSurfaceEnergyReportType>(nullptr);
    else if (std::string(kind) == "dual_v4")
      type = std::make_unique<CDFTDualModelReportType>(nullptr);
    else
      type = std::make_unique<CDFTPoreSizeReportType>(nullptr);
    ASSERT_TRUE(ReadRecord(*type, bytes)) << kind;
    // Outside a sample the type writes no point flags after its record.
    EXPECT_EQ(WriteRecord(*type), bytes.substr(0, bytes.size() - 4)) << kind;
  }
  // Equal bytes alone would not show a member that is read into the wrong place and written back
  // from there. These checks tie the values to their members, and most of them differ from the
  // defaults.
  CDFTPoreSizeReportType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, DftRecord("pore_v4")));
  EXPECT_EQ(type.GetRegularization().GetType(), 5);
  EXPECT_EQ(type.GetModel().m_identifier.ToUtf8(), "N2 slit test");
  EXPECT_EQ(type.GetPressureRange().GetEnd(), 0.95);
  EXPECT_EQ(Enabled(type), (std::vector<int>{1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(Columns(Part<CDFTPoreResultTable>(type, 0)->GetColumns()), (std::vector<int>{1, 5, 0, 3, 0, 0}));
  EXPECT_EQ(Part<CDFTResultGraph>(type, 6)->GetPlotStyle(), 1);
  EXPECT_EQ(Part<CDFTResultGraph>(type, 6)->GetSecondCurves(), 6);
  EXPECT_EQ(type.GetReferenceFileName().ToUtf8(), "ref/MCM41.SMP");
  EXPECT_EQ(type.GetReferenceModel().m_gas.ToUtf8(), "Ar");
  EXPECT_EQ(type.GetReferencePressureRange().GetEnd(), 0.5);
  EXPECT_EQ(type.GetBranch(), 2);
  EXPECT_EQ(type.GetModel().m_kind, 0);
}

TEST(DFTRecord, OlderVersions) {
  CDFTPoreSizeReportType v3(nullptr);
  ASSERT_TRUE(ReadRecord(v3, DftRecord("pore_v3")));
  EXPECT_EQ(v3.GetBranch(), 0);  // no branch before version 4
  EXPECT_EQ(v3.GetReferenceFileName().ToUtf8(), "ref/MCM41.SMP");
  CDFTPoreSizeReportType v2(nullptr);
  ASSERT_TRUE(ReadRecord(v2, DftRecord("pore_v2")));  // the legacy header is skipped
  EXPECT_EQ(v2.GetReferencePressureRange().GetStart(), 0.01);
  EXPECT_EQ(v2.GetRegularization().GetType(), 5);

  // Version 1: ten parts onto twelve, the two new graphs off; no reference.
  CDFTPoreSizeReportType v1(nullptr);
  // Values other than the defaults are set first. Branch 0 and the range 1e-9 to 1 found
  // afterwards are thus the work of reading a record that lacks them, not leftovers of
  // construction.
  v1.SetBranch(1);
  v1.SetReferencePressureRange(0.2, 0.3);
  ASSERT_TRUE(ReadRecord(v1, DftRecord("pore_v1")));
  EXPECT_EQ(v1.GetParts().GetCount(), 12);
  EXPECT_EQ(Enabled(v1), (std::vector<int>{1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0}));
  EXPECT_EQ(Columns(Part<CDFTPoreResultTable>(v1, 0)->GetColumns()), (std::vector<int>{1, 3, 2, 7, 6, 0}));
  // The graph settings of the old record follow the primary type rather than the old position:
  // type 4 is now at position 5 and type 7 at position 9.
  EXPECT_EQ(Part<CDFTResultGraph>(v1, 5)->GetPrimaryType(), 4);
  EXPECT_EQ(Part<CDFTResultGraph>(v1, 5)->GetPlotStyle(), 1);  // the old graph of type 4
  EXPECT_EQ(Part<CDFTResultGraph>(v1, 5)->GetSecondCurves(), 5);
  EXPECT_EQ(Part<CDFTResultGraph>(v1, 9)->GetSecondCurves(), 2);  // the old graph of type 7
  EXPECT_EQ(v1.GetBranch(), 0);
  EXPECT_EQ(v1.GetReferencePressureRange().GetStart(), 1e-9);
  EXPECT_EQ(v1.GetReferencePressureRange().GetEnd(), 1.0);
  EXPECT_TRUE(v1.GetReferenceFileName().IsEmpty());

  // A surface-energy graph of version 1 with second curves 4 reads 9; version 2 keeps 4.
  CDFTSurfaceEnergyReportType energy(nullptr);
  ASSERT_TRUE(ReadRecord(energy, DftRecord("energy_v1")));
  // Both graphs come from one record, yet one reads 9 and the other 4, so the conversion is
  // decided graph by graph and not once for the whole report.
  EXPECT_EQ(Part<CDFTResultGraph>(energy, 2)->GetSecondCurves(), 9);
  EXPECT_EQ(Part<CDFTResultGraph>(energy, 3)->GetSecondCurves(), 4);
  CDFTResultGraph poreGraph(0, 2, nullptr);
  ASSERT_TRUE(ReadRecord(poreGraph, DftRecord("graph_v1_energy")));
  EXPECT_EQ(poreGraph.GetSecondCurves(), 4);  // model kind 0 keeps it
  CDFTResultGraph graph(1, 2, nullptr);
  const std::string v2graph = DftRecord("graph_v2");
  ASSERT_TRUE(ReadRecord(graph, v2graph));
  EXPECT_FALSE(graph.GetXAxisOptions().IsAutomatic());
  EXPECT_EQ(graph.GetXAxisOptions().GetMaximum().GetValue(), 250.0);
  EXPECT_EQ(WriteRecord(graph), v2graph);

  // A newer record is refused.
  std::string v5 = DftRecord("pore_v4");
  // The version stands in the record's first byte, so changing this one byte turns a valid version
  // 4 record into one that is too new.
  v5[0] = 5;
  EXPECT_FALSE(ReadRecord(v1, v5));
}

TEST(DFTRecord, PoreColumnsAndTable) {
  const std::string bytes = DftRecord("columns");
  EXPECT_EQ(bytes.size(), 13u);
  CPoreColumns columns;
  ASSERT_TRUE(ReadRecord(columns, bytes));
  EXPECT_EQ(Columns(columns), (std::vector<int>{0, 5, 0, 1, 0, 0}));
  EXPECT_EQ(WriteRecord(columns), bytes);
  // A negative column number and a position past the sixth are both ignored without an error, and
  // reading position 6 gives 0.
  columns.SetColumn(0, -1);
  columns.SetColumn(6, 3);
  EXPECT_EQ(Columns(columns), (std::vector<int>{0, 5, 0, 1, 0, 0}));
  EXPECT_EQ(columns.GetColumn(6), 0);
  std::vector<CStr> texts;
  columns.GetColumnTexts(2, texts);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], CStr::CStrFromId(5290));
  EXPECT_EQ(texts[4], FormatId(5294, CStr::CStrFromId(10106)));
  EXPECT_EQ(NPoreCols::MetaName(12), CStr::CStrFromId(3433));
  CDFTPoreResultTable table;
  // A column is changed beforehand to show that reading a version 1 table puts the default columns
  // back instead of keeping what the object held.
  table.GetColumns().SetColumn(0, 9);
  ASSERT_TRUE(ReadRecord(table, DftRecord("table_v1")));
  EXPECT_FALSE(table.IsEnabled());
  EXPECT_EQ(Columns(table.GetColumns()), (std::vector<int>{1, 3, 2, 7, 6, 0}));
}

// The derived columns over widths 10, 20 and 40 Å with increments of 1: per width step 0.1, 0.0667, 0.05,
// per log10 width step 3.3219 (log10 2 at every point).
TEST(DFTColumns, PerWidthAndPerLogWidth) {
  CDFTCalc calc{SDFTCalcInput()};
  // The steps between the widths are 10 and 20. The end points use their single neighbouring step,
  // 1 / 10 and 1 / 20, and the middle one half the distance between its neighbours, (40 - 10) / 2
  // = 15. On the log scale both steps are log10 2 = 0.301, so the three values agree.
  calc.m_widths = CDoubleArray(std::vector<double>{10, 20, 40});
  calc.m_volumeIncrements = CDoubleArray(std::vector<double>{1, 1, 1});
  calc.m_areaIncrements = calc.m_volumeIncrements;
  struct SCase {
    int column;
    std::vector<double> values;
  };
  const double log = 1 / std::log10(2.0);
  for (const SCase& c :
       {SCase{NPoreCols::kVolumePerWidth, {0.1, 1 / 15.0, 0.05}},
        SCase{NPoreCols::kAreaPerWidth, {0.1, 1 / 15.0, 0.05}}, SCase{NPoreCols::kVolumePerLogWidth, {log, log, log}},
        SCase{NPoreCols::kAreaPerLogWidth, {log, log, log}}}) {
    CDoubleArray values;
    ASSERT_TRUE(CPoreColumns::FillValues(c.column, calc, values));
    ASSERT_EQ(values.GetCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(values[i], c.values[i], 1e-12) << c.column << " " << i;
  }
  EXPECT_NEAR(log, 3.3219, 1e-4);
  CDoubleArray none;
  // Column numbers run from 1 to 9 here: 0, the empty choice, and 10, past the last, give false
  // instead of values.
  EXPECT_FALSE(CPoreColumns::FillValues(10, calc, none));
  EXPECT_FALSE(CPoreColumns::FillValues(0, calc, none));
  EXPECT_EQ(CPoreColumns::Heading(12), CStr());
}

// A cumulative curve never falls: drawn on a printer page, the line through a distribution with sharp steps
// (as a mesoporous silica gives) only rises, from left to right, on screen upwards.
TEST(DFTColumns, CumulativeCurveIsDrawnWithoutFalling) {
  CDFTCalc calc{SDFTCalcInput()};
  std::vector<double> widths;
  std::vector<double> cumulative;
  double sum = 0;
  // Every increment is positive and the sum ends at 2 · 0.3 + 0.05 + 37 · 0.002 = 0.724, so a
  // falling piece in the drawing can only come from how the line is drawn between the points.
  for (int i = 0; i < 40; ++i) {
    widths.push_back(8.0 * std::pow(300.0 / 8.0, i / 39.0));
    // Two large steps around a smaller one: the slopes at its ends are steeper than its own.
    sum += i == 18 || i == 20 ? 0.3 : i == 19 ? 0.05 : 0.002;
    cumulative.push_back(sum);
  }
  calc.m_widths = CDoubleArray(widths);
  calc.m_cumulativeVolume = CDoubleArray(cumulative);
  platform::win::System().Reset();
  const platform::win::Hwnd parent = testsupport::CreateTopLevel(u"page");
  CReportGraphData graph;
  graph.SetRect(SItemRect{75, 0, 775, 650}, false);
  graph.AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(CStr(u"width")))->linear = 0;
  graph.AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(CStr(u"volume")))->linear = 1;
  // The curve is tied to the axes by the ids 1 and 2 that AddAxisText was given just above.
  SReportCurve* curve = graph.AddCurveWithData(SUnitAwareText(CStr(u"cumulative")), CDataSetColumn::Create(), 1,
                                               CDataSetColumn::Create(), 2);
  curve->ApplyDefaultStyle(SReportCurve::kLine, 0, 0);
  // The colour is what picks this curve out of the recorded drawing calls below, so nothing else
  // on the page should be drawn with it.
  curve->SetLineColor(platform::win::Rgb(200, 0, 0));
  // Plot type 5 takes the widths and the cumulative volume, the two arrays prepared above.
  CDFTReportType::AddResultCurve(*curve, calc, 5);
  {
    // The window lives in its own scope so that it is gone before the window system is reset
    // below.
    CReportGraphWin window;
    ASSERT_TRUE(window.CreateItemWindow(&graph, parent));
    platform::win::RecordingDeviceContext printer(300);
    const platform::win::Rect page{0, 0, 2480, 3508};
    window.Paginate(printer, page, page);
    window.DrawToDC(printer, 0);
    // Every drawn piece of the curve's line, as (from, to).
    std::vector<std::pair<platform::win::Point, platform::win::Point>> pieces;
    // A line call keeps its start in the left and top of its rectangle and its end in the right
    // and bottom. A polyline of n points counts as n - 1 pieces.
    for (const auto& call : printer.Calls()) {
      if (call.pen.color != curve->lineColor) continue;
      if (call.op == platform::win::RecordingDeviceContext::Op::Line)
        pieces.push_back({{call.rect.left, call.rect.top}, {call.rect.right, call.rect.bottom}});
      else if (call.op == platform::win::RecordingDeviceContext::Op::Polyline)
        for (size_t i = 1; i < call.points.size(); ++i) pieces.push_back({call.points[i - 1], call.points[i]});
    }
    // The line crosses the plot (points on one straight line are one piece).
    int left = page.right;
    // The two limits start crossed over. If no piece of the curve was recorded, right - left is
    // minus the page width and the next check fails, so the loop after it cannot pass just for
    // having nothing to look at.
    int right = page.left;
    for (const auto& [from, to] : pieces) {
      left = std::min(left, from.x);
      right = std::max(right, to.x);
    }
    EXPECT_GT(right - left, page.Width() / 2);
    for (const auto& [from, to] : pieces) {
      EXPECT_GE(to.x, from.x);
      // Device y grows downwards, so a rising curve has an end that is not below its start, which
      // means to.y is at most from.y.
      EXPECT_LE(to.y, from.y) << "falls from (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
    }
  }
  platform::win::System().Reset();
}

// The options report: the model rows, the reference rows of the dual model, the smoothing, the branch of
// the pore-size kinds; then the parts.
TEST(DFTOptionsReport, RowsOfEachType) {
  struct SCase {
    std::unique_ptr<CDFTReportType> type;
    std::vector<uint32_t> labels;
  };
  std::vector<SCase> cases;
  cases.push_back({std::make_unique<CDFTPoreSizeReportType>(nullptr), {7411, 7412, 7410, 7409, 7408}});
  cases.push_back({std::make_unique<CDFTDualModelReportType>(nullptr), {7411, 7412, 7410, 7414, 7413, 7409, 7408}});
  cases.push_back({std::make_unique<CDFTSurfaceEnergyReportType>(nullptr), {7411, 7412, 7410, 7409}});
  CExportOptions options;
  options.SetExportDefaults();
  for (SCase& c : cases) {
    CReportPageData page(u"o");
    // The identifier is set to be recognised in the export. It appears in row 2 for all three
    // types, because their first three labels are the same.
    c.type->GetModel().m_identifier = CStr(u"Slit model");
    c.type->ExportToReport(page, options, nullptr);
    ASSERT_EQ(page.GetItems().size(), 2u);
    const auto* table = dynamic_cast<const CReportTableData*>(page.GetItems()[0].get());
    ASSERT_NE(table, nullptr);
    std::vector<std::string> labels;
    for (size_t i = 0; i < table->GetColumn(0)->GetData()->GetCount(); ++i)
      labels.push_back(table->GetColumn(0)->GetCellText(i).ToUtf8());
    std::vector<std::string> expected;
    for (uint32_t id : c.labels) expected.push_back(CStr::CStrFromId(id).ToUtf8());
    EXPECT_EQ(labels, expected) << c.type->GetTypeKey().ToUtf8();
    EXPECT_EQ(table->GetColumn(1)->GetCellText(2).ToUtf8(), "Slit model");
  }
}

// Descriptions: the three types carry the same members under their base part, the parts by position.
TEST(DFTDescriptions, PartsArePositionNamedNodes) {
  // The descriptions must be registered before DescribeObject can find them.
  RegisterDFTDescriptions();
  for (int parts : {12, 7}) {
    std::unique_ptr<CDFTReportType> type;
    if (parts == 12)
      type = std::make_unique<CDFTPoreSizeReportType>(nullptr);
    else
      type = std::make_unique<CDFTSurfaceEnergyReportType>(nullptr);
    const NMeta::STypeValue node = NMeta::DescribeObject<CReportTypeBase>(type.get());
    ASSERT_EQ(node.bases.size(), 1u);
    const NMeta::STypeValue& base = node.bases[0];
    // Both kinds describe the branch as well, although the options report of the surface-energy
    // type has no row for it.
    ASSERT_EQ(base.members.size(), 8u);  // seven of the record, and the branch
    const NMeta::STypeValue& list = base.members[3];
    ASSERT_EQ(list.members.size(), static_cast<size_t>(parts));
    // Labels count from 1 while the parts are indexed from 0, so the last label equals the number
    // of parts.
    EXPECT_EQ(list.members[0].label.ToUtf8(), "1");
    EXPECT_EQ(list.members[static_cast<size_t>(parts) - 1].label.ToUtf8(), std::to_string(parts));
    EXPECT_EQ(base.members[7].display, CStr::CStrFromId(5506));
  }
}

// Runs over a 100 x 100 kernel.

// 100 widths from 3.5 to 300 Å; width w fills near ln p = -12 / w, sharply against the spacing of its
// neighbours, after a thin film, and one pressure lies halfway to the next width's filling: a nearly
// triangular, well-conditioned kernel whose fit is unique. Every width takes part (no minimum density).
calctest::SDFTModelFile SharpKernel() {
  calctest::SDFTModelFile file;
  file.rhoMin = 0;
  // The widths form a geometric series: 99 equal factors lead from 3.5 to 300, each about 1.046,
  // so neighbours differ by some 4.6 percent.
  const double ratio = std::pow(300 / 3.5, 1 / 99.0);
  for (uint32_t j = 0; j < 100; ++j) file.widths.push_back(3.5 * std::pow(ratio, j));
  // The distance on the ln p scale from the filling of width w to that of the next, 12 / w - 12 /
  // (w · ratio). For w = 3.5 it is about 0.151, and the first pressure becomes exp(-3.429 +
  // 0.075), about 0.035; the last is about 0.96.
  const auto spacing = [ratio](double w) { return 12 / w * (1 - 1 / ratio); };
  for (double w : file.widths) file.pressures.push_back(std::exp(-12 / w + 0.5 * spacing(w)));
  for (double p : file.pressures) {
    std::vector<double> row;
    for (double w : file.widths) {
      // At its own pressure a width is at 0.5 / 0.15 = 3.3 in the exponent and thus about 97
      // percent full, while the next wider one is only about 3 percent full. This contrast makes
      // the rows distinct enough for a unique fit.
      const double filling = 1 / (1 + std::exp(-(std::log(p) + 12 / w) / (0.15 * spacing(w))));
      // A tenth of the amount is there before filling, as the film. The factor w / 3.5 lets the
      // full amount grow with the width, from 0.23 to about 19.7.
      row.push_back(0.23 * (0.1 + 0.9 * filling) * w / 3.5);
    }
    file.kernel.push_back(row);
  }
  return file;
}

class DFTRunTest : public TSurfaceAreaRunTest<CDFTPoreSizeReportType> {
 protected:
  DFTRunTest() : TSurfaceAreaRunTest("dft_run") {}
  // Every sample of these tests gets all three types in its options, where Options() later looks
  // them up by their type id.
  void AddTypes(CReportListBase& list) override {
    list.Add(new CDFTDualModelReportType(nullptr));
    list.Add(new CDFTPoreSizeReportType(nullptr));
    list.Add(new CDFTSurfaceEnergyReportType(nullptr));
  }
  void SetUp() override {
    TSurfaceAreaRunTest::SetUp();
    m_file = SharpKernel();
    std::filesystem::create_directories(m_tmp.Path() / "models");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the folder is scanned.
    std::ofstream(m_tmp.Path() / "models" / "slit.DF2", std::ios::binary) << m_file.Bytes();
    calctest::SDFTModelFile energy = m_file;
    energy.kind = 1;
    energy.identifier = "N2 energy test";
    // Widths of 3.5 to 300 become energies of 135 to 3100. The kernel itself stays the same, and
    // the energy test repeats this formula for scipy, so both places must change together.
    for (double& w : energy.widths) w = 100 + w * 10;  // adsorption energies in K
    std::ofstream(m_tmp.Path() / "models" / "energy.DF2", std::ios::binary) << energy.Bytes();
    // The same kernel for a reference sample saved without an adsorptive.
    calctest::SDFTModelFile reference = m_file;
    reference.gas = "";
    reference.identifier = "reference test";
    std::ofstream(m_tmp.Path() / "models" / "reference.DF2", std::ios::binary) << reference.Bytes();
    // The model list is one object for the whole process; models left by another test would spoil
    // the count of three below.
    CDFTModelList::GetInstance().Clear();
    ASSERT_TRUE(CDFTModelList::GetInstance().ScanFolder(CStr::FromUtf8((m_tmp.Path() / "models").string())));
    ASSERT_EQ(CDFTModelList::GetInstance().GetCount(), 3u);
  }
  void TearDown() override {
    CDFTModelList::GetInstance().Clear();
    TSurfaceAreaRunTest::TearDown();
  }
  // The identifier must match exactly. An unknown name yields the first model of the list, so the
  // list must not be empty, and a mistyped name shows only in the results.
  const CDFTModelSpec& Model(const char* name) const {
    const CDFTModelList& list = CDFTModelList::GetInstance();
    for (size_t i = 0; i < list.GetCount(); ++i)
      if (list[i].m_identifier.ToUtf8() == name) return list[i];
    return list[0];
  }
  // The isotherm of the distribution through the kernel at its pressures, with a point beyond each end so
  // that every model pressure lies inside the measured range.
  std::vector<double> Distribution(double centre, double spread, double height = 40) const {
    std::vector<double> areas;
    // A bell shape over ln w with its peak at the centre. With centre 20, spread 0.4 and height
    // 40, the value at w = 20 · exp(0.4), about 29.8, has dropped to 40 / e, about 14.7.
    for (double w : m_file.widths) areas.push_back(height * std::exp(-std::pow(std::log(w / centre) / spread, 2)));
    return areas;
  }
  CGasAdsSample& AddKernelSample(const std::string& name, const std::vector<double>& areas) {
    std::vector<double> p{5e-7};
    std::vector<double> q;
    for (const std::vector<double>& row : m_file.kernel) {
      double sum = 0;
      for (size_t j = 0; j < row.size(); ++j) sum += row[j] * areas[j];
      q.push_back(sum);
    }
    // Kept before the end points are added, so that it has one value per kernel row, as scipy
    // needs. Each call replaces it: with several samples it belongs to the last one added.
    m_isotherm = q;
    // The extra points at 5e-7 and 0.99 repeat the first and last quantity. The sample thus has
    // 102 points, and the model pressures, about 0.035 to 0.96, lie well inside.
    q.insert(q.begin(), q.front());
    p.insert(p.end(), m_file.pressures.begin(), m_file.pressures.end());
    p.push_back(0.99);
    q.push_back(q.back());
    CGasAdsSample& sample = AddSample(name, p, q);
    LastRecord().m_gasName = CStr(u"N2");
    LastRecord().m_analysisTemperature = 77.3;
    return sample;
  }
  // Returns the type stored in the sample's own options, not the object under test. DoInitReport
  // takes its settings from there, so later changes through this reference affect the next run.
  template <typename T>
  T& Options(CGasAdsSample& sample, const char* model, uint16_t smoothing, bool logSpacing) {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    T& own = *dynamic_cast<T*>(options->GetReportList()->FindTypeById(T::kReportTypeId));
    own.GetModel() = static_cast<const CDFTModelSpecBase&>(Model(model));
    own.GetRegularization().SetType(smoothing);
    own.GetRegularization().SetFlag(logSpacing);
    return own;
  }
  // scipy's nnls of the described system over the whole kernel and the isotherm.
  std::vector<double> Scipy(const std::vector<std::vector<double>>& kernel, const std::vector<double>& widths,
                            double lambda, bool log) const {
    return Scipy(kernel, widths, m_isotherm, lambda, log);
  }
  // Writes the problem as plain text in a fixed order: row and column counts, smoothing value and
  // log flag, then pressures, widths, kernel rows and isotherm. The script relies on this order.
  std::vector<double> Scipy(const std::vector<std::vector<double>>& kernel, const std::vector<double>& widths,
                            const std::vector<double>& isotherm, double lambda, bool log) const {
    const std::filesystem::path path = m_tmp.Path() / "problem.txt";
    std::ofstream out(path);
    // Seventeen significant digits bring every double back unchanged, so the comparison is not
    // blurred by the text file.
    out.precision(17);
    out << kernel.size() << ' ' << widths.size() << ' ' << lambda << ' ' << (log ? 1 : 0) << '\n';
    for (double p : m_file.pressures) out << p << ' ';
    out << '\n';
    for (double w : widths) out << w << ' ';
    out << '\n';
    for (const std::vector<double>& row : kernel) {
      for (double v : row) out << v << ' ';
      out << '\n';
    }
    for (double v : isotherm) out << v << ' ';
    out << '\n';
    // Closing writes out what is still buffered; the script would otherwise read an incomplete
    // file.
    out.close();
    const testsupport::ProgramResult result =
        testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/dft_nnls.py", path.string()});
    std::istringstream in(result.output);
    std::vector<double> x;
    // Reading stops at the first word that is no number. A failed script therefore gives too few
    // values, which is why the callers check for 100 before comparing.
    for (double v = 0; in >> v;) x.push_back(v);
    return x;
  }

  calctest::SDFTModelFile m_file;
  std::vector<double> m_isotherm;
};

TEST_F(DFTRunTest, PoreTableEqualsScipyNnlsWithAndWithoutSmoothing) {
  CALC_REQUIRE_PYTHON("scipy");
  const std::vector<double> truth = Distribution(20, 0.4);
  CGasAdsSample& sample = AddKernelSample("kernel.smp", truth);
  struct SCase {
    uint16_t smoothing;
    bool log;
  };
  for (const SCase c : {SCase{0, false}, SCase{7, true}, SCase{7, false}}) {
    CDFTPoreSizeReportType& own = Options<CDFTPoreSizeReportType>(sample, "N2 at 77 K, slit pores", c.smoothing, c.log);
    // The smoothing value is taken from the options after they are set, so that scipy solves with
    // the same number the engine uses.
    const double lambda = own.GetRegularization().GetValue();
    CDFTPoreSizeReportType type(nullptr);
    ASSERT_TRUE(type.DoInitReport(m_list, 1));
    const std::shared_ptr<CDFTCalc> calc = type.GetCalc(0);
    ASSERT_EQ(calc->m_status, CDFTCalc::kComputed) << ::testing::PrintToString(ErrorTexts(type));
    ASSERT_EQ(calc->m_widths.GetCount(), 100u);
    const std::vector<double> expected = Scipy(m_file.kernel, m_file.widths, lambda, c.log);
    ASSERT_EQ(expected.size(), 100u);
    // Equal within the engine's positivity rule, which drops values below 1e-7 of the sum.
    double scale = 0;
    for (double v : expected) scale += v;
    for (uint32_t j = 0; j < 100; ++j)
      EXPECT_NEAR(calc->m_areaIncrements[j], expected[j], 2e-7 * scale) << c.smoothing << " " << c.log << " " << j;
    // Only without smoothing must the chosen distribution itself come back, because the isotherm
    // was computed from it exactly. Smoothing moves the solution away from it, and then scipy is
    // the only reference.
    if (c.smoothing == 0) {
      EXPECT_LT(calc->FitStandardDeviation(), 1e-7 * m_isotherm.back());  // the fit is exact
      for (uint32_t j = 0; j < 100; ++j) EXPECT_NEAR(calc->m_areaIncrements[j], truth[j], 2e-7 * scale) << j;
    }
    // The table's columns are the engine's values in display units.
    CReportPageData page(u"p");
    type.EmitPart(0, page, m_list, nullptr);
    const auto* last = dynamic_cast<const CReportTableData*>(page.GetItems().back().get());
    ASSERT_NE(last, nullptr);
    // Of the default choices 1, 3, 2, 7, 6, 0 the last gives no column, which leaves five. Column
    // 4 is therefore choice 6, the area increments.
    ASSERT_EQ(last->GetColumnCount(), 5u);
    EXPECT_EQ(last->GetColumn(0)->GetCellNumber(10), calc->m_widths[10]);
    EXPECT_NEAR(last->GetColumn(4)->GetCellNumber(10), expected[10], 2e-7 * scale);
  }
}

TEST_F(DFTRunTest, SurfaceEnergyEqualsScipyNnls) {
  CALC_REQUIRE_PYTHON("scipy");
  CGasAdsSample& sample = AddKernelSample("energy.smp", Distribution(20, 0.3, 25));
  // The log flag is switched on deliberately, while scipy is asked for the solution without it:
  // for this kind of model the engine must ignore the flag.
  CDFTSurfaceEnergyReportType& own = Options<CDFTSurfaceEnergyReportType>(sample, "N2 energy test", 5, true);
  CDFTSurfaceEnergyReportType type(nullptr);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  const std::shared_ptr<CDFTCalc> calc = type.GetCalc(0);
  ASSERT_EQ(calc->m_status, CDFTCalc::kComputed) << ::testing::PrintToString(ErrorTexts(type));
  std::vector<double> energies;
  for (double w : m_file.widths) energies.push_back(100 + w * 10);
  // The log spacing applies to pore-size models only.
  const std::vector<double> expected = Scipy(m_file.kernel, energies, own.GetRegularization().GetValue(), false);
  ASSERT_EQ(expected.size(), 100u);
  double scale = 0;
  for (double v : expected) scale += v;
  for (uint32_t j = 0; j < 100; ++j) EXPECT_NEAR(calc->m_areaIncrements[j], expected[j], 2e-7 * scale) << j;
  CReportPageData page(u"p");
  CReportDataItemBase* summary = type.AddSummaryTable(page, nullptr);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(page.GetItems().size(), 1u);
}

// The dual model with the same model for the reference sample, and the sample itself as its reference
// (named relative to the folder of the options' file): the fit is scipy's nnls of the two systems stacked.
TEST_F(DFTRunTest, DualModelEqualsScipyOnTheStackedSystems) {
  CALC_REQUIRE_PYTHON("scipy");
  CGasAdsSample& sample = AddKernelSample("dual.smp", Distribution(30, 0.3));
  // The sample is saved to disk under a second name, because the reference is read from a file and
  // not from the list of open samples.
  ASSERT_TRUE(sample.SaveAsFile(Path("reference.smp")));
  CDFTDualModelReportType& own = Options<CDFTDualModelReportType>(sample, "N2 at 77 K, slit pores", 7, true);
  own.GetReferenceModel() = static_cast<const CDFTModelSpecBase&>(Model("reference test"));
  own.SetReferenceFileName(CStr(u"reference.smp"));
  // The bare name must resolve to the file just saved; the existence check that follows depends on
  // the same path.
  EXPECT_EQ(own.GetReferencePath().GetFullPath(), Path("reference.smp").GetFullPath());
  ASSERT_TRUE(own.ReferenceSampleExists());
  CDFTDualModelReportType type(nullptr);
  type.SetReferencePressureRange(1e-9, 1.0);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  const std::shared_ptr<CDFTCalc> calc = type.GetCalc(0);
  ASSERT_EQ(calc->m_status, CDFTCalc::kComputed) << ::testing::PrintToString(ErrorTexts(type));
  ASSERT_EQ(calc->m_dual, 1);
  // The first 100 rows belong to the sample and the rest to the reference, so the stack for scipy
  // below is put together in that order, 200 rows over the same 100 widths.
  EXPECT_EQ(calc->m_firstModelRows, 100);
  std::vector<std::vector<double>> stacked = m_file.kernel;
  stacked.insert(stacked.end(), m_file.kernel.begin(), m_file.kernel.end());
  std::vector<double> isotherm = m_isotherm;
  isotherm.insert(isotherm.end(), m_isotherm.begin(), m_isotherm.end());
  const std::vector<double> expected =
      Scipy(stacked, m_file.widths, isotherm, own.GetRegularization().GetValue(), true);
  ASSERT_EQ(expected.size(), 100u);
  double scale = 0;
  for (double v : expected) scale += v;
  for (uint32_t j = 0; j < 100; ++j) EXPECT_NEAR(calc->m_areaIncrements[j], expected[j], 2e-7 * scale) << j;
  // The reference fit follows the sample's in the fit points.
  SReportCurve second;
  CDFTReportType::AddFitCurveSecondPart(second, *calc);
  // The second part of the fit curve starts after m_firstModelRows, which leaves 100 of the 200
  // points.
  EXPECT_EQ(second.GetXColumn()->GetNumbers().size(), 100u);
}

// The summary page: the pore-size type of the sample, run anew, appends its "<=" and ">=" rows; a type whose
// data set 0 failed appends nothing.
TEST_F(DFTRunTest, SummaryPageTakesTheDFTBlock) {
  CGasAdsSample& sample = AddKernelSample("summary.smp", Distribution(20, 0.4));
  CDFTPoreSizeReportType& own = Options<CDFTPoreSizeReportType>(sample, "N2 at 77 K, slit pores", 0, false);
  // Emits the summary page anew and counts the tables that have five columns and begin with "<="
  // in the second. That pattern tells the DFT block from the page's other tables.
  const auto dftTables = [&](CSummaryReportType& summary) {
    CReportPageData page(u"s");
    summary.EmitPart(0, page, m_list, nullptr);
    size_t found = 0;
    for (const auto& item : page.GetItems())
      if (const auto* table = dynamic_cast<const CReportTableData*>(item.get()))
        if (table->GetColumnCount() == 5 && table->GetColumn(1)->GetCellText(0).ToUtf8() == "<=") ++found;
    return found;
  };
  CSummaryReportType summary(nullptr);
  summary.SetFlag(CSummaryReportType::kShowDFTPoreSize, 1);
  EXPECT_EQ(dftTables(summary), 1u);
  summary.SetFlag(CSummaryReportType::kShowDFTPoreSize, 0);
  EXPECT_EQ(dftTables(summary), 0u);
  // The block is switched on again so that the zero found below is due to the failed run and not
  // to the flag.
  summary.SetFlag(CSummaryReportType::kShowDFTPoreSize, 1);
  own.GetModel().m_identifier = CStr(u"no such model");
  EXPECT_EQ(dftTables(summary), 0u) << "data set 0 failed";
}

// The interactive result graph: the curves of the calculation, then, once complete, two curves per imported
// pore data set, all of one style index.
TEST_F(DFTRunTest, InteractivePoreGraphWithImportedDataSets) {
  CGasAdsSample& sample = AddKernelSample("imported.smp", Distribution(20, 0.4));
  Options<CDFTPoreSizeReportType>(sample, "N2 at 77 K, slit pores", 3, true);
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
  for (const char16_t* name : {u"first", u"second"}) {
    CImportedPoreDataSet set;
    set.SetName(CStr(name));
    // Four widths bound three increments, and the 0.6 is the sum of 0.1, 0.2 and 0.3. The widths
    // are given from wide to narrow.
    set.SetArrays(CDoubleArray(std::vector<double>{300, 100, 50, 20}), CDoubleArray(std::vector<double>{0.1, 0.2, 0.3}),
                  0.0, 0.6);
    ASSERT_TRUE(options->GetImportedDataSets()->Add(set));
  }
  CDFTPoreSizeReportType type(nullptr);
  type.SetInteractive(true);
  CReportGraphData graph;
  type.SetUpResultGraphAxes(graph);
  // The first interactive call computes only data set 0, so the drawing that follows finds a
  // result but an unfinished sweep.
  type.DoInitReport(m_list, 1);
  type.DrawInteractivePoreGraph(graph, m_list);
  EXPECT_EQ(graph.GetCurves().size(), 2u) << "not complete: no imported data";
  // One call for the data set and 15 for the smoothing sweep make 16; the first was made above.
  for (int call = 0; call < 15; ++call) type.DoInitReport(m_list, 1);
  ASSERT_TRUE(type.IsComplete(m_list));
  type.DrawInteractivePoreGraph(graph, m_list);
  // Two curves of the calculation and two for each of the two imported sets. Drawing again
  // replaces the earlier two curves, or there would be eight.
  ASSERT_EQ(graph.GetCurves().size(), 6u);
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(graph.GetCurve(i)->markerShape, GetCurveMarker(2)) << i;
  EXPECT_EQ(graph.GetCurve(3)->GetYAxisId(), 3);
  EXPECT_FALSE(graph.GetCurve(2)->GetXColumn()->GetNumbers().empty());
}

// Both branches: the desorption points reversed, after the adsorption points below the first of them (not
// at its pressure: no pressure is fitted twice); no reference data in this mode.
TEST_F(DFTRunTest, BothBranchesJoinBelowTheDesorptionBranch) {
  const std::vector<double> adsorption{0.1, 0.2, 0.3, 0.4, 0.45, 0.6, 0.9};
  const std::vector<double> desorption{0.8, 0.6, 0.45};
  std::vector<double> p = adsorption;
  p.insert(p.end(), desorption.begin(), desorption.end());
  std::vector<double> q;
  // The quantities 10 to 100 number the points in order, so a quantity tells which branch it came
  // from: 0.45 is 50 in adsorption and 100 in desorption.
  for (size_t i = 0; i < p.size(); ++i) q.push_back(10.0 * static_cast<double>(i + 1));
  CGasAdsSample& sample = AddSample("loop.smp", p, q);
  // The first seven points are adsorption, the last three desorption.
  m_list.GetAt(0)->SetCounts(7, 3);
  CDFTPoreSizeReportType& own = Options<CDFTPoreSizeReportType>(sample, "N2 at 77 K, slit pores", 0, false);
  own.SetBranch(CDFTReportType::kBothBranches);
  own.SetReferenceFileName(CStr(u"loop.smp"));
  CDFTPoreSizeReportType type(nullptr);
  // The type object keeps its default branch; the branch set in the sample's options is the one
  // that counts.
  const SDFTCalcInput input = type.BuildCalcInput(*m_list.GetAt(0));
  std::vector<double> pressures;
  // Rounding to three decimals keeps differences in the last bits from failing the exact
  // comparison.
  for (double x : input.m_pressures1) pressures.push_back(std::round(x * 1000) / 1000);
  // The reversed desorption branch is 0.45, 0.6, 0.8. Only adsorption points below 0.45 go in
  // front, so the adsorption points at 0.45, 0.6 and 0.9 are left out and seven remain.
  EXPECT_EQ(pressures, (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.45, 0.6, 0.8}));
  EXPECT_EQ(input.m_quantities1.back(), 80.0);  // the desorption point at 0.8
  EXPECT_EQ(input.m_quantities1[4], 100.0);     // 0.45 from the desorption branch
  EXPECT_TRUE(input.m_pressures2.empty());
  own.SetBranch(CDFTReportType::kDesorption);
  EXPECT_EQ(type.BuildCalcInput(*m_list.GetAt(0)).m_pressures1.size(), 3u);
}

TEST_F(DFTRunTest, InteractiveSteppingAndTheSweep) {
  CGasAdsSample& first = AddKernelSample("a.smp", Distribution(20, 0.4));
  CGasAdsSample& second = AddKernelSample("b.smp", Distribution(40, 0.4));
  Options<CDFTPoreSizeReportType>(first, "N2 at 77 K, slit pores", 3, true);
  Options<CDFTPoreSizeReportType>(second, "N2 at 77 K, slit pores", 3, true);
  CDFTPoreSizeReportType type(nullptr);
  EXPECT_EQ(type.FindSmoothingIndex(0.5), type.GetRegularization().GetType());  // empty sweep
  type.SetInteractive(true);
  ASSERT_EQ(type.GetInstanceCount(m_list), 2);
  std::vector<std::pair<size_t, size_t>> counts;
  // Calls 1 and 2 compute the two data sets and calls 3 to 17 the fifteen sweep entries, one each;
  // the last call goes beyond that.
  for (int call = 0; call < 18; ++call) {
    ASSERT_TRUE(type.DoInitReport(m_list, 2));
    counts.emplace_back(type.GetCalcCount(), type.GetSweepCount());
  }
  EXPECT_EQ(counts[0], (std::pair<size_t, size_t>{1, 0}));
  EXPECT_EQ(counts[1], (std::pair<size_t, size_t>{2, 0}));
  EXPECT_EQ(counts[2], (std::pair<size_t, size_t>{2, 1}));
  EXPECT_EQ(counts[16], (std::pair<size_t, size_t>{2, 15}));
  EXPECT_EQ(counts[17], (std::pair<size_t, size_t>{1, 0})) << "the 18th call finds it complete and restarts";
  // The restart above already did the first step, so 16 more calls complete the 17.
  for (int call = 0; call < 16; ++call) type.DoInitReport(m_list, 2);
  ASSERT_TRUE(type.IsComplete(m_list));
  for (size_t k = 0; k < 15; ++k) EXPECT_EQ(type.GetSweep()[k]->m_lambda, type.GetRegularization().GetValueAt(k)) << k;
  EXPECT_EQ(type.FindSmoothingIndex(0.0011), 5u);
  EXPECT_EQ(type.FindSmoothingIndex(1e-9), 0u);
  // A value above the whole range gives 13, the largest fixed value, and not 14: the last entry is
  // the user's own value, 0.2 here, which is farther from 100.
  EXPECT_EQ(type.FindSmoothingIndex(100), 13u);
  // The selected entry becomes data set 0's result, shared.
  type.GetRegularization().SetType(9);
  type.UseSelectedSweepCalc();
  // The same object is compared, not equal numbers: the selected entry is handed over without a
  // new calculation.
  EXPECT_EQ(type.GetCalc(0), type.GetSweep()[9]);
  type.PopLastSweepCalc();
  EXPECT_EQ(type.GetSweepCount(), 14u);
  // The goodness-versus-smoothing curves: no point for the smoothing value 0.
  CReportGraphData graph;
  type.SetUpGoodnessVsSmoothingAxes(graph);
  type.FillGoodnessVsSmoothing(graph);
  ASSERT_NE(graph.GetCurve(0), nullptr);
  // Of the 14 entries left, the one for smoothing 0 gives no point, so 13 remain.
  EXPECT_EQ(graph.GetCurve(0)->GetXColumn()->GetNumbers().size(), 13u);
  // Fourteen points: the last (the user's value 0.2) goes in front of the first larger value.
  type.DoInitReport(m_list, 2);
  ASSERT_EQ(type.GetSweepCount(), 15u);
  type.FillGoodnessVsSmoothing(graph);
  const std::vector<double>& xs = graph.GetCurve(1)->GetXColumn()->GetNumbers();
  ASSERT_EQ(xs.size(), 14u);
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
  // Nine of the fixed values are below 0.2 and four above, so the user's point lands at index 9
  // although it was computed last.
  EXPECT_EQ(xs[9], 0.2);
}

TEST_F(DFTRunTest, FailuresPagesAndNotices) {
  AddKernelSample("a.smp", Distribution(20, 0.4));
  CGasAdsSample& overlay = AddKernelSample("b.smp", Distribution(20, 0.4));
  CDFTPoreSizeReportType type(nullptr);
  // No model chosen for either sample: status 1, only the error page.
  EXPECT_FALSE(type.DoInitReport(m_list, 0));
  ASSERT_TRUE(type.DoInitReport(m_list, 2));
  EXPECT_TRUE(type.HasErrors());
  EXPECT_FALSE(type.AreResultsValid());
  EXPECT_EQ(type.GetCalcCount(), 1u) << "no overlay after data set 0 failed";
  EXPECT_EQ(type.GetPartCount(), 1);
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name, type.GetResultTitle().Concat(u"  ").Concat(CStr::CStrFromId(8118)));
  const std::vector<std::string> errors = ErrorTexts(type);
  EXPECT_NE(std::find(errors.begin(), errors.end(), Id(5422)), errors.end());
  ASSERT_TRUE(type.GetModel().m_identifier.IsEmpty());
  EXPECT_NE(std::find(errors.begin(), errors.end(), Id(3349)), errors.end()) << "no model named in a blank";
  double value = 0;
  EXPECT_FALSE(type.GetSPCValue(138, value));

  // Data set 0 computes, the overlay's temperature misses its model: an error page, the results kept.
  Options<CDFTPoreSizeReportType>(*m_samples[0], "N2 at 77 K, slit pores", 0, false);
  Options<CDFTPoreSizeReportType>(overlay, "N2 at 77 K, slit pores", 0, false);
  // The temperature is changed in the overlay's record only, so data set 0 still matches the 77 K
  // model while the overlay does not.
  m_list.GetAt(1)->Record().m_analysisTemperature = 87.3;
  // Errors stay in the object from run to run. They are cleared so that the second list holds only
  // what the second run added.
  type.ClearErrors();
  ASSERT_TRUE(type.DoInitReport(m_list, 2));
  EXPECT_TRUE(type.HasErrors());
  EXPECT_TRUE(type.AreResultsValid());
  EXPECT_EQ(type.GetCalcCount(), 2u);
  EXPECT_EQ(type.GetCalc(1)->m_status, CDFTCalc::kTemperatureMismatch);
  EXPECT_EQ(type.GetPartCount(), 1 + 12);  // the error page and the enabled parts
  const std::vector<std::string> second = ErrorTexts(type);
  EXPECT_EQ(std::count(second.begin(), second.end(), Id(5422)), 0) << "the standing notice once per object";
  EXPECT_NE(std::find(second.begin(), second.end(), FormatId(7385, type.GetModel().m_identifier).ToUtf8()),
            second.end());
  EXPECT_EQ(std::count(second.begin(), second.end(), Id(5417)), 1);
  // Running again on the same object shows that the overlay notice, present in the list before, is
  // not given a second time.
  type.ClearErrors();
  ASSERT_TRUE(type.DoInitReport(m_list, 2));
  const std::vector<std::string> third = ErrorTexts(type);
  EXPECT_EQ(std::count(third.begin(), third.end(), Id(5417)), 0) << "overlay notice once";
  ASSERT_TRUE(type.GetSPCValue(139, value));
  EXPECT_EQ(value, type.GetCalc(0)->TotalVolume());
  EXPECT_FALSE(type.GetSPCValue(140, value));  // the surface-energy type's id
  EXPECT_TRUE(type.GetCalc(7)->m_widths.GetCount() == 0) << "beyond the results: a new empty engine";
}

TEST_F(DFTRunTest, SummaryRowsCurvesAndValidation) {
  CGasAdsSample& sample = AddKernelSample("a.smp", Distribution(20, 0.4));
  Options<CDFTPoreSizeReportType>(sample, "N2 at 77 K, slit pores", 0, false);
  CDFTPoreSizeReportType type(nullptr);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  const CDFTCalc& calc = *type.GetCalc(0);
  // No widths may be excluded at either end, as the row count of two below holds only for a fit
  // over the whole model range.
  ASSERT_FALSE(calc.m_narrowerExcluded);
  ASSERT_FALSE(calc.m_widerExcluded);
  CReportPageData page(u"p");
  CReportColumnTable table(&page, SUnitAwareText(CStr(u" ")), 5, 75, 775);
  type.FillPoreSummaryTable(table, calc);
  const CReportTableData* data = table.PlaceAfter(nullptr);
  ASSERT_EQ(data->GetColumn(1)->GetData()->GetCount(), 2u);  // "<=" and ">=" only
  EXPECT_EQ(data->GetColumn(1)->GetCellText(0).ToUtf8(), "<=");
  EXPECT_EQ(data->GetColumn(1)->GetCellText(1).ToUtf8(), ">=");
  SReportCurve curve;
  // These plot types draw nothing from a calculation: 1 stands for overlays, 8 for imported data,
  // and 11 has no curve here.
  for (int plotType : {1, 8, 11}) {
    CDFTReportType::AddResultCurve(curve, calc, plotType);
    EXPECT_TRUE(curve.IsEmpty(false)) << plotType;
  }
  CDFTReportType::AddResultCurve(curve, calc, 5);
  EXPECT_EQ(curve.GetYColumn()->GetNumbers().back(), calc.TotalVolume());
  SNamedDataSeries series(CStr(u"kept"));
  type.GetIncrementalDistribution(series, 3);
  // Only data set 0 exists, so index 3 must leave the series as it was, with its name kept and no
  // points added.
  EXPECT_EQ(series.name.ToUtf8(), "kept");
  EXPECT_TRUE(series.xs.empty());
  type.GetIncrementalDistribution(series, 0);
  EXPECT_EQ(series.xs.size(), 100u);
  // Validation over the sample's own range: a first point above 1/7600 or a last one above 0.9 flags.
  CDFTPoreSizeReportType& own = Options<CDFTPoreSizeReportType>(sample, "N2 at 77 K, slit pores", 0, false);
  struct SRange {
    double start, end;
    bool flagged;
  };
  // The sample runs from 5e-7 to 0.99. Up to 0.85 neither limit is crossed; up to 1.0 the last
  // point, 0.99, exceeds 0.9; from 0.05 the first point left is above 1/7600, about 0.00013.
  for (const SRange r : {SRange{0.0, 0.85, false}, SRange{0.0, 1.0, true}, SRange{0.05, 0.85, true}}) {
    own.GetPressureRange().Set(r.start, r.end, 1);
    EXPECT_EQ(type.CheckDFTData(m_list, nullptr), r.flagged) << r.start << " " << r.end;
  }
  CReportPageData validation(u"v");
  CReportLabelValueTable rows(&validation, SUnitAwareText(CStr()), 75, 775);
  // The range is still 0.05 to 0.85 from the last round, where only the first point is at fault.
  // The table nevertheless receives the rows of both checks.
  EXPECT_TRUE(type.CheckDFTData(m_list, &rows));
  EXPECT_EQ(rows.GetLabelData()->GetCount(), 6u);  // two checks of three rows
}

}  // namespace dft_test
