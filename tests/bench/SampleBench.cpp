// Opening a sample file whose log holds 2,000 entries: every part is made and read.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "persistence/files/FileManager.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

struct SSampleFile {
  SSampleFile() {
    char pattern[] = "/tmp/samplebench-XXXXXX";
    folder = ::mkdtemp(pattern);
    CreateFileManager(u"Aldrane K618");
    path = CFileSpec(CStr::FromUtf8(folder + "/bench.SMP"));
    // This sample is gone when the constructor ends, so the benchmark works from the saved file
    // and not from an object still in memory.
    CGasAdsSample sample(path, kHVIEditing);
    sample.GetGasAdsSmpInfo()->SetLineText(1, u"Bench");
    // Entries are one second apart, so no two share a time.
    for (int i = 0; i < 2000; ++i) sample.AddLogEntry(1700000000 + i, CStr::FromUtf8("entry " + std::to_string(i)));
    sample.SaveAsFile(CFileSpec());
  }
  ~SSampleFile() {
    DestroyFileManager();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
  CFileSpec path;
};

void BM_OpenSample(benchmark::State& state) {
  SSampleFile file;
  for (auto _ : state) {
    // The sample lives for one pass only, so its destruction is timed along with the opening.
    // Using the result of HasAllParts keeps that call from being optimized away.
    CGasAdsSample sample(file.path, kHVIReading);
    benchmark::DoNotOptimize(sample.HasAllParts());
  }
}
BENCHMARK(BM_OpenSample)->Unit(benchmark::kMillisecond);

}  // namespace
