// The calculation engines on N2-77 K-like isotherms of 40, 70 and 130 points.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "calc/BETCalculation.h"
#include "calc/DFTModelWriter.h"
#include "calc/IsostereCalc.h"
#include "calc/pores/BJHCalc.h"
#include "calc/pores/DFTCalc.h"
#include "calc/pores/HKCalc.h"
#include "calc/ThicknessFunction.h"
#include "calc/TPlotCalc.h"

namespace {

// A type IV isotherm: BET multilayer below 0.35, capillary condensation near 0.7, a plateau after.
struct SIsotherm {
  explicit SIsotherm(int count) {
    for (int i = 0; i < count; ++i) {
      // Runs from 0 to 1 inclusive, so count has to be at least 2 or the division is by zero.
      const double f = static_cast<double>(i) / (count - 1);
      // The first 30% of the points are spaced logarithmically from 1e-6 to 0.05 and the rest
      // evenly up to 0.995; both branches give 0.05 at f = 0.3. For example f = 0.15 gives 1e-6 *
      // sqrt(50000), about 2.2e-4, and f = 0.65 gives 0.5225. The pressures therefore ascend,
      // which BM_HK relies on.
      const double p = f < 0.3 ? 1e-6 * std::pow(0.05 / 1e-6, f / 0.3) : 0.05 + (0.995 - 0.05) * (f - 0.3) / 0.7;
      // The BET equation with a monolayer of 100 and C = 120, but with 1 - 0.6p in place of 1 - p,
      // so the uptake stays moderate as p nears 1.
      const double bet = 100 * 120 * p / ((1 + 119 * p) * (1 - 0.6 * p));
      pressures.push_back(p);
      // The condensation step is a logistic curve of height 250: it adds 125 at p = 0.7 and nearly
      // all of the 250 at the top pressure.
      quantities.push_back(bet + 250 / (1 + std::exp(-(p - 0.7) * 30)));
    }
  }
  std::vector<double> pressures;
  std::vector<double> quantities;
};

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(40)->Arg(70)->Arg(130); }

void BM_BET(benchmark::State& state) {
  const SIsotherm iso(static_cast<int>(state.range(0)));
  SBETInput in;
  for (size_t i = 0; i < iso.pressures.size(); ++i) {
    in.m_relativePressures.Add(iso.pressures[i]);
    in.m_quantities.Add(iso.quantities[i]);
    const bool fit = iso.pressures[i] >= 0.05 && iso.pressures[i] <= 0.3;
    // Points from 0.05 to 0.3 get 7 and the others 3, so the two groups differ only in the bit of
    // value 4.
    in.m_flags.Add(static_cast<uint16_t>(fit ? 7 : 3));
  }
  for (auto _ : state) {
    CNumBETCalculation bet(in);
    benchmark::DoNotOptimize(bet.m_surfaceArea);
    benchmark::DoNotOptimize(bet.m_selectedRouquerol);
  }
}
BENCHMARK(BM_BET)->Apply(Sizes);

void BM_TPlot(benchmark::State& state) {
  const SIsotherm iso(static_cast<int>(state.range(0)));
  const CThicknessFunction hj(CThicknessFunction::kHarkinsJura);
  // The input takes the thickness function by address, so hj has to live as long as the input is
  // used.
  STPlotInput in{iso.pressures, iso.quantities, 0.0015468, &hj, 3.5, 5.0, 400, 1.0};
  for (auto _ : state) {
    CTPlotCalc calc(in);
    benchmark::DoNotOptimize(calc.m_externalArea);
  }
}
BENCHMARK(BM_TPlot)->Apply(Sizes);

// One body serves all the BJH registrations below: method 1 is registered under the BJH names and
// 0 under the DH ones, and the correction is passed through unchanged.
void BM_BJH(benchmark::State& state, uint8_t method, CBJHCalc::ECorrection correction) {
  const SIsotherm iso(static_cast<int>(state.range(0)));
  const CThicknessFunction halsey(CThicknessFunction::kHalsey);
  SBJHInput in;
  in.m_pressures = iso.pressures;
  in.m_quantities = iso.quantities;
  in.m_thickness = &halsey;
  in.m_bjhMethod = method;
  in.m_correction = correction;
  in.m_densityFactor = 0.0015468;
  in.m_kelvinConstant = 9.53;
  in.m_maxDiameter = 3000;
  in.m_minDiameter = 17;
  for (auto _ : state) {
    CBJHCalc calc(in);
    benchmark::DoNotOptimize(calc.m_totalVolume);
  }
}
BENCHMARK_CAPTURE(BM_BJH, BJH, uint8_t{1}, CBJHCalc::kNone)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BJH, DH, uint8_t{0}, CBJHCalc::kNone)->Apply(Sizes);
// Many points: the peels' time grows with the points, not their square.
void ManyPoints(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_BJH, BJHMany, uint8_t{1}, CBJHCalc::kNone)->Apply(ManyPoints);
BENCHMARK_CAPTURE(BM_BJH, ThinningCoreMany, uint8_t{1}, CBJHCalc::kThinningCore)->Apply(ManyPoints);
BENCHMARK_CAPTURE(BM_BJH, DHMany, uint8_t{0}, CBJHCalc::kNone)->Apply(ManyPoints);

