// The plain-text log of earlier program versions: UTF-16LE lines, each dated entry beginning with
// "month/day/year hour:minute:second[ AM|PM] message" and continued by the undated lines after it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/text/Str.h"

struct SOldLogEntry {
  int64_t time = 0;  // seconds since 1970 of the local date and time; 0 when unknown
  CStr text;
};

namespace NOldTextLog {
// The entries of the file's bytes (UTF-16 little-endian; a byte-order mark is kept as text, an odd last
// byte is ignored). Lines end at line feeds; a dated line's message ends before a carriage return,
// while undated lines are kept with theirs and get a line feed. A dated line whose date or time cannot
// be read is dropped.
std::vector<SOldLogEntry> Parse(std::string_view bytes);

// The time of a dated line's fields as written ("1", "05", "09", ...; the marker empty, "AM" or "PM");
// false when they do not form a date and time.
bool ReadStamp(std::u16string_view month, std::u16string_view day, std::u16string_view year, std::u16string_view hour,
               std::u16string_view minute, std::u16string_view second, std::u16string_view marker, int64_t& time);
}  // namespace NOldTextLog
