/*
 * Holds the parameter tables of the equation dialogs and moves constants between an equation and
 * an array of edited values. AddEquationFields copies the constants into the array and binds the
 * fields to it; StoreEquationValues later copies the differences back. Both look up the same
 * table, so they must be given the same template id. The equation does not change between the two
 * calls through anything done here.
 */
#include "reports/editors/tcurve/EquationFields.h"

#include <map>
#include <memory>

#include "calc/Equation.h"
#include "ui/fields/NumericEditField.h"

namespace {
using F = CThicknessFunction;
}  // namespace

const std::vector<SEquationParameter>& EquationParameters(uint32_t templateId) {
  static const std::map<uint32_t, std::vector<SEquationParameter>> kTables = {
      {5153,
       {{11260, F::kFieldB, 11, 3, -1, 99999},
        {11261, F::kFieldA, 11, 3, -100, -0.01},
        {11262, F::kFieldC, 11, 3, 0.01, 1}}},
      {5154,
       {{11272, F::kFieldB, 9, 4, 0.0001, 9999},
        {11270, F::kFieldA, 9, 4, 0.0001, 9999},
        {11271, F::kFieldC, 6, 3, 0.01, 10}}},
      {5155,
       {{11272, F::kFieldB, 10, 5, 0.00001, 9999},
        {11270, F::kFieldA, 9, 4, 0.0001, 9999},
        {11271, F::kFieldC, 6, 4, 0.01, 1}}},
      {5156,
       {{11200, F::kFieldC, 9, 4, 0.0001, 9999.9999},
        {11201, F::kFieldB, 9, 4, 0.0001, 9999.9999},
        {11202, F::kFieldA, 9, 4, 0.0001, 9999.9999}}},
      {5275,
       {{100, F::kFieldA, 9, 4, -9999.9999, -0.0001},
        {101, F::kFieldB, 9, 4, 0.0001, 9999.9999},
        {102, F::kFieldC, 9, 4, -9999.9999, 0.0001}}},
  };
  // The result is returned by reference, so the empty answer must be static as well. For an
  // unknown template no field is added and nothing is stored.
  static const std::vector<SEquationParameter> kNone;
  const auto it = kTables.find(templateId);
  return it == kTables.end() ? kNone : it->second;
}

std::vector<CHVNumericEditField<double>*> AddEquationFields(CHVEditorBase& editor, uint32_t templateId,
                                                            const Equation& equation, TEquationValues& values) {
  std::vector<CHVNumericEditField<double>*> fields;
  for (const SEquationParameter& p : EquationParameters(templateId)) {
    // The field keeps a pointer into the caller's array, so that array must stay in place for as
    // long as the fields are used.
    double& value = values[static_cast<size_t>(p.field)];
    value = equation.GetConstant(p.field);
    auto field = std::make_unique<CHVNumericEditField<double>>(p.control, &value, p.width, p.decimals, 0, 0);
    field->SetLimits(p.minimum, p.maximum);
    field->SetCommitOnKeystroke(true);
    // Ownership passes to the editor; the returned pointers only refer to the fields and must not
    // be deleted.
    fields.push_back(static_cast<CHVNumericEditField<double>*>(editor.AddField(std::move(field))));
  }
  return fields;
}

bool StoreEquationValues(uint32_t templateId, const TEquationValues& values, Equation& equation) {
  bool changed = false;
  for (const SEquationParameter& p : EquationParameters(templateId)) {
    const double value = values[static_cast<size_t>(p.field)];
    // Equal constants are not set again. If only kFieldB differs, one constant is written and the
    // result is true; a second call with the same values returns false.
    if (equation.GetConstant(p.field) == value) continue;
    equation.SetConstant(p.field, value);
    changed = true;
  }
  return changed;
}
