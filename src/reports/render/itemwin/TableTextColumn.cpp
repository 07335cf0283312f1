/*
 * Turns a report table column into plain text of fixed character width. BuildTextColumn copies the
 * cell texts, takes the longest as the column width, and only then looks at the heading, which is
 * split into words and broken into lines if it is longer than that width. BreakHeading may widen
 * the column again, so cells must be written with WriteCell only after the build is complete.
 * Widths count characters without the margins, which FullWidth adds on both sides.
 */
#include "reports/render/itemwin/TableTextColumn.h"

#include <algorithm>
#include <numeric>

#include "reports/render/tables/TableColumnInfo.h"

namespace {
constexpr std::u16string_view kHeadingSeparators = u" .,\n\b\t\r";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The heading's words: a full stop or comma between two digits belongs to the number it stands in.
std::vector<CStr> SplitHeadingWords(const CStr& heading) {
  // Stands in for a full stop or comma inside a number while the heading is split; it must not be
  // one of kHeadingSeparators, or the number would be cut after all.
  constexpr char16_t kKept = u'\x1F';
  std::u16string text = heading.Text();
  std::u16string kept;
  // Starting at 1 and stopping before the last character gives each tested character two
  // neighbours, and leaves an empty or one-character heading alone. "Flow 1.5 m" gives "Flow",
  // "1.5" and "m", while the stop in "Max. Flow" is dropped as a separator.
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if ((text[i] == u'.' || text[i] == u',') && IsDigit(text[i - 1]) && IsDigit(text[i + 1])) {
      kept += text[i];
      text[i] = kKept;
    }
  std::vector<CStr> words = SplitWords(CStr(text), kHeadingSeparators);
  if (kept.empty()) return words;
  // Runs on across the words, since the marks were replaced from left to right and come back in
  // that same order.
  size_t next = 0;
  for (CStr& word : words) {
    std::u16string restored = word.Text();
    for (char16_t& c : restored)
      if (c == kKept) c = kept[next++];
    word = CStr(restored);
  }
  return words;
}
// Breaks the heading's words into lines near the width; the width grows to the longest line.
void BreakHeading(const std::vector<CStr>& words, STextColumn& column) {
  // Expects words without empty entries, as SplitWords gives them: total is then at least n, so q
  // below is at least 1 and can be divided by.
  const auto n = static_cast<int32_t>(words.size());
  int32_t total = 0;
  int32_t longest = 0;
  for (const CStr& word : words) {
    total += word.GetLength();
    longest = std::max(longest, word.GetLength());
  }
  const auto startWidth = static_cast<int32_t>(column.width);
  auto width = startWidth;
  // BuildTextColumn has already stored the unbroken heading as the single line; it is replaced
  // here.
  column.headingLines.clear();
  int32_t pos = 0;
  while (pos < n) {
    const int32_t q = total / (n - pos);
    const auto k = static_cast<int32_t>((1.0F / static_cast<float>(q)) * static_cast<float>(total));
    width = std::max(width, longest);
    const int32_t limit = std::min(width, startWidth + k);
    const int32_t start = pos;
    int32_t len = words[pos].GetLength();
    while (len + pos < limit && pos + 1 < n) {
      ++pos;
      len += words[pos].GetLength();
    }
    // Each pass must use up at least one word or the outer loop would not end: a word that reaches
    // the limit alone still gets its own line. With widest cell 6, "Peak Flow Rate" becomes three
    // lines, because "Peak" and "Flow" together have 8 characters.
    if (len >= limit) {
      if (pos > start)
        len -= words[pos].GetLength();  // that word begins the next line
      else
        ++pos;  // the word stands alone
    } else if (pos == start || pos + 1 >= n) {
      ++pos;
    }
    int32_t lineLen = (pos - start) - 1 + len;
    if (total - lineLen == 1 && pos + 1 < n) {
      ++pos;
      lineLen += 1 + words[pos].GetLength();
    }
    width = std::max(width, lineLen);
    CStr line;
    for (int32_t i = start; i < pos; ++i) {
      if (i > start) line += u' ';
      line += words[i];
    }
    column.headingLines.push_back(line);
  }
  column.width = static_cast<uint32_t>(width);
}
}  // namespace

// The step past the separator also ends the loop, because a last word without one sets stop to the
// text's size. For "a, b" split at space and comma, the empty stretch between comma and space is
// skipped.
std::vector<CStr> SplitWords(const CStr& text, std::u16string_view separators) {
  std::vector<CStr> words;
  const std::u16string_view view = text.View();
  size_t start = 0;
  while (start < view.size()) {
    const size_t end = view.find_first_of(separators, start);
    const size_t stop = end == std::u16string_view::npos ? view.size() : end;
    if (stop > start) words.emplace_back(view.substr(start, stop - start));
    start = stop + 1;
  }
  return words;
}

void WritePadded(std::u16string& out, std::u16string_view text, uint32_t left, uint32_t right) {
  out.append(left, u' ');
  out.append(text);
  out.append(right, u' ');
}

void STextColumn::WriteCell(std::u16string& out, size_t r) const {
  const auto length = static_cast<uint32_t>(cells[r].GetLength());
  const uint32_t full = FullWidth();
  // Leaving here also keeps the unsigned subtractions below from wrapping round.
  if (length + 2 * margin > full) return;
  uint32_t before = margin;
  if (alignment == kRight)
    before = full - margin - length;
  else if (alignment == kCentred)
    before = (full - length) / 2;
  WritePadded(out, cells[r].View(), before, full - before - length);
}

STextColumn BuildTextColumn(const CTableColumnInfo& column, uint32_t margin) {
  STextColumn text;
  text.margin = margin;
  // The column's alignment codes differ from EAlign: 2 is right here but centred there, so the
  // value can't simply be cast.
  text.alignment = column.alignment == 2   ? STextColumn::kRight
                   : column.alignment == 0 ? STextColumn::kLeft
                                           : STextColumn::kCentred;
  // Character 8 only marks where the heading may break; it is not written.
  std::u16string headingText = column.GetHeadingText(true).Text();
  std::erase(headingText, u'\b');
  const CStr heading(headingText);
  text.headingLines.push_back(heading);
  const size_t rows = column.GetData() ? column.GetData()->GetCount() : 0;
  text.cells.reserve(rows);
  for (size_t r = 0; r < rows; ++r) {
    text.cells.push_back(column.GetCellText(r));
    text.width = std::max(text.width, static_cast<uint32_t>(text.cells.back().GetLength()));
  }
  // A heading as long as the widest cell stays on one line. With fewer than two words there is
  // nowhere to break, so the column widens to the whole heading.
  if (static_cast<uint32_t>(heading.GetLength()) > text.width) {
    const std::vector<CStr> words = SplitHeadingWords(heading);
    if (words.size() < 2)
      text.width = static_cast<uint32_t>(heading.GetLength());
    else
      BreakHeading(words, text);
  }
  return text;
}
