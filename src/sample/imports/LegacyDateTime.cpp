/*
 * Turns date and time texts with fixed positions into seconds by filling a std::tm and passing it
 * to std::mktime, which takes the fields as local time. Pair reads every number, two characters at
 * a time.
 */
#include "sample/imports/LegacyDateTime.h"

#include <ctime>

namespace {

int Pair(std::string_view text, size_t at) {
  auto digit = [&](size_t i) { return i < text.size() ? text[i] - '0' : 0; };
  return digit(at) * 10 + digit(at + 1);
}

}  // namespace

int64_t ParseLegacyDateTime(std::string_view date, std::string_view time, bool dayFirst) {
  int year = 0;
  int month = 0;
  int day = 0;
  // A first character up to '9' means the numeric form; letters sort after it and lead to the
  // month name.
  if (!date.empty() && date[0] <= '9') {
    year = Pair(date, 6);
    month = Pair(date, dayFirst ? 3 : 0);
    day = Pair(date, dayFirst ? 0 : 3);
  } else {
    constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const auto at = kMonths.find(date.substr(0, 3));
    month = (at == std::string_view::npos || date.size() < 3 ? 0 : static_cast<int>(at / 3)) + 1;
    day = Pair(date, 4);
    year = Pair(date, 7);
  }
  std::tm fields{};
  // Years 80 to 99 fall in the 1900s and 0 to 79 in the 2000s: 99 gives tm_year 99, 5 gives 105.
  fields.tm_year = (year < 80 ? 2000 + year : 1900 + year) - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = Pair(time, 0);
  fields.tm_min = Pair(time, 3);
  fields.tm_sec = Pair(time, 6);
  fields.tm_isdst = 0;
  const int64_t result = std::mktime(&fields);
  return result < 0 ? 0 : result;
}
