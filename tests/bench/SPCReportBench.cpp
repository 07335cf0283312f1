// SPC reports: the report of twelve chart sets and the tabular report over 2,000 collected records.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "app/settings/OptionKeyNotify.h"
#include "persistence/files/FileManager.h"
#include "reports/render/model/ReportModel.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/SPCReports.h"

namespace {

constexpr uint16_t kSPCVariables[] = {100, 101, 108, 114};

// The feature flags of the run: only that of the SPC report types is on.
class CSPCBenchFlags : public COptionKeyNotify {
 public:
  CSPCBenchFlags() { Install(this); }
  ~CSPCBenchFlags() override { Uninstall(this); }
  uint16_t GetFlag(int flag) const override { return flag == CSPCReport::kFeatureFlag ? 1 : 0; }
  void SetFlag(int, uint16_t) override {}
};

// SPC options with the tabular report and the twelve chart sets selected (even sets regression charts, odd
// ones control charts with 3-sigma limits) over the variables.
struct SSPCBenchOptions {
  // The member keys is constructed before this body runs, so the feature flag is already on when
  // the report types are created.
  SSPCBenchOptions() {
    char pattern[] = "/tmp/spcbench-XXXXXX";
    folder = ::mkdtemp(pattern);
    CreateFileManager(u"Aldrane K618");
    auto types = std::make_unique<CReportListBase>();
    types->Add(new CSPCTabularReport(nullptr, 2));
    for (uint16_t type = 583; type <= 594; ++type) types->Add(new CSPCGraphSet(nullptr, 2, type));
    // The default list must be set before the options are constructed, because
    // GetSPCDefaultReportList passes it to them just below.
    SetSPCDefaultReportList(std::move(types));
    options = std::make_unique<CGasLibSPCOpt>(CFileSpec(CStr::FromUtf8(folder + "/bench.SPC")), kHVIEditing,
                                              GetSPCDefaultReportList());
    options->GetVariableList()->ResetToDefaults();
    for (uint16_t id : kSPCVariables) options->GetVariableList()->Append(id, 0, 0);
    // The cast to a reference throws std::bad_cast if the type found under 3000 is not the tabular
    // report, so a changed numbering stops the run here instead of timing a different report.
    auto& table = dynamic_cast<CSPCTabularReport&>(*options->GetReportList()->FindTypeById(3000));
    for (uint16_t id : kSPCVariables) table.SelectId(id);
    options->SelectReport(3000);
    // The ids 3001 to 3012 belong to the twelve chart sets added above, next to 3000 for the
    // table. The remainder by 5 spreads the x kinds over 0 to 4: set 3001 gets 1 and set 3005 gets
    // 0.
    for (int id = 3001; id <= 3012; ++id) {
      auto& set = dynamic_cast<CSPCGraphSet&>(*options->GetReportList()->FindTypeById(id));
      set.SetChartKind(id % 2 == 0 ? CSPCGraphSet::kRegression : CSPCGraphSet::kControl);
      set.SetXKind(static_cast<uint16_t>(id % 5));
      set.SetXVariable(100);
      // Adding 1 skips variable 100, which is the x variable, and the remainder rotates the other
      // three. Set 3001 gets 108, 114 and 101 in that order, so the three y graphs of a set never
      // share a variable.
      for (size_t i = 0; i < 3; ++i) set.SetYVariable(i, kSPCVariables[1 + (i + id) % 3]);
      for (size_t i = 0; i < 3; ++i) {
        set.GetControlData(i).SetCenterKind(CSPCControlData::kMeanCenter);
        set.GetControlData(i).SetLimitKind(CSPCControlData::kSigmaLimits);
        set.GetControlData(i).SetValues(0, 3, 0, 0);
      }
      options->SelectReport(id);
    }
    options->RenumberChartSets();
  }
  ~SSPCBenchOptions() {
    // The options were constructed from the default list, so they go before it, and the file
    // manager follows once both are gone.
    options.reset();
    SetSPCDefaultReportList(nullptr);
    DestroyFileManager();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
  CSPCBenchFlags keys;
  std::unique_ptr<CGasLibSPCOpt> options;
};

void BM_SPCReport2000Records(benchmark::State& state) {
  SSPCBenchOptions bench;
  // The records below are put in by hand and their paths name no saved samples, so the report has
  // to use them as they are and not collect again.
  bench.options->SetRecollect(false);
  for (int i = 0; i < 2000; ++i) {
    auto record =
        std::make_shared<CSPCData>(CFileSpec(CStr::FromUtf8(bench.folder + "/S" + std::to_string(i) + ".SMP")));
    // 7919 and 2000 share no factor, so the 2,000 records get 2,000 different hours in scrambled
    // order: i = 1 gets hour 1919 and i = 2 hour 1838. SortByTime therefore has real work and
    // meets no ties.
    record->time = 946684800 + 3600 * static_cast<int64_t>((i * 7919) % 2000);
    record->text = CStr::FromUtf8("Lot " + std::to_string(i));
    // Values stay within 10 to 26. Record 1 has 25 for variable 100, as 100 % 17 is 15.
    for (uint16_t id : kSPCVariables) record->values[id] = 10.0 + (i * id) % 17;
    bench.options->GetCollectedData().Insert(record);
  }
  bench.options->GetCollectedData().SortByTime();
  size_t pages = 0;
  for (auto _ : state) {
    CReportModel model;
    if (!bench.options->BuildReport(model)) {
      state.SkipWithError("the report was not built");
      break;
    }
    pages = model.GetPageCount();
    benchmark::DoNotOptimize(pages);
  }
  // One page for each selected report, the table and twelve chart sets. The check stands after the
  // loop to stay out of the timing.
  if (pages != 13) state.SkipWithError("the report has not 13 pages");
}
BENCHMARK(BM_SPCReport2000Records)->Unit(benchmark::kMillisecond);

}  // namespace
