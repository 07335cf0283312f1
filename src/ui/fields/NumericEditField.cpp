/*
 * Edits a number through a text control, keeping three things in step: the bound value behind
 * m_value, the typed number that parses and formats it, and the text shown. UpdateControl carries
 * the value out to the text and validates what it wrote; CommitChange and OnLiveCommit carry the
 * text back. The typed number is either the field's own, which must be refreshed from the bound
 * value before use, or the caller's, in which case m_value points inside it and the two cannot
 * differ. Range checks go through the definition, so they follow its display unit.
 */
#include "ui/fields/NumericEditField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/text/Format.h"
#include "platform/text/Locale.h"
#include "platform/win/commoncontrols/SpinControl.h"
#include "platform/win/controls/EditControl.h"

using namespace platform::win;

namespace {

WindowSystem& Sys() { return System(); }

// The value inside a typed number, which a field over the caller's number edits in place.
template <typename T>
struct TNumberValueAccess : TFormattedNumeric<T> {
  // Naming m_value through the derived struct satisfies protected access, while the resulting
  // member pointer still belongs to the base and so applies to a plain TFormattedNumeric.
  static T* Of(TFormattedNumeric<T>& number) { return &(number.*(&TNumberValueAccess::m_value)); }
};

template <typename T>
uint32_t OptionsFor(const STypedNumberDef<T>& definition) {
  if constexpr (std::is_same_v<T, double>)
    return definition.fieldFormat.notation == SNumberFormat::kScientific ? kCharScientific : kCharDecimal;
  else if constexpr (std::is_same_v<T, short>)
    return kCharSignedInt;
  else
    return kCharUnsignedInt;
}

int LengthWithoutThousandsSeparator(const CStr& text) {
  const char32_t sep = platform::locale::GetNumberPunct().thousandsSep;
  return static_cast<int>(
      std::count_if(text.View().begin(), text.View().end(), [sep](char16_t c) { return c != sep; }));
}

CStr Trimmed(CStr text) {
  text.Trim();
  return text;
}

}  // namespace

template <typename T>
CHVNumericEditField<T>::CHVNumericEditField(int controlId, T* value, int width, int decimals, int labelId, int unitId,
                                            const CUnitList& units)
    : CHVEditField(controlId, labelId, unitId), m_ownsNumber(true), m_value(value) {
  m_definition = std::make_unique<Definition>(units, SNumberFormat(width, decimals), SNumberFormat(width, decimals));
  // For double, min() would be the smallest positive number, so lowest() is needed to admit
  // negative values.
  m_definition->minimum = std::numeric_limits<T>::lowest();
  m_definition->maximum = std::numeric_limits<T>::max();
  m_definition->defaultValue = *value;
  m_ownNumber = std::make_unique<Number>(m_definition.get(), *value);
  m_number = m_ownNumber.get();
  m_options = OptionsFor(*m_definition);
  StoreText(Trimmed(m_number->FormatForField()));
}

template <typename T>
CHVNumericEditField<T>::CHVNumericEditField(int controlId, Number& number, int labelId, int unitId)
    : CHVEditField(controlId, labelId, unitId),
      m_ownsNumber(false),
      m_value(TNumberValueAccess<T>::Of(number)),
      m_number(&number) {
  m_options = OptionsFor(number.GetDefinition());
  StoreText(Trimmed(m_number->FormatForField()));
}

template <typename T>
CHVNumericEditField<T>::~CHVNumericEditField() = default;

template <typename T>
T CHVNumericEditField<T>::LimitMin() const {
  // An inverted pair counts as no limits: 10 to 5 falls back to the definition's range. LimitMax
  // and IsInRange apply the same test and must stay in agreement with it.
  return m_ownLimitsSet && m_ownMax >= m_ownMin ? m_ownMin : m_number->GetDefinition().minimum;
}

template <typename T>
T CHVNumericEditField<T>::LimitMax() const {
  return m_ownLimitsSet && m_ownMax >= m_ownMin ? m_ownMax : m_number->GetDefinition().maximum;
}

template <typename T>
bool CHVNumericEditField<T>::IsInRange(T value) const {
  const Definition& definition = m_number->GetDefinition();
  if (m_ownLimitsSet && m_ownMax >= m_ownMin) {
    // The limits go into a copy, so the caller's definition stays unchanged while its unit
    // handling still applies.
    Definition limited = definition;
    limited.minimum = m_ownMin;
    limited.maximum = m_ownMax;
    return limited.IsValueInUnitRange(value);
  }
  return definition.IsValueInUnitRange(value);
}

