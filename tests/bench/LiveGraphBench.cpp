// The live isotherm's rebuild after an answer: every curve point of a 2,000-point sample taken from its
// collected data, converted to display units and handed to the graph, which lays itself out again.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "instrument/analysis/AnalysisStateGraphView.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "persistence/files/FileManager.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"

namespace {

void BM_LiveGraphRebuild(benchmark::State& state) {
  char pattern[] = "/tmp/livegraphbench-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  CreateFileManager(u"Aldrane K618");
  RegisterGasAdsSubsetTypes();
  const CFileSpec file(CStr::FromUtf8(folder + "/live.SMP"));
  { CGasAdsSample(file, kHVIEditing).SaveAsFile(CFileSpec()); }
  {
    auto samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    samples->AssignSampleFile(1, file);
    CGasAdsCollectedData& data = *samples->GetGasSamplePtr(1)->GetCollectedData();
    data.SetPortNumber(2);
    data.BeginUpdate();
    for (uint32_t i = 0; i < 2000; ++i) data.GetPressureTable().SetPoint(i, 0.38 * (i + 1), 0.038 * (i + 1), 1, true);
    data.EndUpdate();
    CGasReviewState step(nullptr, nullptr, samples);
    auto* graph = new CGasAnalysisStateGraphView(nullptr, &step, {0, 0, 800, 600});
    for (auto _ : state) graph->RebuildCurves();
    const auto column = graph->GetGraph().GetCurve(1)->GetXColumn();
    if (!column || column->GetNumbers().size() != 2000) state.SkipWithError("the curve lacks the points");
    delete graph;
  }
  DestroyFileManager();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LiveGraphRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
