/*
 * Converts between the pair of options and the single selection number by two separate mappings
 * that must stay inverse: selection 3 gives options (0, 7), and that pair gives 3 again.
 */
#include "conditions/PoSelection.h"

#include <array>

namespace {

// Indexed by selection number, so the order of the rows must follow EPoSel.
constexpr std::array<SPoOptions, kPoSelCount> kOptions = {{
    {1, 2},
    {1, 1},
    {1, 0},
    {0, 7},
    {0, 1},
    {0, 0},
    {0, 4},
    {0, 3},
    {0, 5},
    {0, 6},
    {0, 2},
}};

}  // namespace

EPoSel PoSelectionFromOptions(uint16_t temperatureOption, uint16_t poOption) {
  if (temperatureOption == 1 && poOption <= 2) return static_cast<EPoSel>(2 - poOption);
  if (temperatureOption == 0 && poOption >= 1 && poOption <= 7) {
    constexpr EPoSel kByPo[] = {kPoSelMeasured,   kPoSelPsat,     kPoSelSecondTable,    kPoSelAtTime,
                                kPoSelInstrument, kPoSelAdjusted, kPoSelFromTemperature};
    return kByPo[poOption - 1];
  }
  return kPoSelEntered;
}

SPoOptions OptionsFromPoSelection(uint16_t selection) {
  return selection < kPoSelCount ? kOptions[selection] : SPoOptions{};
}
