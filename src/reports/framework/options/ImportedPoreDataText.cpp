// The text form of imported pore data: headings of two forms, data lines of two numbers, and the report
// of an import.
#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/text/Text.h"
#include "platform/win/Clipboard.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/options/PoreDataPrefixDialog.h"

namespace {

// Counts bytes before the line feed, not characters; an Å or a superscript three in UTF-8 takes
// two of them.
constexpr size_t kMaxLineBytes = 999;
constexpr int kSeverity = 2;

// Ids of stored strings. kFailedText is formatted with the number of the data set and one of the
// reason texts, kListFullText with the largest number of sets, kSummaryText with the name of the
// source.
enum : uint32_t {
  kClipboardSourceText = 3066,
  kSummaryText = 3113,
  kImportedText = 3114,
  kFailedText = 3115,
  kHeadingReason = 3116,
  kMonotonicReason = 3117,
  kCutReason = 3118,
  kCumulativeReason = 3119,
  kListFullText = 3120,
  kNoClipboardText = 3132,
  kTooFewReason = 3133,
};

// UTF-8 is tried first because accented text in a single-byte code page rarely happens to be valid
// UTF-8. An Å stored as the single byte C5 before a comma is not, so that line takes the fallback.
// The choice is made for each line on its own.
CStr Decode(const std::string& bytes) {
  if (platform::text::Utf8IsValid(bytes)) return CStr(platform::text::Utf8ToUtf16(bytes));
  return CStr(platform::text::AnsiToUtf16(bytes));
}

// Needs from <= to: otherwise the unsigned difference would wrap and take the rest of the line.
// The heading parsers check the order of brackets and commas before they call it.
CStr Trimmed(const std::u16string& text, size_t from, size_t to) {
  CStr part(std::u16string(text.substr(from, to - from)));
  part.Trim();
  return part;
}

bool Same(const CStr& text, const char16_t* word) { return text.CompareNoCaseText(word) == 0; }

// Factor to ångström diameters of a size unit; none when unknown.
std::optional<double> SizeFactor(const CStr& unit) {
  if (Same(unit, u"nm")) return 10.0;
  // The length test comes first so that GetAt(0) is not asked of an empty unit. The code points
  // are the capital and small letter with ring and the separate ångström sign.
  if (unit.GetLength() == 1 &&
      (Same(unit, u"A") || unit.GetAt(0) == u'\u00c5' || unit.GetAt(0) == u'\u00e5' || unit.GetAt(0) == u'\u212b'))
    return 1.0;
  // The micro sign and the Greek letter mu are different characters, so both are listed.
  if (Same(unit, u"um") || Same(unit, u"\u00b5m") || Same(unit, u"\u03bcm")) return 10000.0;
  return std::nullopt;
}

// Factor to cm³/g of a volume unit; none when unknown.
std::optional<double> VolumeFactor(const CStr& unit) {
  if (unit.IsEmpty() || unit.GetLength() > 7) return std::nullopt;
  for (const char16_t* same : {u"cm\u00b3/g", u"cm3/g", u"ml/g"})
    if (Same(unit, same)) return 1.0;
  for (const char16_t* milli : {u"mm3/g", u"mm\u00b3/g"})
    if (Same(unit, milli)) return 0.001;
  return std::nullopt;
}

// Units and kind are kept as plain text and looked up later by ImportDataSet, so a heading that
// parses can still be refused.
struct SHeading {
  CStr name;
  CStr sizeUnit;
  CStr volumeUnit;
  CStr kind;
  bool radii = false;
};

// Form A: name (size unit, volume unit, kind).
bool ParseFormA(const std::u16string& line, SHeading& heading) {
  const size_t open = line.find(u'(');
  const size_t firstComma = line.find(u',');
  const size_t lastComma = line.rfind(u',');
  const size_t close = line.find(u')');
  if (open == std::u16string::npos || open == 0 || firstComma == std::u16string::npos || close == std::u16string::npos)
    return false;
  // Both commas must lie inside the brackets: "Sample 1 (nm, cm3/g, incremental)" gives the name
  // "Sample 1" and three fields, while a comma in the name fails here.
  if (!(open < firstComma && firstComma < lastComma && lastComma < close)) return false;
  heading.name = Trimmed(line, 0, open);
  heading.sizeUnit = Trimmed(line, open + 1, firstComma);
  heading.volumeUnit = Trimmed(line, firstComma + 1, lastComma);
  heading.kind = Trimmed(line, lastComma + 1, close);
  heading.radii = false;
  return true;
}

// Form B: size text (size unit) volume text (volume unit), the name on an earlier line.
bool ParseFormB(const std::u16string& line, const CStr& candidate, SHeading& heading) {
  const size_t open = line.find(u'(');
  const size_t close = line.find(u')');
  const size_t lastOpen = line.rfind(u'(');
  const size_t lastClose = line.rfind(u')');
  if (open == std::u16string::npos || open == 0 || close == std::u16string::npos || close < open) return false;
  // Two separate bracket pairs are required, as in "Pore Diameter (nm) Cumulative Volume (cm3/g)";
  // with a single pair lastOpen lies before close and the line is refused.
  if (!(close < lastOpen && lastOpen < lastClose)) return false;
  heading.sizeUnit = Trimmed(line, open + 1, close);
  heading.volumeUnit = Trimmed(line, lastOpen + 1, lastClose);
  heading.name = candidate;
  heading.name.Trim();
  CStr lower(line);
  lower.MakeLower();
  heading.radii = lower.FindText(CStr(u"radius"), 1) >= 1;
  heading.kind = CStr(lower.FindText(CStr(u"incremental")) >= 0 ? u"Incremental" : u"Cumulative");
  return true;
}

// The number at the start of a token in the classic C locale; none when it has no number there.
std::optional<double> LeadingNumber(std::string_view token) {
  // std::from_chars accepts a minus sign but no plus sign.
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // Characters after the number are ignored, so a carriage return left at the end of a token does
  // not matter.
  if (error != std::errc() || end == token.data()) return std::nullopt;
  return value;
}

// The first two tokens of a line (separated by blanks, commas, tabs and line feeds) as numbers.
bool ParsePair(const std::string& line, double& size, double& volume) {
  std::string_view tokens[2];
  size_t found = 0;
  size_t at = 0;
  // The comma separates tokens, so decimals need a point: "12,5 0.01" reads as 12 and 5.
  const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n'; };
  while (found < 2 && at < line.size()) {
    while (at < line.size() && separator(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !separator(line[at])) ++at;
    if (at > start) tokens[found++] = std::string_view(line).substr(start, at - start);
  }
  if (found < 2) return false;
  const std::optional<double> a = LeadingNumber(tokens[0]);
  const std::optional<double> b = LeadingNumber(tokens[1]);
  if (!a || !b) return false;
  size = *a;
  volume = *b;
  return true;
}

}  // namespace

// The 8-bit source read line by line; a line of more than 999 bytes puts it in its failed state.
class CImportedPoreDataSetList::CTextSource {
 public:
  explicit CTextSource(std::string text) : m_text(std::move(text)) {}

