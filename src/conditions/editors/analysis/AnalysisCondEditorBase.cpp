/*
 * Implements the behaviour that the analysis-conditions editors share, whichever base they are
 * built on. Button clicks go to the parts object, which opens the matching part editor beside this
 * one. An equilibration editor that was newly made is remembered, and its close callback clears
 * the pointer kept here. Choosing a conditions file reloads the whole record and then refreshes
 * what is on screen.
 */
#include "conditions/editors/analysis/AnalysisCondEditorBase.h"

#include <algorithm>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/GasAdsAnalysisEquilEditor.h"
#include "conditions/editors/combos/LocalAdsorptiveCombo.h"
#include "conditions/editors/tables/GasAdsDoseOptEditor.h"
#include "conditions/editors/tables/GasAdsPressTableEditor.h"
#include "ui/container/Container.h"
#include "ui/editors/Editor.h"
#include "ui/lists/FileSelectComboField.h"

// The chooser may be null, in which case there is nothing to lock or bind. Its selection event
// leads to OnConditionsFileChosen, which relies on m_description being set here.
template <typename Base>
void TAnalysisCondEditorBase<Base>::AddDescription(int controlId, uint16_t lockMask) {
  m_description = AddConditionsFileCombo(*this, controlId, *m_conditions);
  if (!m_description) return;
  this->AddStateLock(m_description, lockMask);
  m_description->SelChangedEvents().Bind(this, kEventSelChanged, &TAnalysisCondEditorBase::OnConditionsFileChosen);
}

template <typename Base>
void TAnalysisCondEditorBase<Base>::AddAdsorptive(int controlId, uint16_t lockMask) {
  m_adsorptive = this->Add(std::make_unique<CLocalAdsorptiveCombo>(controlId, m_conditions->GetAnalysisAdsorptive()));
  this->AddStateLock(m_adsorptive, lockMask);
}

template <typename Base>
TAnalysisCondEditorBase<Base>::~TAnalysisCondEditorBase() {
  // The callbacks capture this, so they are removed from the editors still open; otherwise their
  // later close would call into a destroyed object.
  for (CHVEditor* editor : m_remembered) editor->SetEditorCallback(nullptr);
}

template <typename Base>
void TAnalysisCondEditorBase<Base>::Remember(CHVEditor* editor) {
  if (!editor) return;
  if (std::find(m_remembered.begin(), m_remembered.end(), editor) == m_remembered.end()) m_remembered.push_back(editor);
  // The editor leaves the list before the virtual handler runs, so the destructor won't touch an
  // editor that has already closed.
  editor->SetEditorCallback([this, editor] {
    std::erase(m_remembered, editor);
    OnPartEditorClosed(editor);
  });
}

template <typename Base>
void TAnalysisCondEditorBase<Base>::OnPartEditorClosed(CHVEditor* editor) {
  if (editor == m_equilibration) m_equilibration = nullptr;
  if (editor == m_doseOptions) m_doseOptions = nullptr;
  if (editor == m_poAndT) m_poAndT = nullptr;
}

template <typename Base>
bool TAnalysisCondEditorBase<Base>::OnPreparation(zEvent*) {
  m_parts.OpenPreparation();
  return true;
}

template <typename Base>
bool TAnalysisCondEditorBase<Base>::OnFreeSpace(zEvent*) {
  m_parts.OpenFreeSpace();
  return true;
}

template <typename Base>
bool TAnalysisCondEditorBase<Base>::OnEquilibration(zEvent*) {
  // The result is null when an open page was merely shown again, so the pointer remembered from
  // its first opening stays as it is.
  if (CHVEditor* editor = m_parts.OpenEquilibration(nullptr)) {
    m_equilibration = static_cast<CGasAdsAnalysisEquilEditor*>(editor);
    Remember(editor);
  }
  return true;
}

template <typename Base>
bool TAnalysisCondEditorBase<Base>::OnBackfill(zEvent*) {
  m_parts.OpenBackfill(m_backfillCapability);
  return true;
}

template <typename Base>
bool TAnalysisCondEditorBase<Base>::OnConditionsFileChosen(zEvent*) {
  if (!m_description || !CConditionsEditorParts::LoadChosenFile(*m_conditions, *m_description)) return true;
  // Loading replaces the record that other pages may also show, so the whole container is
  // refreshed; without a container only this editor's own fields can be.
  if (CContainer* container = this->GetContainer())
    container->RefreshAll();
  else
    this->RefreshFields();
  this->SetModified(true);
  return true;
}

template <typename Base>
bool TAnalysisCondEditorBase<Base>::OnAdsorptiveProperties(zEvent*) {
  m_parts.OpenAdsorptiveProperties(m_adsorptive, m_adsorptiveEnabled);
  return false;
}

template <typename Base>
void TAnalysisCondEditorBase<Base>::OnUnitSelectionChanged() {
  m_parts.UpdatePoButtonCaption();
}

// The member bodies are in this source file, so each base in use needs its instantiation here;
// another base would fail to link.
template class TAnalysisCondEditorBase<CHVEditor>;
template class TAnalysisCondEditorBase<CGasAdsPressTableEditor>;
