// Collecting the SPC records of 200 saved samples: each sample is opened and its mass and free space
// are taken, then both orders are built.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

constexpr int kSamples = 200;

struct SSampleFolder {
  // The file manager and the subset types have to be in place before the first sample is
  // constructed below. Clearing the registry first keeps types left by another benchmark in the
  // same program from mixing with these.
  SSampleFolder() {
    char pattern[] = "/tmp/spcbench-XXXXXX";
    folder = ::mkdtemp(pattern);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    for (int i = 0; i < kSamples; ++i) {
      // Names count down while masses go up: i = 0 writes S200.SMP with mass 0.1 and i = 199
      // writes S1.SMP with 0.299, so the file list does not arrive in name order.
      const CFileSpec path(CStr::FromUtf8(folder + "/S" + std::to_string(kSamples - i) + ".SMP"));
      CGasAdsSample sample(path, kHVIEditing);
      sample.GetGasAdsSmpInfo()->GetMass().sampleMass.SetValue(0.1 + 0.001 * i);
      sample.SaveAsFile(CFileSpec());
      files.push_back(path);
    }
  }
  ~SSampleFolder() {
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
  std::vector<CFileSpec> files;
};

void BM_CollectSPCRecords(benchmark::State& state) {
  SSampleFolder samples;
  // Declared after the folder, so it is destroyed first, while the file manager still exists.
  CGasLibSPCOpt options(CFileSpec(CStr::FromUtf8(samples.folder + "/line.SPC")), kHVIEditing, nullptr);
  options.SetSampleFiles(samples.files);
  for (uint16_t id : {100, 135}) options.GetVariableList()->Append(id, 0.0, 0.0);
  for (auto _ : state) {
    // Checking in each pass also shows that a repeated Collect replaces the records, since
    // appending would give 400 on the second pass.
    if (!options.GetCollectedData().Collect() || options.GetCollectedData().GetCount() != kSamples)
      state.SkipWithError("not every sample was collected");
  }
}
BENCHMARK(BM_CollectSPCRecords)->Unit(benchmark::kMillisecond);

}  // namespace
