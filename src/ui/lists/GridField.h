// Grid fields: the grid window as a field (CHVGridField), the sub-editor of a number table that owns
// it with its insert, delete, clear and append buttons (CHVGridSubEditor), column descriptions whose
// texts follow the user's units, and cells that validate and colour themselves.
//
// Grid coordinates: row 0 holds the headings, column 0 the row numbers; data row r is grid row r + 1
// and data column c grid column c + 1. The sub-editor's operations take data coordinates, the grid
// field's grid coordinates.
#pragma once

#include <memory>
#include <vector>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Str.h"
#include "platform/win/grid/GridCtrl.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/Field.h"

class CHVButtonField;
class CHVGridField;
class CHVGridSubEditor;

// Holds the texts as given and no number definition; the typed variant below changes both answers
// through the virtual getters. The grid field owns descriptions through pointers to this base, so
// the destructor has to be virtual.
class CHVBaseColumnInfo {
 public:
  CHVBaseColumnInfo(int column, const CStr& heading, const CStr& subHeading)
      : m_column(column), m_heading(heading), m_subHeading(subHeading) {}
  virtual ~CHVBaseColumnInfo() = default;

  // Null marks a column without number definition, so callers must test the result before using
  // it.
  virtual const CTypedNumberDefBase* GetNumberDef() const { return nullptr; }
  virtual CStr GetHeading() const { return m_heading; }
  virtual CStr GetSubHeading() const { return m_subHeading; }
  // Replaces the raw text, not the displayed one: in a typed column, placeholders in the new text
  // are still filled in when GetHeading is asked.
  void SetHeading(const CStr& text) { m_heading = text; }
  void SetSubHeading(const CStr& text) { m_subHeading = text; }
  int GetColumn() const { return m_column; }
  // Flag bits of the column for the table editor's own use.
  void SetFlag(uint32_t flag, bool on = true) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  // One common bit is enough. With m_flags 4 and flag 6, 4 & 6 is 4 and the answer is true,
  // although bit 2 is not set; test bits one by one when all of them matter.
  bool HasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }

 protected:
  int m_column;
  CStr m_heading;
  CStr m_subHeading;
  uint32_t m_flags = 0;
};

// A typed column: "%Unit" becomes the unit label, and in the sub-heading "%min" and "%max" the limits.
template <typename T>
class CHVColumnInfo : public CHVBaseColumnInfo {
 public:
  CHVColumnInfo(int column, const CStr& heading, const CStr& subHeading, const STypedNumberDef<T>* definition)
      : CHVBaseColumnInfo(column, heading, subHeading), m_definition(definition) {}
  const CTypedNumberDefBase* GetNumberDef() const override { return m_definition; }
  CStr GetHeading() const override;
  CStr GetSubHeading() const override;

 private:
  // Not owned: the description keeps only the address, so the definition must outlive it.
  const STypedNumberDef<T>* m_definition;
};

// Cell validation codes.
enum EGridCellCode : int { kCellValid = 0, kCellEmpty = 1, kCellBadNumber = 2, kCellStopped = 4, kCellRefused = 6 };

// The permissive base of the cells: its ValidateAndCommit accepts whatever text it gets and stores
// nothing, and its hooks do nothing. A cell type that holds a value has to override them, as
// CHVNumericGridCell does.
class CHVBaseGridCell : public platform::win::GridCell {
 public:
  virtual void OnCellHook(int, int, int, int, int) {}
  bool ValidateAndCommit(int, int, const std::u16string&) override { return true; }
  // The mark lives in the grid control's own state bits, with no copy here. Code that overwrites
  // the whole cell state therefore changes this answer too.
  virtual bool IsModified() const { return (GetState() & platform::win::GVIS_MODIFIED) != 0; }
  virtual void SetModified(bool on);
  virtual void RefreshText() {}
  virtual void SetNumberDef(const CTypedNumberDefBase*) {}

  // Red while marked, button face when read-only, white otherwise (unless colouring is off).
  void UpdateBackColor();
  CHVGridField* GetGridField() const;

  int GetCode() const { return m_code; }
  bool m_noColouring = false;
  uint32_t m_charClass = 8;
  bool m_rangeCheck = true;

 protected:
  // A cell that has never been validated reads as valid; there is no separate code for "not
  // checked yet".
  int m_code = kCellValid;
};

