// The user's pore-size boundaries of the BJH and Dollimore-Heal tabular reports, in angstroms.
#pragma once

#include "foundation/files/BaseDataContainer.h"
#include "persistence/containers/DynamicTable.h"

class CReportLabelValueTable;

// One boundary, stored as its 8-byte double.
class CFixedPoreData : public CBaseDataContainer {
 public:
  CFixedPoreData();
  explicit CFixedPoreData(double size);

  void Clear() override { m_size = 0.0; }
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  double GetSize() const { return m_size; }
  void SetSize(double size) { m_size = size; }

 private:
  double m_size = 0.0;
};

// Rows in table order (never sorted); the prototype row fills rows added by a resize and answers for a
// row beyond the last.
class CFixedPoreTable : public TDynamicTableDC<CFixedPoreData, 0, 1> {
 public:
  CFixedPoreTable();

  // Two rows, 10.0 then 5.0.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 1; }

  // The title row, the heading with the pore-dimension word and the length unit, one row per boundary
  // in the display units with two decimals, then a blank row.
  void PrintOptions(CReportLabelValueTable& table) const;

  double GetSize(uint16_t row) const { return GetAt(row).GetSize(); }
  void SetSizes(const std::vector<double>& sizes);
};

// Registers the description of a row once; answers true.
bool RegisterFixedPoreTableDescriptions();
