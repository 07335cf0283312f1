/*
 * Edits one dosing entry on copies: the constructor loads the entry's values into members, the
 * fields change those members, and CanOk writes them back once the base dialog accepts. The
 * absolute flag picks both the pressure field that is shown and the copy that is stored, so the
 * two places must agree.
 */
#include "conditions/editors/tables/GasAdsDoseOptEntryDlg.h"

#include "conditions/parts/GasAdsDoseOpt.h"
#include "platform/win/WindowSystem.h"
#include "ui/editors/Editor.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

CGasAdsDoseOptEntryDlg::CGasAdsDoseOptEntryDlg(CGasAdsDoseOptEntry* entry, CHVEditor* parent, bool firstEntry,
                                               bool absolute)
    : CMessageFormDlg(parent ? parent->GetSafeHwnd() : platform::win::kNoWindow, kTemplateId),
      m_entry(entry),
      m_parentEditor(parent),
      m_firstEntry(firstEntry),
      m_absolute(absolute),
      m_absolutePressure(entry->GetPressure().GetValue() * 1000.0),
      m_pressure(entry->GetPressure()),
      m_amount(entry->GetDoseAmount()),
      m_doseType(entry->GetDoseType()),
      m_alternate(entry->GetAlternateValue()) {
  // An entry pressure of 0.25 was loaded as 250 into the absolute copy, and CanOk divides by 1000
  // to store 0.25 again. The copy without a field keeps its loaded value.
  if (m_absolute)
    AddNumericEditField(m_absolutePressure, kPressureId, 0, 11662);
  else
    AddNumericEditField(m_pressure, kPressureId, 0, 11662);
  m_typeField = AddRadioField(&m_doseType, kAmountTypeId, kAlternateTypeId);
  CHVNumericEditField<double>* amount = ::AddNumericEditField(*this, kAmountId, m_amount, 0, 11666);
  if (amount) {
    amount->SetLimits(0.0001, 999);
    m_typeField->EnableWhenChecked(amount, kAmountTypeId);
  }
  AddNumericEditFieldRanged(*this, kAlternateId, &m_alternate, 8, 4, 1, 100, m_typeField, kAlternateTypeId);
}

bool CGasAdsDoseOptEntryDlg::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  if (m_firstEntry) {
    const platform::win::Hwnd button = platform::win::System().GetDlgItem(GetEditorWindow(), kAlternateTypeId);
    if (button != platform::win::kNoWindow) platform::win::System().EnableWindow(button, false);
  }
  return attached;
}

bool CGasAdsDoseOptEntryDlg::CanOk() {
  // When the base refuses, the entry keeps its old values and the parent editor is not marked
  // modified.
  if (!CMessageFormDlg::CanOk()) return false;
  m_entry->SetPressure(m_absolute ? m_absolutePressure.GetValue() / 1000.0 : m_pressure.GetValue());
  m_entry->SetDoseType(m_doseType);
  m_entry->SetDoseAmount(m_amount.GetValue());
  m_entry->SetAlternateValue(m_alternate);
  if (m_parentEditor) m_parentEditor->SetModified(true);
  return true;
}
