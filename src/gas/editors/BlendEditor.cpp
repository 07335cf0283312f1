/*
 * Edits the component part of a gas blend and keeps the balance share in step with it. The
 * constructor copies the subset's record into m_working and builds the fields on that copy; their
 * change events lead to UpdateBalance, which recomputes the remainder, picks the message and
 * switches the OK button. CanOk runs the same check once more and then writes the components back
 * to the subset. Without a subset no fields are made and UpdateBalance does nothing.
 */
#include "gas/editors/BlendEditor.h"

#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "gas/editors/ReadOnlyNumericEditField.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

CStr NameOrPlaceholder(const CStr& name) { return name.IsEmpty() ? CStr::CStrFromId(3202) : name; }

}  // namespace

CBlendEditor::CBlendEditor(platform::win::Hwnd parent, CAdsorptiveDataSubset* subset, const CStr& displayName)
    : CMessageFormDlg(parent, kTemplateId), m_subset(subset), m_working(std::make_unique<SAdsorptiveData>()) {
  if (!m_subset) return;
  SetTitle(displayName);
  SAdsorptiveData& r = *m_working;
  // The copy comes before the fields are built, so they start from the subset's present values.
  r = m_subset->GetProperties();
  m_balanceField = Add(std::make_unique<CReadOnlyNumericEditField>(201, m_balance, 0, 207));
  AddStaticField(215, NameOrPlaceholder(r.balanceGasName));
  Add(std::make_unique<CReadOnlyNumericEditField>(202, r.activeGasConcentration, 0, 208));
  AddStaticField(216, NameOrPlaceholder(r.activeGasName));
  for (int i = 0; i < kComponents; ++i) {
    m_chosen[i] = r.componentNames[i];
    // Control ids run in parallel per component: for i = 3 they are 194, 200, 206 and 212.
    m_inUse[i] = AddCheckField(&r.componentInUse[i], 191 + i);
    m_choosers[i] = Add(MakeAdsorptiveFileChooser(197 + i, &m_chosen[i], CStr()));
    CHVNumericEditField<double>* concentration = AddNumericEditField(r.componentConcentrations[i], 203 + i, 0, 209 + i);
    if (concentration) {
      concentration->SetCommitOnKeystroke(true);
      concentration->ChangedEvents().Bind(this, kEventValueChanged, &CBlendEditor::UpdateBalance);
    }
    if (m_inUse[i]) {
      m_inUse[i]->ChangedEvents().Bind(this, kEventValueChanged, &CBlendEditor::UpdateBalance);
      if (m_choosers[i]) m_inUse[i]->EnableWhenChecked(m_choosers[i]);
      if (concentration) m_inUse[i]->EnableWhenChecked(concentration);
    }
    if (m_choosers[i]) m_choosers[i]->SelChangedEvents().Bind(this, kEventSelChanged, &CBlendEditor::UpdateBalance);
  }
}

CBlendEditor::~CBlendEditor() = default;

bool CBlendEditor::CanOk() {
  if (!CMessageFormDlg::CanOk()) return false;
  UpdateBalance(nullptr);
  if (!m_message.IsEmpty()) return false;
  // The component flags, names and concentrations are the only members written back.
  if (m_subset) {
    SAdsorptiveData& r = m_subset->GetProperties();
    for (int i = 0; i < kComponents; ++i) {
      r.componentInUse[i] = m_working->componentInUse[i];
      r.componentNames[i] = m_working->componentNames[i];
      r.componentConcentrations[i] = m_working->componentConcentrations[i];
    }
  }
  return true;
}

bool CBlendEditor::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  UpdateBalance(nullptr);
  return attached;
}

bool CBlendEditor::UpdateBalance(zEvent*) {
  // The flag stops a nested call, should refreshing the balance field or the message raise another
  // change event.
  if (!m_subset || m_updating) return false;
  m_updating = true;
  SAdsorptiveData& r = *m_working;
  // The active gas counts only in a record marked as a blend. With 10 % active and components of 5
  // and 2.5 the balance is 82.5; exactly 0 is still accepted.
  double balance = 100.0 - (r.blend != 0 ? r.activeGasConcentration.GetValue() : 0.0);
  bool unnamed = false;
  for (int i = 0; i < kComponents; ++i) {
    if (r.componentInUse[i] == 0) continue;
    // Without a window or a selection the component keeps the name it already has.
    if (CFileSelectComboField* chooser = m_choosers[i]; chooser && chooser->GetControl() != platform::win::kNoWindow)
      if (const int selection = chooser->GetSelection(); selection >= 0)
        r.componentNames[i] = chooser->GetItemText(selection);
    balance -= r.componentConcentrations[i].GetValue();
    if (r.componentNames[i].IsEmpty()) unnamed = true;
  }
  m_balance.SetValue(balance);
  if (m_balanceField) m_balanceField->UpdateControl();
  CHVButtonField* ok = GetOkField();
  if (balance < 0) {
    m_message = CStr::CStrFromId(3789);
    if (ok) ok->Disable();
  } else if (unnamed) {
    m_message = CStr::CStrFromId(3790);
    if (ok) ok->Disable();
  } else {
    m_message = CStr();
    // A valid composition does not enable OK while another field shows an error.
    if (ok) ok->Enable(!HasVisibleError());
  }
  ShowFieldMessage(m_message);
  m_updating = false;
  return false;
}
