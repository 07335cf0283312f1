// What the instrument log viewer shows: the filter made from its category boxes and its event-number text,
// the line of an entry, and whether a new entry joins the open list.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "security/instlog/InstLogBase.h"

namespace NInstLog {

// Boxes 0 to 4 stand for categories 0 to 4; box 5 switches the event-number filter on.
inline constexpr size_t kViewBoxCount = 6;
inline constexpr size_t kNumberFilterBox = 5;
using TViewBoxes = std::array<bool, kViewBoxCount>;

// The regular expression of an event-number text: "regex:" and the expression; else items cut at ","
// ("*" any digits), each matching the whole number. Range items ("a-b") give no pattern: the numbers of
// the first are stored in the ranges when all items are ranges. A text with a blank keeps only digits,
// "*", "," and "-".
CStr NumberFilterPattern(const CStr& text, std::vector<int32_t>& ranges);

// The viewer's filter: newest first, the categories of the boxes that are on, the number pattern when box 5
// is on and the text gives one, and with box 2 or 5 on the registered codes above 4 (those shown only under a
// number filter only while it is on). A pattern that does not compile leaves the number filter off and
// gives its error text.
SInstLogFilter MakeViewFilter(const TViewBoxes& boxes, const CStr& numberText, const std::vector<TEventDescPtr>& descs,
                              CStr* patternError = nullptr);

// "date time", the category name and the text, tab-separated; with the number column the category
// number (above 5) follows the name.
CStr FormatViewLine(const SInstLogEntry& entry, bool numberColumn);
// The name string of a category in the viewer's lines.
uint32_t CategoryLineNameId(int32_t category);

// Whether an entry written while the viewer is open joins its list.
bool IsShownWhenNew(const SInstLogFilter& filter, const SInstLogEntry& entry);

}  // namespace NInstLog
