// The date picker: holds one calendar date, shows it in its display format ("MM", "M", "dd", "d", "yyyy",
// "yy"; other characters as they stand) as its window text, and steps it by a day with the Up and Down
// keys, telling its parent (DTN_DATETIMECHANGE). Only valid dates can be held.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kDateTimePickClass = u"SysDateTimePick32";
inline constexpr int DTN_DATETIMECHANGE = -759;
// Registers the class once per window system.
void RegisterDateTimeClass(WindowSystem& s);

namespace datetime {

struct Date {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
};

// A child picker in the rectangle, showing today's local date.
Hwnd Create(Hwnd parent, const Rect& rect, int id, std::uint32_t style);
// The local date of a time (seconds since 1970); false when it cannot be converted.
bool SetTime(Hwnd h, int64_t time);
// False for an invalid date, which is refused.
bool SetDate(Hwnd h, const Date& date);
Date GetDate(Hwnd h);
void SetFormat(Hwnd h, const std::u16string& format);
std::u16string FormatDate(const Date& date, const std::u16string& format);

}  // namespace datetime

}  // namespace platform::win
