// One point of a pressure table and the table itself: eleven value columns, the minutes since the
// start, a mark word and 31 per-report flag bits; the table's report list maps entry n to bit n.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "persistence/containers/DataContainer.h"

class CPressureData {
 public:
  static constexpr int kColumnCount = 11;
  static constexpr int kLastFlag = 30;

  CPressureData() { m_values.fill(0.0); }
  // (absolute pressure, relative pressure, second relative-pressure value, dose increment, flags).
  static CPressureData CPressureDataValues(double absolute, double relative, double relative2, double dose,
                                           uint32_t flags);

  // Columns 0 to 9 by index; any other index is the eleventh value.
  double GetValue(int column) const { return m_values[Index(column)]; }
  void SetValue(int column, double value) { m_values[Index(column)] = value; }
  // The double of column 0 to 9; null for any other column.
  double* ValueAt(int column) { return column >= 0 && column < 10 ? &m_values[column] : nullptr; }

  uint16_t GetMinutes() const { return m_minutes; }
  void SetMinutes(uint16_t minutes) { m_minutes = minutes; }
  uint16_t GetMark() const { return m_mark; }
  void SetMark(uint16_t mark) { m_mark = mark; }
  uint32_t GetFlags() const { return m_flags; }
  void SetFlags(uint32_t flags) { m_flags = flags & 0x7FFFFFFFu; }
  bool IsFlagSet(int bit) const { return bit >= 0 && bit <= kLastFlag && (m_flags >> bit) & 1u; }
  // Bits above 30 are ignored.
  void SetFlag(int bit, bool on);

  void Transfer(CDataArchive& archive);
  bool operator==(const CPressureData& other) const = default;

 private:
  static int Index(int column) { return column >= 0 && column < 10 ? column : 10; }

  std::array<double, kColumnCount> m_values{};
  uint16_t m_minutes = 0;
  uint16_t m_mark = 0;
  uint32_t m_flags = 0;
};

// A component of the mass-spectrum composition: its intensity at each recorded mass.
struct SMassComponent {
  std::vector<std::pair<double, double>> m_peaks;  // (mass, intensity)
  double IntensityAt(double mass) const;
};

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

  const std::vector<SMassComponent>& GetComponents() const { return m_components; }
  void SetComponents(std::vector<SMassComponent> components) { m_components = std::move(components); }

 private:
  std::vector<CPressureData> m_points;
  std::vector<uint16_t> m_reportTypes;
  std::vector<SMassComponent> m_components;
  bool m_validRelative = false;
  uint16_t m_storedSwitch = 0;
};

// Layouts whose per-point selection bits map into report flags.
enum class ELegacySelectionLayout { kK601K605, kK606, kK609 };

// Sets the report flags of the first points from one selection byte per point (bits 1, 2, 4, 8, 16 as
// the layout assigns them to report types).
void MapLegacyPointSelections(CPressureTable& table, ELegacySelectionLayout layout,
                              const std::vector<uint8_t>& selections);