void BM_HK(benchmark::State& state) {
  const SIsotherm iso(static_cast<int>(state.range(0)));
  SHKInput in;
  in.m_pressures = iso.pressures;
  in.m_quantities = iso.quantities;
  in.m_adsorbent = {3.4, 2.917, 3.845e15, 1.02e-24, 1.35e-29};
  in.m_adsorbate = {3.0, 2.574, 6.7e14, 1.46e-24, 2.0e-29};
  in.m_temperature = 77.35;
  in.m_densityFactor = 0.0015468;
  // The pore model and the correction switch are the second and third benchmark arguments, after
  // the point count.
  in.m_poreModel = static_cast<int32_t>(state.range(1));
  in.m_chengYang = static_cast<uint8_t>(state.range(2));
  // The Langmuir fit of the correction takes the points of its own range, below p/p0 0.2.
  for (size_t i = 0; i < iso.pressures.size(); ++i) {
    // Stopping at the first pressure above 0.2 is enough because the isotherm's pressures ascend.
    if (iso.pressures[i] > 0.2) break;
    in.m_fitPressures.push_back(iso.pressures[i]);
    in.m_fitQuantities.push_back(iso.quantities[i]);
  }
  // One untimed calculation proves that the correction finds a fit; without it a run labelled as
  // corrected could time the plain calculation.
  if (in.m_chengYang != 0 && CHKCalc(in).m_langmuirFitted == 0) {
    state.SkipWithError("the Cheng-Yang correction was not applied");
    return;
  }
  for (auto _ : state) {
    CHKCalc calc(in);
    benchmark::DoNotOptimize(calc.m_medianWidth);
  }
}
// All combinations are run: 3 point counts, 3 models and the correction off and on make 18
// benchmarks.
BENCHMARK(BM_HK)->ArgsProduct({{40, 70, 130}, {0, 1, 2}, {0, 1}})->ArgNames({"points", "model", "chengYang"});

void BM_Isostere(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<SIsotherm> isotherms;
  const double temperatures[] = {273.15, 283.15, 298.15};
  for (double t : temperatures) {
    SIsotherm iso(count);
    // Turns relative pressures into absolute ones that shift with temperature while the quantities
    // stay the same. At 273.15 the exponent is 0 and the factor 760; at 298.15 the exponent is
    // about 0.614, so the pressures are about 1.85 times higher. At a given quantity ln p is thus
    // a straight line in 1/T with slope -2000.
    for (double& p : iso.pressures) p *= 760 * std::exp(-2000 * (1 / t - 1 / 273.15));
    isotherms.push_back(iso);
  }
  for (auto _ : state) {
    // The input is built inside the loop, so the time includes adding the three isotherms.
    SIsostereInput in(150);
    for (size_t k = 0; k < isotherms.size(); ++k)
      in.AddIsotherm(isotherms[k].pressures, isotherms[k].quantities, temperatures[k]);
    CIsostereCalc calc(in);
    benchmark::DoNotOptimize(calc.m_slope);
  }
}
BENCHMARK(BM_Isostere)->Apply(Sizes);

// DFT fits on a kernel of 100 widths by 100 pressures, with λ = 0 and λ > 0 log-spaced.
struct SDFTBench {
  SDFTBench() : file(calctest::StepKernel(100, 100, 3.5, 300)) {
    std::vector<double> areas;
    // A bell curve in the logarithm of the width, 40 high and centred at exp(3.2), about 24.5.
    for (double w : file.widths) areas.push_back(40 * std::exp(-std::pow((std::log(w) - 3.2) / 0.6, 2)));
    for (const std::vector<double>& row : file.kernel) {
      double sum = 0;
      // Each kernel row belongs to one pressure and each column to one width, so the sum is the
      // quantity that this distribution would adsorb there. The fits therefore work on data the
      // kernel can reproduce.
      for (size_t j = 0; j < row.size(); ++j) sum += row[j] * areas[j];
      quantities.push_back(sum);
    }
    // The dual fit names its model by path, so the kernel must also be on disk; the process id
    // keeps parallel runs from overwriting or deleting each other's file.
    path = std::filesystem::temp_directory_path() / ("calcbench" + std::to_string(::getpid()) + ".DF2");
    std::ofstream(path, std::ios::binary) << file.Bytes();
  }
  ~SDFTBench() { std::filesystem::remove(path); }
  calctest::SDFTModelFile file;
  std::vector<double> quantities;
  std::filesystem::path path;
};

void BM_DFT(benchmark::State& state, double lambda, bool dual) {
  // Made once and shared by the four registrations; the file is removed when the program ends.
  static const SDFTBench bench;
  std::istringstream bytes(bench.file.Bytes());
  CDFTModel model;
  model.Read(bytes);
  SDFTInput in;
  in.m_pressures1 = bench.file.pressures;
  in.m_quantities1 = bench.quantities;
  in.m_model1 = SDFTModelHeader(CStr::FromUtf8(bench.path.string()));
  in.m_gas1 = u"N2";
  in.m_temperature1 = 77.3;
  if (dual) {
    // The second data set repeats the first, gas and model included, so the dual fit has twice the
    // data but no conflict between its halves.
    in.m_pressures2 = in.m_pressures1;
    in.m_quantities2 = in.m_quantities1;
    in.m_model2 = in.m_model1;
    in.m_gas2 = in.m_gas1;
    in.m_temperature2 = in.m_temperature1;
  }
  in.m_regularisation = lambda;
  // Logarithmic spacing goes with a positive smoothing value only, here and in the single fit
  // below.
  in.m_logSpacing = lambda > 0;
  for (auto _ : state) {
    if (dual) {
      CDFTCalc calc(in);
      benchmark::DoNotOptimize(calc.m_roughness);
    } else {
      CDFTCalc calc(model, bench.file.pressures, bench.quantities, lambda, lambda > 0);
      benchmark::DoNotOptimize(calc.m_roughness);
    }
  }
}
BENCHMARK_CAPTURE(BM_DFT, single_lambda0, 0.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DFT, single_log_lambda, 0.05, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DFT, dual_lambda0, 0.0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DFT, dual_log_lambda, 0.05, true)->Unit(benchmark::kMillisecond);

}  // namespace
