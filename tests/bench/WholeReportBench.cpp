// The whole isotherm report of one sample on disk, alone and with 4, 9 and 25 overlay files (1, 5, 10 and 26
// data sets, the measured isotherms of tests/data/isotherms in turn, imported as tables): the report run that
// builds the model, the layout of its pages for an A4 sheet, and the PDF. Run from the source folder.
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/settings/OptionKeyNotify.h"
#include "calc/KernelSystems.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GasAdsReportGen.h"
#include "reports/framework/run/SampleInfoHeader.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/viewer/ReportModelView.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

namespace fs = std::filesystem;

// cm³ STP per mmol.
constexpr double kStpPerMmol = 22.414;

// The standard report types' option key, on.
class CStandardKeys : public COptionKeyNotify {
 public:
  uint16_t GetFlag(int flag) const override { return flag == kStandardReports ? 1 : 0; }
  void SetFlag(int, uint16_t) override {}
};

// The program's model of sample files and reports, once for every benchmark of this file.
struct SReportWorld {
  SReportWorld() {
    COptionKeyNotify::Install(&keys);
    std::random_device random;
    folder = fs::temp_directory_path() / ("wholereport" + std::to_string(random()));
    fs::create_directories(folder);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    InstallIsothermReportType();
    BuildDefaultReportList(CFileSpec(CStr::FromUtf8(folder.string() + "/")), CStr(u"Aldrane"));
    InstallReportOptionsFactories();
    for (const char* name : calctest::kMeasuredIsotherms)
      isotherms.push_back(calctest::AdsorptionBranch(fs::current_path().string(), name, true));
    for (int i = 1; i <= CGasAdsReportGen::kOverlaySlots; ++i)
      overlays.push_back(MakeSample("O" + std::to_string(i), isotherms[static_cast<size_t>(i) % 3], {}));
    alone = MakeSample("ALONE", isotherms[0], {});
    for (const ptrdiff_t count : {4, 9})
      withSome.push_back(MakeSample("S" + std::to_string(count), isotherms[0],
                                    std::vector<CStr>(overlays.begin(), overlays.begin() + count)));
    withOverlays = MakeSample("S0", isotherms[0], overlays);
  }
  // ALDRANE_BENCH_KEEP keeps the files (the samples and the last PDF) for a look.
  ~SReportWorld() {
    std::error_code ec;
    if (!std::getenv("ALDRANE_BENCH_KEEP")) fs::remove_all(folder, ec);
  }

  // A sample of the measured isotherm that reports the isotherm (every plot with overlays).
  CStr MakeSample(const std::string& name, const calctest::SMeasuredBranch& isotherm,
                  const std::vector<CStr>& overlayPaths) {
    const CFileSpec path(CStr::FromUtf8((folder / (name + ".SMP")).string()));
    CGasAdsSample sample(path, kHVIEditing);
    sample.GetGasAdsSmpInfo()->SetLineText(1, CStr::FromUtf8("Sample " + name));
    std::vector<double> adsorbed;
    for (const double q : isotherm.quantities) adsorbed.push_back(q * kStpPerMmol);
    // As a table of relative pressures and quantities is imported: the doses that give these quantities
    // with the sample's own free space, which the report's reduction starts from.
    if (sample.GetCollectedData()->ImportTextPoints(true, isotherm.pressures, adsorbed) !=
        static_cast<int>(adsorbed.size()))
      imported = false;
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    std::vector<CStr> names = overlayPaths;
    options->GetOverlayList()->Assign(names);
    options->SelectReport(CIsothermReportType::kReportTypeId);
    if (auto* type = dynamic_cast<CIsothermReportType*>(
            options->GetReportList()->FindTypeById(CIsothermReportType::kReportTypeId)))
      for (int plot = 1; plot <= CIsothermReportType::kPlotCount; ++plot)
        type->GetPlotOptions(plot).SetFlag(kPlotOverlay, 1);
    sample.SetStatus(1);
    sample.SaveAsFile(CFileSpec());
    return path.GetFullPath();
  }
  const CStr& SampleOf(int64_t dataSets, benchmark::State& state) const {
    if (!imported || isotherms[0].pressures.empty()) state.SkipWithError("the isotherms were not imported");
    switch (dataSets) {
      case 1: return alone;
      case 5: return withSome[0];
      case 10: return withSome[1];
      default: return withOverlays;
    }
  }

  CStandardKeys keys;
  std::vector<calctest::SMeasuredBranch> isotherms;
  bool imported = true;  // every sample has its isotherm's points
  fs::path folder;
  std::vector<CStr> overlays;
  CStr alone;
  std::vector<CStr> withSome;  // 4 and 9 overlays
  CStr withOverlays;
};