// The output is written whenever the text parses, even if the result is out of range; on empty or
// unparsable text it is left alone.
template <typename T>
int CHVNumericEditField<T>::ParseText(T& value) {
  const CStr text = Trimmed(GetText());
  if (text.IsEmpty()) return kFieldEmpty;
  int stop = 0;
  T parsed{};
  if (m_number->ParseText(text, stop, parsed)) {
    value = parsed;
    return IsInRange(parsed) ? kFieldValid : kFieldOutOfRange;
  }
  // Separators are left out of the length compared with the stop position: "1,234" with a comma
  // separator counts as 4. Stopping earlier means a character was refused; reaching the end
  // without a value is reported as out of range.
  return stop < LengthWithoutThousandsSeparator(text) ? kFieldRefusedChar : kFieldOutOfRange;
}

template <typename T>
int CHVNumericEditField<T>::Validate() {
  T value{};
  return ParseText(value);
}

template <typename T>
void CHVNumericEditField<T>::SetErrorMessage(int code) {
  // A valid field also gets a text, the permitted range, so the limits are formatted for both
  // codes handled here.
  if (code != kFieldValid && code != kFieldOutOfRange) {
    CHVEditField::SetErrorMessage(code);
    return;
  }
  const Definition& definition = m_number->GetDefinition();
  const CStr low = Trimmed(definition.FormatDoubleText(static_cast<double>(LimitMin())));
  const CStr high = Trimmed(definition.FormatDoubleText(static_cast<double>(LimitMax())));
  m_errorText = FormatId(code == kFieldValid ? 1707 : 1703, low, high);
}

template <typename T>
void CHVNumericEditField<T>::UpdateControl() {
  // The bound variable may have been changed directly, so the field's own number is refreshed
  // before it is formatted.
  if (m_ownsNumber) m_number->SetValue(*m_value);
  SetText(Trimmed(m_number->FormatForField()));
  if (const CStr unit = Trimmed(m_number->GetUnitLabel()); !unit.IsEmpty()) SetUnitText(unit);
  // Validation reads the text just set, so the code describes what is displayed and replaces the
  // earlier one.
  m_code = Validate();
  SetErrorMessage(m_code);
  ShowError();
  Invalidate(true);
}

template <typename T>
void CHVNumericEditField<T>::ApplyTextLimit() {
  const Hwnd h = GetSafeHwnd();
  if (h == kNoWindow) return;
  const Definition& definition = m_number->GetDefinition();
  int limit = MakeWidthNumberFormat(definition, definition.fieldFormat).width;
  // A format without a width sets no limit.
  if (limit > 0) {
    // A width of 6 becomes 9 when just this test applies and 14 when just the next one does.
    if (m_options & (kCharSignedInt | kCharDecimal)) limit += 3;
    if (m_options & kCharScientific) limit += 8;
  } else {
    limit = 0;
  }
  edit::LimitText(h, limit);
}

template <typename T>
bool CHVNumericEditField<T>::AttachToEditor(CHVEditorBase* editor) {
  if (!CHVEditField::AttachToEditor(editor)) return false;
  Sys().ModifyStyle(GetSafeHwnd(), 0, ES_RIGHT);
  ApplyTextLimit();
  // Attaching can change the bound data: with limits 1 to 10, a value of 50 becomes 10 and -3
  // becomes 1. A NaN fails each comparison below and ends at the low limit.
  if (!IsInRange(*m_value)) {
    const T low = LimitMin();
    const T high = LimitMax();
    const T v = *m_value;
    T pulled = low;
    if (v > high) {
      pulled = high;
    } else if (!(v < low)) {
      // Outside only as displayed (or not a number): the nearer limit.
      pulled = std::abs(static_cast<double>(v) - static_cast<double>(high)) <
                       std::abs(static_cast<double>(v) - static_cast<double>(low))
                   ? high
                   : low;
    }
    *m_value = pulled;
    if (m_ownsNumber) m_number->SetValue(pulled);
    if (m_code == kFieldOutOfRange) m_code = kFieldValid;
  }
  if (!HasError() && HasInvalidChar(GetText())) m_code = kFieldRefusedChar;
  UpdateControl();
  SetErrorMessage(m_code);
  ShowError();
  Invalidate(true);
  return true;
}

