// The value trees of the thickness equations through the type registry.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/Equation.h"
#include "calc/UserDefinedEquation.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"

namespace {

// Expected wording is looked up by id, so the comparisons follow the text table and do not fix its
// words here.
std::string Text(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

TEST(EquationDescriptions, EachClassByItsNameOverTheEquationPart) {
  const HalseyEquation halsey;
  const HarkinsEquation harkins;
  const CCarbonEquation carbon;
  const BroekhoffDeBoerEquation broekhoff;
  const KrukJaroniecSayariEquation kjs;
  const UserDefinedEquation table;
  const std::vector<std::pair<const Equation*, uint32_t>> cases = {
      {&halsey, 8770}, {&harkins, 8771}, {&carbon, 8772}, {&broekhoff, 8773}, {&kjs, 8774}, {&table, 3615}};
  for (const auto& [equation, name] : cases) {
    SCOPED_TRACE(name);
    // typeid on the dereferenced pointer gives the class of the object itself, not Equation,
    // because the type is polymorphic.
    EXPECT_EQ(NMeta::FindTypeEntry(typeid(*equation)).name().ToUtf8(), Text(name));
    const NMeta::STypeValue tree = NMeta::DescribeObject(equation);
    // The concrete class adds no members of its own. The whole description sits in its single base
    // part.
    EXPECT_TRUE(tree.members.empty());
    ASSERT_EQ(tree.bases.size(), 1u);
    const NMeta::STypeValue& part = tree.bases[0];
    ASSERT_EQ(part.members.size(), 5u);
    EXPECT_EQ(part.members[0].label.ToUtf8(), Text(3450));
    EXPECT_EQ(part.members[1].label.ToUtf8(), Text(3475));
    ASSERT_EQ(part.members[1].members.size(), 3u);
    // The constants are numbered from 0, so the third one ends in " 2".
    EXPECT_EQ(part.members[1].members[2].label.ToUtf8(), Text(3475) + " 2");
    // The middle constant is parsed back from its text, so that text must keep enough digits to
    // give the same double.
    EXPECT_DOUBLE_EQ(std::stod(part.members[1].members[1].value.ToUtf8()), equation->GetConstant(Equation::kFieldB));
    EXPECT_EQ(part.members[2].label.ToUtf8(), Text(3465));
    // The kind is shown by the same text as the class name.
    EXPECT_EQ(part.members[2].display.ToUtf8(), Text(name));
    EXPECT_EQ(part.members[3].label,
              MakeTextFunctionParen(MakeTextFunctionFromId(3514), MakeTextFunctionFromId(3543))());
    EXPECT_EQ(part.members[4].label.ToUtf8(), Text(8782));
  }
  // Kinds below and above the known range share one fallback text, and so does field index 3,
  // since the constants are 0 to 2.
  for (int32_t kind : {-1, 6, 99}) EXPECT_EQ(CThicknessFunction::TypeName(kind).ToUtf8(), Text(3433));
  EXPECT_EQ(CThicknessFunction::FieldName(3).ToUtf8(), Text(3433));
}

}  // namespace
