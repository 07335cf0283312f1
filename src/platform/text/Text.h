// Text conversions at the platform boundary: UTF-16 <-> UTF-8, the fixed ANSI code page
// (Windows-1252), locale collation and case mapping of UTF-16 text.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok = nullptr);
std::string Utf16ToUtf8(std::u16string_view utf16);
bool Utf8IsValid(std::string_view utf8);

// The ANSI code page is Windows-1252. Characters outside it become '?'.
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view utf16);

std::wstring Utf16ToWide(std::u16string_view utf16);
std::u16string WideToUtf16(std::wstring_view wide);

// Collating comparison in the C runtime's current LC_COLLATE locale ("C" and "POSIX" compare code units).
int Collate(std::u16string_view a, std::u16string_view b, bool ignoreCase);

// Case mapping in the C runtime's current LC_CTYPE locale ("C" maps ASCII letters only).
std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);

bool IsSpace(char16_t c);

// Character classes of wide characters by their Unicode properties (as the C run-time's wide
// classification functions answer them).
bool IsAlpha(char16_t c);
bool IsPunct(char16_t c);
bool IsPrint(char16_t c);  // graphic characters and the blank
bool IsAsciiDigit(char16_t c);
bool IsHexDigit(char16_t c);

}  // namespace platform::text
