// The Freundlich, Temkin and Dubinin report types' runs (DoInitReport) over samples of 100 points, 1 and 26
// data sets (both Dubinin methods, the Astakhov exponent fitted), and one summary page over every source.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/settings/OptionKeyNotify.h"
#include "persistence/files/FileManager.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/isotherm/freundlich/FreundlichReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/ModelReportTypes.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/SurfaceAreaReportTypes.h"
#include "reports/isotherm/temkin/TemkinReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "ReportTypeBenchSupport.h"
#include "sample/document/GasAdsSample.h"

namespace model_bench {

namespace fs = std::filesystem;

constexpr size_t kPoints = 100;

// Every option key reads as 1 and writes are dropped, so the reports see the same settings
// whatever the machine has stored.
class CModelKeys : public COptionKeyNotify {
 public:
  uint16_t GetFlag(int) const override { return 1; }
  void SetFlag(int, uint16_t) override {}
};

// 26 samples of a Dubinin-Astakhov isotherm (n 2.4) over p/p0 1e-7 to 0.99, every overlay computed.
struct SModelWorld : report_bench::SReportWorldData {
  SModelWorld() {
    COptionKeyNotify::Install(&keys);
    // A random suffix keeps two runs at the same time out of each other's folder.
    std::random_device random;
    folder = fs::temp_directory_path() / ("modelbench" + std::to_string(random()));
    fs::create_directories(folder);
    if (!CFileManager::GetFileManager()) CreateFileManager(u"Aldrane K618");
    RegisterGasAdsSubsetTypes();
    InstallIsothermReportType();
    InstallSurfaceAreaReportTypes();
    InstallModelReportTypes();
    BuildDefaultReportList(CFileSpec(CStr::FromUtf8(folder.string() + "/")), CStr(u"Aldrane"));
    InstallReportOptionsFactories();
    std::vector<double> xs, qs;
    for (size_t i = 0; i < kPoints; ++i) {
      // The same pressure grid as a logarithmic scale from 1e-7 to about 0.977. There is no ripple
      // and no index here, so all 26 samples receive identical points and the overlays cost the
      // same work each.
      const double x = std::pow(10.0, -7.0 + 6.99 * static_cast<double>(i) / 99.0);
      const double a = kDubininEnergyFactor * 77.35 * std::log10(1 / x) / 5.5;
      xs.push_back(x);
      qs.push_back(300.0 * std::pow(10.0, -std::pow(a, 2.4) / 2.303));
    }
    for (int i = 0; i < 26; ++i) {
      const CFileSpec path(CStr::FromUtf8((folder / ("M" + std::to_string(i) + ".SMP")).string()));
      // Each sample is held by pointer, so the address handed to its data set stays valid while
      // the vector grows.
      samples.push_back(std::make_unique<CGasAdsSample>(path, kHVIEditing));
      CGasAdsSample& sample = *samples.back();
      sample.GetCollectedData()->ImportTextPoints(true, xs, qs);
      Prepare(sample);
      all.Add(MakeSet(sample));
      // The first sample gets a second data set of its own, because each list takes over the set
      // it is given. The list named one serves the summary page.
      if (i == 0) one.Add(MakeSet(sample));
    }
  }
  static std::unique_ptr<GAD> MakeSet(CGasAdsSample& sample) {
    auto set = std::make_unique<GAD>(&sample);
    // The gas values are written after Fill so that they are the ones that stand, whatever Fill
    // put in the record.
    set->Fill();
    set->Record().m_crossSectionalArea = 0.162;
    set->Record().m_densityConversionFactor = 0.0015468;
    set->Record().m_analysisTemperature = 77.35;
    set->Record().m_gasName = u"N2";
    return set;
  }
  // Turns on the Dubinin methods and parts and the overlay plots. A report type missing from the
  // list is passed over, but the options themselves are used unchecked, so the sample must carry a
  // CGasAdsReportOpt.
  static void Prepare(CGasAdsSample& sample) {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    CReportListBase* list = options->GetReportList();
    if (auto* dubinin = dynamic_cast<CDubininReportType*>(list->FindTypeById(CDubininReportType::kReportTypeId))) {
      dubinin->m_methodFlags = {1, 1, 1};
      dubinin->m_partFlags = {1, 1, 1, 1};
      dubinin->m_transformPlot.SetFlag(kPlotOverlay, 1);
    }
    for (int id : {113, 114})
      if (auto* model = dynamic_cast<CModelFitReportType*>(list->FindTypeById(id)))
        model->m_modelPlot.SetFlag(kPlotOverlay, 1);
  }
  // Release runs in the destructor's body, while keys still exists; members are destroyed only
  // after it.
  ~SModelWorld() { Release(); }
  CModelKeys keys;
};

SModelWorld& ModelWorld() {
  // Built on the first call and then shared by the benchmarks below, so a change made to it by one
  // of them stays for the next.
  static SModelWorld world;
  return world;
}

template <typename T>
void BM_ModelReportInit(benchmark::State& state) {
  report_bench::TimeInitReport<T>(state, ModelWorld(), kPoints);
}
BENCHMARK(BM_ModelReportInit<CFreundlichReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelReportInit<CTemkinReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelReportInit<CDubininReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);

// One summary page: every source type run anew, the sections and four pass/fail tests.
void BM_SummaryPage(benchmark::State& state) {
  const GADList& list = ModelWorld().one;
  // This is a reference into the shared world, so the settings below outlast the call. The library
  // may call this function several times while it settles the number of passes, and each call
  // writes the same values again.
  CSummaryReportType& summary = ModelWorld().Own<CSummaryReportType>(list);
  summary.SetAllSummaryRows(true);
  const EPassFailType kinds[] = {EPassFailType::BETArea, EPassFailType::DAArea, EPassFailType::DRVolume,
                                 EPassFailType::AveragePoreWidth};
  // The count must not exceed the four kinds listed above, or the index would run past the array.
  for (int i = 0; i < CSummaryReportType::kPassFailCount; ++i) {
    CSummaryPassFail& entry = summary.PassFail(i);
    entry.m_enabled = 1;
    entry.m_kind = static_cast<uint16_t>(kinds[i]);
    // The limit is looked up from m_kind, so the kind has to be set first.
    entry.m_lowerLimit = GetLimitValueForKind(entry.m_kind);
    entry.m_lowerLimitOn = 1;
  }
  for (auto _ : state) {
    // A new page for each pass keeps the item count to what this pass emitted; on a reused page,
    // sections from earlier passes could hide an empty one.
    CReportPageData page(u"summary");
    benchmark::DoNotOptimize(summary.EmitPart(0, page, list, nullptr));
    if (page.GetItemCount() < 3) state.SkipWithError("the summary page has no sections");
  }
}
BENCHMARK(BM_SummaryPage)->Unit(benchmark::kMicrosecond);

}  // namespace model_bench
