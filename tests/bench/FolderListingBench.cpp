// The folder listing through the attribute cache for 1,000, 10,000 and 50,000 files: warm (the cache made once,
// the folder listed again) and cold (no database yet, every file read and stored), beside a bare
// readdir + stat of the same folder. Each file's attributes come from a reader that answers at once, so
// the numbers are the cache's own.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "common/FakeLogUI.h"
#include "persistence/files/AttrCacheDb.h"

namespace {

namespace fs = std::filesystem;

// A folder of n small files, made once per size.
const fs::path& FolderOf(int64_t n) {
  static std::map<int64_t, fs::path> folders;
  static struct SCleanUp {
    ~SCleanUp() {
      std::error_code ec;
      for (const auto& [count, folder] : folders) fs::remove_all(folder, ec);
    }
  } cleanUp;
  auto found = folders.find(n);
  if (found != folders.end()) return found->second;
  std::random_device random;
  const fs::path folder =
      fs::temp_directory_path() / ("listbench" + std::to_string(n) + "-" + std::to_string(random()));
  fs::create_directories(folder);
  for (int64_t i = 0; i < n; ++i) std::ofstream(folder / ("S" + std::to_string(100000 + i) + ".SMP")) << "x";
  return folders[n] = folder;
}

// The attribute group of a listed file: its product, description and record version.
void InstallReader() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  CAttrCacheDb::SetFileReader([](const CFileSpec& file, CFAttrGroup& group) {
    group.SetAttribute(0, CStr(u"K618"));
    group.SetAttribute(3, CStr(u"7"));
    group.SetAttribute(4, file.GetName());
    return true;
  });
  // The long-scan question is answered yes.
  static std::shared_ptr<SFakeLogRecord> record;
  CFakeLogUI* log = InstallFakeLog(record);
  log->onShowBox = [log](const SMessageItem&) { log->replies.push_back(SMessageReply::kYesOrOk); };
}

CFileSpec FolderSpec(const fs::path& folder) { return CFileSpec(CStr::FromUtf8(folder.string() + "/")); }

// The files of the product are listed.
const std::vector<SFAttrEntry> kProduct = {{0, CStr(u"K618"), 0}};

void BM_ListFolderBare(benchmark::State& state) {
  const fs::path& folder = FolderOf(state.range(0));
  size_t files = 0;
  for (auto _ : state) {
    files = 0;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir)) {
      struct stat st {};
      if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) ++files;
    }
    ::closedir(dir);
  }
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_ListFolderBare)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ListFolderWarm(benchmark::State& state) {
  InstallReader();
  const fs::path& folder = FolderOf(state.range(0));
  CAttrCacheDb cache(FolderSpec(folder), kProduct);
  std::vector<SFileListEntry> list;
  cache.ListFolder(list, {}, {});
  for (auto _ : state) cache.ListFolder(list, {}, {});
  state.counters["files"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ListFolderWarm)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ListFolderCold(benchmark::State& state) {
  InstallReader();
  const fs::path& folder = FolderOf(state.range(0));
  std::vector<SFileListEntry> list;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove(folder / "HVLDIR.DB3", ec);
    state.ResumeTiming();
    CAttrCacheDb cache(FolderSpec(folder), kProduct);
    cache.ListFolder(list, {}, {});
  }
  state.counters["files"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ListFolderCold)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
