// The grid of a target pressure table: one row per target point with the pressure the step starts
// from, the pressure increment, with per-point dosing the dose and equilibration interval, and the
// target. With the owner's absolute-pressure flag the pressures are shown and taken as absolute
// pressures (stored / 1000 as the table keeps them), else as relative pressures.
#pragma once

#include "ui/lists/GridField.h"

class CPressureTable;

class CPTable : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 1479;
  static constexpr int kOwnerGridMode = 6;
  // Most target points a table takes from the grid.
  static constexpr int kMaxPoints = 1000;

  CPTable(CHVEditorBase* owner, int gridId, int gridMode, CPressureTable& table, bool editable, bool flag8208);

  // The owner's absolute-pressure flag; the grid is built again.
  void SetOwnerFlag(bool absolute);
  bool GetOwnerFlag() const { return m_absolute; }
  // Per-point dosing (the owner's capability 1046) adds the dose and interval columns.
  void SetPerPointDosing(bool on);
  bool HasPerPointDosing() const { return m_perPoint; }

  // Locked: read-only, and the owner leaves the buttons alone.
  bool IsLocked() const { return IsReadOnlyApplied(); }
  // The focused data row, -1 for none.
  int GetCurrentRow() { return GetDataRowCount() > 0 ? GetFocusRow() : -1; }
  int GetGridMode() const { return m_mode; }
  bool IsEditable() const { return m_editable; }
  bool HasFlag8208() const { return m_flag8208; }

  void FillGrid() override;
  // Refuses a value that does not parse or lies outside its column's range; the table stays as it was.
  bool CommitCellText(int row, int col, const CStr& text) override;
  bool InsertRow(int row) override;
  bool DeleteRow(int row) override;
  void ClearRows() override;
  bool AppendRow() override;

  // Columns of the grid, left to right.
  enum EColumn { kStart, kIncrement, kDose, kInterval, kTarget };
  EColumn ColumnKind(int col) const;

 private:
  void Refill();
  // A new point for position index: the neighbour's target, the default interval.
  void InsertPoint(uint32_t index);

  CPressureTable& m_table;
  int m_mode;
  bool m_editable;
  bool m_flag8208;
  bool m_absolute = false;
  bool m_perPoint = false;
};
