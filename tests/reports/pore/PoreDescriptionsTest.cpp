// The option descriptions of the BJH and Dollimore-Heal types, and the trees of the isotherm, options and
// Temkin types against the labels their tables give.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/general/GeneralReportTypes.h"
#include "reports/general/OptionsReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/temkin/TemkinReportType.h"
#include "reports/pore/bjh/BJHReportType.h"

namespace pore_descriptions_test {

CStr Id(uint32_t id) { return CStr::CStrFromId(id); }
// "a (b)", "a (b, c)" and "a (b, c, d)".
CStr Paren(uint32_t a, std::vector<uint32_t> inner) {
  // The first id is taken before the loop, so a separator goes only between ids. The list must
  // hold at least one id, since inner[0] is read unchecked. Paren(3644, {3581, 3549}) gives text
  // 3644, " (", text 3581, ", ", text 3549 and ")".
  CStr joined = Id(inner[0]);
  for (size_t i = 1; i < inner.size(); ++i) joined = joined.Concat(CStr(u", ")).Concat(Id(inner[i]));
  return Id(a).Concat(CStr(u" (")).Concat(joined).Concat(CStr(u")"));
}

// Reads the direct members alone, in their order. Labels of base parts and of nested members are
// left out, so a caller that wants a base part's labels passes that base node itself.
std::vector<CStr> Labels(const NMeta::STypeValue& node) {
  std::vector<CStr> labels;
  for (const NMeta::STypeValue& member : node.members) labels.push_back(member.label);
  return labels;
}

TEST(BJHDescriptions, DefaultOptions) {
  CBJHAdReportType type(nullptr);
  const NMeta::STypeValue tree = NMeta::DescribeObject(&type);
  // The adsorption type adds no members of its own: all its options are described in the single
  // base part.
  ASSERT_TRUE(tree.members.empty());
  ASSERT_EQ(tree.bases.size(), 1u);  // the common part, with an empty name
  const NMeta::STypeValue& common = tree.bases[0];
  EXPECT_TRUE(common.label.IsEmpty());
  const std::vector<CStr> expected = {Id(8776),
                                      Id(8770),
                                      Id(8771),
                                      Id(8772),
                                      Id(8773),
                                      Id(3615),
                                      Id(8774),
                                      Paren(3644, {3581, 3549}),
                                      Paren(3644, {3581, 3550}),
                                      Paren(3583, {3581}),
                                      Id(3564),
                                      Id(3567),
                                      Id(3555),
                                      Id(3592),
                                      Id(3584),
                                      Paren(3466, {3581}),
                                      Id(3468),
                                      Id(3589),
                                      Id(3559),
                                      Paren(3566, {3514})};
  // An assertion that stops the test, because the fixed indexes below rely on it: equal lists mean
  // that the part has exactly 20 members in this order.
  ASSERT_EQ(Labels(common), expected);
  const auto& m = common.members;
  // A member's value is the stored number as text, its display the wording for that number. Here 1
  // is shown as text 8771, which is also the label of m[2].
  EXPECT_EQ(m[0].value.ToUtf8(), "1");
  EXPECT_EQ(m[0].display, Id(8771));
  // The labels of m[7] and m[8] differ only in their last id, 3549 against 3550, so checking both
  // values, 17 and 3000, would show up a swap of the two.
  EXPECT_EQ(m[7].value.ToUtf8(), "17");
  EXPECT_EQ(m[8].value.ToUtf8(), "3000");
  EXPECT_EQ(m[9].value.ToUtf8(), "0");
  // The words of this option are nested members, each with a value and a display of its own. The
  // size is asserted first because members[7] is read after the loop.
  ASSERT_EQ(m[10].members.size(), 8u);
  for (const NMeta::STypeValue& word : m[10].members) {
    EXPECT_EQ(word.value.ToUtf8(), "0");
    EXPECT_EQ(word.display, Id(10349));
  }
  EXPECT_EQ(m[10].members[7].label, Id(3578));
  EXPECT_EQ(m[11].value.ToUtf8(), "1");
  EXPECT_EQ(m[11].display, Id(3438));
  EXPECT_EQ(m[13].value.ToUtf8(), "2");
  EXPECT_EQ(m[13].display, Id(8775));
  ASSERT_EQ(m[15].members.size(), 2u);  // the table's two default rows
  // Table rows are labelled by their number counted from 1, so the row at index 0 has the label
  // "1".
  EXPECT_EQ(m[15].members[0].label.ToUtf8(), "1");
  EXPECT_EQ(m[15].members[1].label.ToUtf8(), "2");
  ASSERT_EQ(m[18].members.size(), 6u);  // six plots, each with its base part and three members
  EXPECT_EQ(m[18].members[0].bases.size(), 1u);
  EXPECT_EQ(m[18].members[0].members.size(), 3u);
  EXPECT_EQ(m[18].members[5].label, Paren(8780, {3581}));
  // Compares two whole trees, so describing the type must neither change it nor depend on how
  // often it was done.
  EXPECT_EQ(NMeta::DescribeObject(&type), tree);  // unchanged options describe equally
}

TEST(BJHDescriptions, OutOfRangeValuesAndAnEmptyTable) {
  CDHAdReportType type(nullptr);
  // An out-of-range number is neither clamped nor dropped: the description keeps 6 and 5 as the
  // values and shows text 3433 for the curve and 10348 for the pore dimension.
  type.SetThicknessCurve(6);
  type.SetPoreDimensionFlag(5);
  // The table is changed through the accessor's result, so this works only while the accessor
  // gives the type's own table and not a copy.
  type.GetFixedPoreTable().SetSizes({});
  const NMeta::STypeValue tree = NMeta::DescribeObject(&type);
  ASSERT_EQ(tree.bases.size(), 1u);
  const auto& m = tree.bases[0].members;
  // The same 20 members as with the default options, so emptying the table shifts no index.
  ASSERT_EQ(m.size(), 20u);
  EXPECT_EQ(m[0].value.ToUtf8(), "6");
  EXPECT_EQ(m[0].display, Id(3433));
  EXPECT_EQ(m[12].value.ToUtf8(), "5");
  EXPECT_EQ(m[12].display, Id(10348));
  // An empty table keeps its labelled member and merely has no rows below it.
  EXPECT_EQ(m[15].label, Paren(3466, {3581}));
  EXPECT_TRUE(m[15].members.empty());
}

// The isotherm, options and Temkin registrations label their members as their tables do.
TEST(OtherTypeDescriptions, LabelsInOrder) {
  // The registrations run before any of the three types is described, since their labels are what
  // is checked.
  RegisterIsothermReportDescription();
  RegisterTemkinReportDescription();
  RegisterGeneralReportDescriptions();
  CIsothermReportType isotherm(nullptr);
  // Many of these labels share the outer text 3569 and differ only in the ids in brackets, and the
  // comparison is by position, so exchanging two entries of the table fails the test.
  const std::vector<CStr> isothermLabels = {Paren(3569, {3568, 3580}),
                                            Paren(3569, {3568, 3593}),
                                            Paren(3569, {3568, 3594, 3544}),
                                            Paren(3569, {3568, 3593, 3544}),
                                            Paren(3569, {3568, 3595}),
                                            Paren(3569, {3567}),
                                            Paren(3569, {8804}),
                                            Id(3627),
                                            Paren(3569, {3568}),
                                            Paren(3465, {3580}),
                                            Paren(3489, {3468}),
                                            Paren(3465, {3576})};
  EXPECT_EQ(Labels(NMeta::DescribeObject(&isotherm)), isothermLabels);
  COptionsReportType options(nullptr);
  // One direct member only. Whatever is nested below it is not compared here.
  EXPECT_EQ(Labels(NMeta::DescribeObject(&options)), std::vector<CStr>{Id(3564)});
  CTemkinReportType temkin(nullptr);
  const std::vector<CStr> temkinLabels = {Paren(8808, {3460}),
                                          Id(8808),
                                          Paren(8809, {3460}),
                                          Id(8809),
                                          Id(3567),
                                          Id(3568),
                                          Paren(3569, {3568}),
                                          Id(3580),
                                          Paren(3569, {3523}),
                                          Paren(3552, {3610}),
                                          Paren(3552, {3611}),
                                          Paren(3552, {3612}),
                                          Paren(3566, {3514})};
  EXPECT_EQ(Labels(NMeta::DescribeObject(&temkin)), temkinLabels);
}

}  // namespace pore_descriptions_test
