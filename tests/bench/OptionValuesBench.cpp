// The option value records: importing 25 pore data sets of 10,000 pairs each, and the report curves of a
// distribution of 10,000 points.
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/numbers/UnitSelection.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/render/graph/ReportCurve.h"

namespace {

constexpr int kPairs = 10000;

// A cumulative intrusion curve falling from 100 µm to 3 nm.
std::string DataSetText(int index) {
  std::string text = "Set " + std::to_string(index) + " (nm, cm3/g, Cumulative)\n";
  for (int i = 0; i < kPairs; ++i) {
    const double size = 100000.0 * std::pow(3.0 / 100000.0, static_cast<double>(i) / (kPairs - 1));
    text += std::to_string(size) + "\t" + std::to_string(0.8 * i / (kPairs - 1)) + "\n";
  }
  return text;
}

void BM_ImportPoreDataText(benchmark::State& state) {
  std::string source;
  for (int i = 0; i < 25; ++i) source += DataSetText(i);
  for (auto _ : state) {
    CImportedPoreDataSetList list;
    CStr error;
    const uint32_t count = list.ImportText(source, u"bench", error);
    if (count != 25 || list.GetAt(24)->GetSizes().GetCount() != static_cast<uint32_t>(kPairs)) {
      state.SkipWithError("the import did not take 25 data sets of 10000 pairs");
      break;
    }
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_ImportPoreDataText)->Unit(benchmark::kMillisecond);

void BM_FillPoreCurve(benchmark::State& state) {
  CDoubleArray sizes;
  CDoubleArray increments;
  for (int i = 0; i < kPairs; ++i) sizes.Add(1e6 * std::pow(30.0 / 1e6, static_cast<double>(i) / (kPairs - 1)));
  for (int i = 0; i + 1 < kPairs; ++i) increments.Add(1e-4);
  CImportedPoreDistribution distribution(sizes, increments);
  SReportCurve curve;
  curve.SetColumn(SReportCurve::kSlotX, CDataSetColumn::Create(), 0);
  curve.SetColumn(SReportCurve::kSlotY, CDataSetColumn::Create(), 1);
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    distribution.FillCurve(curve, mode, GetUT_SmallLength(), true, false);
    if (curve.GetXColumn()->GetCount() + 1 < static_cast<size_t>(kPairs)) {
      state.SkipWithError("the curve lacks points");
      break;
    }
  }
}
BENCHMARK(BM_FillPoreCurve)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
