// The reference thickness-curve editor pane: the grid of the table's (P/Po, t) points with its insert,
// delete, clear and append buttons, the import and export of "*.THK" files and the table's name. Every
// change goes into the equation at once, marks the document modified and tells the opening editor.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/Str.h"
#include "reports/editors/tcurve/TCurveTable.h"
#include "ui/editors/Editor.h"
#include "ui/lists/GridField.h"

class CHVTextEditField;
class UserDefinedEquation;
struct zEvent;

// What hosts the grid: told after every change of the table.
class CTCurveHost {
 public:
  CTCurveHost(const CTCurveHost&) = delete;
  CTCurveHost& operator=(const CTCurveHost&) = delete;
  virtual ~CTCurveHost() = default;
  virtual void OnTableChanged() = 0;

 protected:
  CTCurveHost() = default;
};

// The grid of the table: one row a point, relative pressures and thicknesses shown in the display units.
class CTCurveGrid : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 100;

  CTCurveGrid(CHVEditorBase& owner, CTCurveHost& host, UserDefinedEquation& equation);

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
  CTCurveHost& m_host;
  CTCurveTable m_logic;
};

// The import, export and name fields of a thickness-table window (editor pane or dialog).
class CTCurveFileFields {
 public:
  static constexpr int kImport = 101;
  static constexpr int kExport = 102;
  static constexpr int kName = 103;
  static constexpr int kNameLabel = 104;
  static constexpr int kMaxName = 200;
  static constexpr int32_t kThicknessFileKind = 11;
  static constexpr int kCompactName = 54;

  CTCurveFileFields(CHVEditorBase& owner, CTCurveGrid& grid, UserDefinedEquation& equation);

  void SetTableName(const CStr& name);
  // Replaces the table with the usable points of the file and names the table after it.
  bool ImportFrom(const CFileSpec& file);
  // Called when the name field stored a new name.
  void SetOnNameStored(std::function<void()> callback) { m_onNameStored = std::move(callback); }

 private:
  bool OnImport(zEvent* event);
  bool OnExport(zEvent* event);
  bool OnNameStored(zEvent* event);

  CHVEditorBase& m_owner;
  CTCurveGrid& m_grid;
  UserDefinedEquation& m_equation;
  CStr m_name;
  CHVTextEditField* m_nameField = nullptr;
  std::function<void()> m_onNameStored;
};

class CTCurveFileEditor : public CHVEditor, public CTCurveHost {
 public:
  static constexpr uint32_t kTemplateId = 5274;

  CTCurveFileEditor(UserDefinedEquation& equation, platform::win::Hwnd parent, const CStr& text, const CFileSpec& file,
                    CHVEditor* opener);

  void SetTableName(const CStr& name) { m_files.SetTableName(name); }
  bool ImportFrom(const CFileSpec& file) { return m_files.ImportFrom(file); }
  // Marks the document modified and tells the opening editor.
  void OnTableChanged() override;
  void ReloadContainers() override;

  CTCurveGrid* GetGrid() const { return m_grid; }
  const CStr& GetOpenerText() const { return m_text; }

 private:
  CStr m_text;
  CHVEditor* m_opener;
  CTCurveGrid* m_grid;  // owned as a sub-editor
  CTCurveFileFields m_files;
};
