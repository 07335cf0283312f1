// Saves that die part-way (SIGKILL in a child process after a chosen write step) and saves by two
// processes at once: the file stays valid and every record holds its old or its new content.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SeqFileSegment.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsetfile/TestRecord.h"

extern char** environ;

namespace fs = std::filesystem;
using SavedBytes = std::string;
using Records = std::map<uint16_t, std::string>;

namespace {

constexpr uint16_t kStreamThreshold = 2000;

uint16_t SavedGet16(const SavedBytes& b, uint64_t at) { return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)); }
uint32_t SavedGet32(const SavedBytes& b, uint64_t at) {
  return SavedGet16(b, at) | (uint32_t(SavedGet16(b, at + 2)) << 16);
}

// An independent check of a stored file against the format and its invariants: every block inside
// the file, each listed block's header naming its type and length, and no two of header, directory,
// listed blocks and free blocks overlapping. Answers the records (texts of the test records) or the
// first problem found.
struct SFileCheck {
  std::string problem;
  Records records;
  std::vector<std::pair<uint64_t, uint64_t>> free;  // (offset, end)
  uint16_t capacity = 0;
};

SFileCheck CheckFile(const SavedBytes& f) {
  SFileCheck c;
  auto bad = [&](const std::string& what) {
    c.problem = what;
    return c;
  };
  if (f.size() < 32 || f.compare(0, 16,
                                 SavedBytes("^vHVL##&&FS\0"
                                            "0200",
                                            16)) != 0)
    return bad("header");
  const uint64_t dirAt = SavedGet32(f, 24), dirLength = SavedGet32(f, 28);
  if (dirAt + 18 + dirLength > f.size() || dirLength < 14108 + 400) return bad("directory place");
  if (SavedGet16(f, dirAt + 12) != 101 || SavedGet32(f, dirAt + 14) != dirLength) return bad("directory block header");
  const uint64_t p = dirAt + 18;
  if (f[p] != 2) return bad("directory version");
  const uint16_t count = SavedGet16(f, p + 1);
  if (count > 1410) return bad("entry count");
  std::vector<std::pair<uint64_t, uint64_t>> ranges = {{0, 32}, {dirAt, dirAt + 18 + dirLength}};
  for (uint16_t i = 0; i < count; ++i) {
    const uint64_t e = p + 3 + 10 * i;
    const uint16_t type = SavedGet16(f, e);
    const uint64_t at = SavedGet32(f, e + 2), length = SavedGet32(f, e + 6);
    if (type >= kStreamThreshold) {  // a stream block: its length counts its header, which holds 0
      if (length < 18 || at + length > f.size()) return bad("stream outside the file");
      if (SavedGet16(f, at + 12) != type || SavedGet32(f, at + 14) != 0)
        return bad("block header of " + std::to_string(type));
      if (!c.records.emplace(type, f.substr(at + 18, length - 18)).second) return bad("type listed twice");
      ranges.emplace_back(at, at + length);
      continue;
    }
    if (at + 18 + length > f.size()) return bad("entry outside the file");
    if (SavedGet16(f, at + 12) != type || SavedGet32(f, at + 14) != length)
      return bad("block header of " + std::to_string(type));
    if (length < 5 || f[at + 18] != 1 || SavedGet32(f, at + 19) != length - 5)
      return bad("record of " + std::to_string(type));
    if (!c.records.emplace(type, f.substr(at + 23, length - 5)).second) return bad("type listed twice");
    ranges.emplace_back(at, at + 18 + length);
  }
  const uint64_t fl = p + 3 + 14100;
  const uint16_t capacity = SavedGet16(f, fl + 1), n = SavedGet16(f, fl + 3);
  if (f[fl] != 1 || capacity % 50 != 0 || n < 2 || n >= capacity || 14108 + 8 * uint64_t(capacity) != dirLength)
    return bad("free-list record");
  c.capacity = capacity;
  if (SavedGet32(f, fl + 5) != 0xFFFFFFFF || SavedGet32(f, fl + 5 + 8 * (n - 1)) != 0x7FFFFFFF)
    return bad("free-list marks");
  uint64_t lastFree = 0;
  for (uint16_t i = 1; i + 1 < n; ++i) {
    const uint64_t at = SavedGet32(f, fl + 5 + 8 * i), length = SavedGet32(f, fl + 9 + 8 * i);
    if (at < lastFree || at + length > f.size()) return bad("free block");
    lastFree = at;
    ranges.emplace_back(at, at + length);
    c.free.emplace_back(at, at + length);
  }
  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i].first < ranges[i - 1].second) return bad("overlap at " + std::to_string(ranges[i].first));
  return c;
}

