// The report-style list-view field: columns, full-row selection, and sorting by a header click
// through a compare function of the owner, which gets ±(column + 1) as its sort parameter.
#pragma once

#include <functional>

#include "ui/fields/Field.h"

class CHVListCtrlField : public CHVWindowField, public CHVFieldSelChangedMixin, public CHVFieldClickedMixin {
 public:
  // Compares the item data of two items; the sort parameter is column + 1 for one direction and
  // -(column + 1) for the other.
  using CompareFunction =
      std::function<int(platform::win::LParam, platform::win::LParam, platform::win::LParam sortParam)>;

  // Header mark bitmaps of the older common controls.
  enum : int { kDownArrowBitmap = 2011, kUpArrowBitmap = 2012 };

  CHVListCtrlField(int controlId, bool multipleSelection, CompareFunction compare);

  using CHVField::IsEnabled;

  bool AttachToEditor(CHVEditorBase* editor) override;
  // Only switches input handling; the window stays enabled.
  void Enable(bool enable = true) override { m_inputEnabled = enable; }
  bool EnableNotify(bool notify) override;
  void* GetBoundData() const override { return nullptr; }
  void UpdateControl() override {}

  // Called after the default key handling.
  virtual void OnKeyDownHook(unsigned key, unsigned repeatCount, unsigned flags);

  // Inserts a left-aligned column whose width is that many widths of the letter "H".
  int InsertColumnChars(int column, const CStr& heading, int widthInChars);
  // Clears the selected state of the item, or of every selected item for -1; -1 when none is selected.
  int Deselect(int index);
  // Marks the sort column's header, highlights the column and sorts the items by it.
  void ApplySort();

  void SetSortColumn(int column) { m_sortColumn = column; }
  int GetSortColumn() const { return m_sortColumn; }
  void SetSortAscending(bool ascending) { m_sortAscending = ascending; }
  bool GetSortAscending() const { return m_sortAscending; }
  bool IsInputEnabled() const { return m_inputEnabled; }
  // The loaded header bitmaps (0 when not loaded) and the one shown on the sort column's header.
  int GetUpBitmap() const { return m_upBitmap; }
  int GetDownBitmap() const { return m_downBitmap; }
  int GetShownBitmap() const { return m_shownBitmap; }

  // Whether the common controls are version 6 or later; asked once per process.
  static bool HasVersion6CommonControls();
  // Replaces the version query (the major version, -1 when the library is missing) and forgets the
  // cached answer.
  static void SetCommonControlsVersionQuery(std::function<int()> query);

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;
  void OnColumnClick(int column);
  void ClearHeaderMark(int column);

  int m_sortColumn = -1;
  bool m_sortAscending = true;
  int m_upBitmap = 0;
  int m_downBitmap = 0;
  int m_shownBitmap = 0;
  CompareFunction m_compare;
  bool m_multipleSelection;
  bool m_inputEnabled = false;
};
