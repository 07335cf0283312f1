// libFuzzer target: arbitrary text typed into typed-number fields of each value type, in a chosen
// display unit and number locale; whatever is taken is formatted, rounded and clamped again.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/numbers/TypedNumberDefs.h"
#include "FuzzSupport.h"
#include "platform/text/Locale.h"

namespace {

// Maps any byte onto a listed unit by its remainder: with 5 choices, 7 picks index 2. An empty
// list must be skipped, as the remainder by zero is undefined.
void SelectChoice(const std::shared_ptr<CUnitSelection>& selection, uint8_t pick) {
  const auto& choices = selection->GetChoices();
  if (!choices.empty()) selection->Select(choices[pick % choices.size()].unitId);
}

// T must be the value type that the definition of TNumber parses into, because value is passed to
// it by reference.
template <typename TNumber, typename T>
void TypeInto(const CStr& text) {
  TNumber number;
  const auto& def = TNumber::Definition();
  int stop = 0;
  T value{};
  // The value is rounded, range-checked and clamped only after a successful parse; the number
  // object below gets the same text either way, so formatting also runs after refused input.
  if (def.ParseUnitText(text, stop, value)) {
    def.GetRoundedDisplayValue(value);
    def.IsValueInUnitRange(value);
    def.ClampAsDisplayed(value);
  }
  number.SetFromText(text);
  number.FormatValue();
  number.FormatForField();
  number.FormatWithUnit();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The explicit length keeps the two leading zero bytes, which a plain C string would lose. They
  // select the C locale and the first unit of both lists.
  NFuzz::AddSeed("number", std::string("\x00\x00", 2) + "1,234.5");
  NFuzz::AddSeed("scientific", std::string("\x01\x02", 2) + " -1.33e-03");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const char* const kLocales[] = {"C", "de_DE", "fr_CH"};
  // Set anew for each input, so the locale of the previous run does not carry over into this one.
  platform::locale::SetNumberLocaleByName(kLocales[data[0] % 3]);
  SelectChoice(GetUnitSelection_GasPressure(), data[1]);
  // The high four bits choose the temperature unit while the whole byte chooses the pressure unit:
  // 0x35 gives 3 here and 53 there, each reduced to its list's size.
  SelectChoice(GetUnitSelection_AbsAnlTemp(), static_cast<uint8_t>(data[1] >> 4));
  std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  CStr text = CStr::FromUtf8(bytes);
  TypeInto<DPoPressure, double>(text);
  TypeInto<DBathTemp, double>(text);
  TypeInto<UIRampRate, unsigned short>(text);
  TypeInto<IMSIntensity, short>(text);
  return 0;
}
