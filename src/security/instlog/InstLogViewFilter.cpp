/*
 * Turns the viewer's boxes and event-number text into a filter, and entries into lines.
 * MakeViewFilter has NumberFilterPattern translate the text, compiles the result and then adds the
 * registered event codes, whose choice depends on whether the pattern compiled. IsShownWhenNew
 * later tests a new entry against the category list built there.
 */
#include "security/instlog/InstLogViewFilter.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "foundation/text/Format.h"

namespace NInstLog {

namespace {

constexpr uint32_t kLineNameBase = 2239;
constexpr uint32_t kMessageLineName = 2241;
constexpr int32_t kLastNamedCategory = 6;
constexpr int32_t kLastUnnumbered = 5;
constexpr char16_t kRegexPrefix[] = u"regex:";

// An empty text gives one empty item and "12,,40" gives three, so the result has at least one item
// and items.front() is valid.
std::vector<std::u16string> CutItems(const std::u16string& text) {
  std::vector<std::u16string> items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(u',', start);
    items.push_back(text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
    if (comma == std::u16string::npos) return items;
    start = comma + 1;
  }
}

// The parts between the "-" signs that are decimal integers; others are left out.
void ReadRange(const std::u16string& item, std::vector<int32_t>& ranges) {
  size_t start = 0;
  for (;;) {
    const size_t dash = item.find(u'-', start);
    const std::string part =
        CStr(item.substr(start, dash == std::u16string::npos ? std::u16string::npos : dash - start)).ToUtf8();
    int32_t value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The end check refuses a part with trailing characters: "100-200" gives 100 and 200,
    // "100-20x" only 100. As "-" is a separator, "-5" gives 5.
    if (!part.empty() && error == std::errc() && end == part.data() + part.size()) ranges.push_back(value);
    if (dash == std::u16string::npos) return;
    start = dash + 1;
  }
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

CStr NumberFilterPattern(const CStr& text, std::vector<int32_t>& ranges) {
  std::u16string t = text.Text();
  if (t.starts_with(kRegexPrefix)) return CStr(t.substr(std::char_traits<char16_t>::length(kRegexPrefix)));
  // Only a text with a blank is reduced, so "12*, 40" becomes "12*,40", while other characters
  // stay in a text without one.
  if (t.find(u' ') != std::u16string::npos)
    std::erase_if(t, [](char16_t c) { return !((c >= u'0' && c <= u'9') || c == u'*' || c == u',' || c == u'-'); });
  std::u16string expanded;
  // "12*,40" becomes "12.*,40" here and "(^12.*$)|(^40$)" below; the anchors keep 40 from matching
  // 140.
  for (char16_t c : t) expanded += c == u'*' ? std::u16string(u".*") : std::u16string(1, c);
  const std::vector<std::u16string> items = CutItems(expanded);
  const auto isRange = [](const std::u16string& item) { return item.find(u'-') != std::u16string::npos; };
  const size_t rangeCount = static_cast<size_t>(std::count_if(items.begin(), items.end(), isRange));
  if (rangeCount == 0) {
    std::u16string pattern;
    for (const std::u16string& item : items) {
      if (!pattern.empty()) pattern += u'|';
      pattern += u"(^" + item + u"$)";
    }
    return CStr(pattern);
  }
  // With ranges and plain items mixed, as in "100-200,300", neither a pattern nor ranges come
  // back.
  if (rangeCount == items.size()) ReadRange(items.front(), ranges);
  return CStr();
}

SInstLogFilter MakeViewFilter(const TViewBoxes& boxes, const CStr& numberText, const std::vector<TEventDescPtr>& descs,
                              CStr* patternError) {
  SInstLogFilter filter;
  for (int32_t c = 0; c < static_cast<int32_t>(kNumberFilterBox); ++c)
    if (boxes[static_cast<size_t>(c)]) filter.categories.push_back(c);
  if (boxes[kNumberFilterBox] && !numberText.IsEmpty()) {
    const CStr pattern = NumberFilterPattern(numberText, filter.numberRanges);
    if (!pattern.IsEmpty()) {
      try {
        // The constructor throws on a bad expression, so numberFilterOn is set only after it has
        // succeeded.
        filter.numberPattern = std::regex(pattern.ToUtf8(), std::regex::ECMAScript);
        filter.numberFilterOn = true;
      } catch (const std::regex_error& error) {
        if (patternError) *patternError = CStr::FromUtf8(error.what());
      }
    }
  }
  // This must follow the pattern step, as numberFilterOn decides which codes are taken. Codes up
  // to 4 are left to the boxes above.
  if (boxes[2] || boxes[kNumberFilterBox])
    for (const TEventDescPtr& desc : descs)
      if (desc && desc->eventCode > 4 &&
          (filter.numberFilterOn || desc->visibility != SEventDesc::kShownWithNumberFilter))
        filter.categories.push_back(desc->eventCode);
  return filter;
}

// Categories 0 to 6 give 2239 to 2245; others, negative ones too, give 2241, which is also the
// name of category 2.
uint32_t CategoryLineNameId(int32_t category) {
  if (category < 0 || category > kLastNamedCategory) return kMessageLineName;
  return kLineNameBase + static_cast<uint32_t>(category);
}

CStr FormatViewLine(const SInstLogEntry& entry, bool numberColumn) {
  CDateTime time = entry.time;
  const CStr when = time.GetDateText() + CStr(u" ") + time.GetTimeText();
  const int32_t c = entry.GetCategory();
  const CStr name = CStr::CStrFromId(CategoryLineNameId(c));
  if (!numberColumn) return FormatStr(CStr(u"%-24s\t%-14s\t%s"), when, name, entry.text);
  // The blank fills the same eight places as the number, which keeps the text column aligned.
  if (c <= kLastUnnumbered) return FormatStr(CStr(u"%-24s\t%-14s%-8s\t%s"), when, name, CStr(u" "), entry.text);
  return FormatStr(CStr(u"%-24s\t%-14s%-8i\t%s"), when, name, c, entry.text);
}

bool IsShownWhenNew(const SInstLogFilter& filter, const SInstLogEntry& entry) {
  const int32_t c = entry.GetCategory();
  // A listed category wins over the visibility test below. Unlisted, only 2, 5 and those from 8 up
  // can still join, through kOtherCategories.
  if (Contains(filter.categories, c)) return true;
  if (entry.desc && entry.desc->visibility == SEventDesc::kShownWithNumberFilter) return false;
  if (!(c == 2 || c == 5 || c >= 8)) return false;
  return Contains(filter.categories, SInstLogFilter::kOtherCategories);
}

}  // namespace NInstLog
