// The mass-spectrum dialog: the gas's spectrum peaks (m/z and intensity) shown in a read-only grid.
#pragma once

#include <cstdint>

#include "ui/dialogs/MessageFormDlg.h"
#include "ui/lists/GridField.h"

class CAdsorptiveDataSubset;

// The grid of the peaks; it stores nothing back.
class CMassSpectrumTable : public CHVGridSubEditor {
 public:
  static constexpr int kGridId = 214;

  CMassSpectrumTable(CHVEditorBase* owner, const CAdsorptiveDataSubset* subset);
  ~CMassSpectrumTable() override;
  void FillGrid() override;

 private:
  const CAdsorptiveDataSubset* m_subset;
};

class CMassSpectrumModalEditor : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1392;

  CMassSpectrumModalEditor(platform::win::Hwnd parent, const CAdsorptiveDataSubset* subset);

  CMassSpectrumTable* GetTable() const { return m_table; }

 private:
  const CAdsorptiveDataSubset* m_subset;
  CMassSpectrumTable* m_table;  // owned as a sub-editor
};
