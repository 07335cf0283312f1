#include "ui/fields/ErrorDoubleField.h"

CErrorDoubleField::CErrorDoubleField(int controlId, TFormattedNumeric<double>& number, int labelId, int unitId)
    : CHVNumericEditField<double>(controlId, number, labelId, unitId), m_bound(number) {}

bool CErrorDoubleField::AttachToEditor(CHVEditorBase* editor) {
  // The base pulls an outside value to the nearer limit; this field keeps it and shows the error.
  const TFormattedNumeric<double> kept = m_bound;
  if (!CHVNumericEditField<double>::AttachToEditor(editor)) return false;
  m_bound = kept;
  UpdateControl();
  ShowRangeState();
  return true;
}

void CErrorDoubleField::SetLimits(double minimum, double maximum) {
  CHVNumericEditField<double>::SetLimits(minimum, maximum);
  ShowRangeState();
}

void CErrorDoubleField::ShowRangeState() {
  if (IsValueOutOfLimits())
    SetErrorCode(kFieldOutOfRange);
  else if (GetErrorCode() == kFieldOutOfRange)
    SetErrorCode(kFieldValid);
  SetErrorMessage(GetErrorCode());
  Invalidate(true);
  ShowError();
}
