// The saturation-pressure table editor: a grid of 2 to 10 (pressure, temperature) points whose
// pressures stay strictly ascending.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "gas/po/PsatVsT.h"
#include "ui/editors/Editor.h"
#include "ui/lists/GridField.h"

class CPsatVsTDC;

class CPSatVTTable : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 100;
  static constexpr int kMinRows = 2;
  static constexpr int kMaxRows = 10;

  CPSatVTTable(CHVEditorBase* owner, CPsatVsT& table);

  void FillGrid() override;
  // Refuses a pressure that is not between its neighbours' pressures; stores the value at once.
  bool CommitCellText(int row, int col, const CStr& text) override;
  bool InsertRow(int row) override;
  bool DeleteRow(int row) override;
  void ClearRows() override;
  bool AppendRow() override;

  // The point a new row at that index gets.
  static NPsatVsT::SElement DefaultPoint(const CPsatVsT& table, uint32_t index);

 private:
  void Refill();
  bool InsertPoint(uint32_t index);

  CPsatVsT& m_table;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class PSatTableEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 1379;

  // The window title is the template's caption formatted with the title argument.
  PSatTableEditor(CPsatVsTDC& table, platform::win::Hwnd parent, const CStr& title, const CFileSpec& file);

  CPSatVTTable* GetTable() const { return m_grid; }

 private:
  CPSatVTTable* m_grid;  // owned as a sub-editor
};
