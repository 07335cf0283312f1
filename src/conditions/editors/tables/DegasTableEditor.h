// The grid of a degas step table: one to five rows of soak temperature, the ramp rate of the table's
// kind and soak time. Kinds without a ramp rate show only the soak temperature.
#pragma once

#include "ui/lists/GridField.h"

class CDegasTable;

class CDegasTableEditor : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 102;

  CDegasTableEditor(CHVEditorBase* owner, int gridId, CDegasTable& table);

  void FillGrid() override;
  // Parses by the column's typed number, clamped to its range as displayed; refuses what does not parse.
  bool CommitCellText(int row, int col, const CStr& text) override;
  bool InsertRow(int row) override;
  bool DeleteRow(int row) override;
  void ClearRows() override;
  bool AppendRow() override;

 private:
  void Refill();

  CDegasTable& m_table;
};
