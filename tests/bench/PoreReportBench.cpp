// The BJH and Dollimore-Heal report types over samples of 100 adsorption points of a mesoporous
// isotherm: each type's calculation (DoInitReport) on 1 and 26 data sets, and the whole BJH report of one
// sample (the run, the tabular report and the six plots), whose goal is under 1 ms. The HK and MP types
// likewise over samples of 100 points of a microporous isotherm, with the MP calculation alone.
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/files/FileManager.h"
#include "reports/editors/kinds/bjh/BJHEditors.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/pore/mp/MPReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "ReportTypeBenchSupport.h"
#include "sample/document/GasAdsSample.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kPorePoints = 100;

class CPoreBenchKeys : public COptionKeyNotify {
 public:
  uint16_t GetFlag(int) const override { return 1; }
  void SetFlag(int, uint16_t) override {}
};

// A monolayer rise and a condensation step at 0.7.
double MesoporeQuantity(double x) { return 100.0 * x / (1.0 + 2.0 * x) + 150.0 / (1.0 + std::exp(-(x - 0.7) / 0.03)); }

struct SPoreWorld : report_bench::SReportWorldData {
  SPoreWorld() {
    COptionKeyNotify::Install(&keys);
    std::random_device random;
    folder = fs::temp_directory_path() / ("porebench" + std::to_string(random()));
    fs::create_directories(folder);
    if (!CFileManager::GetFileManager()) CreateFileManager(u"Aldrane K618");
    RegisterGasAdsSubsetTypes();
    InstallIsothermReportType();
    InstallBJHReportTypes();
    InstallHKReportType();
    InstallMPReportType();
    BuildDefaultReportList(CFileSpec(CStr::FromUtf8(folder.string() + "/")), CStr(u"Aldrane"));
    InstallReportOptionsFactories();
    std::vector<double> xs;
    std::vector<double> qs;
    for (size_t k = 1; k <= kPorePoints; ++k) {
      xs.push_back(0.0099 * static_cast<double>(k));
      qs.push_back(MesoporeQuantity(xs.back()));
    }
    for (int i = 0; i < 26; ++i) {
      const CFileSpec path(CStr::FromUtf8((folder / ("P" + std::to_string(i) + ".SMP")).string()));
      samples.push_back(std::make_unique<CGasAdsSample>(path, kHVIEditing));
      samples.back()->GetCollectedData()->ImportTextPoints(true, xs, qs);
      all.Add(MakeSet(*samples.back()));
      if (i == 0) one.Add(MakeSet(*samples.back()));
    }
    // A Langmuir-like micropore isotherm from p/p0 1e-6 to 0.9.
    xs.clear();
    qs.clear();
    for (size_t k = 0; k < kPorePoints; ++k) {
      xs.push_back(1e-6 * std::pow(10.0, 5.95 * static_cast<double>(k) / (kPorePoints - 1)));
      qs.push_back(200.0 * 5e4 * xs.back() / (1.0 + 5e4 * xs.back()) + 20.0 * xs.back());
    }
    for (int i = 0; i < 26; ++i) {
      const CFileSpec path(CStr::FromUtf8((folder / ("M" + std::to_string(i) + ".SMP")).string()));
      samples.push_back(std::make_unique<CGasAdsSample>(path, kHVIEditing));
      samples.back()->GetCollectedData()->ImportTextPoints(true, xs, qs);
      micro.all.Add(MakeSet(*samples.back()));
      if (i == 0) micro.one.Add(MakeSet(*samples.back()));
    }
  }
  static std::unique_ptr<GAD> MakeSet(CGasAdsSample& sample) {
    auto set = std::make_unique<GAD>(&sample);
    set->Fill();
    set->Record().m_gasName = CStr(u"N2");
    set->Record().m_densityConversionFactor = 0.0015468;
    set->Record().m_analysisTemperature = 77.35;
    return set;
  }
  ~SPoreWorld() {
    micro.one.RemoveAll();
    micro.all.RemoveAll();
    Release();
  }
  // The microporous samples' lists (the samples are the world's own).
  report_bench::SReportWorldData micro;
  CPoreBenchKeys keys;
};

