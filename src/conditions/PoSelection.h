// The combined Po and temperature choice of the Po editors and its mapping to and from the two options.
#pragma once

#include <cstdint>

enum EPoSel : uint16_t {
  kPoSelTempFromPsat = 0,
  kPoSelTempFromMeasured = 1,
  kPoSelTempFromEntered = 2,
  kPoSelFromTemperature = 3,
  kPoSelMeasured = 4,
  kPoSelEntered = 5,
  kPoSelAtTime = 6,
  kPoSelSecondTable = 7,
  kPoSelInstrument = 8,
  kPoSelAdjusted = 9,
  kPoSelPsat = 10,
  kPoSelCount = 11,
};

struct SPoOptions {
  uint16_t m_temperatureOption = 0;
  uint16_t m_poOption = 0;
  bool operator==(const SPoOptions& other) const = default;
};

// Temperature option 1 with Po 0, 1, 2: selections 2, 1, 0; option 0 with Po 1..7: 4, 10, 7, 6, 8, 9, 3;
// any other pair: 5.
EPoSel PoSelectionFromOptions(uint16_t temperatureOption, uint16_t poOption);
// The options of a selection; one outside 0..10 gives temperature option 0 and Po option 0.
SPoOptions OptionsFromPoSelection(uint16_t selection);
