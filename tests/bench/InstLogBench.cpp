// The instrument log: reading a file of 12,000 records into an iterator of the newest 1000 and of all.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "security/instlog/FileIterator.h"
#include "security/instlog/InstLogRecord.h"

namespace {

// Times CFileIterator over a log of 12,000 records with all categories admitted. The folder object
// writes the log when it is made and deletes it when it goes, and each pass opens the file afresh
// so that reading starts at the first byte.
struct SInstLogFolder {
  SInstLogFolder() {
    std::random_device random;
    path = std::filesystem::temp_directory_path() / ("instlogbench" + std::to_string(random()));
    std::filesystem::create_directories(path);
    // Local to the constructor, so it is flushed and closed before a reader opens the file.
    std::ofstream out(path / "1.log", std::ios::binary);
    for (int i = 0; i < 12000; ++i)
      NInstLog::WriteInstLogRecord(out, static_cast<uint16_t>(i % 6), CStr(u"Analysis of port 2 started"),
                                   CDateTime(1700000000 + i));
  }
  ~SInstLogFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  SInstLogFolder(const SInstLogFolder&) = delete;
  SInstLogFolder& operator=(const SInstLogFolder&) = delete;
  std::filesystem::path path;
};

void BM_InstLogIterate12000(benchmark::State& state) {
  SInstLogFolder folder;
  NInstLog::SInstLogFilter filter;
  filter.AdmitAllCategories();
  for (auto _ : state) {
    std::ifstream in(folder.path / "1.log", std::ios::binary);
    CFileIterator it(in, static_cast<int32_t>(state.range(0)), filter);
    benchmark::DoNotOptimize(it.GetCount());
  }
  // Counts the records in the file rather than those kept, so the rates for both arguments can be
  // compared.
  state.SetItemsProcessed(state.iterations() * 12000);
}
BENCHMARK(BM_InstLogIterate12000)->Arg(1000)->Arg(0);

}  // namespace
