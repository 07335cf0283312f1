/*
 * Stores the table's points and its switch, and turns older per-point selection bytes into report
 * flags. A flag's bit number is the position of its report type in the report list, so that list
 * must be set before MapLegacyPointSelections runs; types not in it are skipped.
 */
#include "conditions/PressureTable.h"

#include <algorithm>

void CPressureTable::SetDefaults() {
  m_points.clear();
  m_validRelative = false;
  m_storedSwitch = 0;
}

void CPressureTable::SerializeMembers(CDataArchive& archive, uint8_t version) {
  uint32_t count = GetCount();
  archive.Transfer(count);
  if (archive.IsLoading()) {
    // Checks the count against 96 bytes per point before any point is read.
    if (!archive.CheckCount(count, kStoredPointSize)) return;
    // Appended as read: an unseekable stream cannot vouch for the count.
    std::vector<CPressureData> points;
    for (uint32_t i = 0; i < count && archive.IsGood(); ++i) points.emplace_back().Transfer(archive);
    if (!archive.IsGood()) return;
    // The old points are replaced only once all new ones have been read, so a failed load keeps
    // them.
    m_points = std::move(points);
  } else {
    for (auto& point : m_points) point.Transfer(archive);
  }
  if (version >= 4) archive.Transfer(m_storedSwitch);
}

void CPressureTable::RemoveAt(uint32_t index) {
  if (index < m_points.size()) m_points.erase(m_points.begin() + index);
}

const CPressureData& CPressureTable::GetPoint(uint32_t index) const {
  static const CPressureData kDefault;
  return index < m_points.size() ? m_points[index] : kDefault;
}

int CPressureTable::FindReportEntry(uint16_t reportType) const {
  auto it = std::find(m_reportTypes.begin(), m_reportTypes.end(), reportType);
  if (it == m_reportTypes.end()) return -1;
  auto entry = static_cast<int>(it - m_reportTypes.begin());
  return entry <= CPressureData::kLastFlag ? entry : -1;
}

// Bit 1 drives two report types, 103 and 104. Under K609 a byte of 5 sets 103, 104 and 108 and
// clears 105, 109 and 110 where listed.
void MapLegacyPointSelections(CPressureTable& table, ELegacySelectionLayout layout,
                              const std::vector<uint8_t>& selections) {
  const bool k609 = layout == ELegacySelectionLayout::K609;
  const std::pair<uint8_t, uint16_t> rules[] = {
      {1, 103}, {1, 104}, {2, 105}, {4, k609 ? 108 : 106}, {8, k609 ? 109 : 107}, {16, k609 ? 110 : 100}};
  const auto n = std::min<size_t>(selections.size(), table.GetCount());
  for (uint32_t i = 0; i < n; ++i) {
    CPressureData* point = table.PointAt(i);
    for (const auto& [bit, type] : rules) {
      const int entry = table.FindReportEntry(type);
      if (entry >= 0) point->SetFlag(entry, (selections[i] & bit) != 0);
    }
  }
}
