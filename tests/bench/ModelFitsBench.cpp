// The Freundlich, Temkin and Dubinin calculations on a 100-point micropore isotherm, one data set and
// 26 data sets (the sample and 25 overlays); the Astakhov exponent is searched.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "reports/isotherm/dubinin/DubininCalc.h"
#include "reports/isotherm/freundlich/FreundlichCalc.h"
#include "reports/isotherm/temkin/TemkinCalc.h"

namespace {

// A Dubinin-Astakhov isotherm (n 2.4) over p/p0 1e-7 to 0.99 at 760 mmHg, its quantities lightly rippled.
struct SDataSet {
  // The index moves the energy, 5.5 for the first set and 5.75 for the 26th, and the phase of the
  // ripple, so no two sets are alike.
  explicit SDataSet(int index) {
    for (int i = 0; i < 100; ++i) {
      // Evenly spaced in the logarithm: i = 0 gives 1e-7 and i = 99 gives 10^-0.01, about 0.977.
      // It must stay below 1, since a negative logarithm raised to the power 2.4 below would give
      // NaN.
      const double x = std::pow(10.0, -7.0 + 6.99 * i / 99.0);
      const double a = kDubininEnergyFactor * 77.35 * std::log10(1 / x) / (5.5 + 0.01 * index);
      // Dividing by 2.303, about ln 10, makes this power of ten equal to exp(-a^2.4).
      const double w = 300.0 * std::pow(10.0, -std::pow(a, 2.4) / 2.303) * (1 + 1e-3 * std::sin(i + index));
      relative.emplace_back(x, w);
      absolute.emplace_back(760.0 * x, w);
    }
  }
  std::vector<CHVPoint> relative;
  std::vector<CHVPoint> absolute;
};

std::vector<SDataSet> DataSets(int count) {
  std::vector<SDataSet> sets;
  for (int i = 0; i < count; ++i) sets.emplace_back(i);
  return sets;
}

void Counts(benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(26); }

void BM_FreundlichFit(benchmark::State& state) {
  const std::vector<SDataSet> sets = DataSets(static_cast<int>(state.range(0)));
  // Shared by all sets and passes, so the check after the loop sees only what the last call left.
  SFreundlichResult result;
  for (auto _ : state)
    for (const SDataSet& set : sets) benchmark::DoNotOptimize(FitFreundlich(set.absolute, {}, result));
  if (!result.valid) state.SkipWithError("the Freundlich fit failed");
}
BENCHMARK(BM_FreundlichFit)->Apply(Counts);

void BM_TemkinFit(benchmark::State& state) {
  const std::vector<SDataSet> sets = DataSets(static_cast<int>(state.range(0)));
  STemkinResult result;
  for (auto _ : state)
    for (const SDataSet& set : sets) benchmark::DoNotOptimize(FitTemkin(set.absolute, 77.35, {}, result));
  if (!result.valid) state.SkipWithError("the Temkin fit failed");
}
BENCHMARK(BM_TemkinFit)->Apply(Counts);

void BM_DubininBothMethods(benchmark::State& state) {
  const std::vector<SDataSet> sets = DataSets(static_cast<int>(state.range(0)));
  std::vector<SDubininInput> inputs;
  for (const SDataSet& set : sets) {
    SDubininInput input;
    input.densityFactor = 0.0015468;
    input.crossSection = 0.162;
    input.temperature = 77.35;
    input.affinity = 0.33;
    // Taken as p/p0, the limits 1e-6 and 0.1 enclose points 15 to 84, which is 70 of the 100.
    input.radushkevichMin = input.astakhovMin = 1e-6;
    input.radushkevichMax = input.astakhovMax = 0.1;
    input.isothermPoints = set.relative;
    input.pressurePoints = set.absolute;
    inputs.push_back(input);
  }
  SDubininMethods methods;
  methods.radushkevich = true;
  bool ok = true;
  for (auto _ : state) {
    CDubininCalc calc;
    for (const SDubininInput& input : inputs) {
      SDubininResults results(input.isothermPoints.size());
      std::vector<CStr> messages;
      // The call stands to the left of && so that it still runs after an earlier failure; with ok
      // first, later sets would be skipped and the timing would shrink.
      ok = calc.ComputeDataSet(input, methods, results, messages) && ok;
      benchmark::DoNotOptimize(results.daExponent);
    }
  }
  if (!ok) state.SkipWithError("a Dubinin calculation failed");
}
BENCHMARK(BM_DubininBothMethods)->Apply(Counts);

}  // namespace
