/*
 * Turns numbers in internal units into text in the user's display unit and number locale, and
 * reads typed text back. Writing converts the value first, fits the format to the unit, settles
 * automatic notation for that one value and only then prints through a per-thread stream. Range
 * checks reuse this path: the value and both limits are written as for the edit field and parsed
 * again, so a change to formatting or parsing also moves what counts as in range. Plain
 * definitions without a unit come from a table that grows on demand under a lock.
 */
#include "foundation/numbers/TypedNumber.h"

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/text/Locale.h"
#include "platform/text/Text.h"

namespace {

CStr WriteNumber(double value, const SNumberFormat& format) {
  // One stream per thread, emptied and set back to its first flags for each number: a report formats thousands
  // of numbers, and a new stream takes its locale's facets anew each time. The number locale is taken again
  // when it was changed since.
  thread_local std::wostringstream s;
  s.str(std::wstring());
  s.clear();
  // Drops the fixed or scientific flag left by the previous number, which would otherwise shape a
  // number whose notation is neither of the two.
  s.flags(std::ios_base::skipws | std::ios_base::dec);
  s.fill(L' ');
  if (!(s.getloc() == platform::locale::NumberLocale())) s.imbue(platform::locale::NumberLocale());
  if (format.notation == SNumberFormat::kFixed)
    s << std::fixed;
  else if (format.notation == SNumberFormat::kScientific)
    s << std::scientific;
  s.width(format.width > 0 ? format.width : 0);
  s.precision(format.decimals);
  s << value;
  return CStr(platform::text::WideToUtf16(s.str()));
}

// A copy of the text without the number locale's thousands separator.
std::u16string WithoutThousandsSeparator(const CStr& text) {
  char32_t sep = platform::locale::GetNumberPunct().thousandsSep;
  std::u16string copy = text.Text();
  if (sep == 0) return copy;
  std::u16string s;
  if (sep <= 0xFFFF) {
    s.push_back(static_cast<char16_t>(sep));
  } else {
    // A separator beyond 0xFFFF takes two UTF-16 units: 0x10140 leaves the offset 0x140, which
    // gives 0xD800 and 0xDD40.
    s.push_back(static_cast<char16_t>(0xD800 + ((sep - 0x10000) >> 10)));
    s.push_back(static_cast<char16_t>(0xDC00 + ((sep - 0x10000) & 0x3FF)));
  }
  // Searching again from the same position also catches separators that stand side by side.
  for (size_t at = copy.find(s); at != std::u16string::npos; at = copy.find(s, at)) copy.erase(at, s.size());
  return copy;
}

// Truncation toward zero into an integer type; values beyond its range end at its limits.
template <typename T>
T TruncateTo(double v) {
  if (std::isnan(v)) return 0;
  // The limits are tested before the cast, since casting a double outside T's range is undefined.
  // For unsigned short, 70000 gives 65535, -3.7 gives 0 and 9.9 gives 9.
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

template <typename T>
T FromInternal(double v) {
  if constexpr (std::is_same_v<T, double>)
    return v;
  else
    return TruncateTo<T>(v);
}

}  // namespace

SNumberFormat MakeWidthNumberFormat(const CTypedNumberDefBase& definition, const SNumberFormat& f) {
  if (f.notation != SNumberFormat::kFixed || definition.units.IsSameAs(CUnitList())) return f;
  const int32_t w = f.width;
  const int32_t d = f.decimals;
  const int32_t p = w - d - (d > 0 ? 1 : 0);  // integer digits the format holds
  const double m = std::pow(10.0, p) - 1;     // the largest value they hold
  const double s = definition.units.GetScale();
  const double e = s == 0 ? 0 : std::log10(std::fabs(s));
  const double t = std::fabs(m) * s;
  const int32_t g = t > 0 ? static_cast<int32_t>(std::ceil(std::log10(t))) : 0;
  const double margin = 1 - std::log10(7.0);
  // Powers of ten by which the decimals shift; the margin lets a factor of about 7 count as a full
  // ten. A scale of 0.1333 gives e = -0.875 and k = -1, so width 7 with 2 decimals (up to 9999)
  // becomes 3 decimals, g = 4 and width 8.
  const int32_t k = static_cast<int32_t>(e < 0 ? std::ceil(e - margin) : std::floor(e + margin));
  int32_t decimals = std::max(d - k, 0);
  // Keeps room for one integer digit and the point.
  if (w > 0) decimals = std::min(decimals, w - 2);
  decimals = std::max(decimals, 0);
  const int32_t width = w <= 0 ? w : g + decimals + (decimals > 0 ? 1 : 0);
  return SNumberFormat(width, decimals, SNumberFormat::kFixed);
}

SNumberFormat MakeRangeNumberFormat(const SNumberFormat& f, double displayValue) {
  if (f.notation != SNumberFormat::kAutomatic) return f;
  const double a = std::fabs(displayValue);
  // The bounds test below would make zero scientific whenever the lower bound is 0 or more.
  if (a == 0) return SNumberFormat(f.width, f.decimals, SNumberFormat::kFixed);
  if (a > f.lowerBound && a < f.upperBound) return SNumberFormat(f.width, f.decimals, SNumberFormat::kFixed);
  // At or beyond a bound, and not a number.
  return SNumberFormat(f.width, f.alternateDecimals, SNumberFormat::kScientific);
}

CStr CTypedNumberDefBase::FormatDoubleText(double value) const {
  const double d = units.ToDisplay(value);
  return WriteNumber(d, MakeRangeNumberFormat(MakeWidthNumberFormat(*this, textFormat), d));
}

CStr CTypedNumberDefBase::FormatNumberForField(double value) const {
  const double d = units.ToDisplay(value);
  SNumberFormat f = MakeRangeNumberFormat(MakeWidthNumberFormat(*this, fieldFormat), d);
  // The sign is taken from the internal value, not from d.
  if (value < 0) ++f.width;
  return WriteNumber(d, f);
}

template <typename T>
bool STypedNumberDef<T>::ParseUnitText(const CStr& text, int& stop, T& value) const {
  const std::u16string copy = WithoutThousandsSeparator(text);
  size_t end = 0;
  if constexpr (std::is_same_v<T, double>) {
    const double number = platform::locale::TextToDouble(copy, end);
    stop = static_cast<int>(end);
    if (end != copy.size()) return false;
    value = units.ToInternal(number);
  } else {
    bool overflow = false;
    const long long number = platform::locale::TextToInteger(copy, end, overflow);
    stop = static_cast<int>(end);
    if (end != copy.size() || overflow) return false;
    // The typed display number must itself fit T; the converted one is truncated and held at T's
    // limits instead.
    if (number < static_cast<long long>(std::numeric_limits<T>::min()) ||
        number > static_cast<long long>(std::numeric_limits<T>::max()))
      return false;
    value = TruncateTo<T>(units.ToInternal(static_cast<double>(number)));
  }
  return true;
}

template <typename T>
double STypedNumberDef<T>::GetRoundedDisplayValue(T value) const {
  int stop = 0;
  T parsed{};
  const T rounded = ParseUnitText(FormatNumberForField(static_cast<double>(value)), stop, parsed) ? parsed : value;
  const double d = units.ToDisplay(static_cast<double>(rounded));
  if constexpr (std::is_same_v<T, double>)
    return d;
  else
    return std::trunc(d);
}

template <typename T>
bool STypedNumberDef<T>::IsValueInUnitRange(T value) const {
  if constexpr (std::is_same_v<T, double>) {
    if (std::isnan(value)) return false;
  }
  const double v = GetRoundedDisplayValue(value);
  // With a maximum of 1000 and two decimals, 1000.004 reads back as 1000 and is in range; 1000.006
  // reads back as 1000.01 and is not.
  return GetRoundedDisplayValue(minimum) <= v && v <= GetRoundedDisplayValue(maximum);
}

template <typename T>
T STypedNumberDef<T>::ClampAsDisplayed(T value) const {
  // A value within the limits stays as it is; only one outside them needs its displayed text.
  if (minimum <= value && value <= maximum) return value;
  // A value outside the range even as displayed, or not a number, comes back unchanged, so callers
  // must test for it themselves.
  if (!IsValueInUnitRange(value)) return value;
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

template <typename T>
T TFormattedNumeric<T>::SetFromText(const CStr& text) {
  int stop = 0;
  T parsed{};
  // Text that does not parse leaves the stored value as it was.
  if (ParseText(text, stop, parsed)) SetValue(parsed);
  return m_value;
}

template <typename T>
T TFormattedNumeric<T>::SetValueClamped(double displayValue) {
  return SetValue(FromInternal<T>(m_def->units.ToInternal(displayValue)));
}

template <typename T>
CStr TFormattedNumeric<T>::FormatWithUnit(uint32_t stringId) const {
  CStr text = FormatValue();
  text.AppendChar(u' ');
  text.Append(stringId != 0 ? CStr::CStrFromId(stringId) : GetUnitLabel());
  return text;
}

// The template bodies are in this file, so a further T needs a line here, an extern declaration
// and a place in the static_assert.
template struct STypedNumberDef<double>;
template struct STypedNumberDef<unsigned short>;
template struct STypedNumberDef<short>;
template struct STypedNumberDef<unsigned int>;
template class TFormattedNumeric<double>;
template class TFormattedNumeric<unsigned short>;
template class TFormattedNumeric<short>;
template class TFormattedNumeric<unsigned int>;

const STypedNumberDef<double>& GetPlainNumberDef(int decimals) {
  static std::mutex mutex;
  static std::deque<std::unique_ptr<STypedNumberDef<double>>> table;
  const size_t n = static_cast<size_t>(std::max(decimals, 0));
  std::lock_guard<std::mutex> lock(mutex);
  // The index is the number of decimals: asking an empty table for 3 makes 0 to 3. Each definition
  // has its own allocation, so references stay valid while the table grows.
  while (table.size() <= n) {
    const auto d = static_cast<int32_t>(table.size());
    auto def = std::make_unique<STypedNumberDef<double>>(CUnitList(), SNumberFormat(0, d), SNumberFormat(0, d));
    // For double, min() is the smallest positive normal value, hence the negated max().
    def->minimum = -std::numeric_limits<double>::max();
    def->maximum = std::numeric_limits<double>::max();
    def->defaultValue = 0;
    table.push_back(std::move(def));
  }
  return *table[n];
}

std::wostream& InsertFormattedNumeric(std::wostream& out, const TFormattedNumeric<double>& number) {
  // The digits are already fixed here; the precision and notation set on out do not change them.
  return WriteCStrToWideStream(out, number.FormatValue());
}

std::wostream& operator<<(std::wostream& out, const TFormattedNumeric<double>& number) {
  return InsertFormattedNumeric(out, number);
}
