// The choice of instrument log entries an iterator delivers: a time range, categories (7 standing for
// every category other than 0, 1, 3 and 4) or a pattern over the category number, and the order.
#pragma once

#include <cstdint>
#include <regex>
#include <vector>

#include "foundation/runtime/DateTime.h"

namespace NInstLog {

struct SInstLogFilter {
  // The category number that admits categories 2, 5 and above.
  static constexpr int32_t kOtherCategories = 7;

  SInstLogFilter() {
    start.Clear();
    end.Clear();
  }

  // True when the category and time pass: both ends inclusive, cleared ends open.
  bool Admits(int32_t category, const CDateTime& time) const;
  // Admits every category.
  void AdmitAllCategories();

  CDateTime start;
  CDateTime end;
  std::vector<int32_t> categories;
  bool newestFirst = true;
  std::vector<int32_t> numberRanges;  // kept for the viewer; not part of the test
  bool numberFilterOn = false;
  std::regex numberPattern;
};

}  // namespace NInstLog