// Byte i of stream piece seed, as the saver writes it.
std::string StreamPiece(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 31 + seed * 7 + i / 251) & 0xFF);
  return s;
}

SavedBytes Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return SavedBytes(std::istreambuf_iterator<char>(in), {});
}

CFileSpec Spec(const fs::path& path) { return CFileSpec::CFileSpecFromCStr(CStr::FromUtf8(path.string())); }

// The records as the system reads them; nullopt when the file does not open or a listed record fails.
std::optional<Records> ReadWithTheSystem(const fs::path& path) {
  CHVIHub hub;
  CBaseHVI owner;
  CSubsetFile file(Spec(path), hub.JoinSubset(&owner, 300, Spec(path), kHVIReading), CSubsetFile::kModeRead);
  if (!file.IsOpened()) return std::nullopt;
  Records records;
  for (uint16_t type : file.ListSubsetTypes()) {
    if (type == NSubsetFile::kTypeAttributes) continue;
    if (type >= kStreamThreshold) {
      CSeqSegmentStreambuff buf(file.OpenReadSegment(&owner, type, true));
      std::istream in(&buf);
      records[type] = std::string(std::istreambuf_iterator<char>(in), {});
      continue;
    }
    CTestRecord r(type);
    if (!file.ReadSubsetFromFile(r)) return std::nullopt;
    records[type] = r.data;
  }
  return records;
}

struct SRun {
  int status = 0;
  std::string output;
  bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
  bool Succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Starts the saver with an argument array; its output goes to a pipe.
pid_t Start(const std::vector<std::string>& args, int& out) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addclose(&actions, fds[0]);
  ::posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<std::string> all = {ALDRANE_SUBSET_SAVER};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out = fds[0];
  return pid;
}

SRun Finish(pid_t pid, int out) {
  SRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;) run.output.append(buffer, size_t(n));
  ::close(out);
  if (pid < 0 || ::waitpid(pid, &run.status, 0) != pid) run.status = -1;
  return run;
}

SRun RunSaver(const std::vector<std::string>& args) {
  int out = -1;
  pid_t pid = Start(args, out);
  return Finish(pid, out);
}

class SubsetFileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetUserMessagesForTest(); }

  // Writes the records into a new file with the system itself.
  void Prepare(const fs::path& path, const Records& records) {
    CSubsetFile file(Spec(path), SHVIIdentity(), CSubsetFile::kModeCreate);
    for (const auto& [type, text] : records) {
      CTestRecord r(type, text);
      ASSERT_TRUE(file.WriteSubset(r));
    }
  }
  // Both the independent check and the system's reader accept the file; its records.
  Records Valid(const fs::path& path, const std::string& context) {
    SFileCheck check = CheckFile(Contents(path));
    EXPECT_EQ(check.problem, "") << context;
    auto read = ReadWithTheSystem(path);
    EXPECT_TRUE(read.has_value()) << context;
    if (read) {
      EXPECT_EQ(*read, check.records) << context;
    }
    return check.records;
  }

  testsupport::TempFolder tmp{"subsetsave-"};
  fs::path dir = tmp.Path();
};