// Adds a typed value and its definition to the base cell. SetNumberDef receives the untyped base
// of a definition while m_definition needs STypedNumberDef<T>, so the definition must be made for
// the same T as the cell.
template <typename T>
class CHVNumericGridCell : public CHVBaseGridCell {
 public:
  void SetNumberDef(const CTypedNumberDefBase* definition) override;
  bool IsCharAllowed(char16_t c) override;
  bool ValidateEdit(const std::u16string& text) override;
  bool ValidateAndCommit(int row, int col, const std::u16string& text) override;
  void RefreshText() override;

  // Value-initialised, so it is 0 before a number is stored. A 0 here does not by itself tell an
  // unfilled cell from one that holds 0.
  T m_value{};
  const STypedNumberDef<T>* m_definition = nullptr;
  bool m_emptyAllowed = false;
};

// One object plays three parts: a field of an editor, the grid control itself, and a listener for
// changes of the unit selection. The last is what lets headings and cells follow the user's units.
class CHVGridField : public CHVWindowField, public platform::win::GridCtrl, public CUnitSelectionChangeNotify {
 public:
  CHVGridField(int controlId, CHVGridSubEditor* subEditor);
  CHVGridField();
  ~CHVGridField() override;

  // Field side.
  bool AttachToEditor(CHVEditorBase* editor) override;
  // There is no single variable behind a grid; the values sit in its cells, so generic field code
  // gets null here.
  void* GetBoundData() const override { return nullptr; }
  bool HasError() const override;
  void NotifyModified() override;
  void OnUnitSelectionChanged() override;

  // Column descriptions (owned), found by their column number.
  void AddColumnInfo(int column, std::unique_ptr<CHVBaseColumnInfo> description);
  CHVBaseColumnInfo* GetColumnInfo(int column) const;
  bool DeleteColumn(int column);
  const CTypedNumberDefBase* GetColumnNumberDef(int column) const;

  bool PutTextCell(int row, int col, const CStr& text, int limit);
  platform::win::CellId SetFocusCell(int row, int col);
  platform::win::CellId SetFocusCellOrDefault(int row, int col);
  void RestoreFocusCell();
  void SetCellError(int row, int col, bool valid, bool mayMark);
  void UpdateErrorMarker();
  // The last data row (data coordinates), -1 when there is none.
  int GetLastDataRow() const { return GetRowCount() - 2; }
  platform::win::CellId GetRememberedFocus() const { return m_focus; }
  // Hands out a reference, so callers change the stored cell directly, whereas GetRememberedFocus
  // gives a copy whose changes have no effect on the grid.
  platform::win::CellId& DefaultCell() { return m_default; }
  bool IsEditingEnabled() const { return m_editingEnabled; }
  // Sets the flag only: an edit already in progress is not ended by it.
  void SetEditingEnabled(bool on) { m_editingEnabled = on; }
  CHVGridSubEditor* GetSubEditor() const { return m_subEditor; }

  virtual void SetCellTextLimit(int row, int col, int n);
  virtual void RefreshUnits();
  virtual bool CommitText(int row, int col, const CStr& text);
  virtual void OnSelectionChanged();

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;
  void OnInPlaceTextChanged() override;
  void OnEndEditCell(int row, int col, const std::u16string& text) override;
  void EndEditing() override;
  bool ValidateEdit(int row, int col, const std::u16string& text) override;
  void OnLButtonDownProcess(unsigned flags, platform::win::Point p) override;
  platform::win::LResult OnRButtonDownProcess(const platform::win::MessageCall& call) override;

 private:
  void AfterEndEdit(int row, int col, const std::u16string& text);
  void ShowSubHeading(int col);

  platform::win::CellId m_focus;
  platform::win::CellId m_default;
  // Not owned, and null unless a constructor sets it, so a grid can exist without a sub-editor and
  // GetSubEditor may answer null.
  CHVGridSubEditor* m_subEditor = nullptr;
  // The position in this vector is not the column number; each description carries its own. Adding
  // one may move the owning pointers but not the objects, so a pointer from GetColumnInfo stays
  // good until its description is removed or the grid is destroyed.
  std::vector<std::unique_ptr<CHVBaseColumnInfo>> m_columns;
  bool m_editingEnabled = true;
};

// The frame for one number table: a derived class must supply FillGrid and may override the row,
// validation and notification hooks, some of which do nothing here.
class CHVGridSubEditor : public CSubEditor {
 public:
  CHVGridSubEditor(CHVEditorBase* owner, int gridId);

  void EnableAllFields() override;
  void DisableAllFields() override;

