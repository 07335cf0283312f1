// A pressure table with the report types its flag bits refer to, the components of a mass-spectrum
// composition and a table flag. One stored form serves the target table of the analysis conditions and
// the collected points: versions 1 to 7 read, 7 written (a 16-bit count, a default point, each point in
// its own record, the table word and the table flag). Only the points' columns 0 to 2 are stored, and
// their report bits travel as report-type ids.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "conditions/pressure/PressureData.h"
#include "conditions/pressure/PressureTableBase.h"
#include "conditions/RecordBlock.h"
#include "gas/massspec/MassSpecList.h"

class CPressureTable : public CPressureTableBase {
 public:
  // The report list of the points' assignments, when given: its types that take point assignments
  // become the table's report types.
  explicit CPressureTable(const CReportListFace* reports = nullptr);

  static constexpr uint8_t kVersion = 7;
  static constexpr uint8_t kTargetVersion = kVersion;
  // Report-type ids the older selections assign.
  static constexpr uint16_t kSummary = 100, kBet = 103, kLangmuir = 104, kTPlot = 105, kBjhAdsorption = 106,
                            kBjhDesorption = 107, kHorvathKawazoe = 108, kDubinin = 109, kMicroPore = 110;
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // Drops later points or appends default points.
  void SetCount(uint32_t count) { m_elements.resize(count); }
  void RemoveAll() { m_elements.clear(); }
  bool RemoveAt(uint16_t index) override { return RemoveAt(uint32_t{index}); }
  bool RemoveAt(uint32_t index);
  // Appends without the 16-bit limit of the element table.
  void Add(const CPressureData& point) { m_elements.push_back(point); }
  // The default point when out of range.
  const CPressureData& GetPoint(uint32_t index) const;
  // Null when out of range.
  CPressureData* PointAt(uint32_t index) { return index < m_elements.size() ? &m_elements[index] : nullptr; }
  const std::vector<CPressureData>& Points() const { return m_elements; }

  // The report types of the report list; entry n owns flag bit n.
  const std::vector<uint16_t>& GetReportTypes() const { return m_reportTypes; }
  void SetReportTypes(std::vector<uint16_t> types) { m_reportTypes = std::move(types); }
  // Entry of a report type in the report types; -1 when absent or beyond bit 30.
  int FindReportEntry(uint16_t reportType) const;
  int FindReportEntry(int reportType) const { return FindReportEntry(static_cast<uint16_t>(reportType)); }

  // The target form of a stored version; false on a short or failed read. Writes version 7.
  bool ReadTargetRecord(std::istream& in, uint8_t version);
  bool WriteTargetRecord(std::ostream& out);
  // For a table stored as version 1: the table word becomes 0 and the answer is 1; else 0.
  int UpgradeFromVersion1(uint8_t storedVersion);
  bool IsFlagSet() const { return m_storedSwitch != 0; }
  // The flag, then the points and the report list.
  void CopyFrom(const CPressureTable& other);
  // Keeps the number of points; each becomes a default point with column 3 at 1e-5 and column 1 at 1e-9.
  void ResetTargets();

  // First assignments from an older record's flag byte per point (point i at byte 827 + i); the pore
  // variant maps bits 0x04 to 0x10 to the pore report types.
  void AssignFromOldFlags(const CRecordBlock& record) { AssignFromFlags(record, false); }
  void AssignFromOldFlagsPore(const CRecordBlock& record) { AssignFromFlags(record, true); }
  // First assignments from the 19604-byte imported isotherm record: its flags from byte 18604, its
  // pressures from byte 8604, Po at 8524 and the summary mode at 8334; reads stop at the record's end.
  void AssignFromImportedIsotherm(const CRecordBlock& record);
  // Assigns a report type to a point (id and bit) when the list holds it.
  void Assign(uint32_t index, uint16_t reportType);
  using CPressureTableBase::Assign;
  void ClearAssignments();

  bool HasValidRelativePressures() const { return m_validRelative; }
  void SetValidRelativePressures(bool valid) { m_validRelative = valid; }
  uint16_t GetStoredSwitch() const { return m_storedSwitch; }
  void SetStoredSwitch(uint16_t value) { m_storedSwitch = value; }

  // The components of the mass-spectrum composition.
  const CMassSpecList& GetComponents() const { return m_components; }
  void SetComponents(const CMassSpecList& components) { m_components.CopyFrom(components); }

 protected:
  // A target point's step: its start, target (column 1), increment, dose and interval.
  STargetStep GetTargetStep(uint32_t index) const override;

 private:
  std::vector<uint16_t> m_reportTypes;
  CMassSpecList m_components;
  void AssignFromFlags(const CRecordBlock& record, bool pore);
  bool ReadTargetPoints(std::istream& in, bool withFlag);

  bool m_validRelative = false;
  uint16_t m_storedSwitch = 0;
  uint16_t m_unstoredWord = 0;
};

// Layouts whose per-point selection bits map into report flags.
enum class ELegacySelectionLayout { K601K605, K606, K609 };

// Sets the report flags of the first points from one selection byte per point (bits 1, 2, 4, 8, 16 as
// the layout assigns them to report types).
void MapLegacyPointSelections(CPressureTable& table, ELegacySelectionLayout layout,
                              const std::vector<uint8_t>& selections);
