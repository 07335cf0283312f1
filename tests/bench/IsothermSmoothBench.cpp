// Isotherm smoothing of 100 and 600 low-pressure points, and 1000 target points written and read.
#include <cmath>
#include <sstream>

#include <benchmark/benchmark.h>

#include "conditions/IsothermSmooth.h"
#include "conditions/pressure/PressureData.h"

namespace {

// A Langmuir-like isotherm below 0.1 of Po = 760 mmHg, with a little alternating noise.
CHVPointList LowPressureIsotherm(int count) {
  CHVPointList points;
  for (int i = 0; i < count; ++i) {
    // The noise shifts the pressure and the quantity is computed from the shifted pressure, so the
    // points slide along the curve. With 100 points the first is 0.76 * 0.999 = 0.759 mmHg and the
    // pressures keep rising; with 600 the step near the end is smaller than the noise.
    const double p = 76.0 * (i + 1) / count * (1.0 + ((i % 2) != 0 ? 1e-3 : -1e-3));
    points.Add(CHVPoint(p, 100.0 * p / (1.0 + p)));
  }
  return points;
}

void BM_Smooth(benchmark::State& state) {
  const CHVPointList points = LowPressureIsotherm(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh copy gives each pass the same raw points; copying is timed too.
    CHVPointList work = points;
    CIsothermSmooth smooth;
    benchmark::DoNotOptimize(smooth.Smooth(760.0, work));
  }
}
BENCHMARK(BM_Smooth)->Arg(100)->Arg(600);

void BM_TargetPointsWriteRead(benchmark::State& state) {
  std::vector<CPressureData> points(1000);
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].SetValue(1, 0.001 * double(i));
    points[i].SetAssignedId(103, true);
  }
  for (auto _ : state) {
    std::stringstream bytes;
    for (const auto& point : points) point.WritePoint(bytes);
    // One object takes all 1000 reads in turn.
    CPressureData read;
    for (size_t i = 0; i < points.size(); ++i) read.ReadPoint(bytes);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_TargetPointsWriteRead);

}  // namespace
