// The DFT report types over samples of 100 points whose quantities are a 100 x 100 kernel times a pore
// distribution, the kernel a model of the world's models folder: each type's calculation (DoInitReport) on
// 1 and 26 data sets, the whole DFT pore-size report of one sample (goal: under 10 ms) and the interactive
// window's sweep of the fifteen smoothing values.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/settings/OptionKeyNotify.h"
#include "calc/DFTModelWriter.h"
#include "persistence/files/FileManager.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "ReportTypeBenchSupport.h"
#include "sample/document/GasAdsSample.h"

namespace {

namespace fs = std::filesystem;

// Times DFT report types on samples whose data are computed from the very kernel they are fitted
// with. One world, built on first use and kept until the program ends, holds the model list, the
// samples and two lists of data sets, one with a single set and one with 26. The benchmarks take a
// report type from that world, run its calculation and, in one case, emit its pages. Because they
// share the world, a mode switched on by one has to be switched off again.
constexpr size_t kDFTPoints = 100;

// Answers 1 for any key and ignores writes, so the results do not depend on settings stored on the
// machine.
class CDFTBenchKeys : public COptionKeyNotify {
 public:
  uint16_t GetFlag(int) const override { return 1; }
  void SetFlag(int, uint16_t) override {}
};

struct SDFTWorld : report_bench::SReportWorldData {
  SDFTWorld() {
    COptionKeyNotify::Install(&keys);
    std::random_device random;
    folder = fs::temp_directory_path() / ("dftbench" + std::to_string(random()));
    fs::create_directories(folder / "models");
    calctest::SDFTModelFile pore = calctest::StepKernel(kDFTPoints, 100, 3.5, 300);
    std::ofstream(folder / "models" / "pore.DF2", std::ios::binary) << pore.Bytes();
    // The energy model is the pore model with another kind and identifier and its widths rescaled,
    // a width of 10 becoming 200. Its pressures and kernel stay the same, so the one set of
    // quantities serves both models.
    calctest::SDFTModelFile energy = pore;
    energy.kind = 1;
    energy.identifier = "energy";
    for (double& w : energy.widths) w = 100 + 10 * w;
    std::ofstream(folder / "models" / "energy.DF2", std::ios::binary) << energy.Bytes();
    // Emptied first, so that the list holds just the two models written above; the index
    // arithmetic further down depends on that.
    CDFTModelList::GetInstance().Clear();
    CDFTModelList::GetInstance().ScanFolder(CStr::FromUtf8((folder / "models").string()));

    // Another benchmark in the same program may have created the manager already.
    if (!CFileManager::GetFileManager()) CreateFileManager(u"Aldrane K618");
    RegisterGasAdsSubsetTypes();
    InstallIsothermReportType();
    InstallDFTReportTypes();
    BuildDefaultReportList(CFileSpec(CStr::FromUtf8(folder.string() + "/")), CStr(u"Aldrane"));
    InstallReportOptionsFactories();
    std::vector<double> areas;
    for (double w : pore.widths) areas.push_back(40 * std::exp(-std::pow((std::log(w) - 3.2) / 0.6, 2)));
    std::vector<double> qs;
    for (const std::vector<double>& row : pore.kernel) {
      // Kernel row times areas gives the quantity at that row's pressure, so the fit has a
      // distribution to recover.
      double sum = 0;
      for (size_t j = 0; j < row.size(); ++j) sum += row[j] * areas[j];
      qs.push_back(sum);
    }
    for (int i = 0; i < 26; ++i) {
      const CFileSpec path(CStr::FromUtf8((folder / ("D" + std::to_string(i) + ".SMP")).string()));
      // Each sample has its own heap object, so the address handed to its data set stays good when
      // the vector grows.
      samples.push_back(std::make_unique<CGasAdsSample>(path, kHVIEditing));
      samples.back()->GetCollectedData()->ImportTextPoints(true, pore.pressures, qs);
      all.Add(MakeSet(*samples.back()));
      // The first sample gets a second data set of its own, so the two lists share the sample but
      // not the set.
      if (i == 0) one.Add(MakeSet(*samples.back()));
    }
    // The null pointers passed below only carry the report type into the lambda; they are never
    // dereferenced.
    const auto choose = [this](auto* type, size_t model) {
      for (uint32_t i = 0; i < all.GetCount(); ++i) {
        auto& own = *dynamic_cast<std::remove_pointer_t<decltype(type)>*>(
            all.GetAt(i)->FindReportType(std::remove_pointer_t<decltype(type)>::kReportTypeId));
        // The cast selects the base part of the list entry, so only that part is assigned.
        own.GetModel() = static_cast<const CDFTModelSpecBase&>(CDFTModelList::GetInstance()[model]);
        own.GetRegularization().SetType(7);
        own.GetRegularization().SetFlag(true);
      }
    };
    // The scan's order is not relied on: the kind tells the models apart. If entry 0 is of kind 0
    // it is the pore model and entry 1 the energy model; otherwise it is the other way round, and
    // 1 - poreModel gives the energy model in both cases.
    const size_t poreModel = CDFTModelList::GetInstance()[0].m_kind == 0 ? 0 : 1;
    choose(static_cast<CDFTPoreSizeReportType*>(nullptr), poreModel);
    choose(static_cast<CDFTDualModelReportType*>(nullptr), poreModel);
    choose(static_cast<CDFTSurfaceEnergyReportType*>(nullptr), 1 - poreModel);
  }
  static std::unique_ptr<GAD> MakeSet(CGasAdsSample& sample) {
    auto set = std::make_unique<GAD>(&sample);
    set->Fill();
    // Gas and temperature are set after Fill, so nothing it puts into the record can replace them.
    set->Record().m_gasName = CStr(u"N2");
    set->Record().m_analysisTemperature = 77.3;
    return set;
  }
  ~SDFTWorld() {
    Release();
    CDFTModelList::GetInstance().Clear();
  }
  CDFTBenchKeys keys;
};

SDFTWorld& DFTWorld() {
  static SDFTWorld world;
  return world;
}

template <typename T>
void BM_DFTInit(benchmark::State& state) {
  SDFTWorld& world = DFTWorld();
  const GADList& list = state.range(0) > 1 ? world.all : world.one;
  T& type = world.Own<T>(list);
  // An untimed run first shows whether the calculation succeeds, as a failed one would give a
  // meaningless time.
  type.DoInitReport(list, static_cast<uint16_t>(list.GetCount()));
  if (type.HasErrors()) state.SkipWithError("a calculation failed");
  report_bench::TimeInitReport<T>(state, world, kDFTPoints);
}
BENCHMARK(BM_DFTInit<CDFTPoreSizeReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DFTInit<CDFTSurfaceEnergyReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DFTInit<CDFTDualModelReportType>)->Arg(1)->Arg(26)->Unit(benchmark::kMillisecond);

// The DFT pore-size report of one sample: the run and every page (goal: under 10 ms).
void BM_DFTReportOneSample(benchmark::State& state) {
  const GADList& list = DFTWorld().one;
  CDFTPoreSizeReportType& type = DFTWorld().Own<CDFTPoreSizeReportType>(list);
  for (auto _ : state) {
    type.DoInitReport(list, 1);
    // A new page for each pass keeps the parts of earlier passes from piling up.
    CReportPageData page(u"dft");
    for (int part = 0; part < type.GetPartCount(); ++part) type.EmitPart(part, page, list, nullptr);
    benchmark::DoNotOptimize(page.begin());
  }
  if (type.HasErrors()) state.SkipWithError("the calculation failed");
}
BENCHMARK(BM_DFTReportOneSample)->Unit(benchmark::kMillisecond);

// The interactive window's work for one sample: its engine, then the fifteen smoothing values.
void BM_DFTSweep(benchmark::State& state) {
  const GADList& list = DFTWorld().one;
  CDFTPoreSizeReportType& type = DFTWorld().Own<CDFTPoreSizeReportType>(list);
  type.SetInteractive(true);
  for (auto _ : state) {
    // Drops the results of the pass before, so each pass does the whole sweep again instead of
    // finding it finished.
    type.ResetCalcs();
    // Sixteen calls: one for the engine and one for each of the fifteen smoothing values.
    for (int call = 0; call < 16; ++call) type.DoInitReport(list, 1);
    benchmark::DoNotOptimize(type.GetSweepCount());
  }
  // The type belongs to the shared world, so it must not stay interactive for whichever benchmark
  // runs next.
  type.SetInteractive(false);
  if (type.GetSweepCount() != CDFTReportType::kSweepCount) state.SkipWithError("the sweep is incomplete");
}
BENCHMARK(BM_DFTSweep)->Unit(benchmark::kMillisecond);

}  // namespace
