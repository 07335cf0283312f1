// The dialogs of the closed-form thickness equations that interactive report windows open: the same
// three fields as the equation's editor pane; OK stores them into the equation, Cancel leaves it.
#pragma once

#include <cstdint>

#include "reports/editors/tcurve/EquationFields.h"
#include "reports/render/interactive/InteractiveModalDialog.h"

class Equation;

class CEquationDlg : public CInteractiveModalDialog {
 public:
  bool CanOk() override;
  CHVNumericEditField<double>* GetField(int control) const;

 protected:
  CEquationDlg(CHVEditor* owner, uint32_t templateId, Equation& equation);

 private:
  uint32_t m_templateId;
  Equation& m_equation;
  TEquationValues m_values{};
  std::vector<CHVNumericEditField<double>*> m_fields;
};

class CHalseyDlg : public CEquationDlg {
 public:
  CHalseyDlg(CHVEditor* owner, Equation& equation) : CEquationDlg(owner, 5153, equation) {}
};

class CHarkinsDlg : public CEquationDlg {
 public:
  CHarkinsDlg(CHVEditor* owner, Equation& equation) : CEquationDlg(owner, 5154, equation) {}
};

class CKrukJaroniecSayariDlg : public CEquationDlg {
 public:
  CKrukJaroniecSayariDlg(CHVEditor* owner, Equation& equation) : CEquationDlg(owner, 5155, equation) {}
};

class CCarbonDlg : public CEquationDlg {
 public:
  CCarbonDlg(CHVEditor* owner, Equation& equation) : CEquationDlg(owner, 5156, equation) {}
};

class CBroekhoffDlg : public CEquationDlg {
 public:
  CBroekhoffDlg(CHVEditor* owner, Equation& equation) : CEquationDlg(owner, 5275, equation) {}
};
