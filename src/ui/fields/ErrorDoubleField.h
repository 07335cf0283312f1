// A numeric field over a caller's typed double that never changes the value to fit its limits: while
// the value lies outside them the field is in its error state, and it leaves that state as soon as
// the value (or the limits) bring it inside again.
#pragma once

#include "ui/fields/NumericEditField.h"

class CErrorDoubleField : public CHVNumericEditField<double> {
 public:
  CErrorDoubleField(int controlId, TFormattedNumeric<double>& number, int labelId = 0, int unitId = 0);

  // Keeps the value as it is, out of range or not.
  bool AttachToEditor(CHVEditorBase* editor) override;
  // New limits mark the field by the value they leave inside or outside; the value is not clamped.
  void SetLimits(double minimum, double maximum) override;
  bool IsValueOutOfLimits() const { return !IsInRange(GetBoundValue()); }

 private:
  void ShowRangeState();

  TFormattedNumeric<double>& m_bound;
};
