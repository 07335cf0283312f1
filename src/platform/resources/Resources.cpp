/*
 * Keeps one process-wide table of texts by numeric id, read from the .tsv files of a strings
 * folder. The table is loaded lazily: the first accessor that needs it finds the folder and reads
 * it, while LoadFolder reads a given folder at once. Every load starts from an empty table, so
 * texts set in memory last only until the next one. The accessors take the module's mutex before
 * touching the shared state, and the loading helpers rely on their caller holding it.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/filesystem.hpp>

#include "platform/text/Text.h"

namespace fs = boost::filesystem;

namespace platform::resources {

namespace {

// The mutex guards every other field. It is not recursive, so code that holds it must not call a
// public function that locks it again.
struct Module {
  std::mutex mutex;
  bool loaded = false;
  uint64_t generation = 0;
  std::string folder;
  std::unordered_map<uint32_t, std::u16string> strings;
  std::vector<std::string> problems;
};

Module& TheModule() {
  static Module module;
  return module;
}

// A non-empty environment value wins unchecked. Otherwise the program's folder and up to three
// parents are tried: for a program in /a/b/bin with its texts in /a/resources/strings, the third
// try succeeds. The last return names a folder even when none was found.
std::string FindFolder() {
  if (const char* env = std::getenv("ALDRANE_RESOURCES"); env && *env) return env;
  fs::path dir = ProgramFolder();
  for (int up = 0; up < 4 && !dir.empty(); ++up) {
    boost::system::error_code ec;
    if (fs::is_directory(dir / "resources" / "strings", ec)) return (dir / "resources").string();
    dir = dir.parent_path();
  }
  return (fs::path(ProgramFolder()) / "resources").string();
}

// One pass from left to right, so an escaped backslash followed by n stays a backslash and an n.
// An unknown escape loses its backslash; a lone one at the end is kept.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out.push_back(n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Writes id and text only on success. An empty text after the tab is valid.
bool ParseLine(std::string_view line, uint32_t& id, std::u16string& text) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line[0] == '#') return false;
  auto tab = line.find('\t');
  if (tab == std::string_view::npos || tab == 0) return false;
  const std::string number(line.substr(0, tab));
  char* end = nullptr;
  unsigned long value = std::strtoul(number.c_str(), &end, 10);
  // The number must end exactly at the tab, so "12a" is refused. The range check matters where
  // unsigned long is wider than 32 bits.
  if (end != number.c_str() + tab || value > 0xFFFFFFFFul) return false;
  id = static_cast<uint32_t>(value);
  text = text::Utf8ToUtf16(Unescape(line.substr(tab + 1)));
  return true;
}

void ReadTables(Module& m, const std::string& folder) {
  ++m.generation;
  m.folder = folder;
  m.strings.clear();
  m.problems.clear();
  boost::system::error_code ec;
  fs::path dir = fs::path(folder) / "strings";
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".tsv") files.push_back(it->path());
  // Directory order is unspecified; sorting makes the same file win each time an id is defined
  // twice.
  std::sort(files.begin(), files.end());
  // Where each id was first defined, as a file's index and a line: its text is made only for an id defined twice.
  struct SDefinedAt {
    size_t file;
    int line;
  };
  std::vector<std::string> names;
  std::unordered_map<uint32_t, SDefinedAt> definedAt;
  const auto where = [&names](const SDefinedAt& at) { return names[at.file] + ":" + std::to_string(at.line); };
  std::string bytes;
  for (const auto& file : files) {
    std::ifstream in(file.string(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    names.push_back("strings/" + file.filename().string());
    // The views point into bytes, which the next file overwrites, so nothing kept past this loop
    // may refer to them.
    std::string_view rest(bytes);
    for (int number = 1; !rest.empty(); ++number) {
      const size_t newline = rest.find('\n');
      const std::string_view line = rest.substr(0, newline);
      rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
      uint32_t id;
      std::u16string text;
      if (!ParseLine(line, id, text)) continue;
      const SDefinedAt at{names.size() - 1, number};
      // emplace leaves an existing entry alone, so a third definition is still reported against
      // the first.
      auto [first, added] = definedAt.emplace(id, at);
      if (!added)
        m.problems.push_back(where(at) + ": string " + std::to_string(id) + " is defined twice (first at " +
                             where(first->second) + ")");
      m.strings[id] = std::move(text);
    }
  }
}

// A load that throws (memory) leaves the module unloaded: the next use loads again and meets the fault itself.
void LoadLocked(Module& m, const std::string& folder) {
  ReadTables(m, folder);
  m.loaded = true;
}

void EnsureLoaded(Module& m) {
  if (!m.loaded) LoadLocked(m, FindFolder());
}

}  // namespace

std::string ProgramFolder() {
  boost::system::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// Looks the folder up afresh and loads nothing, so a folder chosen through LoadFolder plays no
// part here.
std::string MissingStringsMessage() {
  const fs::path strings = fs::path(FindFolder()) / "strings";
  boost::system::error_code ec;
  if (fs::is_directory(strings, ec)) return {};
  return "aldrane: the program's texts are missing: there is no folder " + strings.string() +
         ". Start the installed program, or set ALDRANE_RESOURCES to the folder that holds strings/.";
}

std::string Folder() {
  Module& m = TheModule();
  std::lock_guard<std::mutex> lock(m.mutex);
  EnsureLoaded(m);
  return m.folder;
}

// The folder becomes the current one even when the answer is false, and the earlier texts are
// gone.
bool LoadFolder(const std::string& folder) {
  Module& m = TheModule();
  std::lock_guard<std::mutex> lock(m.mutex);
  LoadLocked(m, folder);
  return !m.strings.empty();
}

// Loading first means a caller that remembers this number does not later mistake the first lazy
// load for a reload.
uint64_t LoadGeneration() {
  Module& m = TheModule();
  std::lock_guard<std::mutex> lock(m.mutex);
  EnsureLoaded(m);
  return m.generation;
}

std::vector<std::string> StringProblems() {
  Module& m = TheModule();
  std::lock_guard<std::mutex> lock(m.mutex);
  EnsureLoaded(m);
  return m.problems;
}

// Returns a copy made under the lock, so a later reload cannot invalidate it.
std::optional<std::u16string> String(uint32_t id) {
  Module& m = TheModule();
  std::lock_guard<std::mutex> lock(m.mutex);
  EnsureLoaded(m);
  auto it = m.strings.find(id);
  if (it == m.strings.end()) return std::nullopt;
  return it->second;
}

void SetString(uint32_t id, const std::u16string& text) {
  Module& m = TheModule();
  std::lock_guard<std::mutex> lock(m.mutex);
  // Without this, a later first load would clear the table and lose the new text.
  EnsureLoaded(m);
  m.strings[id] = text;
}

void RemoveString(uint32_t id) {
  Module& m = TheModule();
  std::lock_guard<std::mutex> lock(m.mutex);
  EnsureLoaded(m);
  m.strings.erase(id);
}

bool ParseStringLine(const std::string& line, uint32_t& id, std::u16string& text) { return ParseLine(line, id, text); }

}  // namespace platform::resources
