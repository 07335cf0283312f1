// The value trees of the report options, the overlay list, the report list and a part list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/BaseReport.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportDescriptions.h"

namespace {

using frameworktest::CStandInReportType;
using frameworktest::MakeStandInList;

// Builds the expected label from two resource texts. The final call evaluates the text function,
// so the expectation follows the loaded resources and not a fixed wording.
std::string Paren(uint32_t a, uint32_t b) {
  return MakeTextFunctionParen(MakeTextFunctionFromId(a), MakeTextFunctionFromId(b))().ToUtf8();
}
std::string Text(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

// Collects the labels of the direct members in their order. Bases and deeper levels are left out,
// so tests step down to them by index.
std::vector<std::string> Labels(const NMeta::STypeValue& node) {
  std::vector<std::string> labels;
  for (const NMeta::STypeValue& member : node.members) labels.push_back(member.label.ToUtf8());
  return labels;
}

TEST(ReportDescriptions, OptionsDescribeBaseSubsetOverlaysAndTheirTypes) {
  // Descriptions must be registered before DescribeObject is called. The other test registers
  // again in the same process, so repeated calls have to succeed too.
  ASSERT_TRUE(RegisterReportDescriptions());
  // A stand-in type described by its one value, so that the list shows each type's own entries.
  NMeta::RegisterType<CStandInReportType>(
      MakeTextFunctionFromText(u"Stand-in"),
      {NMeta::MakeMemberAccessor<CStandInReportType>([](const CStandInReportType& t) { return t.GetReportTypeId(); },
                                                     NMeta::DescribeInt32Member(0, MakeTextFunctionFromText(u"id")))});
  auto source = MakeStandInList({{.id = 102}, {.id = 103}});
  // No coordinate subset is given. The cast gives the null pointer its type for the constructor
  // call, and the tree then shows the third subset entry without members.
  CGasAdsReportOpt options(*source, static_cast<CCoordSubset*>(nullptr));
  options.SelectReport(103);
  options.SetSmoothing(1);
  options.GetOverlayList()->SetName(1, u"/data/O2.SMP");

  const NMeta::STypeValue tree = NMeta::DescribeObject(&options);
  // Inherited values hang under bases and not among the object's own members: the options hold the
  // subset level, which in turn holds the base level.
  ASSERT_EQ(tree.bases.size(), 1u);
  const NMeta::STypeValue& subset = tree.bases[0];
  EXPECT_EQ(Labels(subset), (std::vector<std::string>{Paren(8650, 3527), Text(8766), Text(8767)}));
  EXPECT_EQ(subset.members[1].display, BoolToStr(false));
  EXPECT_TRUE(subset.members[2].members.empty());

  ASSERT_EQ(subset.bases.size(), 1u);
  const NMeta::STypeValue& base = subset.bases[0];
  EXPECT_EQ(Labels(base), (std::vector<std::string>{Paren(3562, 3560), Paren(3562, 3561), Text(3531), Text(3555),
                                                    Text(3559), Text(3564)}));
  EXPECT_EQ(base.members[0].value.ToUtf8(), "1");
  // The selected reports are described as 30 fixed slots with labels counted from 1.
  // SelectReport(103) filled the first, and an unused slot shows 0.
  ASSERT_EQ(base.members[1].members.size(), 30u);
  EXPECT_EQ(base.members[1].members[0].value.ToUtf8(), "103");
  EXPECT_EQ(base.members[1].members[0].label.ToUtf8(), "1");
  EXPECT_EQ(base.members[1].members[29].value.ToUtf8(), "0");
  EXPECT_EQ(base.members[3].display, BoolToStr(true));

  const NMeta::STypeValue& overlays = base.members[4];
  ASSERT_EQ(overlays.members.size(), 1u);
  ASSERT_EQ(overlays.members[0].members.size(), 25u);
  // SetName(1, ...) counts from 0 but the labels count from 1, so the name appears under "2".
  // Unset positions among the 25 are listed with empty text.
  EXPECT_EQ(overlays.members[0].members[1].value.ToUtf8(), "/data/O2.SMP");
  EXPECT_EQ(overlays.members[0].members[1].label.ToUtf8(), "2");
  EXPECT_EQ(overlays.members[0].members[0].value.ToUtf8(), "");

  // The report list: each type's entries, named by its position joined to the entry's label.
  const NMeta::STypeValue& types = base.members[5];
  ASSERT_EQ(types.members.size(), 1u);
  EXPECT_EQ(Labels(types.members[0]), (std::vector<std::string>{"1id", "2id"}));
  EXPECT_EQ(types.members[0].members[1].value.ToUtf8(), "103");
}

TEST(ReportDescriptions, PartListNamesItsPresentEntries) {
  ASSERT_TRUE(RegisterReportDescriptions());
  CBaseReportList parts(3, true);
  auto* first = new CBaseReport();
  first->SetName(u"Table");
  auto* third = new CBaseReport();
  third->SetName(u"Plot");
  third->SetEnabled(false);
  // The list owns the parts from here on. Position 1 stays empty on purpose, and the tree below
  // lists two entries for the three positions, labelled with the parts' names.
  parts.SetAt(0, first);
  parts.SetAt(2, third);

  const NMeta::STypeValue tree = NMeta::DescribeObject(&parts);
  ASSERT_EQ(tree.members.size(), 1u);
  EXPECT_EQ(Labels(tree.members[0]), (std::vector<std::string>{"Table", "Plot"}));
  EXPECT_EQ(tree.members[0].members[0].display, BoolToStr(true));
  EXPECT_EQ(tree.members[0].members[1].display, BoolToStr(false));

  // The type is spelled out because it cannot be deduced from nullptr. A null object gives a node
  // without members.
  const NMeta::STypeValue none = NMeta::DescribeObject<CBaseReportList>(nullptr);
  EXPECT_TRUE(none.members.empty());
}

}  // namespace
