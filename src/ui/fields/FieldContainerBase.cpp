/*
 * Builds fields of each kind and hands them to a container through Add, which passes ownership on
 * and answers a typed pointer, or null when the field was not kept. The free functions go through
 * the same path and can then set limits or tie the new field to a radio button. The field headers
 * are needed here because creating a field and converting it to CHVField require its complete
 * type.
 */
#include "ui/fields/FieldContainerBase.h"

#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

CHVCheckField* CHVFieldContainerBase::AddCheckField(short* member, int controlId) {
  return Add(std::make_unique<CHVCheckField>(controlId, member));
}

CHVCheckField* CHVFieldContainerBase::AddCheckField(unsigned short* member, int controlId) {
  return Add(std::make_unique<CHVCheckField>(controlId, member));
}

CHVCheckField* CHVFieldContainerBase::AddCheckFieldFromDesc(bool* member, int controlId) {
  return Add(std::make_unique<CHVCheckField>(controlId, member));
}

// The ids come first in the field's constructor but last here, so the arguments change places; the
// same holds for the check box makers.
CHVRadioField* CHVFieldContainerBase::AddRadioField(short* member, int firstId, int lastId) {
  return Add(std::make_unique<CHVRadioField>(firstId, lastId, member));
}

CHVRadioField* CHVFieldContainerBase::AddRadioField(unsigned short* member, int firstId, int lastId) {
  return Add(std::make_unique<CHVRadioField>(firstId, lastId, member));
}

// Takes a binding the caller has already made, for instance with MakeFieldData for an enumeration;
// the caller's share is moved into the field.
CHVRadioField* CHVFieldContainerBase::AddRadioField(std::shared_ptr<CHVFieldData> data, int firstId, int lastId) {
  return Add(std::make_unique<CHVRadioField>(firstId, lastId, std::move(data)));
}

CHVTextEditField* CHVFieldContainerBase::AddTextEditField(CStr* boundText, int maxLength, uint32_t options,
                                                          int controlId, int labelId, int unitId) {
  return Add(std::make_unique<CHVTextEditField>(controlId, boundText, maxLength, options, labelId, unitId));
}

// Takes no option bits, unlike the overload above; the character classes are left to
// MakeUniqueTextEditField.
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

CHVNumericEditField<double>* AddNumericEditField(CHVFieldContainerBase& container, int controlId,
                                                 TFormattedNumeric<double>& number, int labelId, int unitId,
                                                 CHVRadioField* enabler, int enablingButtonId) {
  CHVNumericEditField<double>* field = container.AddNumericEditField(number, controlId, labelId, unitId);
  // The rule is added only for a field the container kept, since a refused one is already
  // destroyed. Without an enabler, enablingButtonId has no effect.
  if (field && enabler) enabler->EnableWhenChecked(field, enablingButtonId);
  return field;
}

CHVNumericEditField<double>* AddNumericEditFieldRanged(CHVFieldContainerBase& container, int controlId, double* value,
                                                       int width, int decimals, double minimum, double maximum,
                                                       CHVRadioField* enabler, int enablingButtonId) {
  CHVNumericEditField<double>* field = container.Add(MakeNumericEditFieldDouble(controlId, value, width, decimals));
  // The field was destroyed when it was not kept, so neither limits nor an enabling rule may be
  // applied.
  if (!field) return nullptr;
  // The limits are set after the container has taken the field, so SetLimits must cope with a
  // field that is already attached.
  field->SetLimits(minimum, maximum);
  if (enabler) enabler->EnableWhenChecked(field, enablingButtonId);
  return field;
}

CHVStaticField* AddStaticField(CHVFieldContainerBase& container, int controlId, const CStr& text) {
  return container.AddStaticField(controlId, text);
}

std::unique_ptr<CHVNumericEditField<double>> MakeUniqueNumericEditFieldDouble(int controlId, double* value, int width,
                                                                              int decimals) {
  // Label and unit ids are left at their default of 0. The field belongs to the caller until it is
  // passed to a container's Add.
  return MakeNumericEditFieldDouble(controlId, value, width, decimals);
}

std::unique_ptr<CHVNumericEditField<double>> MakeNumericEditFieldDouble(int controlId, double* value, int width,
                                                                        int decimals, int labelId, int unitId) {
  return std::make_unique<CHVNumericEditField<double>>(controlId, value, width, decimals, labelId, unitId);
}