// One save of each kind, killed after each of its steps, the step written whole or torn in half.
TEST_F(SubsetFileSaveTest, KilledAtEveryStepOfEachKindOfSaveKeepsOldOrNew) {
  Records start;
  for (uint16_t t = 300; t < 304; ++t) start[t] = std::string(40 + t % 7, char('a' + t % 26));
  // 46 separate free blocks: the 47th makes the free list grow by 50 slots, and the directory with it.
  Records fragmented;
  for (uint16_t t = 300; t < 400; ++t) fragmented[t] = "r" + std::to_string(t);
  struct SKind {
    const char* name;
    bool newFile;
    const Records* before;
    std::vector<std::string> save;
    uint16_t type;
    std::optional<std::string> after;  // nullopt: the record is deleted
    bool stream = false;               // a write segment on stream block 2000 is open around the save
  };
  const std::string sameSize(start.at(301).size(), 'S');
  const SKind kinds[] = {
      {"new file", true, nullptr, {"write", "300", "first content"}, 300, "first content"},
      {"same-size record", false, &start, {"write", "301", sameSize}, 301, sameSize},
      {"grown record", false, &start, {"write", "302", std::string(300, 'G')}, 302, std::string(300, 'G')},
      {"directory growth", false, &fragmented, {"write", "300", std::string(20, 'D')}, 300, std::string(20, 'D')},
      {"delete", false, &start, {"delete", "303"}, 303, std::nullopt},
      {"stream block being written", false, &start, {"stream", "302", "20000"}, 302, std::string(20000, 'n'), true},
  };
  const std::string streamA = StreamPiece(5000, 2), streamAB = streamA + StreamPiece(3000, 3);
  int kills = 0;
  for (const auto& kind : kinds) {
    const fs::path base = dir / (std::string(kind.name) + ".base");
    const fs::path work = dir / "work.smp";
    if (kind.before) {
      Prepare(base, *kind.before);
      if (kind.before == &fragmented) {  // records deleted between live ones: 47 separate free blocks
        CSubsetFile file(Spec(base), SHVIIdentity(), CSubsetFile::kModeReadWrite);
        for (uint16_t t = 303; t < 398 && CheckFile(Contents(base)).free.size() < 47; t += 2) {
          file.DeleteSubset(t);
          ASSERT_TRUE(file.WriteDirectory());
        }
        SFileCheck fragments = CheckFile(Contents(base));
        ASSERT_EQ(fragments.free.size(), 47u);
        ASSERT_EQ(fragments.capacity, 50);
      }
    }
    const Records before = kind.before ? Valid(base, kind.name) : Records{};
    auto copyBase = [&] {
      fs::remove_all(dir / "w");
      fs::create_directory(dir / "w");
      if (kind.before) fs::copy_file(base, dir / "w" / work.filename());
    };
    copyBase();
    std::vector<std::string> args = {(dir / "w" / work.filename()).string(), "--count"};
    args.insert(args.end(), kind.save.begin(), kind.save.end());
    SRun counted = RunSaver(args);
    ASSERT_TRUE(counted.Succeeded()) << kind.name << counted.output;
    const int steps = std::stoi(counted.output.substr(counted.output.rfind("steps ") + 6));
    ASSERT_GE(steps, 4) << kind.name;
    if (kind.before == &fragmented) {
      EXPECT_EQ(CheckFile(Contents(dir / "w" / work.filename())).capacity, 100);
    }
    for (int step = 1; step <= steps; ++step) {
      for (bool tear : {false, true}) {
        copyBase();
        std::vector<std::string> killArgs = {(dir / "w" / work.filename()).string(), "--kill-at", std::to_string(step)};
        if (tear) killArgs.push_back("--tear");
        killArgs.insert(killArgs.end(), kind.save.begin(), kind.save.end());
        SRun run = RunSaver(killArgs);
        const std::string context = std::string(kind.name) + " step " + std::to_string(step) + (tear ? " torn" : "");
        ASSERT_TRUE(run.Killed()) << context;
        ++kills;
        const fs::path path = dir / "w" / work.filename();
        if (kind.newFile) {
          // The next first save removes what the killed one left behind.
          const bool existed = fs::exists(path);
          if (!existed) {
            ASSERT_TRUE(RunSaver({path.string(), "write", "300", "again"}).Succeeded()) << context;
          }
          int temporaries = 0;
          for (const auto& entry : fs::directory_iterator(dir / "w")) temporaries += entry.path().extension() == ".tmp";
          EXPECT_EQ(temporaries, 0) << context;
          if (!existed) continue;  // the old state: no file
        }
        Records found = Valid(path, context);
        if (kind.stream) {
          // Each piece written and the record saved between them commit one by one, in order.
          auto stream = found.find(2000);
          const std::string written = stream == found.end() ? std::string() : stream->second;
          EXPECT_TRUE(written.empty() || written == streamA || written == streamAB) << context;
          const auto record = found.find(kind.type);
          const bool saved = record != found.end() && record->second == *kind.after;
          EXPECT_TRUE(saved ? written == streamA || written == streamAB : written != streamAB) << context;
          if (stream != found.end()) found.erase(stream);
        }
        Records expectedNew = before;
        if (kind.after) {
          expectedNew[kind.type] = *kind.after;
        } else {
          expectedNew.erase(kind.type);
        }
        EXPECT_TRUE(found == before || found == expectedNew) << context;
      }
    }
  }
  std::cout << "killed at every step: " << kills << " kills" << std::endl;
}

