// What the report-type benchmarks share: the samples of a world in a scratch folder with a list of the first
// sample's data set and one of all of them, and the timing of a type's DoInitReport over either list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "reports/framework/run/GAD.h"
#include "sample/document/GasAdsSample.h"

namespace report_bench {

struct SReportWorldData {
  // The type T of the list's first data set.
  template <typename T>
  T& Own(const GADList& list) const {
    return *dynamic_cast<T*>(list.GetAt(0)->FindReportType(T::kReportTypeId));
  }
  // The lists emptied, the samples closed and the folder removed; each world's destructor calls it first.
  void Release() {
    one.RemoveAll();
    all.RemoveAll();
    samples.clear();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::filesystem::path folder;
  std::vector<std::unique_ptr<CGasAdsSample>> samples;
  GADList one;
  GADList all;
};

// DoInitReport of the type T over one data set (argument 1) or all of them, the points of each counted.
template <typename T>
void TimeInitReport(benchmark::State& state, const SReportWorldData& world, size_t pointsPerSet) {
  const GADList& list = state.range(0) > 1 ? world.all : world.one;
  T& type = world.Own<T>(list);
  const auto count = static_cast<uint16_t>(list.GetCount());
  if (!type.DoInitReport(list, count)) state.SkipWithError("the calculation failed");
  for (auto _ : state) benchmark::DoNotOptimize(type.DoInitReport(list, count));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count * pointsPerSet));
}

}  // namespace report_bench