  virtual void FillGrid() = 0;
  virtual void BindButtons(bool bind);
  virtual void UpdateButtons(bool gridFocused);
  virtual bool CommitCellText(int row, int col, const CStr& text);
  virtual void OnCellEdited(int, int, const CStr&) {}
  virtual bool ValidateRow(int row);
  virtual bool ValidateAll();
  virtual bool SuppressUnitRefresh() { return false; }
  virtual void OnComboCellFocused(int, int) {}
  virtual void OnGridSelectionChanged() {}
  virtual void OnGridRightButtonDown(unsigned, int, int) {}
  virtual bool InsertRow(int row);
  virtual bool DeleteRow(int row);
  virtual void ClearRows();
  virtual bool AppendRow();
  virtual void ApplyReadOnly(bool readOnly);

  // The four ids are plain ints, so swapped ones still compile. Clear comes before append here,
  // the reverse of the order in which the button members are declared.
  void AttachButtons(int insertId, int deleteId, int clearId, int appendId);
  int AppendColumn(const CStr& heading, int widthChars, const CStr& subHeading = CStr());
  void SetColumnWidthChars(int gridColumn, int n);
  void SetColumnReadOnly(int col);
  void SetColumnEditable(int col);
  void SetCellReadOnly(int row, int col);
  void SetCellEditable(int row, int col);
  void SetReadOnly(bool readOnly);
  // Data coordinates, so the first cell of the third data row is (2, 0) here and (3, 1) in the
  // grid field.
  CStr GetCellText(int row, int col) const;
  void AddRows(int n);
  void SetCheckCell(int row, int col, bool checked);
  void RenumberRows();
  void SetRowNumberText(int row);
  int SetFocusColumn(int col);
  int GetFocusRow();
  void SetupGrid();
  bool CommitCell(int row, int col);

  // Call shapes of the table editors.
  void AttachGrid() {
    // Setup comes first so that FillGrid meets a prepared grid. Do not call this from the
    // constructor of this class: FillGrid is pure virtual, and the derived part does not exist yet
    // at that point.
    SetupGrid();
    FillGrid();
  }
  void ResetGrid();
  void SetRowCount(int dataRows);

  CHVGridField* GetGrid() const { return m_grid; }
  // Takes off the heading row: 5 grid rows give 4 data rows, numbered 0 to 3. Needs m_grid to be
  // set, and a grid without even a heading row gives -1.
  int GetDataRowCount() const { return m_grid->GetRowCount() - 1; }
  int GetDataColumnCount() const { return m_grid->GetColumnCount() - 1; }
  int GetCharWidth() const { return m_charWidth; }
  bool IsReadOnlyApplied() const { return m_readOnlyApplied; }

  int m_maxRows = 0;
  int m_minRows = 0;

  // The button handlers (each answers 1).
  bool OnInsert(zEvent*);
  bool OnDelete(zEvent*);
  bool OnAppend(zEvent*);
  bool OnClear(zEvent*);

 private:
  void SetColumnState(int col, bool readOnly);
  void SetCellState(int row, int col, bool readOnly);
  void MoveFocusAfterRowOperation(int gridRow);
  void FocusAndCommit();
  void EnableButton(CHVButtonField* b, bool on);

  // The button pointers start null, so code that uses one must allow for a table whose buttons
  // have not been attached.
  CHVButtonField* m_insert = nullptr;
  CHVButtonField* m_delete = nullptr;
  CHVButtonField* m_append = nullptr;
  CHVButtonField* m_clear = nullptr;
  CHVGridField* m_grid = nullptr;
  int m_charWidth = 1;
  bool m_readOnlyApplied = false;
  // IsReadOnlyApplied does not read this flag, so a request alone does not show there.
  bool m_readOnlyRequested = false;
  // Starts at -1, which is no data column, as those count from 0.
  int m_focusColumn = -1;
};

// Typed-cell helpers of the table editors.
template <typename T>
CHVColumnInfo<T>* GridAddNumericColumn(int col, const CStr& heading, const CStr& subHeading,
                                       const STypedNumberDef<T>* definition, CHVGridField& grid);
template <typename T>
bool GridInsertNumericCell(int row, int col, CHVGridField& grid, T value, bool emptyAllowed);

// These lines stop other sources from instantiating the templates, whose larger members are only
// declared here. A further number type needs its own explicit instantiation next to the member
// definitions, or its use will not link.
extern template class CHVColumnInfo<double>;
extern template class CHVColumnInfo<short>;
extern template class CHVNumericGridCell<double>;
extern template class CHVNumericGridCell<short>;
