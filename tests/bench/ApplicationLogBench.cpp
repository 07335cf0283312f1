// The application log: one row added (its own committed transaction), and the add that moves 20,000
// rows to an archive.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "security/log/LogUI.h"

namespace {

// A fresh folder of its own, removed with what it holds.
struct SLogFolder {
  SLogFolder() {
    std::random_device random;
    // The random suffix keeps runs from sharing a folder, and with it a log.
    path = std::filesystem::temp_directory_path() / ("applogbench" + std::to_string(random()));
    std::filesystem::create_directories(path);
    std::ofstream(path / "Bench.INI") << "[public]\n";
  }
  ~SLogFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // The destructor deletes the folder, so a copy would remove it while the original still used it.
  SLogFolder(const SLogFolder&) = delete;
  SLogFolder& operator=(const SLogFolder&) = delete;
  std::unique_ptr<CLogUI> OpenLog() const {
    auto log = std::make_unique<CLogUI>(CFileSpec(CStr::FromUtf8((path / "Bench.INI").string())));
    log->Init();
    log->Open();
    return log;
  }
  // Inserts the rows straight through SQLite, as one statement and so one transaction, which is
  // far quicker than a commit for each row. The recursive query counts i from 0 to rows - 1, so
  // 20000 gives the time stamps 0 to 19999. The HvlAppLog table has to exist already.
  void Fill(int rows) const {
    sqlite3* db = nullptr;
    sqlite3_open((path / "Bench.DB3").c_str(), &db);
    sqlite3_exec(
        db,
        ("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(rows) +
         ") INSERT INTO HvlAppLog (TimeStamp, UserName, AccountType, Severity, Message) "
         "SELECT i, 'bench', '', 2, 'a message of the kind the program writes' FROM n")
            .c_str(),
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  std::filesystem::path path;
};

SMessageItem Row() {
  return SMessageItem(1800000000, CStr(u"bench"), CStr(u"Analyst"), kMessageLogOnly, 2,
                      CStr(u"a message of the kind the program writes"), 0);
}

void BM_AddRow(benchmark::State& state) {
  SLogFolder folder;
  auto log = folder.OpenLog();
  for (auto _ : state) benchmark::DoNotOptimize(log->Add(Row()));
}
BENCHMARK(BM_AddRow);

void BM_ArchiveAt20000Rows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<SLogFolder>();
    // The returned log is destroyed at the end of this statement, so it no longer holds the
    // database when Fill opens its own connection.
    folder->OpenLog();
    folder->Fill(20000);
    // Opened anew after the fill, so that this log starts with the 20,000 rows in place and the
    // one add below is all that is timed.
    auto log = folder->OpenLog();
    state.ResumeTiming();
    benchmark::DoNotOptimize(log->Add(Row()));
    state.PauseTiming();
    // The log goes before the folder that holds its files, and both go while the clock is stopped.
    log.reset();
    folder.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ArchiveAt20000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
