/*
 * Tests the time range first, then either the number pattern or the category list.
 */
#include "security/instlog/InstLogFilter.h"

#include <algorithm>
#include <string>

namespace NInstLog {

bool SInstLogFilter::Admits(int32_t category, const CDateTime& time) const {
  if (!start.IsClear() || !end.IsClear()) {
    int64_t t = time.ToTime64();
    if (!start.IsClear() && start.ToTime64() > t) return false;
    if (!end.IsClear() && end.ToTime64() < t) return false;
  }
  // An empty list admits nothing, even with the number filter on.
  if (categories.empty()) return false;
  // The pattern may match anywhere in the number: an unanchored "1" admits 1, 10 and 21.
  if (numberFilterOn) return std::regex_search(std::to_string(category), numberPattern);
  if (std::find(categories.begin(), categories.end(), category) != categories.end()) return true;
  bool hasOther = std::find(categories.begin(), categories.end(), kOtherCategories) != categories.end();
  return hasOther && (category == 2 || category > 4);
}

void SInstLogFilter::AdmitAllCategories() { categories = {0, 1, 2, 3, 4, 5, kOtherCategories}; }

}  // namespace NInstLog
