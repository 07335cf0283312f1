/*
 * Keeps two process-wide tables of 16-bit words that last until Clear zeroes both; Get and Set
 * share the same bounds check and table choice.
 */
#include "reports/framework/types/LegacySummaryFlags.h"

std::array<std::array<uint16_t, LegacySummaryFlags::kSlotCount>, 2>& LegacySummaryFlags::Tables() {
  static std::array<std::array<uint16_t, kSlotCount>, 2> tables{};
  return tables;
}

uint16_t LegacySummaryFlags::Get(ETable table, int slot) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  // Any table value other than kSelected picks the first table.
  return Tables()[table == kSelected ? 1 : 0][static_cast<std::size_t>(slot)];
}

void LegacySummaryFlags::Set(ETable table, int slot, uint16_t value) {
  if (slot < 0 || slot >= kSlotCount) return;
  Tables()[table == kSelected ? 1 : 0][static_cast<std::size_t>(slot)] = value;
}

void LegacySummaryFlags::Clear() {
  for (auto& table : Tables()) table.fill(0);
}