// A child saving random records in a loop, killed at a random step of a random save, again and again
// on the same file. ALDRANE_KILL_RUNS sets the number of kills (1000 by hand); by hand,
// ALDRANE_KILL_AFTER_US=N has the test send SIGKILL itself after a random 0 to N microseconds instead.
TEST_F(SubsetFileSaveTest, KilledAtRandomPointsLosesNoRecord) {
  const char* env = std::getenv("ALDRANE_KILL_RUNS");
  const int runs = env ? std::atoi(env) : 200;
  const char* after = std::getenv("ALDRANE_KILL_AFTER_US");
  const int afterUs = after ? std::max(1, std::atoi(after)) : 0;
  const fs::path path = dir / "random.smp";
  std::mt19937 random(20261217);
  Records expected;
  int kills = 0, invalid = 0, lost = 0;
  for (int run = 0; run < runs; ++run) {
    const std::string killAt = afterUs ? "0" : std::to_string(1 + random() % 120);
    std::vector<std::string> args = {path.string(), "--no-sync", "--kill-at", killAt};
    if (random() % 2) args.push_back("--tear");
    args.insert(args.end(), {"script", std::to_string(run), "30"});
    int out = -1;
    const pid_t child = Start(args, out);
    if (afterUs) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % afterUs));
      ::kill(child, SIGKILL);
    }
    SRun result = Finish(child, out);
    kills += result.Killed();
    ASSERT_TRUE(result.Killed() || result.Succeeded()) << "run " << run << " status " << result.status;
    // Saves that printed E are done; the one begun last may be done or not.
    std::istringstream lines(result.output);
    std::optional<std::pair<uint16_t, std::optional<std::string>>> open;
    for (std::string line; std::getline(lines, line);) {
      if (line == "E") {
        if (open && open->second) {
          expected[open->first] = *open->second;
        } else if (open) {
          expected.erase(open->first);
        }
        open.reset();
      } else if (line.size() > 2 && (line[0] == 'B' || line[0] == 'D')) {
        size_t space = line.find(' ', 2);
        auto type = static_cast<uint16_t>(std::stoi(line.substr(2, space - 2)));
        open.emplace(type, line[0] == 'B' ? std::optional<std::string>(line.substr(space + 1)) : std::nullopt);
      }
    }
    if (!fs::exists(path)) {
      EXPECT_TRUE(expected.empty());
      continue;
    }
    SFileCheck check = CheckFile(Contents(path));
    auto read = ReadWithTheSystem(path);
    if (!check.problem.empty() || !read || *read != check.records) {
      ++invalid;
      ADD_FAILURE() << "run " << run << ": " << check.problem;
      break;
    }
    Records found = check.records;
    for (const auto& [type, text] : expected) {
      auto it = found.find(type);
      const bool isOpen = open && open->first == type;
      if (it == found.end() ? !(isOpen && !open->second)
                            : it->second != text && !(isOpen && open->second == it->second))
        ++lost;
    }
    for (const auto& [type, text] : found)
      if (!expected.count(type) && !(open && open->first == type && open->second == text)) ++lost;
    EXPECT_EQ(lost, 0) << "run " << run;
    if (lost) break;
    expected = found;
  }
  std::cout << "random kills: " << kills << " of " << runs << " runs, invalid files " << invalid << ", records lost "
            << lost << std::endl;
  EXPECT_GT(kills, runs / 2);
}

// Two processes save their own record 200 times each into one file, and two others one shared record.
TEST_F(SubsetFileSaveTest, TwoWritersKeepEachOthersRecords) {
  const fs::path path = dir / "shared.smp";
  Prepare(path, {{300, "start"}});
  int outA = -1, outB = -1;
  pid_t a = Start({path.string(), "own", "301", "200", "A"}, outA);
  pid_t b = Start({path.string(), "own", "302", "200", "B"}, outB);
  SRun ra = Finish(a, outA), rb = Finish(b, outB);
  ASSERT_TRUE(ra.Succeeded() && rb.Succeeded()) << ra.output << rb.output;
  Records records = Valid(path, "own records");
  EXPECT_EQ(records[300], "start");
  EXPECT_EQ(records[301], "A-199++++");
  EXPECT_EQ(records[302], "B-199++++");

  a = Start({path.string(), "own", "300", "100", "A"}, outA);
  b = Start({path.string(), "own", "300", "100", "B"}, outB);
  ra = Finish(a, outA), rb = Finish(b, outB);
  ASSERT_TRUE(ra.Succeeded() && rb.Succeeded()) << ra.output << rb.output;
  records = Valid(path, "one record");
  EXPECT_TRUE(records[300] == "A-99++++" || records[300] == "B-99++++") << records[300];
  EXPECT_EQ(records[301], "A-199++++");
}

}  // namespace