template <typename T>
bool CHVNumericEditField<T>::CommitChange() {
  if (m_ownsNumber) m_number->SetValue(*m_value);
  // Parsing and reformatting in a copy puts the typed text in display form without touching the
  // live number. With two decimals, 1.2345 is shown as 1.23; if that text is left alone, the
  // comparison matches and 1.2345 survives.
  Number copy = *m_number;
  copy.SetFromText(Trimmed(GetText()));
  const CStr normalised = Trimmed(copy.FormatForField());
  // OnLiveCommit may already have stored the typed text, which would make this comparison match,
  // so fields that commit on keystrokes skip the shortcut and run the base commit.
  if (!m_commitOnKeystroke && normalised.Compare(Trimmed(m_number->FormatForField())) == 0) {
    // Unchanged as displayed: the value is not replaced by its shorter display form.
    m_dirty = false;
    return true;
  }
  // A refused base commit leaves the bound value as it was.
  if (!CHVEditField::CommitChange()) return false;
  Number parsed = *m_number;
  parsed.SetFromText(normalised);
  *m_value = parsed.GetValue();
  if (m_ownsNumber) m_number->SetValue(*m_value);
  UpdateControl();
  return true;
}

template <typename T>
void CHVNumericEditField<T>::OnLiveCommit() {
  // The control is not reloaded here, so the text is not reformatted while the user is typing.
  Number parsed = *m_number;
  parsed.SetFromText(Trimmed(GetText()));
  *m_value = parsed.GetValue();
  if (m_ownsNumber) m_number->SetValue(*m_value);
  // The source travels as an untyped pointer, so it is converted to the CHVField base first; with
  // several bases the addresses can differ.
  CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventValueChanged, m_controlId);
}

template <typename T>
void CHVNumericEditField<T>::SetValue(T value) {
  // An out-of-range value is still stored and displayed; an error at the end just withholds the
  // change event.
  if (!IsInRange(value))
    m_code = kFieldOutOfRange;
  else if (m_code == kFieldOutOfRange)
    m_code = kFieldValid;
  m_number->SetValue(value);
  *m_value = m_number->GetValue();
  SetErrorMessage(m_code);
  Invalidate(true);
  ShowError();
  UpdateControl();
  if (!HasError()) CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventValueChanged, m_controlId);
}

template <typename T>
void CHVNumericEditField<T>::SetLimits(T minimum, T maximum) {
  // Limits for a caller's number stay in this field, so other users of its definition are
  // unaffected.
  if (!m_ownsNumber) {
    m_ownMin = minimum;
    m_ownMax = maximum;
    m_ownLimitsSet = true;
    return;
  }
  m_ownLimitsSet = false;
  // An inverted pair leaves the definition's present limits standing.
  if (maximum >= minimum) {
    m_definition->minimum = minimum;
    m_definition->maximum = maximum;
  }
  if (!IsInRange(*m_value))
    m_code = kFieldOutOfRange;
  else if (m_code == kFieldOutOfRange)
    m_code = kFieldValid;
  SetErrorMessage(m_code);
  Invalidate(true);
  ShowError();
}

template <typename T>
void CHVNumericEditField<T>::SetUnits(const CUnitList& units) {
  if (m_definition) m_definition->units = units;
  if (HasWindow()) {
    // UpdateControl skips an empty unit label, so removing the old label has to happen here.
    SetUnitText(units.IsSameAs(CUnitList()) ? CStr() : Trimmed(m_number->GetUnitLabel()));
    ApplyTextLimit();
    UpdateControl();
  }
}

template <typename T>
void CHVNumericEditField<T>::OnUnitSelectionChanged() {
  if (m_number->GetDefinition().units.IsSameAs(CUnitList())) return;
  ApplyTextLimit();
  UpdateControl();
  SetErrorMessage(m_code);
  ShowError();
}

// These match the extern declarations in the header; a further type needs a line in both, and
// OptionsFor would treat it as unsigned.
template class CHVNumericEditField<double>;
template class CHVNumericEditField<unsigned short>;
template class CHVNumericEditField<short>;
template class CHVNumericEditField<unsigned int>;
