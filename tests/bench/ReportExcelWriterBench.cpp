/*
 * Times building a worksheet of the greatest height cell by cell and saving it as a workbook. Each
 * pass makes a new writer on the same path, so the time covers both filling and saving.
 */
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "reports/render/export/ReportExcelWriter.h"

namespace {

namespace fs = std::filesystem;

// A full-height worksheet: 65,536 rows of a text column and three number columns, saved to a file.
void BM_FullHeightSheet(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / ("aldrane-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const CStr path = CStr::FromUtf8((folder / "sheet.xls").string());
  for (auto _ : state) {
    CReportExcelWriter writer(path);
    writer.AddSheet(CStr(u"Isotherm"));
    // kMaxRow is the last row index, not a count, hence <=.
    for (uint32_t row = 0; row <= CReportExcelWriter::kMaxRow; ++row) {
      writer.SetCellText(row, 0, CStr(u"Point"));
      writer.SetCellNumber(row, 1, row * 0.001);
      writer.SetCellNumber(row, 2, row * 1.5e-3 + 0.25);
      // The + 1 avoids dividing by zero in row 0.
      writer.SetCellNumber(row, 3, 1.0 / (row + 1));
    }
    if (!writer.Save()) state.SkipWithError("the workbook was not saved");
  }
  state.SetItemsProcessed(state.iterations() * 65536 * 4);
  fs::remove_all(folder);
}
BENCHMARK(BM_FullHeightSheet)->Name("65,536-row sheet")->Unit(benchmark::kMillisecond);

}  // namespace