  bool IsGood() const { return !m_failed && m_position < m_text.size(); }
  bool AtEnd() const { return m_position >= m_text.size(); }
  size_t GetPosition() const { return m_position; }
  void SetPosition(size_t position) { m_position = std::min(position, m_text.size()); }

  // The next line without its line feed; false (and failed) at the end or on a line too long.
  bool ReadLine(std::string& line) {
    if (m_failed || m_position >= m_text.size()) {
      m_failed = true;
      return false;
    }
    size_t end = m_text.find('\n', m_position);
    const size_t stop = end == std::string::npos ? m_text.size() : end;
    // The position stays in front of the long line, and nothing clears m_failed, so no later line
    // can be read.
    if (stop - m_position > kMaxLineBytes) {
      m_failed = true;
      return false;
    }
    line.assign(m_text, m_position, stop - m_position);
    m_position = end == std::string::npos ? m_text.size() : end + 1;
    return true;
  }
  // Just after the next "(" from the position on; none when the text ends first.
  std::optional<size_t> NextParenthesis() const {
    // Searching the undecoded bytes works because the byte of "(" never occurs inside a multi-byte
    // UTF-8 character.
    const size_t at = m_text.find('(', m_position);
    if (at == std::string::npos) return std::nullopt;
    return at + 1;
  }

