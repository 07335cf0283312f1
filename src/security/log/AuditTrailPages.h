// The rows of the audit-trail report, page by page: one row per line of an entry's text (lines cut at CR
// and LF, empty ones skipped), the first with the entry's time and user, the others with an empty first
// column. With paging a page takes 800 rows; an entry that crosses that line continues on the next page.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/messages/UserMessage.h"

namespace NAuditTrail {

inline constexpr size_t kRowsPerPage = 800;

struct SRow {
  CStr when;
  CStr text;
};
using TPage = std::vector<SRow>;

// The first column of an entry: its local date and time, followed by the user name and the account type
// when it has a user.
CStr FormatWhen(const SMessageItem& item);
// The lines of a text: pieces between CR and LF characters, empty pieces skipped.
std::vector<CStr> SplitLines(const CStr& text);
// At least one page; entries with an empty text give no rows.
std::vector<TPage> Paginate(const std::vector<SMessageItem>& items, bool paging);

}  // namespace NAuditTrail
