#include "platform/os/files/Profile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include "platform/text/Text.h"

namespace platform::profile {

namespace {

// Larger files are not taken for profile files.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

enum class Encoding { Utf8, Utf8Bom, Utf16Le };

struct Document {
  std::vector<std::u16string> lines;
  Encoding encoding = Encoding::Utf8;
  bool crlf = false;
  // The first header line of each section by its name's key (SectionKey); made for a file read to be looked
  // up, whose lines no longer change.
  std::optional<std::unordered_map<std::u16string, size_t>> sections;
};

std::u16string_view Trimmed(std::u16string_view s) {
  while (!s.empty() && text::IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && text::IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string Folded(std::u16string_view s) {
  icu::UnicodeString u(s.data(), static_cast<int32_t>(s.size()));
  u.foldCase(U_FOLD_CASE_DEFAULT);
  return std::u16string(u.getBuffer(), static_cast<size_t>(u.length()));
}

bool IsAscii(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// Names of ASCII letters alone fold as their lower case (the settings are looked up hundreds of times at
// start-up); any other name is folded in full (the long s matches "s", the Kelvin sign "k").
bool SameName(std::u16string_view a, std::u16string_view b) {
  a = Trimmed(a);
  b = Trimmed(b);
  if (IsAscii(a) && IsAscii(b))
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
  return Folded(a) == Folded(b);
}

// One key for all the names SameName takes for the same: a name of ASCII letters alone in lower case (the
// full folding of ASCII), any other name folded in full.
std::u16string SectionKey(std::u16string_view name) {
  name = Trimmed(name);
  if (!IsAscii(name)) return Folded(name);
  std::u16string key(name);
  for (char16_t& c : key) c = AsciiLower(c);
  return key;
}

bool HasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != std::u16string_view::npos; }

// The section name of a header line "[name]".
std::optional<std::u16string_view> SectionName(std::u16string_view line) {
  while (!line.empty() && text::IsSpace(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() != u'[') return std::nullopt;
  line.remove_prefix(1);
  if (size_t close = line.find(u']'); close != std::u16string_view::npos) line = line.substr(0, close);
  return Trimmed(line);
}

// Key and value of a line of a section; comment lines (";") have none. A line without "=" is a key
// without a value.
bool SplitKey(std::u16string_view line, std::u16string_view& key, std::u16string_view& value) {
  line = Trimmed(line);
  if (line.empty() || line.front() == u';') return false;
  size_t eq = line.find(u'=');
  key = Trimmed(line.substr(0, eq));
  value = eq == std::u16string_view::npos ? std::u16string_view() : Trimmed(line.substr(eq + 1));
  return true;
}

// Decodes file bytes: UTF-16LE with a byte-order mark, UTF-8 (with or without one), else Windows-1252.
Document Decode(const std::string& bytes) {
  Document doc;
  std::u16string textAll;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    doc.encoding = Encoding::Utf16Le;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      textAll.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    doc.encoding = Encoding::Utf8Bom;
    textAll = text::Utf8ToUtf16(std::string_view(bytes).substr(3));
  } else {
    bool utf8 = false;
    textAll = text::Utf8ToUtf16(bytes, &utf8);
    if (!utf8) textAll = text::AnsiToUtf16(bytes);
  }
  doc.crlf = textAll.find(u"\r\n") != std::u16string::npos;
  size_t start = 0;
  while (start < textAll.size()) {
    size_t end = textAll.find(u'\n', start);
    if (end == std::u16string::npos) end = textAll.size();
    std::u16string line = textAll.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    doc.lines.push_back(std::move(line));
    start = end + 1;
  }
  return doc;
}

std::string Encode(const Document& doc) {
  std::u16string all;
  for (const auto& line : doc.lines) {
    all += line;
    all += doc.crlf ? u"\r\n" : u"\n";
  }
  if (doc.encoding == Encoding::Utf16Le) {
    std::string out("\xFF\xFE", 2);
    out.reserve(2 + all.size() * 2);
    for (char16_t c : all) {
      out.push_back(static_cast<char>(c & 0xFF));
      out.push_back(static_cast<char>(c >> 8));
    }
    return out;
  }
  std::string out = doc.encoding == Encoding::Utf8Bom ? std::string("\xEF\xBB\xBF") : std::string();
  return out + text::Utf16ToUtf8(all);
}

bool ReadAll(int fd, std::string& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > static_cast<size_t>(kMaxFileBytes)) return false;
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The last file decoded, kept while its identity, size and change time stay the same: a start-up reads one
// settings file some hundred times.
struct SLoaded {
  std::string file;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec changed{};
  timespec modified{};
  std::shared_ptr<const Document> doc;
};

bool SameState(const SLoaded& loaded, const std::string& file, const struct stat& st) {
  return loaded.file == file && loaded.device == st.st_dev && loaded.inode == st.st_ino && loaded.size == st.st_size &&
         loaded.changed.tv_sec == st.st_ctim.tv_sec && loaded.changed.tv_nsec == st.st_ctim.tv_nsec &&
         loaded.modified.tv_sec == st.st_mtim.tv_sec && loaded.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// The file as it is now; nothing when it is missing or cannot be read. The settings are read hundreds of
// times at start-up: a file whose state is that of the last one read is not opened again, nor copied.
std::shared_ptr<const Document> Load(const std::string& file) {
  if (file.empty()) return nullptr;
  static std::mutex mutex;
  static SLoaded last;
  if (struct stat known{}; ::stat(file.c_str(), &known) == 0) {
    std::lock_guard<std::mutex> lock(mutex);
    if (SameState(last, file, known)) return last.doc;
  }
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  const bool stated = ::fstat(fd, &st) == 0;
  if (stated) {
    std::lock_guard<std::mutex> lock(mutex);
    if (SameState(last, file, st)) {
      ::close(fd);
      return last.doc;
    }
  }
  std::string bytes;
  bool ok = ReadAll(fd, bytes);
  ::close(fd);
  if (!ok) return nullptr;
  auto indexed = std::make_shared<Document>(Decode(bytes));
  indexed->sections.emplace();
  for (size_t i = 0; i < indexed->lines.size(); ++i)
    if (auto name = SectionName(indexed->lines[i])) indexed->sections->emplace(SectionKey(*name), i);
  std::shared_ptr<const Document> doc = std::move(indexed);
  // A file changed within the last ticks of the file system's clock could change again unseen: not kept.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
  constexpr int64_t kSettledNs = 50 * 1000000;
  const bool settled = ns(now) - std::max(ns(st.st_mtim), ns(st.st_ctim)) > kSettledNs;
  if (stated && settled) {
    std::lock_guard<std::mutex> lock(mutex);
    last = SLoaded{file, st.st_dev, st.st_ino, st.st_size, st.st_ctim, st.st_mtim, doc};
  }
  return doc;
}

// The file that a write replaces: the target of a symbolic link, else the name itself.
std::string WriteTarget(const std::string& file) {
  char resolved[PATH_MAX];
  if (::realpath(file.c_str(), resolved)) return resolved;
  return file;
}

// Runs one change under the file's lock and puts the changed copy in place of the file.
bool Modify(const std::string& file, const std::function<bool(Document&)>& change) {
  if (file.empty()) return false;
  const std::string target = WriteTarget(file);
  int fd = -1;
  struct stat held {};
  // A writer that took the lock of a file replaced meanwhile tries again on the new file.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    int rc;
    do rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    struct stat now {};
    if (rc != 0 || ::fstat(fd, &held) != 0 || ::stat(target.c_str(), &now) != 0 || now.st_ino != held.st_ino ||
        now.st_dev != held.st_dev) {
      ::close(fd);
      fd = -1;
      if (rc != 0) return false;
    }
  }
  if (fd < 0) return false;

  bool ok = false;
  std::string bytes;
  if (ReadAll(fd, bytes)) {
    Document doc = Decode(bytes);
    const bool changed = change(doc);
    std::string encoded = changed ? Encode(doc) : std::string();
    // A change that leaves the bytes as they are writes nothing.
    if (changed && encoded == bytes) {
      ok = true;
    } else if (changed) {
      size_t slash = target.rfind('/');
      std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash ? slash : 1);
      std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
      std::string temp =
          (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + base + ".XXXXXX";
      int out = ::mkstemp(temp.data());
      if (out >= 0) {
        bool written = WriteAll(out, encoded) && ::fchmod(out, held.st_mode & 07777) == 0 && ::fsync(out) == 0;
        written = ::close(out) == 0 && written;
        if (written && ::rename(temp.c_str(), target.c_str()) == 0) {
          ok = true;
          if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
          }
        } else {
          ::unlink(temp.c_str());
        }
      }
    }
  }
  ::close(fd);
  return ok;
}

constexpr size_t npos = std::u16string::npos;

size_t FindSection(const Document& doc, std::u16string_view section) {
  if (doc.sections) {
    auto it = doc.sections->find(SectionKey(section));
    return it == doc.sections->end() ? std::u16string::npos : it->second;
  }
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    auto name = SectionName(doc.lines[i]);
    if (name && SameName(*name, section)) return i;
  }
  return npos;
}

// One past the section's last line (the next header or the end of the file).
size_t SectionEnd(const Document& doc, size_t header) {
  size_t i = header + 1;
  while (i < doc.lines.size() && !SectionName(doc.lines[i])) ++i;
  return i;
}

// One past the section's last non-blank line.
size_t SectionContentEnd(const Document& doc, size_t header) {
  size_t end = SectionEnd(doc, header);
  while (end > header + 1 && Trimmed(doc.lines[end - 1]).empty()) --end;
  return end;
}

size_t FindKey(const Document& doc, size_t header, std::u16string_view key) {
  size_t end = SectionEnd(doc, header);
  for (size_t i = header + 1; i < end; ++i) {
    std::u16string_view k, v;
    if (SplitKey(doc.lines[i], k, v) && SameName(k, key)) return i;
  }
  return npos;
}

std::vector<std::u16string> SectionLines(const Document& doc, std::u16string_view section) {
  std::vector<std::u16string> out;
  size_t header = FindSection(doc, section);
  if (header == npos) return out;
  size_t end = SectionEnd(doc, header);
  for (size_t i = header + 1; i < end; ++i) {
    std::u16string_view line = Trimmed(doc.lines[i]);
    if (!line.empty()) out.emplace_back(line);
  }
  return out;
}

std::u16string Header(std::u16string_view section) { return u"[" + std::u16string(Trimmed(section)) + u"]"; }

void ReplaceSection(Document& doc, std::u16string_view section, const std::vector<std::u16string>& entries) {
  std::vector<std::u16string> lines;
  for (const auto& e : entries)
    if (!Trimmed(e).empty()) lines.push_back(e);
  size_t header = FindSection(doc, section);
  if (header == npos) {
    doc.lines.push_back(Header(section));
    doc.lines.insert(doc.lines.end(), lines.begin(), lines.end());
    return;
  }
  size_t end = SectionContentEnd(doc, header);
  doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(header + 1),
                  doc.lines.begin() + static_cast<std::ptrdiff_t>(end));
  doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(header + 1), lines.begin(), lines.end());
}

