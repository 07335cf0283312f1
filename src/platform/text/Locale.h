// The number locale of the process and the C run-time locale.
//
// Numbers are written through a process-wide locale object built before the main function from the
// user's default locale (the "C" locale when the C library cannot build that one); it supplies the
// decimal point, the thousands separator and the digit grouping. Typed text is converted by the
// run-time conversions below, which read the decimal point of the C run-time locale; the main window
// sets that locale to the user's default for all categories so that both agree.
#pragma once

#include <locale>
#include <string>
#include <string_view>

namespace platform::locale {

struct NumberPunct {
  char32_t decimalPoint = U'.';
  char32_t thousandsSep = U',';
  std::string grouping;  // as std::numpunct::grouping: "\3" groups by threes, empty for no grouping
};

// The process-wide number locale (its numpunct<wchar_t> facet carries the punctuation).
const std::locale& NumberLocale();
NumberPunct GetNumberPunct();

// Rebuilds the number locale from a C library locale name ("" is the user's default). When the
// library has no such locale the "C" locale is used and the answer is false.
bool SetNumberLocaleByName(const std::string& name);
// Rebuilds the number locale with the given punctuation (a locale the library lacks; tests).
void SetNumberPunct(const NumberPunct& punct);

// Sets the C run-time locale of all categories ("" is the user's default); false leaves it unchanged.
bool SetRuntimeLocale(const std::string& name);

// The decimal point of the run-time conversions: that of the C run-time's LC_NUMERIC category, or the
// override while one is set (0 ends the override).
char32_t RuntimeDecimalPoint();
void OverrideRuntimeDecimalPoint(char32_t point);

// Run-time conversion of text to a double, shaped like wcstod: leading white space is skipped and the
// number uses the run-time decimal point. stop receives the index of the first code unit not used
// (0 when no number was found).
double TextToDouble(std::u16string_view text, size_t& stop);

// Run-time conversion of text to a base-10 integer, shaped like wcstol: leading white space, an
// optional sign, digits. overflow is set when the number does not fit 64 bits.
long long TextToInteger(std::u16string_view text, size_t& stop, bool& overflow);

}  // namespace platform::locale
