// The reference thickness-curve editor pane: the grid of the table's (P/Po, t) points with its insert,
// delete, clear and append buttons, the import and export of "*.THK" files and the table's name. Every
// change goes into the equation at once, marks the document modified and tells the opening editor.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "reports/editors/tcurve/TCurveTable.h"
#include "ui/editors/Editor.h"
#include "ui/lists/GridField.h"

class CTCurveFileEditor;
class CHVTextEditField;
class UserDefinedEquation;
struct zEvent;

// The grid of the table: one row a point, relative pressures and thicknesses shown in the display units.
class CTCurveGrid : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 100;

  CTCurveGrid(CTCurveFileEditor& host, UserDefinedEquation& equation);

  void FillGrid() override;
  // Accepts a value only where it keeps the column's order; stores it at once.
  bool CommitCellText(int row, int col, const CStr& text) override;
  bool InsertRow(int row) override;
  bool DeleteRow(int row) override;
  void ClearRows() override;
  bool AppendRow() override;
  // After any change of the table: the document is modified, the opening editor told, the grid redrawn.
  void TableChanged();

  CTCurveTable& GetLogic() { return m_logic; }

 private:
  CTCurveFileEditor& m_host;
  CTCurveTable m_logic;
};

class CTCurveFileEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5274;
  static constexpr int kImport = 101;
  static constexpr int kExport = 102;
  static constexpr int kName = 103;
  static constexpr int kNameLabel = 104;
  static constexpr int kMaxName = 200;
  static constexpr int32_t kThicknessFileKind = 11;
  static constexpr int kCompactName = 54;

  CTCurveFileEditor(UserDefinedEquation& equation, platform::win::Hwnd parent, const CStr& text, const CFileSpec& file,
                    CHVEditor* opener);

  void SetTableName(const CStr& name);
  // Replaces the table with the usable points of the file and names the table after it.
  bool ImportFrom(const CFileSpec& file);
  void OnTableChanged();
  void ReloadContainers() override;

  CTCurveGrid* GetGrid() const { return m_grid; }
  const CStr& GetOpenerText() const { return m_text; }

 private:
  bool OnImport(zEvent* event);
  bool OnExport(zEvent* event);
  bool OnNameStored(zEvent* event);

  UserDefinedEquation& m_equation;
  CStr m_text;
  CHVEditor* m_opener;
  CStr m_name;
  CTCurveGrid* m_grid;  // owned as a sub-editor
  CHVTextEditField* m_nameField = nullptr;
};
