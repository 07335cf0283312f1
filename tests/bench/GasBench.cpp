// Z of the tabulated gas model along a pressure run, and the saturation-pressure fit.
#include <cmath>

#include <benchmark/benchmark.h>

#include "gas/models/GasCompressibilityTable.h"
#include "gas/po/PsatVsTDC.h"

namespace {

// Times the tabulated gas model and the saturation fit, the latter once for pressure and once for
// temperature. MakeGrid fills a pressure by temperature matrix from a simple formula, with Z equal
// to 1 at zero pressure and falling as pressure rises. The 250 by 150 grid spans 0 to 2490 and 60
// to 209, and both table benchmarks keep their lookups inside it.
CGasCompressibilityTable MakeGrid(uint32_t pressures, uint32_t temperatures) {
  CDoubleArray p;
  CDoubleArray t;
  for (uint32_t i = 0; i < pressures; ++i) p.Add(i * 10.0);
  for (uint32_t j = 0; j < temperatures; ++j) t.Add(60.0 + j);
  CDoubleMatrix z(pressures, temperatures);
  for (uint32_t i = 0; i < pressures; ++i)
    for (uint32_t j = 0; j < temperatures; ++j) z.SetAt(i, j, 1.0 - 1e-4 * p.GetAt(i) * 77.0 / t.GetAt(j));
  CGasCompressibilityTable table;
  table.SetGrid(p, t, z);
  return table;
}

void BM_TableZAlongAnIsotherm(benchmark::State& state) {
  CGasCompressibilityTable table = MakeGrid(250, 150);
  double p = 0;
  for (auto _ : state) {
    // Climbs in steps of 7.3 to at most 2407.3, then drops to 0.5.
    p = p > 2400 ? 0.5 : p + 7.3;
    benchmark::DoNotOptimize(table.GetCompressibilityFactor(p, 77.35));
  }
}
BENCHMARK(BM_TableZAlongAnIsotherm);

void BM_TableZScattered(benchmark::State& state) {
  CGasCompressibilityTable table = MakeGrid(250, 150);
  double x = 0.1;
  for (auto _ : state) {
    // Gives scattered but repeatable fractions below 1: 0.1 leads to 0.087, then to about 0.986.
    x = std::fmod(x * 7.77 + 0.31, 1.0);
    benchmark::DoNotOptimize(table.GetCompressibilityFactor(x * 2490, 60 + x * 149));
  }
}
BENCHMARK(BM_TableZScattered);

void BM_PsatFit(benchmark::State& state) {
  CPsatVsTDC table;
  double p = 0;
  for (auto _ : state) {
    table.PsatFromTable(p, 77.35);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_PsatFit);

void BM_TemperatureFromPsatFit(benchmark::State& state) {
  CPsatVsTDC table;
  double t = 0;
  for (auto _ : state) {
    table.TemperatureFromTable(t, 760.0);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_TemperatureFromPsatFit);

}  // namespace
