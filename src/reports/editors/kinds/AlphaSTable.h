// The grid of the alpha-s reference table (control 100): one row a point of the report type's reference,
// its relative pressure and its alpha-s value, with the insert, delete, clear and append buttons. A typed
// value is stored as it stands; a value that breaks the rising order of its column is marked as an error.
#pragma once

#include <functional>

#include "gas/models/HVPoint.h"
#include "ui/lists/GridField.h"

class CAlphaSReportType;

class CAlphaSTable : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 100;
  static constexpr double kMinPressure = 1e-9;
  static constexpr double kMinAlphaS = 1e-4;
  static constexpr double kMaxPressure = 1.0;
  static constexpr double kMaxAlphaS = 1000.0;

  CAlphaSTable(CHVEditorBase& owner, CAlphaSReportType& type);

  // Told after every change of the reference (an edit, insert, delete, append or clear).
  void SetOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

  // Columns once, then one row a point; an empty reference gets the point (1e-9, 1e-4) first.
  void FillGrid() override;
  // Stores the edited value in the reference.
  void OnCellEdited(int row, int col, const CStr& text) override;
  // The cell check: whether the text's value keeps the rising order of its column.
  bool CommitCellText(int row, int col, const CStr& text) override;
  bool InsertRow(int row) override;
  bool DeleteRow(int row) override;
  void ClearRows() override;
  bool AppendRow() override;

  // Whether the value (internal units) lies above the previous row's (at or above the smallest value for
  // the first row) and below the next row's (at or below the maximum for the last row) in the column.
  bool IsInOrder(int row, int col, double value) const;

 private:
  void SetRowValues(int row, const CHVPoint& point);
  void Changed();

  CAlphaSReportType& m_type;
  std::function<void()> m_onChanged;
};
