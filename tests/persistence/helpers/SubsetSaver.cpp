// A child process for the subset-file save tests: it saves records into one file and can be made to
// die by SIGKILL right after its Nth durable step (write, sync or rename), optionally with that write
// cut to half its bytes.
//
//   subsetfile_saver FILE [--kill-at N] [--tear] [--count] PROGRAM ARGS...
//     own TYPE COUNT PREFIX   COUNT saves of record TYPE, content PREFIX-i (varying length)
//     write TYPE TEXT         one save of record TYPE
//     delete TYPE             delete record TYPE and write the directory
//     script SEED OPS         OPS random saves and deletes of types 300-339; before each it prints
//                             "B type text" or "D type", after it "E"
//     stream TYPE SIZE        with a write segment open on a new stream block: writes 5000 bytes,
//                             saves record TYPE of SIZE bytes (room at the end), writes 3000 bytes
// --count prints "steps N" at the end; --no-sync skips fdatasync. Exit status 0 when every save answered true.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <unistd.h>

#include "foundation/files/FileSpec.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SeqFileSegment.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsetfile/TestRecord.h"
#include "platform/os/files/File.h"

namespace {

// Unbuffered, so that a line printed before a kill is never lost.
void Say(const std::string& line) {
  std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}

bool Save(CSubsetFile& file, uint16_t type, const std::string& text) {
  CTestRecord record(type, text);
  return file.WriteSubset(record);
}

bool Delete(CSubsetFile& file, uint16_t type) {
  file.DeleteSubset(type);
  return file.WriteDirectory();
}

// The stream contents the save tests expect: byte i of piece seed.
std::string StreamPiece(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 31 + seed * 7 + i / 251) & 0xFF);
  return s;
}

bool RunStream(CSubsetFile& file, CBaseHVI& owner, uint16_t type, size_t size) {
  auto segment = file.OpenWriteSegment(&owner, 0);
  if (!segment->IsUsable()) return false;
  const std::string a = StreamPiece(5000, 2), b = StreamPiece(3000, 3);
  if (segment->Write(a.data(), uint32_t(a.size())) != CSeqFileSegment::kStateOpen) return false;
  if (!Save(file, type, std::string(size, 'n'))) return false;
  return segment->Write(b.data(), uint32_t(b.size())) == CSeqFileSegment::kStateOpen;
}

bool RunScript(CSubsetFile& file, unsigned seed, int ops) {
  std::mt19937 random(seed);
  bool ok = true;
  for (int i = 0; i < ops; ++i) {
    const auto type = static_cast<uint16_t>(300 + random() % 40);
    if (random() % 8 == 0 && file.HasSubset(type)) {
      Say("D " + std::to_string(type));
      ok = Delete(file, type) && ok;
    } else {
      // Same size as before half of the time, otherwise 1 to 600 bytes.
      size_t length = 1 + random() % 600;
      if (random() % 2 == 0 && file.HasSubset(type)) length = file.GetSubsetLength(type) - 5;
      std::string text(length, char('a' + random() % 26));
      const std::string tag = std::to_string(seed) + ":" + std::to_string(i) + ":";
      for (size_t c = 0; c < std::min(length, tag.size()); ++c) text[c] = tag[c];
      Say("B " + std::to_string(type) + " " + text);
      ok = Save(file, type, text) && ok;
    }
    Say("E");
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string path = argv[1];
  int killAt = 0;
  bool tear = false, count = false;
  int a = 2;
  for (; a < argc && std::strncmp(argv[a], "--", 2) == 0; ++a) {
    if (std::strcmp(argv[a], "--kill-at") == 0 && a + 1 < argc) killAt = std::atoi(argv[++a]);
    if (std::strcmp(argv[a], "--tear") == 0) tear = true;
    if (std::strcmp(argv[a], "--count") == 0) count = true;
    if (std::strcmp(argv[a], "--no-sync") == 0) platform::File::SetSyncForTests(false);
  }
  if (a >= argc) return 2;
  static int steps = 0;
  static int s_killAt = killAt;
  platform::File::SetStepHookForTests([](platform::File::Step) {
    if (++steps == s_killAt) ::raise(SIGKILL);
  });
  if (tear)
    platform::File::SetWriteFaultForTests(
        [](uint64_t, size_t size) { return steps + 1 == s_killAt ? size / 2 : size; });

  const std::string program = argv[a];
  auto arg = [&](int i) { return a + i < argc ? std::string(argv[a + i]) : std::string(); };
  const CFileSpec spec = CFileSpec::CFileSpecFromCStr(CStr::FromUtf8(path));
  CHVIHub hub;
  CBaseHVI owner;
  CSubsetFile file(spec, hub.JoinSubset(&owner, 300, spec, kHVIEditing), CSubsetFile::kModeCreate);
  if (!file.IsOpened()) return 4;
  bool ok = false;
  if (program == "own") {
    const auto type = static_cast<uint16_t>(std::stoi(arg(1)));
    const int n = std::stoi(arg(2));
    ok = true;
    for (int i = 0; i < n; ++i) ok = Save(file, type, arg(3) + "-" + std::to_string(i) + std::string(i % 5, '+')) && ok;
  } else if (program == "write") {
    ok = Save(file, static_cast<uint16_t>(std::stoi(arg(1))), arg(2));
  } else if (program == "delete") {
    ok = Delete(file, static_cast<uint16_t>(std::stoi(arg(1))));
  } else if (program == "stream") {
    ok = RunStream(file, owner, static_cast<uint16_t>(std::stoi(arg(1))), std::stoul(arg(2)));
  } else if (program == "script") {
    ok = RunScript(file, static_cast<unsigned>(std::stoul(arg(1))), std::stoi(arg(2)));
  }
  if (count) Say("steps " + std::to_string(steps));
  return ok ? 0 : 1;
}
