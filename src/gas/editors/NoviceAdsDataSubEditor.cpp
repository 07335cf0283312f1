#include "gas/editors/NoviceAdsDataSubEditor.h"

#include "foundation/files/FileSpec.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "ui/lists/FileSelectComboField.h"

CNoviceAdsDataSubEditor::CNoviceAdsDataSubEditor(CHVEditorBase* host, CAdsorptiveDataSubset* subset, int controlId)
    : CSubEditor(host), m_subset(subset) {
  if (!m_subset) return;
  // The chooser shows the gas the part holds, on its file when the folder has one.
  m_chosenFile = m_subset->GetFullName();
  m_chooser = Add(MakeAdsorptiveFileChooser(controlId, &m_chosenFile, CStr(), true));
  if (!m_chooser) return;
  AddStateLock(m_chooser, kLockMask);
  m_chooser->SelChangedEvents().Bind(this, kEventSelChanged, &CNoviceAdsDataSubEditor::OnAdsorptiveFileChosen);
}

void CNoviceAdsDataSubEditor::Refresh() {
  // A method applied or another document read gives the part another gas.
  if (m_subset && m_chooser && !m_chosenFile.IsEqual(m_subset->GetFullName()))
    m_chooser->SetFileName(m_subset->GetFullName());
}

bool CNoviceAdsDataSubEditor::OnAdsorptiveFileChosen(zEvent*) {
  CFileSpec file;
  if (m_chooser && m_chooser->ApplySelectionForced(file) && !file.IsEmpty()) LoadFile(file);
  return false;
}

bool CNoviceAdsDataSubEditor::LoadFile(const CFileSpec& path) {
  if (!m_subset || !LoadAdsorptiveFileInto(*m_subset, path)) return false;
  if (CHVEditorBase* host = GetOwner()) {
    host->RefreshFields();
    host->SetModified(true);
  }
  return true;
}
