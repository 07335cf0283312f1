// The reference thickness-curve dialog of interactive report windows: the same grid, import, export and
// name as the editor pane; changes go into the equation at once and notify no one.
#pragma once

#include <cstdint>

#include "reports/editors/tcurve/TCurveFileEditor.h"
#include "reports/render/interactive/InteractiveModalDialog.h"

class CTCurveFileDlg : public CInteractiveModalDialog, public CTCurveHost {
 public:
  CTCurveFileDlg(CHVEditor* owner, UserDefinedEquation& equation);

  void SetTableName(const CStr& name) { m_files.SetTableName(name); }
  bool ImportFrom(const CFileSpec& file) { return m_files.ImportFrom(file); }
  void OnTableChanged() override {}
  CTCurveGrid* GetGrid() const { return m_grid; }

 private:
  CTCurveGrid* m_grid;  // owned as a sub-editor
  CTCurveFileFields m_files;
};
