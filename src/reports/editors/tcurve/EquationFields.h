// The parameter fields of the closed-form thickness equations, shared by their editor panes and their
// dialogs: per template the three parameters with their controls, widths, decimals and limits.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CHVEditorBase;
class Equation;
template <typename T>
class CHVNumericEditField;

struct SEquationParameter {
  int control;
  int32_t field;  // CThicknessFunction::EField
  int width;
  int decimals;
  double minimum;
  double maximum;
};

// The constants being edited, by field.
using TEquationValues = std::array<double, 3>;

// The parameters of the template's equation in field order; empty for another template.
const std::vector<SEquationParameter>& EquationParameters(uint32_t templateId);
// Adds one immediate-update field per parameter, bound to the values (first taken from the equation).
std::vector<CHVNumericEditField<double>*> AddEquationFields(CHVEditorBase& editor, uint32_t templateId,
                                                            const Equation& equation, TEquationValues& values);
// Writes the values of the template's parameters into the equation; true when a constant changed.
bool StoreEquationValues(uint32_t templateId, const TEquationValues& values, Equation& equation);
