// Typed numbers: a value in internal units with a pointer to its static definition, which says in
// which unit the value is shown, how it is written for an edit field and as text, and which range and
// default it has. Text is written and read in the user's number locale and current display unit; a
// value that lies within the range as the user sees it is snapped to the exact limits.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <type_traits>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Str.h"

// A number format; the same record serves the edit-field format and the text format.
struct SNumberFormat {
  static constexpr int32_t kFixed = 0;
  static constexpr int32_t kScientific = 1;
  static constexpr int32_t kAutomatic = 2;

  int32_t width = 0;     // minimum field width in characters; 0 for none
  int32_t decimals = 0;  // digits after the point (of the mantissa in scientific notation)
  int32_t notation = kFixed;
  double upperBound = 0;          // automatic: magnitudes at or above it are scientific
  double lowerBound = 0;          // automatic: non-zero magnitudes at or below it are scientific
  int32_t alternateDecimals = 0;  // automatic: decimals when scientific is chosen

  SNumberFormat() = default;
  SNumberFormat(int32_t w, int32_t d, int32_t n = kFixed, double upper = 0, double lower = 0, int32_t alt = 0)
      : width(w), decimals(d), notation(n), upperBound(upper), lowerBound(lower), alternateDecimals(alt) {}
};

// What all definitions share: units and formats, and writing values through them.
class CTypedNumberDefBase {
 public:
  CTypedNumberDefBase(CUnitList unitList, SNumberFormat fieldFmt, SNumberFormat textFmt)
      : units(std::move(unitList)), fieldFormat(fieldFmt), textFormat(textFmt) {}

  // The value (internal units) in the current display unit with the text format.
  CStr FormatDoubleText(double value) const;
  // The value in the current display unit with the field format; a negative value gets one more
  // character of width for its sign.
  CStr FormatNumberForField(double value) const;
  CStr GetUnitLabelText() const { return units.GetLabel(); }

  CUnitList units;
  SNumberFormat fieldFormat;
  SNumberFormat textFormat;
};

template <typename T>
struct STypedNumberDef : CTypedNumberDefBase {
  static_assert(std::is_same_v<T, double> || std::is_same_v<T, unsigned short> || std::is_same_v<T, short> ||
                std::is_same_v<T, unsigned int>);

  STypedNumberDef(CUnitList unitList, SNumberFormat fieldFmt, SNumberFormat textFmt)
      : CTypedNumberDefBase(std::move(unitList), fieldFmt, textFmt) {}

  // Parses text typed in display units; on success value receives it in internal units. stop is the
  // index, in the text without its thousands separators, where the conversion stopped.
  bool ParseUnitText(const CStr& text, int& stop, T& value) const;
  // The value as the user sees it: written for the field, read back (the value itself when that
  // fails) and converted to the display unit (truncated for integer definitions).
  double GetRoundedDisplayValue(T value) const;
  // Whether the value lies within minimum and maximum, all three rounded through the field.
  bool IsValueInUnitRange(T value) const;
  // The value, snapped into [minimum, maximum] when it is in range as displayed.
  T ClampAsDisplayed(T value) const;

  T minimum{};
  T maximum{};
  T defaultValue{};
};

// Adapts a fixed-notation format to the current display unit of the definition.
SNumberFormat MakeWidthNumberFormat(const CTypedNumberDefBase& definition, const SNumberFormat& format);
// Resolves automatic notation for one display value.
SNumberFormat MakeRangeNumberFormat(const SNumberFormat& format, double displayValue);

// Free forms of the definition's operations.
inline CStr FormatDoubleText(const CTypedNumberDefBase& definition, double value) {
  return definition.FormatDoubleText(value);
}
inline CStr GetUnitLabelText(const CTypedNumberDefBase& definition) { return definition.GetUnitLabelText(); }
inline bool IsValueInUnitRange(const STypedNumberDef<double>& definition, double value) {
  return definition.IsValueInUnitRange(value);
}

const STypedNumberDef<double>& GetPlainNumberDef(int decimals);

template <typename T>
class TFormattedNumeric {
 public:
  using Definition = STypedNumberDef<T>;

  // A plain number without unit and with no decimals (the shared plain-number definition 0).
  // A template, so that explicit instantiations for the integer types leave it out.
  template <typename U = T, typename = std::enable_if_t<std::is_same_v<U, double>>>
  TFormattedNumeric() : m_def(&GetPlainNumberDef(0)), m_value(0) {}
  explicit TFormattedNumeric(const Definition* definition) : m_def(definition), m_value(definition->defaultValue) {}
  TFormattedNumeric(const Definition* definition, T value) : m_def(definition), m_value(value) {}
  TFormattedNumeric(const TFormattedNumeric&) = default;
  TFormattedNumeric& operator=(const TFormattedNumeric&) = default;
  virtual ~TFormattedNumeric() = default;

  // Parses the text; on success stores the value as SetValue does; answers the stored value.
  virtual T SetFromText(const CStr& text);
  virtual bool ParseText(const CStr& text, int& stop, T& value) const {
    return m_def->ParseUnitText(text, stop, value);
  }

  // Stores the value, snapped to the exact limits when it is in range as displayed.
  T SetValue(T value) { return m_value = m_def->ClampAsDisplayed(value); }
  // As SetValue, from a value in the current display unit.
  T SetValueClamped(double displayValue);

  T GetValue() const { return m_value; }
  const Definition& GetDefinition() const { return *m_def; }
  const Definition* GetDefinitionPtr() const { return m_def; }

  CStr FormatValue() const { return m_def->FormatDoubleText(static_cast<double>(m_value)); }
  CStr FormatForField() const { return m_def->FormatNumberForField(static_cast<double>(m_value)); }
  // The value's text, one blank, then the text of the string id, or the unit label when the id is 0.
  CStr FormatWithUnit(uint32_t stringId = 0) const;
  CStr GetUnitLabel() const { return m_def->GetUnitLabelText(); }

  double GetRoundedDisplayValue() const { return m_def->GetRoundedDisplayValue(m_value); }
  bool IsInRangeAsDisplayed() const { return m_def->IsValueInUnitRange(m_value); }
  // Whether the given value (internal units) gives the same text as this number's value.
  bool DisplaysSame(T value) const { return m_def->FormatDoubleText(static_cast<double>(value)) == FormatValue(); }
  bool DisplaysDifferently(T value) const { return !DisplaysSame(value); }

 protected:
  const Definition* m_def;
  T m_value;
};

extern template struct STypedNumberDef<double>;
extern template struct STypedNumberDef<unsigned short>;
extern template struct STypedNumberDef<short>;
extern template struct STypedNumberDef<unsigned int>;
extern template class TFormattedNumeric<double>;
extern template class TFormattedNumeric<unsigned short>;
extern template class TFormattedNumeric<short>;
extern template class TFormattedNumeric<unsigned int>;

// The shared definitions of plain numbers with n decimals: no unit, both formats of width 0 with n
// decimals, the whole range of doubles, default 0. Made on first use, up to n, and kept.
const STypedNumberDef<double>& GetPlainNumberDef(int decimals);

// Writes the value's text (current display unit, text format, no label) into a wide text stream.
std::wostream& InsertFormattedNumeric(std::wostream& out, const TFormattedNumeric<double>& number);
std::wostream& operator<<(std::wostream& out, const TFormattedNumeric<double>& number);
