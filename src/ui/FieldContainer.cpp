/*
 * Builds fields for a container and passes each one to Add as a unique_ptr, so ownership leaves
 * these methods and the caller gets back a plain pointer it must not delete. The overloads differ
 * in the type of the bound variable and in whether the field is constructed here or by a helper
 * function of its own field type.
 */
#include "ui/FieldContainer.h"

#include "ui/ButtonField.h"
#include "ui/EditField.h"
#include "ui/NumericField.h"
#include "ui/StaticField.h"

// The field is given the address of the variable, not its value, so the variable must stay in
// place for as long as the field may use it.
CHVCheckField* CHVFieldContainerBase::AddCheckField(short* member, int controlId) {
  return Add(std::make_unique<CHVCheckField>(controlId, member));
}

CHVCheckField* CHVFieldContainerBase::AddCheckField(unsigned short* member, int controlId) {
  return Add(std::make_unique<CHVCheckField>(controlId, member));
}

CHVCheckField* CHVFieldContainerBase::AddCheckFieldFromDesc(bool* member, int controlId) {
  return Add(std::make_unique<CHVCheckField>(controlId, member));
}

CHVRadioField* CHVFieldContainerBase::AddRadioField(short* member, int firstId, int lastId) {
  return Add(std::make_unique<CHVRadioField>(firstId, lastId, member));
}

CHVRadioField* CHVFieldContainerBase::AddRadioField(unsigned short* member, int firstId, int lastId) {
  return Add(std::make_unique<CHVRadioField>(firstId, lastId, member));
}

// Here the field shares ownership of its data, so the caller need not keep the data alive
// separately.
CHVRadioField* CHVFieldContainerBase::AddRadioField(std::shared_ptr<CHVFieldData> data, int firstId, int lastId) {
  return Add(std::make_unique<CHVRadioField>(firstId, lastId, std::move(data)));
}

// The control id comes fourth here but first in the field's constructor; keep the reordering in
// mind when changing either list.
CHVTextEditField* CHVFieldContainerBase::AddTextEditField(CStr* boundText, int maxLength, uint32_t options,
                                                          int controlId, int labelId, int unitId) {
  return Add(std::make_unique<CHVTextEditField>(controlId, boundText, maxLength, options, labelId, unitId));
}

CHVTextEditField* CHVFieldContainerBase::AddTextEditField(int controlId, CStr* boundText, int maxLength) {
  return Add(MakeUniqueTextEditField(controlId, boundText, maxLength));
}

CHVButtonField* CHVFieldContainerBase::AddButtonField(int controlId) { return Add(NewButtonField(controlId)); }

CHVStaticField* CHVFieldContainerBase::AddStaticField(int controlId) { return Add(MakeStaticField(controlId)); }

CHVStaticField* CHVFieldContainerBase::AddStaticField(int controlId, const CStr& text) {
  return Add(MakeStaticField(controlId, text));
}

CHVNumericEditField<double>* CHVFieldContainerBase::AddNumericEditField(TFormattedNumeric<double>& number,
                                                                        int controlId, int labelId, int unitId) {
  return Add(MakeNumericEditField(controlId, number, labelId, unitId));
}
