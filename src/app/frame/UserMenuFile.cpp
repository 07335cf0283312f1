/*
 * Turns the bytes of a menu text file into a flat list of entries, headers and submenu ends, and
 * maps an entry's target to a file below a given folder. Read loads the whole file and hands it to
 * Parse, which keeps the order of the lines; the nesting has to be rebuilt from the header and end
 * marks. Targets stay unchecked text until ResolveTarget goes through them step by step.
 */
#include "app/frame/UserMenuFile.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

CStr Decoded(std::string_view bytes) {
  CStr text;
  text.AssignAnsiString(std::string(bytes));
  return text;
}

CStr Trimmed(CStr text) {
  text.Trim();
  return text;
}

}  // namespace

std::vector<SUserMenuLine> CUserMenuFile::Parse(std::string_view bytes) {
  std::vector<SUserMenuLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool lastLine = end == std::string_view::npos;
    if (lastLine) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line must fit the buffer with its terminating zero; a longer one ends the reading.
    if (line.size() > kLineBuffer - 1) break;
    // After a last line without a line feed this is one past the size, which ends the loop.
    start = end + 1;
    // Only a truly empty line is skipped here; one made of blanks goes on and becomes a submenu
    // end below.
    if (line.empty() || line.front() == '#') continue;
    // The first comma splits the line, so "Notes, a,b.txt" has the target "a,b.txt".
    const size_t comma = line.find(',');
    SUserMenuLine entry;
    if (comma != std::string_view::npos) {
      entry.kind = SUserMenuLine::kEntry;
      entry.caption = Trimmed(Decoded(line.substr(0, comma)));
      entry.target = Trimmed(Decoded(line.substr(comma + 1)));
    } else {
      entry.caption = Trimmed(Decoded(line));
      entry.kind = entry.caption.IsEmpty() ? SUserMenuLine::kEndSubmenu : SUserMenuLine::kHeader;
    }
    lines.push_back(std::move(entry));
  }
  return lines;
}

std::optional<std::vector<SUserMenuLine>> CUserMenuFile::Read(const CFileSpec& file) {
  std::ifstream in(file.GetFullPath().ToUtf8(), std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return Parse(bytes);
}

std::optional<CFileSpec> CUserMenuFile::ResolveTarget(const CFileSpec& folder, const CStr& target) {
  std::u16string path(target.c_str());
  std::u16string relative;
  size_t start = 0;
  // The equal sign lets a trailing separator be noticed: "docs/" has size 5, and the pass at start
  // 5 finds an empty last step and gives up. In "/docs//a.txt" the empty steps lie before the end
  // and are dropped, giving "docs/a.txt".
  while (start <= path.size()) {
    size_t end = path.find_first_of(u"\\/", start);
    if (end == std::u16string::npos) end = path.size();
    const std::u16string step = path.substr(start, end - start);
    start = end + 1;
    if (step.empty()) {
      if (end == path.size()) return std::nullopt;  // no file name
      continue;
    }
    if (step == u".." || step.find_first_of(u"*?") != std::u16string::npos) return std::nullopt;
    if (step == u".") continue;
    if (!relative.empty()) relative += u'/';
    relative += step;
  }
  if (relative.empty()) return std::nullopt;
  CStr base = folder.GetFolder();
  if (!base.IsEmpty() && base.c_str()[base.GetLength() - 1] != u'/') base += CStr(u"/");
  return CFileSpec(base + CStr(relative.c_str()));
}