bool EntriesAreLines(const std::vector<std::u16string>& entries) {
  for (const auto& e : entries)
    if (HasLineBreak(e)) return false;
  return true;
}

}  // namespace

std::u16string GetString(const std::string& file, std::u16string_view section, std::u16string_view key,
                         std::u16string_view defaultValue, size_t bufferSize) {
  std::u16string value;
  bool found = false;
  if (auto doc = Load(file)) {
    size_t header = FindSection(*doc, section);
    size_t line = header == npos ? npos : FindKey(*doc, header, key);
    if (line != npos) {
      std::u16string_view k, v;
      SplitKey(doc->lines[line], k, v);
      if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      value.assign(v);
      found = true;
    }
  }
  if (!found) {
    while (!defaultValue.empty() && defaultValue.back() == u' ') defaultValue.remove_suffix(1);
    value.assign(defaultValue);
  }
  if (bufferSize == 0) return {};
  if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
  return value;
}

int32_t GetInt(const std::string& file, std::u16string_view section, std::u16string_view key, int32_t defaultValue) {
  std::u16string value = GetString(file, section, key, u"", SIZE_MAX);
  if (value.empty()) return defaultValue;
  size_t i = 0;
  while (i < value.size() && text::IsSpace(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) negative = value[i++] == u'-';
  uint32_t result = 0;  // wraps like the 32-bit conversion of the platform
  for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
    result = result * 10u + static_cast<uint32_t>(value[i] - u'0');
  if (negative) result = 0u - result;
  return static_cast<int32_t>(result);
}

bool WriteString(const std::string& file, std::u16string_view section, std::u16string_view key,
                 std::u16string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  return Modify(file, [&](Document& doc) {
    std::u16string entry = std::u16string(Trimmed(key)) + u"=" + std::u16string(value);
    size_t header = FindSection(doc, section);
    if (header == npos) {
      doc.lines.push_back(Header(section));
      doc.lines.push_back(entry);
      return true;
    }
    size_t line = FindKey(doc, header, key);
    if (line != npos) {
      // The key keeps its spelling in the file.
      std::u16string_view k, v;
      SplitKey(doc.lines[line], k, v);
      doc.lines[line] = std::u16string(k) + u"=" + std::u16string(value);
    } else {
      doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(SectionContentEnd(doc, header)), entry);
    }
    return true;
  });
}

