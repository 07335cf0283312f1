#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "gas/AdsorptiveData.h"
#include "gas/GasMemberDescriptions.h"
#include "persistence/containers/Meta.h"

namespace {

std::string Label(const NMeta::STypeValue& node) { return node.label.ToUtf8(); }

}  // namespace

TEST(GasMemberDescriptionsTest, TheRecordListsItsMembersInOrder) {
  ASSERT_TRUE(RegisterGasMemberDescriptions());
  SAdsorptiveData record;
  record.gasName = CStr(u"Nitrogen");
  record.blend = 1;
  record.dosingMode = 7;  // outside the list
  record.spectrumMasses.emplace_back(static_cast<short>(28));
  record.spectrumMasses.emplace_back(static_cast<short>(14));
  const NMeta::STypeValue tree = NMeta::DescribeObject(&record);
  ASSERT_EQ(tree.members.size(), 37u);
  EXPECT_EQ(Label(tree.members[0]), CStr::CStrFromId(3464).ToUtf8());
  EXPECT_EQ(tree.members[0].display.ToUtf8(), "\"Nitrogen\"");
  EXPECT_EQ(tree.members[2].display, CStr::CStrFromId(3433));
  EXPECT_EQ(Label(tree.members[15]), CStr::CStrFromId(3475).ToUtf8() + "A");
  EXPECT_EQ(Label(tree.members[21]), "Mass spectrum reference list (factors)");
  EXPECT_EQ(tree.members[30].display, BoolToStr(true));
  EXPECT_EQ(tree.members[9].value.ToUtf8(), "28.01");  // molecular weight, general notation
  // A list is one value whose values are the elements, named from 1.
  const NMeta::STypeValue& masses = tree.members[28];
  ASSERT_EQ(masses.members.size(), 2u);
  EXPECT_EQ(Label(masses.members[1]), "2");
  EXPECT_EQ(masses.members[1].value.ToUtf8(), "14");
  ASSERT_EQ(tree.members[35].members.size(), 4u);  // four component names, always
  // The compressibility data nest their table.
  const NMeta::STypeValue& data = tree.members[22];
  EXPECT_EQ(Label(data), "Compressibility data");
  ASSERT_EQ(data.members.size(), 2u);
  EXPECT_EQ(data.members[0].members.size(), 18u);
  EXPECT_EQ(Label(data.members[0].members[7]), "Temperature (critical)");
  EXPECT_EQ(Label(data.members[1]), "Correct free space");
}
