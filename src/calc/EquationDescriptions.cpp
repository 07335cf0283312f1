// The member descriptions of the thickness equations: each equation class by its name, its Equation part
// with the text, coefficients, kind and the two series of a reference curve.
#include "calc/EquationDescriptions.h"

#include <array>

#include "calc/Equation.h"
#include "calc/UserDefinedEquation.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"

namespace {

using NMeta::MakeMemberAccessor;

// Labels are handed to the registry as text functions built from an id, not as finished strings.
TextFunction Text(uint32_t id) { return MakeTextFunctionFromId(id); }

// Describes a concrete equation class by its name and its Equation part alone, so the members
// listed for Equation in RegisterAll serve each kind without being repeated.
template <typename T>
void RegisterEquationClass(uint32_t nameId) {
  NMeta::RegisterType<T>(Text(nameId), {NMeta::DescribeBasePart<T, Equation>()});
}

bool RegisterAll() {
  using E = Equation;
  // Equation goes in first and with an empty name; the concrete classes entered after it refer to
  // it as their base part.
  NMeta::RegisterType<E>(
      NMeta::EmptyTextFunction(),
      {MakeMemberAccessor<E>([](const E& e) { return e.GetName(); }, NMeta::DescribeTextMember(0, Text(3450))),
       MakeMemberAccessor<E>(
           [](const E& e) {
             // The array is a copy, in the order A, B, C. The count of 3 and the element size
             // given below must match it, and the position in it is also the number handed to
             // FieldName for the label.
             return std::array<double, 3>{e.GetConstant(E::kFieldA), e.GetConstant(E::kFieldB),
                                          e.GetConstant(E::kFieldC)};
           },
           NMeta::DescribeIndexedArray(
               0, Text(3475), NMeta::DescribeDoubleMember(0, {}), 3, sizeof(double),
               [](size_t i) { return CThicknessFunction::FieldName(static_cast<int32_t>(i)); })),
       MakeMemberAccessor<E>([](const E& e) { return static_cast<int16_t>(e.GetType()); },
                             NMeta::DescribeEnumMember(0, Text(3465), CThicknessFunction::TypeName, 2)),
       MakeMemberAccessor<E>([](const E& e) { return e.GetTablePressures().Values(); },
                             NMeta::DescribeDoubleVector(0, MakeTextFunctionParen(Text(3514), Text(3543)))),
       MakeMemberAccessor<E>([](const E& e) { return e.GetTableThicknesses().Values(); },
                             NMeta::DescribeDoubleVector(0, Text(8782)))});
  RegisterEquationClass<HalseyEquation>(8770);
  RegisterEquationClass<HarkinsEquation>(8771);
  RegisterEquationClass<CCarbonEquation>(8772);
  RegisterEquationClass<BroekhoffDeBoerEquation>(8773);
  RegisterEquationClass<KrukJaroniecSayariEquation>(8774);
  RegisterEquationClass<UserDefinedEquation>(3615);
  return true;
}

}  // namespace

bool RegisterEquationDescriptions() {
  // A function-local static is initialised once, even when several threads arrive together, so
  // repeated calls do not enter the classes again.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}
