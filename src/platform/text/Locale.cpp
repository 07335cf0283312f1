/*
 * Holds the punctuation for writing numbers in a process-wide std::locale, and turns typed text
 * into numbers through the C library. The two sides keep separate state: writing uses Current(),
 * while reading takes its decimal point from the C run-time locale or the override. Both
 * conversions first narrow the text to one byte per unit and then parse it under a fixed "C"
 * locale. Nothing here locks, so the setters must not run while another thread uses this state.
 */
#include "platform/text/Locale.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <stdexcept>

#include <locale.h>

namespace platform::locale {

namespace {

class Punct : public std::numpunct<wchar_t> {
 public:
  explicit Punct(const NumberPunct& p) : punct_(p) {}

 protected:
  wchar_t do_decimal_point() const override { return static_cast<wchar_t>(punct_.decimalPoint); }
  wchar_t do_thousands_sep() const override { return static_cast<wchar_t>(punct_.thousandsSep); }
  std::string do_grouping() const override { return punct_.grouping; }

 private:
  NumberPunct punct_;
};

// Only the wchar_t punctuation differs from the classic locale. The std::locale owns the facet by
// reference count, so nobody deletes it.
std::locale MakeLocale(const NumberPunct& punct) { return std::locale(std::locale::classic(), new Punct(punct)); }

NumberPunct PunctOf(const std::locale& loc) {
  const auto& facet = std::use_facet<std::numpunct<wchar_t>>(loc);
  NumberPunct p;
  p.decimalPoint = static_cast<char32_t>(facet.decimal_point());
  p.thousandsSep = static_cast<char32_t>(facet.thousands_sep());
  p.grouping = facet.grouping();
  return p;
}

// The std::locale constructor throws for a name the library lacks; that becomes ok = false with
// the classic punctuation.
NumberPunct PunctOfName(const std::string& name, bool& ok) {
  ok = true;
  try {
    return PunctOf(std::locale(name.c_str()));
  } catch (const std::runtime_error&) {
    ok = false;
    return PunctOf(std::locale::classic());
  }
}

// A function-local static, so another static initialiser that asks early still gets a built
// locale.
std::locale& Current() {
  static std::locale loc = [] {
    bool ok;
    return MakeLocale(PunctOfName("", ok));
  }();
  return loc;
}

// Built before the main function.
[[maybe_unused]] const std::locale& g_builtAtStart = Current();

char32_t g_decimalOverride = 0;

// Parsing under this fixed locale makes '.' the decimal point whatever setlocale has chosen.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

// A narrow copy for the C library's conversions, one byte per code unit so that indices agree: the
// decimal point (0 for none) becomes '.', characters the conversion cannot use become '\x01'.
std::string NarrowForConversion(std::u16string_view text, char32_t point) {
  std::string narrow(text.size(), '\x01');
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // With ',' as the point, "1,5" becomes "1.5", while in "1.5" the '.' becomes '\x01' and the
    // conversion stops after the 1.
    if (point != 0 && c == point)
      narrow[i] = '.';
    else if (c != 0 && c < 0x80 && c != u'.')
      narrow[i] = static_cast<char>(c);
  }
  return narrow;
}

}  // namespace

const std::locale& NumberLocale() { return Current(); }

NumberPunct GetNumberPunct() { return PunctOf(Current()); }

bool SetNumberLocaleByName(const std::string& name) {
  bool ok;
  Current() = MakeLocale(PunctOfName(name, ok));
  return ok;
}

void SetNumberPunct(const NumberPunct& punct) { Current() = MakeLocale(punct); }

bool SetRuntimeLocale(const std::string& name) { return std::setlocale(LC_ALL, name.c_str()) != nullptr; }

char32_t RuntimeDecimalPoint() {
  if (g_decimalOverride != 0) return g_decimalOverride;
  const char* point = std::localeconv()->decimal_point;
  if (point == nullptr || *point == 0) return U'.';
  if (static_cast<unsigned char>(*point) < 0x80) return static_cast<char32_t>(*point);
  // A decimal point outside ASCII is a multibyte sequence, decoded by the current LC_CTYPE; an
  // undecodable one falls back to '.'.
  std::mbstate_t state{};
  wchar_t wc = 0;
  size_t n = std::mbrtowc(&wc, point, std::strlen(point), &state);
  return (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) ? U'.' : static_cast<char32_t>(wc);
}

void OverrideRuntimeDecimalPoint(char32_t point) { g_decimalOverride = point; }

double TextToDouble(std::u16string_view text, size_t& stop) {
  std::string narrow = NarrowForConversion(text, RuntimeDecimalPoint());
  char* end = nullptr;
  double value = strtod_l(narrow.c_str(), &end, CLocale());
  // One byte per unit makes this offset an index into text too. It is 0 when no number was found,
  // since end then stays at the start.
  stop = static_cast<size_t>(end - narrow.c_str());
  return value;
}

long long TextToInteger(std::u16string_view text, size_t& stop, bool& overflow) {
  // No decimal point in integers: '.' stays unusable whatever the run-time locale says.
  std::string narrow = NarrowForConversion(text, 0);
  char* end = nullptr;
  // strtoll sets errno only on failure, so an old ERANGE would otherwise look like an overflow. On
  // overflow the value is the nearest long long limit.
  errno = 0;
  long long value = strtoll_l(narrow.c_str(), &end, 10, CLocale());
  overflow = errno == ERANGE;
  stop = static_cast<size_t>(end - narrow.c_str());
  return value;
}

}  // namespace platform::locale
