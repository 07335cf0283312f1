// The differential hysteresis report over 10 scans of a step kernel (90 pressures, 24 widths), each
// reaching a larger pressure: the scans' DFT fits with the differential map and its density and volume
// rows; the rows alone from given fits; the contour job of the density map by the system's Python.
#include <memory>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "calc/DFTModelWriter.h"
#include "common/PyWorkerPath.h"
#include "python/engine/PyEngine.h"
#include "reports/pore/hysteresis/ContourCalc.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/render/graph/ReportGraphData.h"

namespace {

// Times the hysteresis report at three depths: fits plus maps, maps from fits made beforehand, and
// the contour job on a finished density map. The shared bench holds a model read from a generated
// file and one quantity per model pressure. Fit cuts these to a scan's length and scales them, and
// Run feeds the fits to a report, which FillMap then turns into graph data. Comparing the first
// two benchmarks shows what the fitting costs.
struct SHysteresisBench {
  SHysteresisBench() {
    std::istringstream bytes(file.Bytes());
    model.Read(bytes);
    for (size_t i = 0; i < file.pressures.size(); ++i) {
      double q = 0;
      // Sums the kernel row over the widths with weights rising from 1 by 0.1 per width, up to 3.3
      // for the last of 24.
      for (size_t j = 0; j < file.widths.size(); ++j) q += file.kernel[i][j] * (1 + 0.1 * static_cast<double>(j));
      quantities.push_back(q);
    }
  }
  // Scan s reaches model pressure 60 + 3 s; its quantities grow by a twentieth per scan.
  std::shared_ptr<CDFTCalc> Fit(size_t s) {
    // An index into the 90 model pressures, so s must not exceed 9: scan 9 ends at index 87, while
    // scan 10 would need index 90, past the end.
    const size_t last = 60 + 3 * s;
    std::vector<double> p(file.pressures.begin(), file.pressures.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    std::vector<double> q(quantities.begin(), quantities.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    // Scan 0 keeps its quantities and scan 9 has them multiplied by 1.45, so the scans differ in
    // height as well as in length.
    for (double& v : q) v *= 1 + 0.05 * static_cast<double>(s);
    return std::make_shared<CDFTCalc>(model, p, q, 0, false);
  }
  void Run(CDiffHysteresisReport& report, const std::vector<std::shared_ptr<CDFTCalc>>& fits) const {
    // The benchmarks run one report again and again, so the results and errors of the last pass
    // must go before the scans are added.
    report.ResetResults();
    report.ClearErrors();
    for (uint32_t s = 0; s < fits.size(); ++s) report.AddScanResult(fits[s], s);
    report.FinishScans();
  }

  calctest::SDFTModelFile file = calctest::StepKernel(90, 24);
  CDFTModel model;
  std::vector<double> quantities;
};

SHysteresisBench& Bench() {
  // Built at the first call and shared by the three benchmarks, so the model is read once.
  static SHysteresisBench bench;
  return bench;
}

void BM_Hysteresis10ScansFitsAndMaps(benchmark::State& state) {
  SHysteresisBench& bench = Bench();
  CPyManager::Install(nullptr);
  CDiffHysteresisReport report(nullptr);
  for (auto _ : state) {
    std::vector<std::shared_ptr<CDFTCalc>> fits;
    for (size_t s = 0; s < 10; ++s) fits.push_back(bench.Fit(s));
    bench.Run(report, fits);
    for (int kind : {CDiffHysteresisReport::kDensityMap, CDiffHysteresisReport::kVolumeMap}) {
      CReportGraphData graph;
      report.FillMap(graph, kind, false);
      benchmark::DoNotOptimize(graph.GetMap());
    }
  }
  // Checked after the loop because the report receives its scans only inside it.
  if (!report.IsValid()) state.SkipWithError("the 10 scans give no differential map");
}
BENCHMARK(BM_Hysteresis10ScansFitsAndMaps)->Unit(benchmark::kMillisecond);

void BM_Hysteresis10ScansMapsOnly(benchmark::State& state) {
  SHysteresisBench& bench = Bench();
  CPyManager::Install(nullptr);
  std::vector<std::shared_ptr<CDFTCalc>> fits;
  for (size_t s = 0; s < 10; ++s) fits.push_back(bench.Fit(s));
  CDiffHysteresisReport report(nullptr);
  for (auto _ : state) {
    bench.Run(report, fits);
    for (int kind : {CDiffHysteresisReport::kDensityMap, CDiffHysteresisReport::kVolumeMap}) {
      CReportGraphData graph;
      report.FillMap(graph, kind, false);
      benchmark::DoNotOptimize(graph.GetMap());
    }
  }
  if (!report.IsValid()) state.SkipWithError("the 10 scans give no differential map");
}
BENCHMARK(BM_Hysteresis10ScansMapsOnly)->Unit(benchmark::kMicrosecond);

void BM_Hysteresis10ScansContourJob(benchmark::State& state) {
  SHysteresisBench& bench = Bench();
  CPyManager::Install(nullptr);
  std::vector<std::shared_ptr<CDFTCalc>> fits;
  for (size_t s = 0; s < 10; ++s) fits.push_back(bench.Fit(s));
  CDiffHysteresisReport report(nullptr);
  bench.Run(report, fits);
  CReportGraphData graph;
  report.FillMap(graph, CDiffHysteresisReport::kDensityMap, false);
  CPyEngine runner{testsupport::PythonWorkerOptions()};
  size_t polygons = 0;
  for (auto _ : state) {
    // The polygons are kept in the job, so each pass submits a new one.
    auto job = std::make_shared<CContourCalc>(*graph.GetMap());
    runner.Submit(job);
    // Wait returns a message, and an empty one means that the job succeeded.
    if (!runner.Wait(job).IsEmpty()) state.SkipWithError("the contour job failed");
    polygons = job->GetPolygons().size();
  }
  // A job can finish without a message and still yield no polygons, which would make its time
  // meaningless.
  if (polygons == 0) state.SkipWithError("no contour bands");
}
BENCHMARK(BM_Hysteresis10ScansContourJob)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
