/*
 * Describes records of the conditions through NMeta::DescribeObject and checks the resulting
 * trees: the labels in order, the nesting, and some of the displayed texts. Expected texts are
 * looked up by the same ids through Text and Paren, so the test fixes which text belongs where and
 * not its wording. Registration is asserted before the first tree is asked for.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ConditionsDescriptions.h"
#include "conditions/parts/DegasTable.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/parts/GasCollFreespace.h"
#include "conditions/PoAndTDC.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"

namespace {

// MakeTextFunctionParen gives a function, not a text; the second pair of parentheses calls it.
std::string Paren(uint32_t a, uint32_t b) {
  return MakeTextFunctionParen(MakeTextFunctionFromId(a), MakeTextFunctionFromId(b))().ToUtf8();
}
std::string Text(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

// Takes the direct members only; deeper levels are checked by passing a member in as the node.
std::vector<std::string> Labels(const NMeta::STypeValue& node) {
  std::vector<std::string> labels;
  for (const NMeta::STypeValue& member : node.members) labels.push_back(member.label.ToUtf8());
  return labels;
}

TEST(ConditionsDescriptions, RecordsListTheirMembersInOrderWithTheirLabels) {
  ASSERT_TRUE(RegisterConditionsDescriptions());
  PoAndTDC po(nullptr, nullptr);
  const NMeta::STypeValue poTree = NMeta::DescribeObject(&po);
  EXPECT_EQ(Labels(poTree),
            (std::vector<std::string>{Paren(3582, 3465), Paren(3509, 3465), Text(3536), Paren(3582, 3460), Text(3509),
                                      Paren(8753, 3462), Paren(3509, 3551), Text(3470), Text(3531), Text(3491),
                                      Text(3482), Paren(3582, 3462)}));
  EXPECT_EQ(poTree.members[0].display.ToUtf8(), Text(3460));
  EXPECT_EQ(poTree.members[3].display, DPoPress(760.0).FormatValue());

  CGasAdsDoseOpt dosing;
  dosing.InsertEntry(std::make_unique<CGasAdsDoseOptEntry>(), 0);
  const NMeta::STypeValue doseTree = NMeta::DescribeObject(&dosing);
  // The sum follows the layout: one member, then ten places for entries from index 1 on, then four
  // more. Only one entry was inserted, yet all ten places are listed.
  ASSERT_EQ(doseTree.members.size(), 1u + 10u + 4u);
  EXPECT_EQ(Labels(doseTree.members[1]),
            (std::vector<std::string>{Paren(3514, 3542), Paren(3471, 3465), Text(8707), Text(8749)}));
  // The second place holds no entry, so it has no members of its own.
  EXPECT_TRUE(doseTree.members[2].members.empty());
  EXPECT_EQ(doseTree.members.back().label.ToUtf8(), Paren(8737, 3550));

  CGasAdsAnalysisEquil equil;
  const NMeta::STypeValue equilTree = NMeta::DescribeObject(&equil);
  EXPECT_EQ(Labels(equilTree), (std::vector<std::string>{Text(3536), Text(3537), Text(3538), Text(3539), Text(3540)}));
  // A new record has one entry in use, but the tree shows the whole table of ten, each labelled
  // with its index.
  ASSERT_EQ(equilTree.members[1].members.size(), 10u);
  EXPECT_EQ(equilTree.members[1].members[3].label.ToUtf8(), "3");
  EXPECT_EQ(equilTree.members[3].display.ToUtf8(), Text(8693));

  CDegasTable degas;
  degas.SetDefaults();
  const NMeta::STypeValue degasTree = NMeta::DescribeObject(&degas);
  ASSERT_EQ(degasTree.members.size(), 2u);
  ASSERT_EQ(degasTree.members[1].members.size(), 1u);
  // Four of the six members carry the same label, so their place in the list is what tells them
  // apart.
  EXPECT_EQ(Labels(degasTree.members[1].members[0]),
            (std::vector<std::string>{Text(8666), Text(8665), Text(8665), Text(8665), Text(8665), Text(8673)}));

  CGasAdsAnalysisBackf backfill(nullptr, nullptr);
  backfill.SetDefaults();
  const NMeta::STypeValue backfillTree = NMeta::DescribeObject(&backfill);
  EXPECT_EQ(Labels(backfillTree), (std::vector<std::string>{Text(3541), Text(3542), Text(3469)}));
  EXPECT_EQ(backfillTree.members[0].display, BoolToStr(true));

  CGasCollFreespace freeSpace;
  freeSpace.SetMethodCode(5);
  freeSpace.GetQuasiTable().Add({2.0, 300.0, 4});
  const NMeta::STypeValue freeSpaceTree = NMeta::DescribeObject(&freeSpace);
  // Members without a label still take a place in the list, so the indexes below count them: the
  // four before Text(3465) put it at index 7.
  const std::string none;
  EXPECT_EQ(Labels(freeSpaceTree),
            (std::vector<std::string>{Paren(8700, 3460), Paren(8701, 3460), Text(3484), none, none, none, none,
                                      Text(3465), none, none, none, none, none, none, none, none, Paren(3484, 3526)}));
  EXPECT_EQ(freeSpaceTree.members[7].display.ToUtf8(), Paren(3461, 8714));
  ASSERT_EQ(freeSpaceTree.members[6].members.size(), 1u);  // one quasi-equilibrium point
  // The second number of the point added above; value holds it as plain text, so 300.0 reads
  // "300".
  EXPECT_EQ(freeSpaceTree.members[6].members[0].members[1].value.ToUtf8(), "300");
}

}  // namespace