 private:
  std::string m_text;
  size_t m_position = 0;
  bool m_failed = false;
};

// Finds a heading, collects pairs up to the next bracketed line, brings them to descending
// diameters in ångströms and volumes in cm³/g, and adds the set as the last step. The position it
// leaves behind is where ImportText starts the next set.
CImportedPoreDataSetList::EResult CImportedPoreDataSetList::ImportDataSet(CTextSource& source) {
  SHeading heading;
  CStr candidate;
  for (;;) {
    std::string bytes;
    if (!source.ReadLine(bytes)) return kNoHeading;
    if (bytes.empty()) continue;
    const std::u16string line = Decode(bytes).Text();
    // The nearest non-empty line without a bracket is remembered as the name for Form B. A
    // bracketed line that fits neither form is passed over and leaves that name alone.
    if (line.find(u'(') == std::u16string::npos) {
      candidate = CStr(line);
      continue;
    }
    if (ParseFormA(line, heading) || ParseFormB(line, candidate, heading)) break;
  }
  const std::optional<size_t> bound = source.NextParenthesis();

  const std::optional<double> sizeFactor = SizeFactor(heading.sizeUnit);
  if (!sizeFactor) return kSizeUnit;
  const std::optional<double> volumeFactor = VolumeFactor(heading.volumeUnit);
  if (!volumeFactor) return kVolumeUnit;
  const bool incremental = Same(heading.kind, u"incremental");
  if (!incremental && !Same(heading.kind, u"cumulative")) return kKind;

  CDoubleArray sizes;
  CDoubleArray volumes;
  // Lines past the last pair but before the next heading may name the next data set.
  size_t afterLastPair = source.GetPosition();
  while (sizes.GetCount() < CImportedPoreDataSet::kMaxPairs) {
    std::string bytes;
    if (!source.ReadLine(bytes)) break;
    // The line just read holds the next bracket and so is taken as the next heading. Going back to
    // just after the last pair lets the next call read the name lines in between.
    if (bound && source.GetPosition() > *bound) {
      source.SetPosition(afterLastPair);
      break;
    }
    double size = 0;
    double volume = 0;
    if (!ParsePair(bytes, size, volume)) continue;
    sizes.Add(size);
    volumes.Add(volume);
    afterLastPair = source.GetPosition();
  }
  const bool cut = sizes.GetCount() >= CImportedPoreDataSet::kMaxPairs;
  const uint32_t n = sizes.GetCount();
  if (n < 2) return kTooFewPairs;

  bool rising = true;
  bool falling = true;
  // Rising is strict, while falling allows equal neighbours: 50, 20, 20 falls, but 20, 50, 20 is
  // neither.
  for (uint32_t i = 1; i < n; ++i) {
    if (!(sizes[i] > sizes[i - 1])) rising = false;
    if (sizes[i] > sizes[i - 1]) falling = false;
  }
  if (!rising && !falling) return kNotMonotonic;
  // Both arrays are turned together so that each volume stays with its size.
  if (rising) {
    std::reverse(sizes.Values().begin(), sizes.Values().end());
    std::reverse(volumes.Values().begin(), volumes.Values().end());
  }
  // The negated comparison also refuses a size read as NaN, which the order test above lets
  // through as falling.
  for (uint32_t i = 0; i < n; ++i) {
    // A size of no extent cannot be a pore.
    if (!(sizes[i] > 0)) return kNotValid;
    // A radius of 5 nm becomes 5 * 10 * 2 = 100 Å.
    sizes[i] *= *sizeFactor * (heading.radii ? 2.0 : 1.0);
    volumes[i] *= *volumeFactor;
  }

  double first = 0;
  double last = 0;
  // Increments lie between neighbouring sizes, so n sizes need n - 1 of them. Volumes 0.1, 0.2,
  // 0.3 give first 0.1 and increments 0.2, 0.3; last stays 0.
  if (incremental) {
    first = volumes[0];
    volumes.Values().erase(volumes.Values().begin());
  } else if (!CumulativeToIncrements(sizes, volumes, first, last)) {
    return kCumulativeRefused;
  }
  CImportedPoreDataSet set;
  set.SetName(heading.name);
  set.SetArrays(sizes, volumes, first, last);
  if (!set.IsValid()) return kNotValid;
  if (!Add(set)) return kListFull;
  if (cut) return kImportedCut;
  return source.NextParenthesis() ? kImportedMore : kImportedLast;
}

uint32_t CImportedPoreDataSetList::ImportText(std::istream& in, const CStr& sourceName, CStr& errorText) {
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ImportText(bytes.str(), sourceName, errorText);
}

// Sets added before a failure stay in the list. number counts attempts and count the sets added:
// if the second of three has too few pairs, the third is reported as number 3 and the answer is 2.
uint32_t CImportedPoreDataSetList::ImportText(const std::string& text, const CStr& sourceName, CStr& errorText) {
  errorText.Empty();
  CTextSource source(text);
  CStr report;
  uint32_t number = 0;
  uint32_t count = 0;
  bool failed = false;
  bool summary = false;
  const CStr lineFeed(u"\n");
  while (source.IsGood()) {
    ++number;
    const EResult result = ImportDataSet(source);
    if (result == kImportedLast || result == kImportedMore) {
      ++count;
      report += FormatId(kImportedText, number) + lineFeed;
      if (result == kImportedLast) break;
      // Reached only when another bracket follows, so a text whose last set exactly fills the list
      // ends without the list-full message.
      if (GetCount() >= kMaxDataSets) {
        report += FormatId(kListFullText, kMaxDataSets) + lineFeed;
        summary = true;
        break;
      }
      continue;
    }
    failed = true;
    if (result == kListFull) {
      // Read, but the list is full: not counted.
      report += FormatId(kListFullText, kMaxDataSets) + lineFeed;
      summary = true;
      break;
    }
    uint32_t reason = 0;
    switch (result) {
      case kImportedCut: reason = kCutReason; break;
      case kTooFewPairs: reason = kTooFewReason; break;
      case kCumulativeRefused: reason = kCumulativeReason; break;
      case kNotMonotonic: reason = kMonotonicReason; break;
      case kNoHeading:
      case kSizeUnit:
      case kVolumeUnit:
      case kKind: reason = kHeadingReason; break;
      default: break;
    }
    report += FormatId(kFailedText, number, reason ? CStr::CStrFromId(reason) : CStr()) + lineFeed;
    // The source stands before the next heading, so the import can go on. Refused units, kinds,
    // orders or values end it below instead.
    if (result == kTooFewPairs) continue;
    if (result == kImportedCut) {
      ++count;
      if (!source.AtEnd()) continue;
    }
    summary = true;
    break;
  }
  if (!failed && !summary) return count;
  CStr out = FormatId(kSummaryText, sourceName) + CStr(u"\n\n") + report;
  // Id 0 stands for no text, only its line feed, which parts the report from the explanation.
  const std::pair<uint32_t, const char16_t*> explanation[] = {
      {0, u"\n"},    {3121, u"\n\n"}, {3122, u"\n\n"}, {3129, u"\n\n"}, {3130, u"\n"}, {3131, u"\n\n"},
      {3124, u"\n"}, {3125, u"\n"},   {3126, u"\n\n"}, {3127, u""},     {3128, u""}};
  for (const auto& [id, after] : explanation) {
    if (id != 0) out += CStr::CStrFromId(id);
    out += CStr(after);
  }
  errorText = out;
  return count;
}

bool CImportedPoreDataSetList::PasteFromClipboard(void* /*window*/) {
  const std::optional<std::u16string> text = platform::win::clipboard::GetText();
  CStr errorText;
  const uint32_t before = GetCount();
  uint32_t count = 0;
  if (!text) {
    errorText = CStr::CStrFromId(kNoClipboardText);
  } else {
    count = ImportText(platform::text::Utf16ToUtf8(*text), CStr::CStrFromId(kClipboardSourceText), errorText);
  }
  if (!errorText.IsEmpty()) ShowMessageBox(errorText, nullptr, kSeverity);
  if (count == 0) return false;
  // The fragment fits both "Intrusion" and "Extrusion". Only the first new set is tested, but the
  // prefix goes to all new ones: "A" gives "A : Intrusion for Cycle 1".
  if (GetCount() > before && m_sets[before].GetName().FindText(CStr(u"trusion for Cycle")) >= 0) {
    CStr prefix;
    if (RunPoreDataPrefixDialog(prefix)) {
      for (uint32_t i = before; i < GetCount(); ++i) m_sets[i].SetName(prefix + CStr(u" : ") + m_sets[i].GetName());
    }
  }
  return true;
}
