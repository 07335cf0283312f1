// The heat-of-adsorption calculation: 1000 isosteres over 20 Langmuir isotherms of 60 points.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "reports/editors/hoa/HOAReport.h"

namespace {

// Times the report's Calculate over 20 made-up isotherms. They reach the report as sample files:
// small files are written to a temporary folder, and an installed reader answers for each with the
// isotherm whose index is kept under its path. Reader and folder are gone before the timed loop
// starts.
void BM_HOAThousandIsosteresOverTwentyIsotherms(benchmark::State& state) {
  std::vector<NGasNotebook::SSampleIsotherm> isotherms;
  for (int t = 0; t < 20; ++t) {
    NGasNotebook::SSampleIsotherm iso;
    iso.m_temperature = 77 + 2.0 * t;
    // b falls from about 0.015 at temperature 77 to about 6.5e-6 at 115, so a warmer isotherm
    // needs more pressure for the same quantity.
    const double b = 1e-12 * std::exp(15.0 / (0.00831441 * iso.m_temperature));
    for (int i = 1; i <= 60; ++i) {
      const double q = 0.2 * i;
      // The Langmuir equation solved for pressure; q ends at 12, below the capacity of 13, which
      // keeps the divisor positive.
      iso.m_points.emplace_back(q / ((13 - q) * b), q);
    }
    isotherms.push_back(iso);
  }
  // Sample files whose isotherms come from the table above.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("hoa-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::map<std::string, size_t> index;
  NGasNotebook::CIso::SetSampleReader([&](const CFileSpec& file, NGasNotebook::SSampleIsotherm& iso) {
    iso = isotherms[index.at(file.GetFullPath().ToUtf8())];
    return static_cast<int>(NGasNotebook::kIsoUsable);
  });
  CHOAReport report;
  CStr messages;
  for (size_t i = 0; i < isotherms.size(); ++i) {
    const fs::path path = dir / ("s" + std::to_string(i) + ".SMP");
    std::ofstream(path) << "sample";
    index[path.string()] = i;
    report.GetIsotherms().AddSampleFile(CFileSpec(CStr::FromUtf8(path.string())), messages);
  }
  // The reader captures locals by reference, so it must not stay installed after this function
  // returns.
  NGasNotebook::CIso::SetSampleReader(nullptr);
  fs::remove_all(dir);
  // Lies within the 0.2 to 12 covered by each isotherm.
  report.SetQuantities(0.5, 11.5, 1000);
  if (report.GetIsotherms().GetCount() != 20) state.SkipWithError("isotherms not added");
  for (auto _ : state) benchmark::DoNotOptimize(report.Calculate());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HOAThousandIsosteresOverTwentyIsotherms)->Unit(benchmark::kMillisecond);

}  // namespace
