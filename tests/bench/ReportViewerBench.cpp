// The report viewer's exports of a 1,000-row table and of 20 pages of a 26-overlay graph to text, XML,
// workbook and PDF, and the printed pagination of a 20,000-row table.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/itemwin/ReportTableWin.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/viewer/ReportModelView.h"

namespace {

// Adds three number columns of the given length, each offset by its index so their values differ:
// row 999 of column 2 holds 2.999. The export and pagination benchmarks share it with different
// row counts.
void FillTable(CReportTableData& table, size_t rows) {
  table.SetRect({75, 0, 775, 100}, false);
  table.SetTitle(u"Isotherm");
  for (int c = 0; c < 3; ++c) {
    std::vector<double> values(rows);
    for (size_t i = 0; i < rows; ++i) values[i] = 0.001 * static_cast<double>(i) + c;
    auto column = CDataSetColumn::Create();
    column->SetNumbers(values.data(), values.size());
    table.AddColumn(u"Column", column)->width = 150;
  }
}

// Builds the model and view once, then times repeated exports to the same file. The registered
// cases differ only in the extension, which ends up in the file name, so that is what tells the
// exporter the format. The window system is shared state and is reset before and after, so that
// one case does not affect the next.
void BM_ExportTable(benchmark::State& state, const char* extension) {
  platform::win::System().Reset();
  auto model = std::make_shared<CReportModel>(u"Bench");
  FillTable(*model->AddPage(u"Table")->AddTableItem(), 1000);
  std::random_device random;
  // The random suffix keeps runs at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("viewerbench" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  const CFileSpec file(CStr::FromUtf8((folder / (std::string("report.") + extension)).string()));
  CReportModelView view(model, CFileSpec());
  for (auto _ : state) benchmark::DoNotOptimize(view.ExportReportModel(file));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  platform::win::System().Reset();
}
BENCHMARK_CAPTURE(BM_ExportTable, Txt, "txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportTable, Xml, "xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportTable, Xls, "xls")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportTable, Pdf, "pdf")->Unit(benchmark::kMillisecond);

// Each page: one graph of 26 overlaid curves of 200 points.
void FillGraphs(CReportModel& model) {
  for (int page = 0; page < 20; ++page) {
    CReportGraphData* graph = model.AddPage(u"Graph")->AddGraphItem(nullptr, 75, 775);
    graph->SetTitle(u"Overlays");
    // The ids 1 and 2 given to the axes are the ones AddCurve names below, which ties every curve
    // to this pair.
    graph->AddAxis(SReportGraphAxis::kBottom, 1, u"Relative pressure");
    graph->AddAxis(SReportGraphAxis::kLeft, 2, u"Quantity");
    for (int c = 0; c < 26; ++c) {
      SReportCurve* curve = graph->AddCurve(u"Overlay", 1, 2);
      // x runs from 0 to 0.995, and each curve starts 10 above the one before, so they overlap
      // without coinciding: curve 0 covers 0 to 99.5, curve 25 covers 250 to 349.5. In all the
      // model holds 20 * 26 * 200 = 104,000 points.
      for (int i = 0; i < 200; ++i) curve->AddPoint(i / 200.0, c * 10.0 + i * 0.5);
      curve->ApplyDefaultStyle(SReportCurve::kLine, c, 0);
    }
  }
}

// Follows the same steps as the table export, with a model of graphs alone, so the two sets of
// timings can be compared format by format.
void BM_ExportGraphs(benchmark::State& state, const char* extension) {
  platform::win::System().Reset();
  auto model = std::make_shared<CReportModel>(u"Bench");
  FillGraphs(*model);
  std::random_device random;
  const auto folder = std::filesystem::temp_directory_path() / ("viewerbench" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  const CFileSpec file(CStr::FromUtf8((folder / (std::string("graphs.") + extension)).string()));
  CReportModelView view(model, CFileSpec());
  for (auto _ : state) benchmark::DoNotOptimize(view.ExportReportModel(file));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  platform::win::System().Reset();
}
BENCHMARK_CAPTURE(BM_ExportGraphs, Txt, "txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportGraphs, Xml, "xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportGraphs, Xls, "xls")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportGraphs, Pdf, "pdf")->Unit(benchmark::kMillisecond);

void BM_PaginateTable(benchmark::State& state) {
  // The table is declared before the window that is given its address, so it is destroyed after
  // it.
  CReportTableData table;
  FillTable(table, 20000);
  CReportTableWin window;
  window.Attach(&table);
  platform::win::RecordingDeviceContext dc(600);
  // The second rectangle lies within the first, with the same width but only 600 to 6800 of its
  // height. Only pagination is timed: the table, window and device context are reused by every
  // pass.
  for (auto _ : state) benchmark::DoNotOptimize(window.Paginate(dc, {0, 0, 4958, 7015}, {0, 600, 4958, 6800}));
}
BENCHMARK(BM_PaginateTable)->Unit(benchmark::kMillisecond);

}  // namespace
