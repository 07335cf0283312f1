// The fluid-property evaluator: Z on the vapour side and the saturation curve of nitrogen and carbon
// dioxide (the latter with its critical-region terms).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "platform/fluid/Fluid.h"
#include "platform/fluid/FluidFile.h"

namespace {

// Times three property lookups on fluids read from .fld files: Z from a vapour density, and
// saturation by temperature and by pressure. LoadFluid joins the stem to the fluid folder, parses
// the file and throws the reader's message on failure. Each benchmark loads its fluid before the
// loop, then changes its input from pass to pass, so parsing stays untimed and the result covers a
// range of states.
platform::fluid::Fluid LoadFluid(const std::string& stem) {
  const auto path = std::filesystem::path(ALDRANE_FLUID_DIR) / (stem + ".fld");
  platform::fluid::FluidEquation equation;
  std::string error;
  if (!platform::fluid::ReadFluidFile(path.string(), equation, error)) throw std::runtime_error(error);
  return platform::fluid::Fluid(std::move(equation));
}

void BM_FluidCompressibility(benchmark::State& state, const std::string& stem, double temperature) {
  const auto fluid = LoadFluid(stem);
  double pressure = 1;
  for (auto _ : state) {
    const auto rho = fluid.VapourDensity(temperature, pressure);
    // The density can come back without a value; -1 then stands in for Z.
    benchmark::DoNotOptimize(rho ? fluid.Compressibility(temperature, *rho) : -1);
    pressure = pressure < 100 ? pressure * 1.1 : 1;
  }
}

void BM_FluidSaturationPressure(benchmark::State& state, const std::string& stem) {
  const auto fluid = LoadFluid(stem);
  const auto& eq = fluid.Equation();
  double f = 0;
  for (auto _ : state) {
    // f is the fraction of the way from triple to critical temperature. It stays below 0.97, so
    // the critical point itself is not reached.
    const double t = eq.tripleTemperature + f * (eq.criticalTemperature - eq.tripleTemperature);
    benchmark::DoNotOptimize(fluid.SaturationAtTemperature(t));
    f = f < 0.95 ? f + 0.01 : 0;
  }
}

void BM_FluidSaturationTemperature(benchmark::State& state, const std::string& stem) {
  const auto fluid = LoadFluid(stem);
  double p = 20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fluid.SaturationAtPressure(p));
    // Runs from 20 up to about 3,297 in 29 values, then starts again.
    p = p < 3000 ? p * 1.2 : 20;
  }
}

BENCHMARK_CAPTURE(BM_FluidCompressibility, N2_77K, std::string("N2"), 77.35);
BENCHMARK_CAPTURE(BM_FluidCompressibility, He_77K, std::string("He"), 77.35);
BENCHMARK_CAPTURE(BM_FluidCompressibility, CO2_273K, std::string("CO2"), 273.15);
BENCHMARK_CAPTURE(BM_FluidSaturationPressure, N2, std::string("N2"));
BENCHMARK_CAPTURE(BM_FluidSaturationPressure, CO2, std::string("CO2"));
BENCHMARK_CAPTURE(BM_FluidSaturationTemperature, N2, std::string("N2"));

}  // namespace
