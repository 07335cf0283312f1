// The two process-wide tables of the summary's legacy row switches: per report-type slot, the type's
// own stored include-in-summary flag and whether the type is selected in the report list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class LegacySummaryFlags {
 public:
  enum ESlot : int {
    kBet = 0,
    kLangmuir = 1,
    kTPlot = 2,
    kBjhAdsorption = 3,
    kBjhOther = 4,
    kHorvathKawazoe = 5,
    kDubinin = 6,
    kDubinin2 = 7,
    kMicroPore = 8,
    kSlotCount = 10
  };
  enum ETable : int { kIncluded = 0, kSelected = 1 };

  // Slots outside the table read 0 and are not written.
  static uint16_t Get(ETable table, int slot);
  static void Set(ETable table, int slot, uint16_t value);
  // Both words of the slot are non-zero.
  static bool IsIncludedAndSelected(int slot) { return Get(kIncluded, slot) != 0 && Get(kSelected, slot) != 0; }
  static void Clear();

 private:
  static std::array<std::array<uint16_t, kSlotCount>, 2>& Tables();
};
