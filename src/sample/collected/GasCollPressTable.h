// The collected points of a sample: the point table with its adsorption-point count, the Po-point
// switch, how the data came in and how report point flags are chosen.
#pragma once

#include <cstdint>
#include <vector>

#include "conditions/pressure/PressureData.h"
#include "conditions/RecordBlock.h"
#include "persistence/containers/DataContainer.h"
#include "sample/PointRangeReport.h"

class CReportDataItemBase;
class CReportPageData;

namespace NGasCollPressTable {
enum class EEnteredType : uint16_t { Collected = 0, HighPressure = 1 };
}

class CGasCollPressTable : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 3;
  // Points the foreign record arrays hold.
  static constexpr uint16_t kKvxCapacity = 1000;
  static constexpr uint16_t kOlderCapacity = 200;

  CGasCollPressTable() { CGasCollPressTable::SetDefaults(); }

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CPressureTable& GetPointTable() { return m_table; }
  const CPressureTable& GetPointTable() const { return m_table; }
  uint32_t GetPointCount() const { return m_table.GetCount(); }
  uint16_t GetAdsorptionCount() const { return m_adsorptionCount; }
  void SetAdsorptionCount(uint16_t count) { m_adsorptionCount = count; }
  bool GetPoPointSwitch() const { return m_poPointSwitch != 0; }
  void SetPoPointSwitch(bool on) { m_poPointSwitch = on ? 1 : 0; }
  uint16_t GetEnteredType() const { return m_enteredType; }
  void SetEnteredType(uint16_t type) { m_enteredType = type; }
  bool GetRangeSelection() const { return m_rangeSelection != 0; }
  void SetRangeSelection(bool on) { m_rangeSelection = on ? 1 : 0; }

  // 0 for no adsorption points; otherwise the count, less the Po point when it is not measured.
  uint16_t GetReportAdsorptionCount() const;
  // Sets point index (the table grows or shrinks to index + 1); answers the adsorption-point count as it
  // was before a lowering to index + 1.
  uint16_t SetPoint(uint32_t index, double pressure, double dosed, uint16_t minutes, bool advance);
  // Empties the table, then fills it when the four arrays have one length n > 0 and split < n.
  void SetPointsFromArrays(const std::vector<double>& absolute, const std::vector<double>& relative,
                           const std::vector<double>& adsorbed, const std::vector<double>& dosed, uint32_t split);
  void ResetToOnePoint();
  // Takes points the stored copy has beyond this table's; 1 when the tables then match in length and
  // the earlier points took the stored pressures, quantities and minutes.
  int MergeStoredPoints(const CGasCollPressTable& stored);
  void CopyPointFlags(const CGasCollPressTable& other);
  // Turns older records' point selections into report ranges and exclusion flags; without the force
  // switch only for a stored table of record version 1.
  void ConvertPointSelections(const PointRangeLookup& reports, bool force);
  // The point table of a report listing below the previous item: pressures and quantities adsorbed,
  // with details also the absolute pressures, quantities dosed and minutes; answers the table.
  CReportDataItemBase* AddReportListing(CReportPageData& page, CReportDataItemBase* previous, bool details) const;

  // Fillers from foreign and legacy records. The quantity adsorbed per gram (column 4) is given only for
  // a sample mass above 0.
  void FillFromKvxRecord(const CRecordBlock& record);
  void FillFromHighPressureData(const std::vector<double>& pressures, const std::vector<double>& quantities,
                                uint32_t highestIndex);
  void FillFromK601K605Record(const CRecordBlock& record, double po);
  void FillFromK606Record(const CRecordBlock& record);
  void FillFromK609Record(const CRecordBlock& record, double po);

 private:
  struct SLayout {
    size_t m_count;
    size_t m_adsorptionCount;  // 0: every point is an adsorption point
    size_t m_pressures;
    size_t m_quantities;
    size_t m_minutes;
    size_t m_selections;
    ELegacySelectionLayout m_selectionLayout;
  };
  void FillFromOlderRecord(const CRecordBlock& record, const SLayout& layout, double pressureFactor);
  // The KVX record's point selections: bits 1 and 2 as in the older records, 106 and 107 by branch
  // below Po, 100 by the record's summary mode.
  void MapKvxSelections(const CRecordBlock& record);
  void ConvertEntry(int entry, uint16_t reportType, CPointRangeReport& report);

  CPressureTable m_table;
  uint16_t m_adsorptionCount = 0;
  uint8_t m_poPointSwitch = 0;
  uint16_t m_enteredType = 0;
  uint16_t m_rangeSelection = 1;
};