SReportWorld& World() {
  static SReportWorld world;
  return world;
}

// One report run: the sample opened as the report command opens it, and the model the run fills.
std::shared_ptr<CReportModel> BuildReport(const CStr& path) {
  auto sample = OpenSubsetFile(CFileSpec(path), kHVIReading, false);
  auto* gasAds = dynamic_cast<CGasAdsSample*>(sample.get());
  auto model = std::make_shared<CReportModel>(u"Report");
  if (gasAds) {
    CSampleInfoHeaderWriter header;
    CGasAdsReportGen run(*gasAds, model.get(), header);
  }
  return model;
}

void BM_WholeReportBuild(benchmark::State& state) {
  const CStr& path = World().SampleOf(state.range(0), state);
  size_t pages = 0;
  for (auto _ : state) pages = BuildReport(path)->GetPageCount();
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_WholeReportBuild)->Arg(1)->Arg(5)->Arg(10)->Arg(26)->Unit(benchmark::kMillisecond);

void BM_WholeReportLayout(benchmark::State& state) {
  platform::win::System().Reset();
  const std::shared_ptr<CReportModel> model = BuildReport(World().SampleOf(state.range(0), state));
  CReportModelView view(model, CFileSpec());
  auto dc = platform::win::PainterDeviceContext::OverPdf({(World().folder / "layout.pdf").string(), 96});
  int32_t sheets = 0;
  for (auto _ : state) {
    sheets = view.CountPrintPages(*dc);
    view.EndPrinting();
  }
  state.counters["sheets"] = sheets;
  platform::win::System().Reset();
}
BENCHMARK(BM_WholeReportLayout)->Arg(1)->Arg(5)->Arg(10)->Arg(26)->Unit(benchmark::kMillisecond);

// The export of a built model: layout, drawing and the PDF file.
void BM_WholeReportPdf(benchmark::State& state) {
  platform::win::System().Reset();
  const std::shared_ptr<CReportModel> model = BuildReport(World().SampleOf(state.range(0), state));
  CReportModelView view(model, CFileSpec());
  const CFileSpec file(CStr::FromUtf8((World().folder / "report.pdf").string()));
  for (auto _ : state) benchmark::DoNotOptimize(view.ExportReportModel(file));
  std::error_code error;
  const auto bytes = fs::file_size(World().folder / "report.pdf", error);
  if (error)
    state.SkipWithError("the report's PDF was not written");
  else
    state.counters["bytes"] = static_cast<double>(bytes);
  platform::win::System().Reset();
}
BENCHMARK(BM_WholeReportPdf)->Arg(1)->Arg(5)->Arg(10)->Arg(26)->Unit(benchmark::kMillisecond);

// Both as the report command does them, beside the goal for the whole (goal_ms).
void BM_WholeReportBuildAndPdf(benchmark::State& state) {
  platform::win::System().Reset();
  const CStr& path = World().SampleOf(state.range(0), state);
  const CFileSpec file(CStr::FromUtf8((World().folder / "whole.pdf").string()));
  for (auto _ : state) {
    CReportModelView view(BuildReport(path), CFileSpec());
    benchmark::DoNotOptimize(view.ExportReportModel(file));
  }
  state.counters["goal_ms"] = 50;
  platform::win::System().Reset();
}
BENCHMARK(BM_WholeReportBuildAndPdf)->Arg(1)->Arg(5)->Arg(10)->Arg(26)->Unit(benchmark::kMillisecond);

// The print command of a shown report with a PDF file for its printer: the printer target's resolution
// (600 dpi), every page laid out and drawn, the file written (goal_ms).
void BM_PrintToFile(benchmark::State& state) {
  platform::win::System().Reset();
  const std::shared_ptr<CReportModel> model = BuildReport(World().SampleOf(state.range(0), state));
  CReportModelView view(model, CFileSpec());
  platform::win::PrinterTarget target;
  target.outputFile = (World().folder / "printed.pdf").string();
  view.SetPrinterTarget(target);
  for (auto _ : state)
    if (!view.PrintToDefaultPrinter()) state.SkipWithError("the report was not printed to the file");
  std::error_code error;
  const auto bytes = fs::file_size(target.outputFile, error);
  if (!error) state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["goal_ms"] = 50;
  platform::win::System().Reset();
}
BENCHMARK(BM_PrintToFile)->Arg(1)->Arg(26)->Unit(benchmark::kMillisecond);

}  // namespace
