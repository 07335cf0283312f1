// Expansion of a target table into the instrument's list of 2,000 targets.
#include <vector>

#include <benchmark/benchmark.h>

#include "conditions/PressureTableBase.h"

namespace {

void BM_ExpandTargetsTo2000Points(benchmark::State& state) {
  // An adsorption run to 0.99 and a desorption run back, 1,000 intermediate targets each.
  std::vector<STargetStep> steps(2);
  steps[0].start = 0.001;
  steps[0].target = 0.99;
  steps[0].increment = (0.99 - 0.001) / 1000.0;
  steps[1].target = 0.01;
  steps[1].increment = (0.99 - 0.01) / 1000.0;
  SExpandedTargets out;
  for (auto _ : state) {
    ExpandTargetSteps(steps, out);
    benchmark::DoNotOptimize(out.relative.data());
  }
  state.counters["targets"] = static_cast<double>(out.relative.size());
}
BENCHMARK(BM_ExpandTargetsTo2000Points);

}  // namespace
