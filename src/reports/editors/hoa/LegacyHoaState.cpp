#include "reports/editors/hoa/LegacyHoaState.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <string>

namespace {

constexpr double kDefaultQuantity = 0.0001;
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxPathLine = 512;

// A scanf-like reader over the text, in the C locale whatever the process locale is.
class CScanner {
 public:
  explicit CScanner(std::string_view text) : m_text(text) {}

  void SkipSpace() {
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
  }
  template <typename T>
  bool Number(T& value) {
    SkipSpace();
    const char* begin = m_text.data() + m_pos;
    const char* end = m_text.data() + m_text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc()) return false;
    m_pos = static_cast<size_t>(ptr - m_text.data());
    return true;
  }
  // The rest of the current line (at most max characters, the rest of a longer line is left for later).
  std::string_view Line(size_t max) {
    const size_t start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_pos - start < max) ++m_pos;
    std::string_view line = m_text.substr(start, m_pos - start);
    if (m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  bool Char() {
    if (m_pos >= m_text.size()) return false;
    ++m_pos;
    return true;
  }
  void SkipNewline() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r')) ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
  }
  bool AtEnd() const { return m_pos >= m_text.size(); }

 private:
  std::string_view m_text;
  size_t m_pos = 0;
};

}  // namespace

bool ParseLegacyHoaState(std::string_view text, SLegacyHoaState& state, bool readTrailingPair) {
  state = SLegacyHoaState();
  CScanner in(text);
  uint32_t quantityCount = 0;
  if (!in.Number(quantityCount)) return false;
  // Values are appended as they are read: the counts come from the file and are never allocated ahead.
  for (uint32_t i = 0; i < quantityCount; ++i) {
    double q = 0;
    if (!in.Number(q)) return false;
    state.m_quantities.push_back(q);
  }
  if (quantityCount == 0) state.m_quantities.push_back(kDefaultQuantity);
  uint32_t fileCount = 0;
  if (!in.Number(fileCount)) return false;
  in.SkipNewline();
  for (uint32_t i = 0; i < fileCount; ++i) {
    if (in.AtEnd()) return false;
    const std::string_view path = in.Line(kMaxPathLine);
    double value = 0;
    if (!in.Number(value)) return false;
    CStr flags;
    for (uint32_t m = 0; m < quantityCount; ++m) {
      uint32_t flag = 0;
      if (!in.Number(flag)) return false;
      flags.AppendChar(flag != 0 ? u'1' : u'0');
    }
    in.Char();
    state.m_files.emplace_back(CStr::FromUtf8(path));
    state.m_fileValues.push_back(value);
    state.m_useFlags.push_back(flags);
  }
  // The fields after the lists; a text that stops early leaves the defaults.
  int16_t word = 0;
  double value = 0;
  if (!in.Number(word)) return true;
  in.SkipNewline();
  in.Line(2000);
  if (!in.Number(word) || !in.Number(value) || !in.Number(value)) return true;
  in.SkipNewline();
  in.Line(2000);
  int16_t flags[3] = {1, 1, 1};
  for (int16_t& flag : flags)
    if (!in.Number(flag)) return true;
  state.m_tableFlag = flags[0];
  state.m_isostereGraphFlag = flags[1];
  state.m_heatGraphFlag = flags[2];
  // Two unsigned values, two doubles and one more, then the pair of other report types; none is kept.
  uint32_t u = 0;
  if (in.Number(u) && in.Number(u) && in.Number(value) && in.Number(value) && in.Number(u) && readTrailingPair &&
      in.Number(word))
    in.Number(word);
  return true;
}

bool ReadLegacyHoaState(const CFileSpec& file, SLegacyHoaState& state, bool readTrailingPair) {
  std::ifstream in(file.GetFullPath().ToUtf8(), std::ios::binary);
  if (!in) return false;
  std::string text;
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) return false;
  }
  if (in.bad()) return false;
  return ParseLegacyHoaState(text, state, readTrailingPair);
}
