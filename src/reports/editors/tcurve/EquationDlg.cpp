/*
 * Edits a copy of the equation's constants: the fields write into m_values, and only CanOk carries
 * them over to the equation, so a dialog closed without it leaves the equation's constants as they
 * were.
 */
#include "reports/editors/tcurve/EquationDlg.h"

#include "calc/Equation.h"
#include "ui/fields/NumericEditField.h"

CEquationDlg::CEquationDlg(CHVEditor* owner, uint32_t templateId, Equation& equation)
    : CInteractiveModalDialog(owner, templateId, &equation), m_templateId(templateId), m_equation(equation) {
  m_fields = AddEquationFields(*this, m_templateId, m_equation, m_values);
}

CHVNumericEditField<double>* CEquationDlg::GetField(int control) const {
  for (CHVNumericEditField<double>* field : m_fields)
    if (field->GetControlId() == control) return field;
  return nullptr;
}

bool CEquationDlg::CanOk() {
  StoreEquationValues(m_templateId, m_values, m_equation);
  return CInteractiveModalDialog::CanOk();
}
