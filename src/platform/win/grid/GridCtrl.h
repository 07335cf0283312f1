// The grid control of the window layer: a table of cell objects with fixed heading rows and columns,
// a focus cell, cell selection, scrolling, painting, and an in-place editor for one cell at a time.
//
// The grid is a C++ object bound to a window of class kGridClass. Standalone users create or attach it
// (its own handler then feeds it the window's messages); a class that is already the window's handler
// binds it with BindWindow and passes every message to GridWindowProc.
//
// The in-place editor is an edit child of the grid over the cell. It is created with the cell's text
// limit (0: none); a typed printable character reaches it only when the cell's IsCharAllowed answers
// true; after every change of its text it calls the cell's ValidateAndCommit, then the grid's
// OnInPlaceTextChanged, and repaints itself; its background is red while the cell's error mark is set.
// Enter, Tab, Escape (which restores the first text) and Up/Down end the edit; so does losing the focus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/grid/GridCell.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kGridClass = u"HvlGridCtrl";
void RegisterGridClass(WindowSystem& s);

// Notifications to the parent (WM_NOTIFY with an NmGridView record; reflected to the grid first).
enum : int {
  GVN_BEGINLABELEDIT = -1101,
  GVN_ENDLABELEDIT = -1102,
  GVN_SELCHANGED = -1103,
};
struct NmGridView {
  NmHdr hdr;
  int iRow = -1;
  int iColumn = -1;
};

class GridCtrl {
 public:
  GridCtrl();
  GridCtrl(const GridCtrl&) = delete;
  GridCtrl& operator=(const GridCtrl&) = delete;
  virtual ~GridCtrl();

  static constexpr std::uint32_t kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
  static constexpr int kDefaultColumnWidth = 64;
  static constexpr int kCellMargin = 2;

  // Creates a grid window with this object attached to it.
  bool Create(const Rect& rect, Hwnd parent, int id, std::uint32_t style = kDefaultStyle);
  // Attaches this object (its own handler) to an existing window.
  bool Attach(Hwnd h);
  // Binds the grid to a window whose messages the caller passes to GridWindowProc itself.
  void BindWindow(Hwnd h);
  Hwnd GetGridWindow() const;

  // The grid's message procedure; a subclass overrides it and calls the base.
  virtual LResult GridWindowProc(const MessageCall& call);

  // Rows and columns.
  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  int GetColumnCount() const { return static_cast<int>(colWidths_.size()); }
  int GetFixedRowCount() const { return fixedRows_; }
  int GetFixedColumnCount() const { return fixedCols_; }
  bool SetRowCount(int n);
  bool SetColumnCount(int n);
  bool SetFixedRowCount(int n);
  bool SetFixedColumnCount(int n);
  int GetColumnWidth(int col) const;
  bool SetColumnWidth(int col, int width);
  int GetRowHeight(int row) const;
  bool SetRowHeight(int row, int height);
  int GetDefaultRowHeight() const;
  // Inserts a row before `before` (-1: at the end); the fixed column's cell gets the heading. Answers
  // the new row's index, -1 on failure.
  int InsertRow(std::u16string_view heading, int before = -1);
  bool DeleteRow(int row);
  bool DeleteColumn(int col);
  void DeleteNonFixedRows();

  // Cells. Every operation on a cell outside the grid does nothing (or answers nothing).
  GridCellBase* GetCell(int row, int col) const;
  // Puts a cell object in place; answers the old one (null outside the grid, the new one then unused).
  std::unique_ptr<GridCellBase> ReplaceCell(int row, int col, std::unique_ptr<GridCellBase> cell);
  std::u16string GetItemText(int row, int col) const;
  bool SetItemText(int row, int col, std::u16string_view text);
  unsigned GetItemState(int row, int col) const;
  bool SetItemState(int row, int col, unsigned state);
  unsigned GetItemFormat(int row, int col) const;
  bool SetItemFormat(int row, int col, unsigned format);
  ColorRef GetItemBkColour(int row, int col) const;
  bool SetItemBkColour(int row, int col, ColorRef c);
  ColorRef GetItemFgColour(int row, int col) const;
  bool SetItemFgColour(int row, int col, ColorRef c);
  // The properties new cells start from: heading cells (fixed row or column) or data cells.
  GridCellBase& GetDefaultCell(bool fixedRow, bool fixedCol);
  const GridCellBase& GetDefaultCell(bool fixedRow, bool fixedCol) const;
  // The background colour a cell with CLR_DEFAULT shows.
  ColorRef GetDefaultBackColor(bool fixed) const;

  // Focus and selection.
  CellId GetFocusCell() const { return focus_; }
  // Makes a cell the focus cell (an invalid cell clears it); the kit keeps the focus out of fixed cells.
  CellId SetFocusCell(int row, int col);
  CellId SetFocusCell(CellId cell) { return SetFocusCell(cell.row, cell.col); }
  bool IsValid(int row, int col) const;
  bool IsValid(CellId c) const { return IsValid(c.row, c.col); }
  bool IsCellFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
  bool IsCellSelected(int row, int col) const;
  bool IsCellVisible(int row, int col) const;
  CellId GetTopleftNonFixedCell() const;
  bool EnsureVisible(int row, int col);
  void ScrollToBottom();
  int GetTopRow() const { return topRow_; }

