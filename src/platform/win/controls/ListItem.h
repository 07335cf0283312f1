// The item list of list boxes and combo boxes: texts with their data, selection and check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::win::controls {

struct ListItem {
  std::u16string text;
  std::uintptr_t data = 0;
  bool selected = false;
  int check = 0;
};

// Where a sorted list places a new text (after the equal ones; case-insensitive).
int SortedPosition(const std::vector<ListItem>& items, const std::u16string& text);
// The first item after startAfter, wrapping, whose text equals (or starts with) the text ignoring
// case; LB_ERR when none.
int FindIn(const std::vector<ListItem>& items, int startAfter, const std::u16string& text, bool prefix);

}  // namespace platform::win::controls