SPoreWorld& PoreWorld() {
  static SPoreWorld world;
  return world;
}

template <typename T>
void BM_PoreInit(benchmark::State& state) {
  report_bench::TimeInitReport<T>(state, PoreWorld(), kPorePoints);
}
BENCHMARK(BM_PoreInit<CBJHAdReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoreInit<CDHAdReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);

// The BJH report of one sample: the run, the tabular report and the six plots (goal: under 1 ms).
void BM_BJHReportOneSample(benchmark::State& state) {
  const GADList& list = PoreWorld().one;
  CBJHAdReportType& type = PoreWorld().Own<CBJHAdReportType>(list);
  for (int part = 0; part <= CBJHBaseReportType::kPlotCount; ++part) type.SetPartWord(part, 1);
  for (auto _ : state) {
    if (!type.DoInitReport(list, 1)) state.SkipWithError("the calculation failed");
    CReportPageData page(u"bjh");
    for (int part = 0; part < type.GetPartCount(); ++part) type.EmitPart(part, page, list, nullptr);
    benchmark::DoNotOptimize(page.begin());
  }
}
BENCHMARK(BM_BJHReportOneSample)->Unit(benchmark::kMicrosecond);

// A pore-size range dragged on the interactive BJH graph, then the recalculation of the 26 data sets; the
// range moves between two widths at every step.
void BM_BJHDraggedRange(benchmark::State& state) {
  const GADList& list = PoreWorld().all;
  CBJHAdReportType& type = PoreWorld().Own<CBJHAdReportType>(list);
  const auto count = static_cast<uint16_t>(list.GetCount());
  const STypedNumberDef<double>& size = DPoreSize::Definition();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    ApplyBJHDraggedRange(type, size.units.ToDisplay(wide ? 17.0 : 25.0), size.units.ToDisplay(wide ? 3000.0 : 500.0));
    if (!type.DoInitReport(list, count)) state.SkipWithError("the calculation failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count * kPorePoints));
}
BENCHMARK(BM_BJHDraggedRange)->Unit(benchmark::kMicrosecond);

template <typename T>
void BM_MicroporeInit(benchmark::State& state) {
  report_bench::TimeInitReport<T>(state, PoreWorld().micro, kPorePoints);
}
BENCHMARK(BM_MicroporeInit<CHKReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MicroporeInit<CMPMethodReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);

// The MP calculation of one data set's 100 points.
void BM_CalculateMP(benchmark::State& state) {
  const GADList& list = PoreWorld().micro.one;
  CMPMethodReportType& type = PoreWorld().Own<CMPMethodReportType>(list);
  if (!type.DoInitReport(list, 1) || !type.GetInput(0)) state.SkipWithError("no input");
  const SMPInput input = *type.GetInput(0);
  std::unique_ptr<SMPResult> result;
  for (auto _ : state) {
    type.CalculateMP(input, result);
    benchmark::DoNotOptimize(result.get());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * input.m_points.size()));
}
BENCHMARK(BM_CalculateMP)->Unit(benchmark::kMicrosecond);

// The whole HK and MP reports of one sample: the run and every page.
template <typename T>
void BM_MicroporeReportOneSample(benchmark::State& state) {
  const GADList& list = PoreWorld().micro.one;
  T& type = PoreWorld().Own<T>(list);
  for (int part = 0; part < T::kPlotCount + 1; ++part) type.SetPartWord(part, 1);
  for (auto _ : state) {
    if (!type.DoInitReport(list, 1)) state.SkipWithError("the calculation failed");
    CReportPageData page(u"micro");
    for (int part = 0; part < type.GetPartCount(); ++part) type.EmitPart(part, page, list, nullptr);
    benchmark::DoNotOptimize(page.begin());
  }
}
BENCHMARK(BM_MicroporeReportOneSample<CHKReportType>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MicroporeReportOneSample<CMPMethodReportType>)->Unit(benchmark::kMicrosecond);

}  // namespace
