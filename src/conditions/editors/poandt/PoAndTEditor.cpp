/*
 * Keeps the adsorptive part of the analysis conditions (both gas names, the Psat table and the
 * maximum manifold pressure) in step with the page's adsorptive box. A chosen file overwrites
 * those items in the record; the box entry with a negative value copies back the snapshot kept in
 * the page. The constructor fills only the manifold pressure of that snapshot, so SaveAdsorptive
 * has to run before the entry can bring back names and a table. The constructor adds no fields;
 * the page gets them through the two Add methods.
 */
#include "conditions/editors/poandt/PoAndTEditor.h"

#include <memory>

#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/combos/AdsorptiveComboBox.h"
#include "conditions/editors/poandt/PoAndTPages.h"
#include "conditions/PoAndTDC.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/SubsetOptions.h"
#include "ui/fields/ButtonField.h"

namespace win = platform::win;

CPoAndTEditor::CPoAndTEditor(uint32_t templateId, CPoAndTDC* conditions, win::Hwnd parent, const CFileSpec& file)
    : CHVEditor(templateId, ContainerOfWindow(parent), conditions, file, {}, parent),
      m_conditions(conditions),
      m_savedManifoldPressure(conditions->m_maxManifoldPressure) {
  m_savedPsatTable.Clear();
}

CPoAndTEditor::~CPoAndTEditor() = default;

bool CPoAndTEditor::HasCapability(uint32_t id) const { return m_conditions->GetSharedState().HasCapability(id) != 0; }

bool CPoAndTEditor::HasControl(int id) const { return NPoAndTPage::HasControl(GetSafeHwnd(), id); }
void CPoAndTEditor::ShowControl(int id, bool shown) { NPoAndTPage::ShowControl(GetSafeHwnd(), id, shown); }
void CPoAndTEditor::EnableControl(int id, bool enabled) { NPoAndTPage::EnableControl(GetSafeHwnd(), id, enabled); }

// The hub's notice goes out only when the page becomes modified, and before the base records the
// flag. Clearing the flag is not broadcast.
void CPoAndTEditor::SetModified(bool modified) {
  if (CHVIHub* hub = GetHub(); hub && modified) hub->BroadcastNotice8(this, GetHubIdentity());
  CHVEditor::SetModified(modified);
}

CAdsorptiveComboBox* CPoAndTEditor::AddAdsorptiveSelector(uint16_t lock) {
  if (!HasControl(kAdsorptiveBoxId)) return nullptr;
  m_adsorptiveSelector = Add(std::make_unique<CAdsorptiveComboBox>(kAdsorptiveBoxId, m_conditions->m_gasName));
  if (!m_adsorptiveSelector) return nullptr;
  // The lock goes to the box itself, so the same lock value is applied whichever template supplied
  // the control.
  AddStateLock(m_adsorptiveSelector, lock);
  m_adsorptiveSelector->SelChangedEvents().Bind(this, kEventSelChanged, &CPoAndTEditor::OnAdsorptiveChanged);
  return m_adsorptiveSelector;
}

void CPoAndTEditor::AddGasNameAndPsatButton(uint16_t lock) {
  if (HasControl(kGasNameId)) AddStaticField(kGasNameId, m_conditions->m_gasMnemonic);
  if (!HasControl(kPsatTableButtonId)) return;
  CHVButtonField* button = AddButtonField(kPsatTableButtonId);
  if (!button) return;
  AddStateLock(button, lock);
  button->ClickedEvents().Bind(this, kEventClicked, &CPoAndTEditor::OnPsatTable);
}

void CPoAndTEditor::SaveAdsorptive() {
  const CPoAndTDC& c = *m_conditions;
  m_savedGasName = c.m_gasMnemonic;
  m_savedAdsorptiveName = c.m_gasName;
  m_savedPsatTable = c.m_psatTable;
  m_savedManifoldPressure = c.m_maxManifoldPressure;
}

void CPoAndTEditor::ShowAdsorptive() {
  NPoAndTPage::SetControlText(GetSafeHwnd(), kGasNameId, m_conditions->m_gasMnemonic);
  NPoAndTPage::ShowPsatRanges(GetSafeHwnd(), m_conditions->m_psatTable);
}

bool CPoAndTEditor::OnAdsorptiveChanged(zEvent* event) {
  if (!m_adsorptiveSelector) return false;
  CPoAndTDC& c = *m_conditions;
  // Both copies are taken before the record is overwritten, because the test at the end compares
  // old with new. Choosing the file already in use leaves table and full name equal, so the page
  // is not marked modified.
  const CPsatVsTDC before = c.m_psatTable;
  const CStr beforeName = c.m_gasName;
  if (const CGasAdsAdsorptiveData* gas = m_adsorptiveSelector->GetSelectedAdsorptive()) {
    c.m_gasMnemonic = gas->GetGasName();
    c.m_gasName = gas->GetFullName();
    c.m_psatTable = gas->GetPsatTable();
    c.m_maxManifoldPressure = gas->GetProperties().maxManifoldPressure.GetValue();
  } else if (const int selection = m_adsorptiveSelector->GetSelection();
             selection >= 0 && m_adsorptiveSelector->GetItemValue(selection) < 0) {
    c.m_gasMnemonic = m_savedGasName;
    c.m_gasName = m_savedAdsorptiveName;
    c.m_psatTable = m_savedPsatTable;
    c.m_maxManifoldPressure = m_savedManifoldPressure;
  }
  ShowAdsorptive();
  // A call without an event refreshes record and texts but leaves the modified mark alone.
  if (event && (!(before == c.m_psatTable) || !(beforeName == c.m_gasName))) SetModified(true);
  return true;
}

// Depends on the gas-name control, not on the button: a template without that control answers
// false and opens nothing.
bool CPoAndTEditor::OnPsatTable(zEvent* /*event*/) {
  if (!HasControl(kGasNameId)) return false;
  return m_psatPage.OpenPsatTableEditor(*this, m_conditions->m_psatTable,
                                        NPoAndTPage::SelectedText(m_adsorptiveSelector), GetFileSpec());
}

void CPoAndTEditor::OnUnitsChanged() {
  NPoAndTPage::ShowPsatRanges(GetSafeHwnd(), m_conditions->m_psatTable);
  NPoAndTPage::ShowPoTitle(*this);
}
