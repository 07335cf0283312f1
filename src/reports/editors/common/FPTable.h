// The grid of a fixed pore table: one column of pore dimensions (shown in the pore-dimension choice over
// the small-length unit), kept strictly decreasing from the first row to the last; 2 to 1000 rows.
#pragma once

#include <optional>

#include "ui/lists/GridField.h"

class CFixedPoreTable;

class CFPTable : public CHVGridSubEditor {
 public:
  static constexpr int kMaxRows = 1000;
  static constexpr int kMinRows = 2;
  static constexpr double kMinimum = 1.0;
  static constexpr double kMaximum = 99999.999;

  CFPTable(CHVEditorBase* owner, int gridId, CFixedPoreTable& table);

  // The column once, then the rows; a table of fewer than two rows is completed first (10 for an empty
  // table, then half the last row).
  void FillGrid() override;
  // A text that does not parse, or a value that breaks the decreasing order, is refused and nothing stored.
  bool CommitCellText(int row, int col, const CStr& text) override;
  bool InsertRow(int row) override;
  bool AppendRow() override;
  bool DeleteRow(int row) override;
  // Removes rows from the end down to two.
  void ClearRows() override;

  // Whether the value (in angstroms) keeps the order at the row.
  bool IsInOrderAt(int row, double value) const;
  // The value a row inserted at the position (the row count: appended) would take; none when no value
  // within 1.0 to 99999.999 keeps the order. Appends and top inserts follow the trend of the two
  // nearest rows; one outside the limits falls back to half the last row (appends) or halfway to the
  // maximum (top inserts).
  std::optional<double> NewRowValue(int position, bool append) const;

 private:
  void CompleteTable();
  void ShowRows();
  bool AddRowAt(int position, bool append);

  CFixedPoreTable& m_table;
  CHVColumnInfo<double>* m_column = nullptr;  // owned by the grid
};
