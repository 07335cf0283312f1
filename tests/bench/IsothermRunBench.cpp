// An isotherm report run: 26 data sets of 2,000 points prepared, tabulated and plotted with overlays.
#include <benchmark/benchmark.h>

#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/model/ReportPageData.h"

namespace {

// Times a whole isotherm report run: counting the instances, preparing the report and emitting
// each part to a page. One generated point series is given to 26 data sets that have no sample
// behind them. The list and the report type are made once and used again in each pass, with the
// overlay flag set on each plot.
constexpr size_t kPoints = 2000;
constexpr size_t kDataSets = 26;

// 1,400 points up and 600 down.
std::vector<CPressureData> IsothermPoints() {
  std::vector<CPressureData> points;
  for (size_t i = 0; i < kPoints; ++i) {
    // Rises from 0.001 at point 0 to 0.981 at point 1399, then falls from 0.9795 to 0.081 at point
    // 1999.
    const double p =
        i < 1400 ? 0.001 + 0.98 * static_cast<double>(i) / 1399.0 : 0.981 - 0.9 * static_cast<double>(i - 1399) / 600.0;
    CPressureData point;
    point.SetValue(kRelativeColumn, p);
    point.SetValue(kAbsoluteColumn, 760.0 * p);
    point.SetValue(kQuantityColumn, 100.0 * p / (1.0 + p));
    point.SetMinutes(static_cast<uint16_t>(i));
    points.push_back(point);
  }
  return points;
}

void BM_IsothermRun(benchmark::State& state) {
  const std::vector<CPressureData> points = IsothermPoints();
  GADList list;
  for (size_t n = 0; n < kDataSets; ++n) {
    auto set = std::make_unique<GAD>(nullptr);
    // Must match the split in IsothermPoints and add up to kPoints.
    set->SetCounts(1400, 600);
    set->CopyMainPoints(points);
    set->SetWholePointList(points);
    list.Add(std::move(set));
  }
  CIsothermReportType type(nullptr);
  for (int plot = 1; plot <= CIsothermReportType::kPlotCount; ++plot)
    type.GetPlotOptions(plot).SetFlag(kPlotOverlay, 1);
  for (auto _ : state) {
    const uint16_t count = type.GetInstanceCount(list);
    benchmark::DoNotOptimize(type.DoInitReport(list, count));
    // A new page for each pass, so emitted parts do not pile up.
    CReportPageData page(u"run");
    for (int part = 0; part < type.GetPartCount(); ++part) type.EmitPart(part, page, list, nullptr);
    benchmark::DoNotOptimize(page.begin());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDataSets * kPoints));
}
BENCHMARK(BM_IsothermRun)->Unit(benchmark::kMillisecond);

}  // namespace
