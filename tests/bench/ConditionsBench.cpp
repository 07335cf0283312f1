// Expansion of a target table into the instrument's list of 2,000 targets, and the quasi-equilibrium
// correction of 2,000 collected points.
#include <vector>

#include <benchmark/benchmark.h>

#include "conditions/parts/GasCollFreespace.h"
#include "conditions/pressure/PressureTableBase.h"
#include "gas/po/PoAndT.h"

namespace {

// Times two pieces of numeric work on about 2,000 entries each: turning two target steps into a
// full list, and correcting collected points from a free-space table at fixed temperatures. Inputs
// are built before the loops and the output containers are reused between passes, so the
// calculations dominate the time. The counters report how many entries really came out.
void BM_ExpandTargetsTo2000Points(benchmark::State& state) {
  // An adsorption run to 0.99 and a desorption run back, 1,000 intermediate targets each.
  std::vector<STargetStep> steps(2);
  steps[0].start = 0.001;
  steps[0].target = 0.99;
  // The range is cut into 1000 equal parts: 0.989 / 1000 = 0.000989 for each target.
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

class CFixedTemperatures : public CTemperatureInfo {
 public:
  double GetAmbientTemperature() const override { return 298.0; }
  double GetAnalysisTemperature() const override { return 77.35; }
};

void BM_ApplyQuasiEquilibriumTo2000Points(benchmark::State& state) {
  CGasCollFreespace record;
  record.SetMethodCode(CGasCollFreespace::kQuasiEquilibrium);
  record.SetEnteredFreeSpace(80.0, 25.0);
  // Gives 60 rows, for minutes 0 to 590; the last is {5.9, 591, 590}.
  for (uint16_t minute = 0; minute < 600; minute += 10)
    record.GetQuasiTable().Add({0.01 * minute, 1.0 + minute, minute});
  std::vector<double> quantities, pressures, results;
  std::vector<uint32_t> times;
  for (int i = 0; i < 2000; ++i) {
    quantities.push_back(0.01 * i);
    pressures.push_back(0.3 * (i + 1));
    // The times rise by 15000 a point, and the last, 1999 * 15000 = 29985000, fits easily in 32
    // bits.
    times.push_back(static_cast<uint32_t>(i) * 15000u);
  }
  const CFixedTemperatures temperatures;
  for (auto _ : state) {
    record.ApplyQuasiEquilibrium(results, quantities, pressures, times, 1.5, 2.0, 0.0075, temperatures, 6.2e-5, 0.1);
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["points"] = static_cast<double>(results.size());
}
BENCHMARK(BM_ApplyQuasiEquilibriumTo2000Points);

}  // namespace