  // The message a grid window answers with a cell's rectangle in its client coordinates (wParam the row,
  // lParam the column), packed as four 16-bit values left, top, right, bottom from the low end; for tools
  // that look at the grid from outside.
  static unsigned CellRectMessage();
  // Measuring and geometry (client coordinates).
  Size GetTextExtent(int row, int col, std::u16string_view text) const;
  // Every column widened to its widest text (each line of a heading on its own) and every fixed row as tall
  // as its most lines, so that no text is cut; a column never narrows.
  void AutoSizeColumns(int minimumWidth = 0);
  Rect GetCellRect(int row, int col) const;
  CellId CellFromPoint(Point p) const;

  // Painting.
  void RedrawCell(int row, int col);
  void RedrawColumn(int col);
  void RedrawRow(int row);
  void Invalidate();
  // Stops or resumes painting; resuming repaints the whole grid (at once when asked).
  void SetRedraw(bool on, bool updateNow = false);
  void SetGridFont(FontHandle font, bool redraw);

  // Options.
  void SetListMode(bool on) { listMode_ = on; }
  bool GetListMode() const { return listMode_; }
  void SetHeaderSort(bool on) { headerSort_ = on; }  // a heading click selects its column
  bool GetHeaderSort() const { return headerSort_; }
  void SetEditable(bool on) { editable_ = on; }
  bool IsEditable() const { return editable_; }
  void SetTabLeavesGrid(bool on) { tabLeaves_ = on; }
  bool GetTabLeavesGrid() const { return tabLeaves_; }
  void SetRowResize(bool on) { rowResize_ = on; }
  bool GetRowResize() const { return rowResize_; }
  void SetColumnResize(bool on) { colResize_ = on; }
  bool GetColumnResize() const { return colResize_; }

  // In-place editing. firstChar, when not 0, is typed into the editor after it opens (the whole text
  // selected, so it replaces it) and goes through the cell's character filter.
  bool EditCell(int row, int col, char16_t firstChar = 0);
  bool IsEditing() const { return editor_ != nullptr; }
  CellId GetEditCell() const;
  Hwnd GetInPlaceEdit() const;
  // The grid ends an open edit: the editor's text goes through the end-of-edit path.
  virtual void EndEditing();

 protected:
  // The kit's left-press processing: focus to the grid, end an edit, then select, toggle a check or
  // open the editor on an already focused cell.
  virtual void OnLButtonDownProcess(unsigned flags, Point p);
  // Right-press processing: by default the platform's default handling.
  virtual LResult OnRButtonDownProcess(const MessageCall& call);
  // The editor closed itself with this text: store it in the cell and ask ValidateEdit; when it accepts,
  // notify the parent (GVN_ENDLABELEDIT) and redraw the cell, else the cell's previous text returns.
  virtual void OnEndEditCell(int row, int col, const std::u16string& text);
  // Cell validation of an edited text: the cell's own ValidateEdit.
  virtual bool ValidateEdit(int row, int col, const std::u16string& text);
  // The in-place text changed (after the cell's ValidateAndCommit).
  virtual void OnInPlaceTextChanged() {}
  // The cell object for a new row or column position (a text cell with the default properties).
  virtual std::unique_ptr<GridCellBase> CreateCell(int row, int col);

  LResult NotifyParent(int code, int row, int col);

 private:
  class Hook;
  class InPlaceEdit;
  friend class InPlaceEdit;
  using Row = std::vector<std::unique_ptr<GridCellBase>>;

  std::unique_ptr<GridCellBase> NewCell(int row, int col);
  void Place(GridCellBase* cell);
  void ClampFocusAndScroll();
  void FinishEdit(int row, int col, const std::u16string& text);
  void CloseEditor(unsigned key, bool fromKillFocus, bool byGrid);
  void ReapEditors();
  void MoveFocusBy(int dRow, int dCol);
  void SelectOnly(int row, int col);
  void Paint();
  int VisibleDataRows() const;
  Hwnd DialogOf() const;
  unsigned ReapMessage() const;

  Hwnd hwnd_ = kNoWindow;
  std::unique_ptr<Hook> hook_;
  std::vector<Row> rows_;
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;  // 0: the default height
  int fixedRows_ = 0;
  int fixedCols_ = 0;
  CellId focus_;
  int topRow_ = 0;   // first visible scrolled row
  int leftCol_ = 0;  // first visible scrolled column
  GridCell defaultFixed_;
  GridCell defaultData_;
  FontHandle font_;
  bool listMode_ = false;
  bool headerSort_ = false;
  bool editable_ = true;
  bool tabLeaves_ = false;
  bool rowResize_ = true;
  bool colResize_ = true;
  std::unique_ptr<InPlaceEdit> editor_;
  std::vector<std::unique_ptr<InPlaceEdit>> retired_;
};

}  // namespace platform::win
