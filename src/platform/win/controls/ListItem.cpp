/*
 * Gives list controls their text search and sorted placement, both resting on the same
 * case-insensitive collation.
 */
#include "platform/win/controls/ListItem.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "platform/win/WindowTypes.h"

namespace platform::win::controls {

namespace {

bool SameIgnoringCase(const std::u16string& a, const std::u16string& b) {
  return platform::text::Collate(a, b, true) == 0;
}

}  // namespace

int SortedPosition(const std::vector<ListItem>& items, const std::u16string& text) {
  // Needs items already sorted by this same comparison. With "apple" and "Pear", a new "pear" goes
  // to 2.
  auto it = std::upper_bound(items.begin(), items.end(), text, [](const std::u16string& t, const ListItem& i) {
    return platform::text::Collate(t, i.text, true) < 0;
  });
  return static_cast<int>(it - items.begin());
}

int FindIn(const std::vector<ListItem>& items, int startAfter, const std::u16string& text, bool prefix) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return LB_ERR;
  int start = (startAfter < 0 || startAfter >= n) ? -1 : startAfter;
  for (int step = 1; step <= n; ++step) {
    // Wraps round and tries the start item last: of 3 items with startAfter 1, the order is 2, 0,
    // 1. An out-of-range start begins at 0.
    int i = (start + step) % n;
    const std::u16string& t = items[i].text;
    if (prefix ? (t.size() >= text.size() && SameIgnoringCase(t.substr(0, text.size()), text))
               : SameIgnoringCase(t, text))
      return i;
  }
  return LB_ERR;
}

}  // namespace platform::win::controls
