/*
 * Converts the floating-point values of script steps to unsigned integers and enters the unit's
 * steps and variables in the script variable table. The conversions share one rule: what is too
 * small or not a number becomes 0, and what is too large becomes the largest value of the type.
 * Registration builds one instance of each step, hands the list to the table of this variant and
 * then adds the variables.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "degas/steps/KTRScriptSteps.h"
#include "scripts/ScriptVariableTable.h"

namespace NKTRSteps {

namespace {

uint32_t ToMs(double value, double factor) {
  // Rounds to the nearest millisecond: 1.5 minutes give 90000, while 0.0004 seconds give 0.
  const double ms = std::round(value * factor);
  // Written as a negated comparison so that NaN also ends here; casting it to an integer would be
  // undefined.
  if (!(ms > 0)) return 0;
  constexpr double kMax = std::numeric_limits<uint32_t>::max();
  return ms >= kMax ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(ms);
}

}  // namespace

uint32_t MinutesToMs(double minutes) { return ToMs(minutes, 60000.0); }
uint32_t SecondsToMs(double seconds) { return ToMs(seconds, 1000.0); }

// Cuts the fraction off instead of rounding: 2.9 gives 2 and 0.99 gives 0.
uint32_t TruncatedWord(double value) {
  if (!(value >= 1)) return 0;
  constexpr double kMax = std::numeric_limits<uint32_t>::max();
  return value >= kMax ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(value);
}

uint16_t TruncatedShort(double value) {
  constexpr uint32_t kMax = std::numeric_limits<uint16_t>::max();
  // Limits before narrowing, so 70000 becomes 65535 and does not wrap to 4464.
  return static_cast<uint16_t>(std::min(TruncatedWord(value), kMax));
}

// Turns a mantle number counted from 1 into an index counted from 0: 3 gives 2. Numbers below 1
// also give 0, the same index as mantle 1.
uint32_t MantleIndex(double mantle) { return TruncatedWord(std::trunc(mantle) - 1); }

CStr SensorText(int16_t sensor) { return CStr::CStrFromId(sensor != 0 ? 8595 : 8594); }

}  // namespace NKTRSteps

CStr KTRLibraryName() { return CStr(u"Kestrova"); }

namespace {

std::vector<SScriptVariableRef> KTRVariables() {
  constexpr uint16_t kPressure = 10077, kOther = 10063;
  auto entry = [](uint16_t name, uint16_t unit, uint16_t width, uint16_t decimals, uint32_t exponent) {
    return SScriptVariableRef{name, unit, width, decimals, exponent, CStr()};
  };
  std::vector<SScriptVariableRef> variables{entry(8596, kPressure, 9, 4, 0), entry(8597, kPressure, 5, 2, 1),
                                            entry(8598, kPressure, 9, 4, 0), entry(8599, kPressure, 5, 2, 1),
                                            entry(8612, kPressure, 9, 4, 0)};
  // Exactly five entries must precede this loop for position to equal the index in the list. The
  // loop adds the names 8600 to 8611 at 5 to 16, and the last three entries take 17 to 19.
  for (uint16_t position = 5; position <= 16; ++position)
    variables.push_back(entry(static_cast<uint16_t>(position + 8595), kOther, 5, 2, 0));
  variables.push_back(entry(8613, kPressure, 9, 4, 0));
  variables.push_back(entry(8614, kPressure, 5, 2, 1));
  variables.push_back(entry(8615, kOther, 5, 2, 0));
  return variables;
}

}  // namespace

void RegisterKTRScriptSteps() {
  // The initializer of a local static runs once, even with several threads calling, so further
  // calls leave the table as it is.
  static const bool registered = [] {
    std::vector<std::unique_ptr<CScrAnlStep>> steps;
    steps.push_back(std::make_unique<CScrKTRCommentStep>());
    steps.push_back(std::make_unique<CScrKTRRecordStart>());
    steps.push_back(std::make_unique<CScrAnlRecordStop>(NKTRSteps::kRecordStop));
    steps.push_back(std::make_unique<CScrKTRStoreRecording>());
    steps.push_back(std::make_unique<CScrKTRRepeatStart>());
    steps.push_back(std::make_unique<CScrAnlRepeatStop>(NKTRSteps::kRepeatStop));
    steps.push_back(std::make_unique<CScrKTRSetServo>());
    steps.push_back(std::make_unique<NScrSetValves::CStep>(std::make_shared<CScrKTRSetValvesConfig>()));
    steps.push_back(std::make_unique<CScrKTRSetTemperature>());
    steps.push_back(std::make_unique<CScrKTRMeasureOutgasLeak>());
    steps.push_back(std::make_unique<CScrKTRWait>());
    SScriptVariableTable& library = GetScriptVariableTable(NKTRSteps::kVariant);
    library.SetSteps(KTRLibraryName(), NKTRSteps::kLibraryVersion, std::move(steps));
    library.AddVariables(KTRVariables());
    return true;
  }();
  (void)registered;
}
