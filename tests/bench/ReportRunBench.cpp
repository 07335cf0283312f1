// The data-set work of a report run: 26 data sets of 5,000 points each, with loops after the main
// isotherm, split into series and queried as the report types do.
#include <cmath>

#include <benchmark/benchmark.h>

#include "reports/framework/run/GAD.h"

namespace {

constexpr size_t kReportPoints = 5000;
constexpr size_t kReportDataSets = 26;

// A main isotherm of 2,000 points up and 1,000 down, then loops of 500 up and 500 down.
std::vector<CPressureData> LoopedPoints() {
  std::vector<CPressureData> points;
  auto add = [&](double p) {
    CPressureData point;
    point.SetValue(kRelativeColumn, p);
    point.SetValue(kAbsoluteColumn, 760.0 * p);
    point.SetValue(kQuantityColumn, 100.0 * p / (1.0 + p));
    points.push_back(point);
  };
  for (size_t i = 0; i < 2000; ++i) add(0.001 + 0.99 * static_cast<double>(i) / 1999.0);
  for (size_t i = 1; i <= 1000; ++i) add(0.991 - 0.9 * static_cast<double>(i) / 1000.0);
  while (points.size() < kReportPoints) {
    for (size_t i = 1; i <= 500 && points.size() < kReportPoints; ++i)
      add(0.091 + 0.8 * static_cast<double>(i) / 500.0);
    for (size_t i = 1; i <= 500 && points.size() < kReportPoints; ++i)
      add(0.891 - 0.8 * static_cast<double>(i) / 500.0);
  }
  return points;
}

void BM_ReportRunDataSets(benchmark::State& state) {
  const std::vector<CPressureData> whole = LoopedPoints();
  const std::vector<CPressureData> main(whole.begin(), whole.begin() + 3000);
  const CPressureRange range(0.05, 0.3, 1);
  for (auto _ : state) {
    GADList list;
    size_t found = 0;
    for (size_t n = 0; n < kReportDataSets; ++n) {
      auto set = std::make_unique<GAD>(nullptr);
      set->SetReportTypes({102, 103});
      set->SetCounts(2000, 1001);
      set->CopyMainPoints(main);
      set->SetWholePointList(whole);
      TPointPairs points;
      set->GetPointsInRange(points, kRelativeColumn, 103, range, kWholeIsotherm, true);
      double pressure = 0.2;
      double quantity = 0.0;
      set->FindQuantityAtPressure(pressure, quantity, 103, range, kAdsorptionBranch, true);
      found += points.size() + set->GetSeriesCount();
      list.Add(std::move(set));
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kReportDataSets * kReportPoints));
}
BENCHMARK(BM_ReportRunDataSets)->Unit(benchmark::kMillisecond);

}  // namespace
