/*
 * Turns log entries into two-column report rows and spreads them over pages, with Paginate taking
 * the text from SplitLines and the first column from FormatWhen.
 */
#include "security/log/AuditTrailPages.h"

#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"

namespace NAuditTrail {

CStr FormatWhen(const SMessageItem& item) {
  CDateTime time(item.time);
  const CStr stamp = time.FormatLocal();
  if (item.userName.IsEmpty()) return stamp;
  return FormatStr(CStr(u"%1% %2% %3%"), stamp, item.userName, item.accountType);
}

std::vector<CStr> SplitLines(const CStr& text) {
  std::vector<CStr> lines;
  std::u16string_view rest = text.View();
  while (!rest.empty()) {
    const size_t end = rest.find_first_of(u"\r\n");
    const std::u16string_view piece = rest.substr(0, end);
    // CR LF leaves an empty piece between its two characters, so "a\r\nb" gives two lines, not
    // three.
    if (!piece.empty()) lines.emplace_back(piece);
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<TPage> Paginate(const std::vector<SMessageItem>& items, bool paging) {
  std::vector<TPage> pages(1);
  for (const SMessageItem& item : items) {
    if (item.text.IsEmpty()) continue;
    std::vector<CStr> lines = SplitLines(item.text);
    // A text of line breaks alone gives no lines; the empty one added here keeps the entry's row
    // and makes lines[0] valid.
    if (lines.empty()) lines.emplace_back();
    pages.back().push_back({FormatWhen(item), lines[0]});
    for (size_t i = 1; i < lines.size(); ++i) {
      pages.back().push_back({CStr(), lines[i]});
      if (paging && pages.back().size() > kRowsPerPage && i + 1 < lines.size()) pages.emplace_back();
    }
    if (paging && pages.back().size() >= kRowsPerPage) pages.emplace_back();
  }
  return pages;
}

}  // namespace NAuditTrail
