// The grid of a pressure table, in one of four kinds:
//  1 the collected points of a data set (pressures and quantity read-only) with one use-this-point check
//    column per report type of the table's report list;
//  4 and 5 a list of absolute or relative report pressures, one rising-then-falling column;
//  6 (and 0 without conditions) the target table of the analysis conditions: one row per target point
//    with the pressure the step starts from, the pressure increment, with per-point dosing the dose and
//    equilibration interval, and the target. With the owner's absolute-pressure flag the pressures are
//    shown and taken as absolute pressures (stored / 1000 as the table keeps them), else as relative
//    pressures; a right click on the increment, dose or interval column fills the column (menus 101, 3552).
// The kinds 1, 4 and 5 live in PTableReportKinds.cpp, the column fill in PTableColumnFill.cpp.
#pragma once

#include <vector>

#include "ui/lists/GridField.h"

class CPressureData;
class CPressureTable;
template <typename T>
struct STypedNumberDef;

class CPTable : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 1479;
  static constexpr int kOwnerGridMode = 6;
  // Most target points a table takes from the grid.
  static constexpr int kMaxPoints = 1000;
  // Kinds of the report pressures dialogs.
  static constexpr int kCollectedKind = 1, kAbsoluteListKind = 4, kRelativeListKind = 5;
  // Most points of a report kind's table.
  static constexpr int kMaxReportPoints = 2000;
  // The smallest pressure a list takes: relative (kinds 5 and 6) and absolute (kind 4).
  static constexpr double kMinRelative = 1e-9;
  static constexpr double kMinAbsolute = 1e-6;
  // The context menus of the target table and their commands.
  static constexpr uint32_t kPressureMenu = 101, kIntervalMenu = 3552;
  enum EFillCommand : unsigned { kFillSelected = 40001, kFillAll = 40002, kClearSelected = 40003, kClearAll = 40004 };

  // For the target kinds (0 and 6) the flags are editable and flag8208 (the high pressure range); for the
  // report kinds (1, 4, 5) they are the alternate-headings request (honoured while feature flag 3 is on)
  // and the high-range request (absolute pressures over DPressureAbsHigh).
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

  // Report kinds (1, 4, 5).
  bool IsReportKind() const {
    return m_mode == kCollectedKind || m_mode == kAbsoluteListKind || m_mode == kRelativeListKind;
  }
  bool HasReportColumns() const { return m_reportColumns; }
  // The grid column of the report type's check column; -1 without one.
  int GetReportColumn(int reportTypeId) const;
  // Sets or clears the report type's use flag on every point; the owner hears of the change.
  void SetReportFlagOnAll(int reportTypeId, bool on);
  // Shows the report type's check column that many characters wide (0 hides it).
  void ShowReportColumn(int reportTypeId, int widthChars);
  // Whether the text may go into the cell: the pressure column of the report kinds only takes a pressure
  // above the kind's minimum that keeps the list rising then falling and differs from its neighbours.
  bool IsEntryValid(int row, int col, const CStr& text) const;

  // The target table's column fill (commands 40001 to 40004) for the clicked cell; asks the value with
  // the column editor for 40001 and 40002. False when nothing was applied.
  bool RunFillCommand(unsigned command, int row, int col);
  // Applies the text to the rows of the column (commit rules of each cell), then chains the start
  // pressures and refreshes every row.
  void ApplyToColumn(int col, const std::vector<int>& rows, const CStr& text);
  void OnGridRightButtonDown(unsigned flags, int x, int y) override;
  // Kind 1 keeps its pressure and quantity columns read-only.
  void ApplyReadOnly(bool readOnly) override;

 protected:
  // The report kinds' own operations.
  void FillReportGrid();
  void SetUpReportColumns();
  void RefillReport();
  void WriteReportRow(int row);
  bool CommitReportCell(int row, int col, const CStr& text);
  bool InsertReportPoint(int row);
  bool DeleteReportPoint(int row);
  void ClearReportPoints();
  bool AppendReportPoint();

 private:
  void Refill();
  // A new point for position index: the neighbour's target, the default interval.
  void InsertPoint(uint32_t index);
  // The report kinds' pressure column of a point (kind 4: column 3, else column 1).
  int PressureColumn() const { return m_mode == kAbsoluteListKind ? 3 : 1; }
  const STypedNumberDef<double>& AbsoluteDefinition() const;
  const STypedNumberDef<double>& ListDefinition() const;
  // The value as its column shows it, read back (internal units).
  double RoundShown(double value) const;
  double ListMinimum() const { return m_mode == kAbsoluteListKind ? kMinAbsolute : kMinRelative; }
  double ListMaximum() const;
  double PointPressure(uint32_t index) const;
  void SetPointPressure(CPressureData& point, double value) const;

  CPressureTable& m_table;
  int m_mode;
  bool m_editable;
  bool m_flag8208;
  bool m_absolute = false;
  bool m_perPoint = false;
  // Report kinds.
  bool m_alternate = false;
  bool m_highRange = false;
  bool m_reportColumns = false;
  int m_fixedColumns = 0;
  int m_shownReport = 0;
  int m_shownWidth = 0;
};
