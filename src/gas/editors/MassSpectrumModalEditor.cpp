/*
 * Shows a gas's mass spectrum without letting it be changed. The dialog creates the table as its
 * sub-editor, and FillGrid reads the peaks from the subset's record into two locked columns.
 */
#include "gas/editors/MassSpectrumModalEditor.h"

#include <algorithm>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"

CMassSpectrumTable::CMassSpectrumTable(CHVEditorBase* owner, const CAdsorptiveDataSubset* subset)
    : CHVGridSubEditor(owner, kGridId), m_subset(subset) {}

CMassSpectrumTable::~CMassSpectrumTable() = default;

void CMassSpectrumTable::FillGrid() {
  CHVGridField* grid = GetGrid();
  if (!grid || !m_subset) return;
  GridAddNumericColumn<short>(0, CStr::CStrFromId(3792), CStr(), &IMSMZRatio::Definition(), *grid);
  GridAddNumericColumn<short>(1, CStr::CStrFromId(3793), CStr(), &IMSIntensity::Definition(), *grid);
  const SAdsorptiveData& r = m_subset->GetProperties();
  // Masses and intensities are separate vectors; the shorter one sets the row count, so 5 masses
  // with 4 intensities give 4 rows.
  const size_t peaks = std::min(r.spectrumMasses.size(), r.spectrumIntensities.size());
  for (size_t i = 0; i < peaks; ++i) {
    const int row = static_cast<int>(i);
    GridInsertNumericCell<short>(row, 0, *grid, r.spectrumMasses[i].GetValue(), false);
    GridInsertNumericCell<short>(row, 1, *grid, r.spectrumIntensities[i].GetValue(), false);
  }
  RenumberRows();
  SetColumnReadOnly(0);
  SetColumnReadOnly(1);
}

CMassSpectrumModalEditor::CMassSpectrumModalEditor(platform::win::Hwnd parent, const CAdsorptiveDataSubset* subset)
    : CMessageFormDlg(parent, kTemplateId), m_subset(subset), m_table(new CMassSpectrumTable(this, subset)) {
  // The title waits for initialisation, and without a subset the dialog keeps its own title.
  SetOnInitialised([this] {
    if (m_subset) SetTitle(FormatId(3791, m_subset->GetGasName()));
  });
}