std::vector<std::u16string> GetSection(const std::string& file, std::u16string_view section) {
  auto doc = Load(file);
  return doc ? SectionLines(*doc, section) : std::vector<std::u16string>();
}

std::vector<std::u16string> GetSectionNames(const std::string& file) {
  std::vector<std::u16string> names;
  auto doc = Load(file);
  if (!doc) return names;
  for (const std::u16string& line : doc->lines)
    if (auto name = SectionName(line)) names.emplace_back(*name);
  return names;
}

bool WriteSection(const std::string& file, std::u16string_view section, const std::vector<std::u16string>& entries) {
  if (HasLineBreak(section) || !EntriesAreLines(entries)) return false;
  return Modify(file, [&](Document& doc) {
    ReplaceSection(doc, section, entries);
    return true;
  });
}

bool SwapSections(const std::string& file, std::u16string_view sectionA, std::u16string_view sectionB) {
  if (HasLineBreak(sectionA) || HasLineBreak(sectionB)) return false;
  return Modify(file, [&](Document& doc) {
    if (SameName(sectionA, sectionB)) return true;
    std::vector<std::u16string> a = SectionLines(doc, sectionA);
    std::vector<std::u16string> b = SectionLines(doc, sectionB);
    ReplaceSection(doc, sectionA, b);
    ReplaceSection(doc, sectionB, a);
    return true;
  });
}

}  // namespace platform::profile
