// An analysis-conditions record with 1,000 target points written and read back.
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/pressure/PressureTable.h"

namespace {

// Fills a conditions record with a chosen number of target points and serializes it, then times
// how long such a record takes to write and to read. Both benchmarks start from bytes the record
// itself wrote, so they work on the same content, and that preparation stays outside the timed
// loops.
std::string ConditionsWithTargets(int count) {
  CGasAdsAnalysisCond cond(nullptr);
  CPressureTable& table = cond.GetPressureTable();
  table.RemoveAll();
  for (int i = 0; i < count; ++i) {
    CPressureData point;
    // Dividing by count leaves 0.99 itself unreached: with 1000 points the values run from 0.001
    // to 0.001 + 0.989 * 999 / 1000 = 0.989011.
    point.SetValue(1, 0.001 + 0.989 * i / count);
    table.Add(point);
  }
  std::ostringstream out;
  cond.Write(out);
  return out.str();
}

void BM_WriteConditionsWith1000Targets(benchmark::State& state) {
  CGasAdsAnalysisCond cond(nullptr);
  std::istringstream in(ConditionsWithTargets(1000));
  cond.Read(in);
  for (auto _ : state) {
    std::ostringstream out;
    cond.Write(out);
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_WriteConditionsWith1000Targets);

void BM_ReadConditionsWith1000Targets(benchmark::State& state) {
  const std::string bytes = ConditionsWithTargets(1000);
  CGasAdsAnalysisCond cond(nullptr);
  for (auto _ : state) {
    // Reading uses the stream up, so each pass needs a new one.
    std::istringstream in(bytes);
    benchmark::DoNotOptimize(cond.Read(in));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadConditionsWith1000Targets);

}  // namespace
