// The surface-area and comparison report types over samples of 100 adsorption points: each type's
// calculation (DoInitReport) on 1 and 26 data sets, and the whole BET report of one sample (the run and
// every part), whose goal is under 1 ms.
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
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/fplot/FPlotReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/isotherm/SurfaceAreaReportTypes.h"
#include "reports/isotherm/tplot/TPlotReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "ReportTypeBenchSupport.h"
#include "sample/document/GasAdsSample.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kSurfacePoints = 100;

class CAllKeys : public COptionKeyNotify {
 public:
  uint16_t GetFlag(int) const override { return 1; }
  void SetFlag(int, uint16_t) override {}
};

// The BET equation with a monolayer capacity of 100 and a C of 150, so 149 is C - 1. At x = 0.5 it
// gives 7500 / (0.5 * 75.5), about 198.7. It has a pole at x = 1, which the points, ending at 0.9,
// stay clear of.
double Quantity(double x) { return 100.0 * 150.0 * x / ((1 - x) * (1 + 149.0 * x)); }

// 26 samples of a BET isotherm at x = 0.009 ... 0.9 with every type's options set to compute.
struct SSurfaceWorld : report_bench::SReportWorldData {
  // The order matters: the report types are installed before the default list is built, and the
  // samples come last, because Prepare looks the types up in each sample's own report options.
  SSurfaceWorld() {
    COptionKeyNotify::Install(&keys);
    // A random suffix gives each run its own folder, so two runs at the same time do not share
    // files.
    std::random_device random;
    folder = fs::temp_directory_path() / ("surfacebench" + std::to_string(random()));
    fs::create_directories(folder);
    if (!CFileManager::GetFileManager()) CreateFileManager(u"Aldrane K618");
    RegisterGasAdsSubsetTypes();
    InstallIsothermReportType();
    InstallSurfaceAreaReportTypes();
    BuildDefaultReportList(CFileSpec(CStr::FromUtf8(folder.string() + "/")), CStr(u"Aldrane"));
    InstallReportOptionsFactories();
    std::vector<double> xs;
    std::vector<double> qs;
    for (size_t k = 1; k <= kSurfacePoints; ++k) {
      xs.push_back(0.009 * static_cast<double>(k));
      qs.push_back(Quantity(xs.back()));
    }
    for (int i = 0; i < 26; ++i) {
      const CFileSpec path(CStr::FromUtf8((folder / ("S" + std::to_string(i) + ".SMP")).string()));
      samples.push_back(std::make_unique<CGasAdsSample>(path, kHVIEditing));
      CGasAdsSample& sample = *samples.back();
      sample.GetCollectedData()->ImportTextPoints(true, xs, qs);
      Prepare(sample, xs);
      all.Add(MakeSet(sample));
      // The single-set list gets its own GAD of the first sample, as a set is handed over to the
      // list it is added to and cannot sit in both.
      if (i == 0) one.Add(MakeSet(sample));
    }
  }
  static std::unique_ptr<GAD> MakeSet(CGasAdsSample& sample) {
    auto set = std::make_unique<GAD>(&sample);
    set->Fill();
    // Set after Fill, so the calculations use these two values whatever Fill has put in the
    // record.
    set->Record().m_crossSectionalArea = 0.162;
    set->Record().m_densityConversionFactor = 0.0015468;
    return set;
  }
  // Release runs in the destructor's body, while the member keys still exists.
  ~SSurfaceWorld() { Release(); }
  static void Prepare(CGasAdsSample& sample, const std::vector<double>& xs) {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    CReportListBase* list = options->GetReportList();
    // A type that is absent from the list, or is of another class, yields null and is left
    // unprepared.
    if (auto* alphas = dynamic_cast<CAlphaSReportType*>(list->FindTypeById(CAlphaSReportType::kReportTypeId))) {
      alphas->GetReferencePoints().clear();
      // The reference curve is a straight line through 1 at x = 0.4, the usual normalisation of
      // alpha-s. It ends at 2.25 for x = 0.9, so the fit range of 0.2 to 0.8 lies inside it.
      for (double x : xs) alphas->GetReferencePoints().emplace_back(x, x / 0.4);
      alphas->SetFitRange(0.2, 0.8);
    }
    if (auto* fplot = dynamic_cast<CFPlotReportType*>(list->FindTypeById(CFPlotReportType::kReportTypeId))) {
      fplot->GetReferencePoints().clear();
      // The reference is the sample's own isotherm divided by 1.7, so the ratio of sample to
      // reference is 1.7 at each point.
      for (double x : xs) fplot->GetReferencePoints().emplace_back(x, Quantity(x) / 1.7);
      fplot->SetReferenceFile(CFileSpec(u"REF.SMP"));
    }
  }
  CAllKeys keys;
};

SSurfaceWorld& SurfaceWorld() {
  // Built on first use and then shared, so the 26 samples are made once. Both callers fetch it
  // before their timed loop starts.
  static SSurfaceWorld world;
  return world;
}

template <typename T>
void BM_SurfaceAreaInit(benchmark::State& state) {
  report_bench::TimeInitReport<T>(state, SurfaceWorld(), kSurfacePoints);
}
// The arguments 1 and 26 are the numbers of data sets in the two lists of the world.
BENCHMARK(BM_SurfaceAreaInit<CBETReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceAreaInit<CLangmuirReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceAreaInit<CTPlotReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceAreaInit<CAlphaSReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceAreaInit<CFPlotReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);

// The BET report of one sample: the run and every part on a page (goal: under 1 ms).
void BM_BETReportOneSample(benchmark::State& state) {
  const GADList& list = SurfaceWorld().one;
  CBETReportType& type = SurfaceWorld().Own<CBETReportType>(list);
  for (auto _ : state) {
    // The calculation runs before the parts are emitted, since they show its results. A new page
    // in each pass keeps the output from piling up.
    if (!type.DoInitReport(list, 1)) state.SkipWithError("the calculation failed");
    CReportPageData page(u"bet");
    for (int part = 0; part < type.GetPartCount(); ++part) type.EmitPart(part, page, list, nullptr);
    benchmark::DoNotOptimize(page.begin());
  }
}
BENCHMARK(BM_BETReportOneSample)->Unit(benchmark::kMicrosecond);

}  // namespace
