#include "gas/editors/NoviceAdsDataSubEditor.h"

#include "foundation/files/FileSpec.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "ui/lists/FileSelectComboField.h"

CNoviceAdsDataSubEditor::CNoviceAdsDataSubEditor(CHVEditorBase* host, CAdsorptiveDataSubset* subset, int controlId)
    : CSubEditor(host), m_subset(subset) {
  if (!m_subset) return;
  m_chooser = Add(MakeAdsorptiveFileChooser(controlId, &m_chosenFile, m_subset->GetFullName()));
  if (!m_chooser) return;
  AddStateLock(m_chooser, kLockMask);
  m_chooser->SelChangedEvents().Bind(this, kEventSelChanged, &CNoviceAdsDataSubEditor::OnAdsorptiveFileChosen);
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
