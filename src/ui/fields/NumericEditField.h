// Numeric edit fields over typed numbers (display unit and format, range as displayed, range text as
// the field's message).
#pragma once

#include <memory>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/UnitSelection.h"
#include "ui/fields/EditField.h"

template <typename T>
class CHVNumericEditField : public CHVEditField, public CUnitSelectionChangeNotify {
 public:
  using Number = TFormattedNumeric<T>;
  using Definition = STypedNumberDef<T>;

  // Makes its own definition (the unit list, both formats of the width and decimals, the full range
  // of T, the current value as default) and typed number over the member.
  CHVNumericEditField(int controlId, T* value, int width, int decimals, int labelId, int unitId,
                      const CUnitList& units = CUnitList());
  // Works on the caller's typed number and its value.
  CHVNumericEditField(int controlId, Number& number, int labelId, int unitId);
  ~CHVNumericEditField() override;

  bool AttachToEditor(CHVEditorBase* editor) override;
  void UpdateControl() override;
  int Validate() override;
  bool CommitChange() override;
  void SetErrorMessage(int code) override;
  void* GetBoundData() const override { return m_value; }
  void OnLiveCommit() override;
  void OnUnitSelectionChanged() override;

  virtual void SetLimits(T minimum, T maximum);
  virtual void SetValue(T value);
  // A field with its own definition shows the value in the new units (the empty list: no unit label);
  // the control is reloaded.
  void SetUnits(const CUnitList& units);
  virtual int ParseText(T& value);

  bool IsInRange(T value) const;
  T GetBoundValue() const { return *m_value; }
  const Number& GetNumber() const { return *m_number; }

 private:
  void ApplyTextLimit();
  T LimitMin() const;
  T LimitMax() const;

  bool m_ownsNumber;
  T* m_value;
  Number* m_number;
  std::unique_ptr<Number> m_ownNumber;
  std::unique_ptr<Definition> m_definition;
  T m_ownMin{};
  T m_ownMax{};
  bool m_ownLimitsSet = false;
};

extern template class CHVNumericEditField<double>;
extern template class CHVNumericEditField<unsigned short>;
extern template class CHVNumericEditField<short>;
extern template class CHVNumericEditField<unsigned int>;

// Makers used by editors.
inline std::unique_ptr<CHVNumericEditField<double>> MakeNumericEditField(int controlId,
                                                                         TFormattedNumeric<double>& number,
                                                                         int labelId = 0, int unitId = 0) {
  return std::make_unique<CHVNumericEditField<double>>(controlId, number, labelId, unitId);
}
inline std::unique_ptr<CHVNumericEditField<double>> NewDoubleEditField(int controlId,
                                                                       TFormattedNumeric<double>& number) {
  return MakeNumericEditField(controlId, number);
}
inline std::unique_ptr<CHVNumericEditField<double>> MakeNumericEditFieldRanged(int controlId, double* value, int width,
                                                                               int decimals, int labelId, int unitId,
                                                                               const CUnitList& units) {
  return std::make_unique<CHVNumericEditField<double>>(controlId, value, width, decimals, labelId, unitId, units);
}
