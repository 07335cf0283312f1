// The interactive BET window over 26 data sets of 1,000 BET points with the overlays shown: 200 drag moves
// of the fit range's upper marker on the isotherm fit plot, each recalculating the report and refilling
// the graphs, the table and the range graph.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/settings/OptionKeyNotify.h"
#include "persistence/files/FileManager.h"
#include "platform/resources/Resources.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/kinds/InteractiveEditors.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/SurfaceAreaReportTypes.h"
#include "sample/document/GasAdsSample.h"
#include "ui/container/Container.h"

namespace interactive_bench {

namespace fs = std::filesystem;
namespace win = platform::win;

// Times dragging in the interactive BET window by calling the editor's range handler directly. The
// setup installs option keys, report types and options, then makes 26 samples with a data set
// each, a main window, a container and the editor. Only the drags are timed. Teardown runs against
// the direction of use: window, data sets, samples, window system, folder.
constexpr size_t kPoints = 1000;
constexpr int kDataSets = 26;
constexpr int kDrags = 200;

// Answers 1 for every key and drops writes, so the run does not depend on stored options.
class CAllKeys : public COptionKeyNotify {
 public:
  uint16_t GetFlag(int) const override { return 1; }
  void SetFlag(int, uint16_t) override {}
};

double Quantity(double x) { return 50.0 * 100.0 * x / ((1 - x) * (1 + 99.0 * x)); }

void BM_InteractiveBETTwoHundredDrags(benchmark::State& state) {
  CAllKeys keys;
  // The table is a local object, so the guard that uninstalls it is declared after it and thus
  // runs before it is destroyed.
  COptionKeyNotify::Install(&keys);
  // The table goes with this function: the benchmarks after it must not find it.
  const std::unique_ptr<CAllKeys, void (*)(CAllKeys*)> installed(&keys,
                                                                 [](CAllKeys* k) { COptionKeyNotify::Uninstall(k); });
  std::random_device random;
  const fs::path folder = fs::temp_directory_path() / ("interactivebench" + std::to_string(random()));
  fs::create_directories(folder);
  win::WindowSystem& s = win::System();
  s.Reset();
  platform::resources::LoadFolder("resources");
  // Made only if there is none yet, since the manager is shared by the whole program.
  if (!CFileManager::GetFileManager()) CreateFileManager(u"Aldrane K618");
  RegisterGasAdsSubsetTypes();
  InstallIsothermReportType();
  InstallSurfaceAreaReportTypes();
  BuildDefaultReportList(CFileSpec(CStr::FromUtf8(folder.string() + "/")), CStr(u"Aldrane"));
  InstallReportOptionsFactories();
  InstallReportEditorFaces();
  {
    std::vector<double> xs;
    std::vector<double> qs;
    for (size_t k = 1; k <= kPoints; ++k) {
      // Runs from 0.0009 to 0.9, clear of the pole of Quantity at 1.
      xs.push_back(0.0009 * static_cast<double>(k));
      qs.push_back(Quantity(xs.back()));
    }
    std::vector<std::unique_ptr<CGasAdsSample>> samples;
    auto list = std::make_shared<GADList>();
    for (int i = 0; i < kDataSets; ++i) {
      const CFileSpec path(CStr::FromUtf8((folder / ("S" + std::to_string(i) + ".SMP")).string()));
      samples.push_back(std::make_unique<CGasAdsSample>(path, kHVIEditing));
      samples.back()->GetCollectedData()->ImportTextPoints(true, xs, qs);
      // The set gets a plain pointer. The sample stays at its address when the vector grows,
      // because the vector holds only the owning pointers.
      auto set = std::make_unique<GAD>(samples.back().get());
      set->Fill();
      list->Add(std::move(set));
    }
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
    p.rect = win::Rect{0, 0, 1200, 900};
    s.SetMainWindow(s.CreateWindowEx(p));
    auto* container = new CContainer(static_cast<CContainer*>(nullptr));  // deleted with its window
    container->CreateWithRect(win::Rect{0, 0, 1150, 850});
    auto* options = dynamic_cast<CGasAdsReportOpt*>(samples.front()->GetReportOptions());
    auto* bet = options ? dynamic_cast<CBETReportType*>(options->GetReportList()->FindTypeById(103)) : nullptr;
    auto* isotherm =
        options ? dynamic_cast<CIsothermReportType*>(options->GetReportList()->FindTypeById(102)) : nullptr;
    // Order matters here: the first set is looked at only once the count is known to be right. A
    // null isotherm is not rejected, since the editor takes it as a pointer, while bet is
    // dereferenced.
    if (!bet || list->GetCount() != kDataSets || list->GetAt(0)->GetAdsorptionCount() != kPoints) {
      state.SkipWithError("the data sets were not made");
    } else {
      auto* editor = new CBETInteractiveEditor(*bet, isotherm, list, container);  // the container's page
      bet->SetInteractivePerDataSet(true);
      bet->SetFlag(CBETReportType::IsothermOverlay, 1);
      // The first full calculation stays outside the timed loop, so the drags start from a filled
      // window.
      editor->Recalculate();
      if (bet->GetInstanceCount(*list) != kDataSets || bet->IsFailed(0)) state.SkipWithError("no BET result");
      for (auto _ : state) {
        for (int i = 0; i < kDrags; ++i) {
          // Moves the upper limit from 0.2 in steps of 0.0005 to 0.2995, so each drag asks for a
          // new range; the lower limit stays at 0.05.
          const double high = 0.2 + 0.1 * static_cast<double>(i) / kDrags;
          // The second argument is 1 on the last of the 200 moves and 0 before it.
          editor->OnRangeChanged(2, i + 1 == kDrags ? 1 : 0, 0.05, high);
        }
      }
      state.SetItemsProcessed(state.iterations() * kDrags);
    }
    // Goes first because the editor inside works on the list, whose sets in turn point to the
    // samples.
    s.DestroyWindow(container->GetSafeHwnd());
    list.reset();
    samples.clear();
  }
  s.Reset();
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_InteractiveBETTwoHundredDrags)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace interactive_bench
