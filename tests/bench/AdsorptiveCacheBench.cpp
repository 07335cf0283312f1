// The process-wide adsorptive file cache over a folder of 1,000 "*.ADP" files: the first use after it is
// forgotten (the folder listed through the file manager's attribute cache and every short name taken),
// a use of an unchanged folder (its stamps only), and a short-name combo built from the cache.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "common/FakeLogUI.h"
#include "conditions/editors/combos/AdsorptiveFileCache.h"
#include "conditions/editors/combos/GasMnemonicComboBox.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 1000;

// The folder, the file manager and the adsorptive folder of the file kinds, made once.
struct SAdsorptiveBenchFolder {
  SAdsorptiveBenchFolder() {
    std::random_device random;
    folder = fs::temp_directory_path() / ("adpbench-" + std::to_string(random()));
    fs::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) std::ofstream(folder / ("G" + std::to_string(1000 + i) + ".ADP")) << "x";
    CFileManager* manager = CreateFileManager(u"Aldrane K618");
    const CStr family = manager->GetFamilyName(320);
    manager->SetListingFilter({{kAttrProduct, family, 2}});
    CAttrCacheDb::SetFileReader([family](const CFileSpec& file, CFAttrGroup& group) {
      group.SetAttribute(0, family);
      group.SetAttribute(4, file.GetName());
      // Twenty short names; every fourth file a blend, so five names are blends only.
      const int n = std::stoi(file.GetName().Mid(1).ToUtf8());
      group.SetAttribute(6, CStr::FromUtf8("G" + std::to_string(n % 20)));
      group.SetAttribute(10, CStr(n % 4 == 0 ? u"1" : u"0"));
      return true;
    });
    static std::shared_ptr<SFakeLogRecord> record;
    CFakeLogUI* log = InstallFakeLog(record);
    log->onShowBox = [log](const SMessageItem&) { log->replies.push_back(SMessageReply::kYesOrOk); };
    info = std::make_unique<CFileSelectorInfo>(u"Adsorptives", CStr::FromUtf8(folder.string() + "/"), u"*.ADP", 0, 0,
                                               CStr());
    SetDirectoryInfoSource([this](int32_t) { return info.get(); });
  }
  ~SAdsorptiveBenchFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  std::unique_ptr<CFileSelectorInfo> info;
};

SAdsorptiveBenchFolder& BenchFolder() {
  static SAdsorptiveBenchFolder folder;
  return folder;
}

void BM_AdsorptiveCacheFirstUse(benchmark::State& state) {
  BenchFolder();
  CAdsorptiveFileCache& cache = CAdsorptiveFileCache::Get();
  size_t entries = 0;
  for (auto _ : state) {
    cache.Forget();
    entries = cache.GetEntries().size();
  }
  if (entries != kFiles) state.SkipWithError("the cache did not list every file");
  state.counters["files"] = static_cast<double>(entries);
}
BENCHMARK(BM_AdsorptiveCacheFirstUse)->Unit(benchmark::kMillisecond);

void BM_AdsorptiveCacheUnchangedFolder(benchmark::State& state) {
  BenchFolder();
  CAdsorptiveFileCache& cache = CAdsorptiveFileCache::Get();
  cache.Forget();
  cache.GetEntries();
  for (auto _ : state) benchmark::DoNotOptimize(cache.GetEntries().size());
  if (cache.GetListingCount() != 1) state.SkipWithError("an unchanged folder was listed again");
}
BENCHMARK(BM_AdsorptiveCacheUnchangedFolder)->Unit(benchmark::kMillisecond);

void BM_GasMnemonicComboFromCache(benchmark::State& state) {
  BenchFolder();
  CAdsorptiveFileCache::Get().GetEntries();
  size_t names = 0;
  for (auto _ : state) names = CGasMnemonicComboBox(11070, SAdsorptiveAttributeFilter{}, CStr()).GetNames().size();
  if (names != 15) state.SkipWithError("the combo did not offer the fifteen pure short names");
}
BENCHMARK(BM_GasMnemonicComboFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
