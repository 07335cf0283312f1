// Date and time texts of older data records: "12/31/99", "31-12-99" (day first) or "Dec 31 99", with
// "23:59:59"; fields are read by position.
#pragma once

#include <cstdint>
#include <string_view>

// Local calendar time without daylight saving as seconds since 1970; 0 when negative. A text shorter
// than the positions read counts as zeros there.
int64_t ParseLegacyDateTime(std::string_view date, std::string_view time, bool dayFirst);
