// The value trees that the option records give through the type registry.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/AdsParameters.h"
#include "reports/framework/options/DFTModelSpec.h"
#include "reports/framework/options/DFTRegularization.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/options/OptionDescriptions.h"
#include "reports/framework/options/PlotDataVariants.h"

namespace {

// Builds option records, describes them through NMeta::DescribeObject and compares the resulting
// trees with texts assembled from string ids. OptionText, Join and OptionParen make the expected
// labels, so no wording is fixed here, and Flat folds a tree into one line for a single
// comparison. Flat prints a node's value but not its display text, so tests that care about the
// shown name of a choice look at the display member directly.
std::string OptionText(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }
std::string Join(uint32_t a, const std::string& b) { return OptionText(a) + ", " + b; }
std::string OptionParen(uint32_t a, uint32_t b) { return OptionText(a) + " (" + OptionText(b) + ")"; }

// A node as "label=value" with its members in braces, so a whole tree compares as one text.
std::string Flat(const NMeta::STypeValue& node) {
  std::string out = node.label.ToUtf8();
  // An empty value leaves out the equals sign too, so a row with no name prints its bare label.
  if (!node.value.IsEmpty()) out += "=" + node.value.ToUtf8();
  if (!node.members.empty()) {
    out += "{";
    // The separator goes before each member except the first: members a and b give "{a; b}".
    for (size_t i = 0; i < node.members.size(); ++i) out += (i ? "; " : "") + Flat(node.members[i]);
    out += "}";
  }
  return out;
}

TEST(OptionDescriptions, PlotRecordsListTheirArraysElementByElement) {
  ASSERT_TRUE(RegisterOptionDescriptions());
  CPlotData plot;
  // Only the maximum is set, so the other numbers in the expected text are a fresh record's
  // defaults.
  plot.SetPoint(kPlotMaximum, SPlotPoint{2.5, 400.0});
  const NMeta::STypeValue tree = NMeta::DescribeObject(&plot);
  // The text opens with a brace because the root node has no label; the type's name is kept in its
  // registry entry instead.
  const std::string expected = "{" + OptionText(3561) + "{" + OptionText(3572) + "=1; " + OptionText(3524) + "=1; " +
                               Join(3573, "X") + "=1; " + Join(3573, "Y") + "=1; " + OptionText(3559) + "=0}; " +
                               OptionText(3571) + "{" + OptionText(3574) + "{X=0; Y=0}; " + OptionText(3575) +
                               "{X=2.5; Y=400}}}";
  EXPECT_EQ(Flat(tree), expected);
  EXPECT_EQ(NMeta::FindTypeEntry<CPlotData>().name().ToUtf8(), OptionText(3569));

  // Names of the arrays' elements and of the x-axis choice, with the no-value text past their ends.
  const std::vector<std::pair<CStr, std::string>> names = {{PlotFlagName(5), OptionText(3433)},
                                                           {PlotScaleName(2), OptionText(3433)},
                                                           {PlotScaleName(-1), OptionText(3433)},
                                                           {PlotXAxisName(0), OptionText(3593)},
                                                           {PlotXAxisName(1), OptionText(3594)},
                                                           {PlotXAxisName(2), Join(3593, OptionText(3544))},
                                                           {PlotXAxisName(3), Join(3594, OptionText(3544))},
                                                           {PlotXAxisName(4), OptionText(3595)},
                                                           {PlotXAxisName(5), OptionText(3433)}};
  // X-axis values 2 and 3 reuse the texts of 0 and 1 with 3544 joined on, while 4 has a text of
  // its own.
  for (const auto& [name, text] : names) EXPECT_EQ(name.ToUtf8(), text);
}

TEST(OptionDescriptions, AdsParametersNameEightRowsAndNeverListTheSecondValue) {
  AdsParameters table;
  // The second value is not zero, so that it would be noticed if a row listed it.
  table.Set(u"N2", 9.53, 4.0);
  const NMeta::STypeValue tree = NMeta::DescribeObject(&table);
  ASSERT_EQ(tree.members.size(), 1u);
  const NMeta::STypeValue& rows = tree.members[0];
  EXPECT_EQ(rows.label.ToUtf8(), OptionText(3475));
  // All eight rows are described, filled or not. This must hold before row 7 is indexed below.
  ASSERT_EQ(rows.members.size(), 8u);
  EXPECT_EQ(Flat(rows.members[0]), "1{" + OptionText(3464) + "=N2; " + OptionText(8781) + "=9.53}");
  // Row labels count from 1, so index 7 is labelled 8.
  EXPECT_EQ(Flat(rows.members[7]), "8{" + OptionText(3464) + "; " + OptionText(8781) + "=0}");
  // A second value listed last in its row would print as "=4}".
  EXPECT_EQ(Flat(tree).find("=4}"), std::string::npos);
  EXPECT_TRUE(NMeta::FindTypeEntry<AdsParameters>().name().IsEmpty());
  EXPECT_TRUE(NMeta::FindTypeEntry<AdsData>().name().IsEmpty());
}

TEST(OptionDescriptions, DFTChoicesNameTheirValues) {
  CDFTModelSpec spec;
  // The third choice, 7, has no name. Its number still appears as the value, but its display is
  // the no-value text 3433.
  spec.Set(1, 0, 7, 87.3, u"Ar", u"Cylinder model");
  const std::string expected = "{" + OptionText(3617) + "=1; " + OptionText(3465) + "=0; " + OptionText(3618) + "=7; " +
                               OptionText(3469) + "=Ar; " + OptionText(3464) + "=Cylinder model; " + OptionText(3465) +
                               "; " + OptionText(3531) + "; " + OptionParen(3509, 3619) + "=87.3}";
  EXPECT_EQ(Flat(NMeta::DescribeObject(&spec)), expected);
  const NMeta::STypeValue specTree = NMeta::DescribeObject(&spec);
  EXPECT_EQ(specTree.members[0].display.ToUtf8(), OptionText(3627));
  EXPECT_EQ(specTree.members[1].display.ToUtf8(), OptionText(3620));
  EXPECT_EQ(specTree.members[2].display.ToUtf8(), OptionText(3433));

  struct SCase {
    double value;
    std::string typeText;
  };
  // 0.01 equals entry 7 of the listed values and shows that index. 0.5 shows text 3615 in place of
  // an index.
  for (const SCase& c : {SCase{0.01, "7"}, SCase{0.0, "0"}, SCase{0.5, OptionText(3615)}}) {
    const CDFTRegularization reg(c.value);
    const NMeta::STypeValue tree = NMeta::DescribeObject(&reg);
    ASSERT_EQ(tree.members.size(), 3u);
    EXPECT_EQ(tree.members[0].display.ToUtf8(), c.typeText);
    EXPECT_EQ(tree.members[1].label.ToUtf8(), OptionText(3475));
    ASSERT_EQ(tree.members[1].members.size(), 15u);
    // These labels count from 0, unlike the adsorption rows, and the list is the same whichever
    // value the record holds.
    EXPECT_EQ(Flat(tree.members[1].members[7]), "7=0.01");
    EXPECT_EQ(tree.members[2].label.ToUtf8(), OptionParen(3555, 3616));
    EXPECT_EQ(tree.members[2].display, BoolToStr(true));
  }
  // The fifteen entries end at index 14, so 15 is the first without a name.
  EXPECT_EQ(DFTRegularizationTypeName(15).ToUtf8(), OptionText(3433));
}

TEST(OptionDescriptions, ImportedDataSetsListTheirArrays) {
  CImportedPoreDataSet set;
  set.SetName(u"Hg");
  // The arrays differ in length, so each has to be listed by its own count.
  set.SetArrays({1000.0, 500.0}, {0.25}, 0.5, 0.0);
  const std::string expected = "{" + OptionText(3531) + "=Hg; " + OptionText(3527) + "{1=1000; 2=500}; " +
                               OptionText(3532) + "{1=0.25}; " + OptionParen(3532, 3529) + "=0.5; " +
                               OptionParen(3532, 3530) + "=0}";
  EXPECT_EQ(Flat(NMeta::DescribeObject(&set)), expected);
  EXPECT_EQ(NMeta::FindTypeEntry<CImportedPoreDataSet>().name().ToUtf8(), OptionText(3528));
}

}  // namespace
