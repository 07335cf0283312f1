// The data a gas-adsorption user report hands a part's script: copied from 9 data sets (the sample and 8
// overlays) of 1,000 points each, and turned into the parameter dictionary of the job.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "python/gasads/UDRGasScript.h"

namespace {

using NGasAds::CPyScript;

constexpr int kPoints = 1000;
constexpr int kDataSets = 9;

std::unique_ptr<GADList> MakeList() {
  auto list = std::make_unique<GADList>();
  for (int d = 0; d < kDataSets; ++d) {
    auto set = std::make_unique<GAD>(nullptr);
    std::vector<CPressureData> points;
    for (int i = 0; i < kPoints; ++i) {
      // Runs from 0.001 to 0.99001 and stays below 1, so the division by 1 - x below remains
      // finite. The product with 0.99 comes first, which keeps i / kPoints from being an integer
      // division.
      const double x = 0.001 + 0.99 * i / kPoints;
      CPressureData point = CPressureData::CPressureDataValues(760.0 * x, x, x, 1.0, 0);
      // The data set's index shifts the whole curve, so at x = 0.5 set 0 has 50 and set 8 has 58,
      // and no two sets carry equal quantities.
      point.SetValue(kQuantityColumn, 50.0 * x / (1.0 - x) + d);
      points.push_back(point);
    }
    set->CopyMainPoints(points);
    set->SetCounts(kPoints, 0);
    set->Record().m_analysisTemperature = 77.35;
    list->Add(std::move(set));
  }
  return list;
}

void BM_UDRDataCopiedForAPart(benchmark::State& state) {
  const std::unique_ptr<GADList> list = MakeList();
  const NGasAds::TUDRReportRequests requests = {{103, u"bet"}, {105, u"tplot"}};
  for (auto _ : state) {
    // The job is constructed inside the loop because its constructor does the copying that is
    // being timed. The list itself is made only once.
    CPyScript job(std::make_shared<CUDRSubReport>(), u"Part 1 : ", requests, CPressureRange(), *list, kDataSets,
                  u"import hvl");
    benchmark::DoNotOptimize(job.GetData().size());
  }
  // A separate job after the loop looks at the last of the nine sets, index 8, so the check fails
  // if copying stops at the sample or at an earlier overlay.
  if (CPyScript(std::make_shared<CUDRSubReport>(), u"", requests, CPressureRange(), *list, kDataSets, u"")
          .GetData()[kDataSets - 1]
          ->relativePressures.size() != static_cast<size_t>(kPoints))
    state.SkipWithError("the overlays' points were not copied");
}
BENCHMARK(BM_UDRDataCopiedForAPart)->Unit(benchmark::kMillisecond);

void BM_UDRParametersOfAPart(benchmark::State& state) {
  const std::unique_ptr<GADList> list = MakeList();
  // One job serves all passes, so copying the points stays out of the timing and only the building
  // of the dictionary is measured.
  CPyScript job(std::make_shared<CUDRSubReport>(), u"Part 1 : ", {{103, u"bet"}}, CPressureRange(), *list, kDataSets,
                u"import hvl");
  size_t overlays = 0;
  for (auto _ : state) {
    CPyValue parameters = CPyValue::Dict();
    job.FillParameters(parameters);
    overlays = parameters.Find("Overlay")->Entries().size();
    benchmark::DoNotOptimize(overlays);
  }
  // Set 0 is the sample itself, which leaves 8 of the 9 sets as overlays.
  if (overlays != kDataSets - 1) state.SkipWithError("the overlays are not in the parameters");
}
BENCHMARK(BM_UDRParametersOfAPart)->Unit(benchmark::kMillisecond);

}  // namespace
