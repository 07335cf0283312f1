// A table of pressure points with the report list their flag bits refer to, the components of a
// mass-spectrum composition and a stored switch.
#pragma once

#include <cstdint>
#include <vector>

#include "conditions/PressureData.h"
#include "gas/MassSpecList.h"
#include "persistence/containers/DataContainer.h"

class CPressureTable : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 4;
  // Bytes of one stored point.
  static constexpr uint64_t kStoredPointSize = CPressureData::kColumnCount * 8 + 2 + 2 + 4;

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint32_t GetCount() const { return static_cast<uint32_t>(m_points.size()); }
  // Drops later points or appends default points.
  void SetCount(uint32_t count) { m_points.resize(count); }
  void RemoveAll() { m_points.clear(); }
  void RemoveAt(uint32_t index);
  void Add(const CPressureData& point) { m_points.push_back(point); }
  // The default point when out of range.
  const CPressureData& GetPoint(uint32_t index) const;
  // Null when out of range.
  CPressureData* PointAt(uint32_t index) { return index < m_points.size() ? &m_points[index] : nullptr; }
  const std::vector<CPressureData>& Points() const { return m_points; }

  // The report types of the report list; entry n owns flag bit n.
  const std::vector<uint16_t>& GetReportTypes() const { return m_reportTypes; }
  void SetReportTypes(std::vector<uint16_t> types) { m_reportTypes = std::move(types); }
  // Entry of a report type in the report list; -1 when absent or beyond bit 30.
  int FindReportEntry(uint16_t reportType) const;

  bool HasValidRelativePressures() const { return m_validRelative; }
  void SetValidRelativePressures(bool valid) { m_validRelative = valid; }
  uint16_t GetStoredSwitch() const { return m_storedSwitch; }
  void SetStoredSwitch(uint16_t value) { m_storedSwitch = value; }

  // The components of the mass-spectrum composition.
  const CMassSpecList& GetComponents() const { return m_components; }
  void SetComponents(const CMassSpecList& components) { m_components.CopyFrom(components); }

 private:
  std::vector<CPressureData> m_points;
  std::vector<uint16_t> m_reportTypes;
  CMassSpecList m_components;
  bool m_validRelative = false;
  uint16_t m_storedSwitch = 0;
};

// Layouts whose per-point selection bits map into report flags.
enum class ELegacySelectionLayout { K601K605, K606, K609 };

// Sets the report flags of the first points from one selection byte per point (bits 1, 2, 4, 8, 16 as
// the layout assigns them to report types).
void MapLegacyPointSelections(CPressureTable& table, ELegacySelectionLayout layout,
                              const std::vector<uint8_t>& selections);
