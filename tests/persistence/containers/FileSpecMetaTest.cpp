/*
 * Checks how a file path is described, both as a registered type and as a member of a record. A
 * node carries the plain path as its value and a second text for display, which is quoted by
 * default or built by the member's own formatter.
 */
#include <gtest/gtest.h>

#include "foundation/files/FileSpec.h"
#include "persistence/containers/Meta.h"
#include "platform/resources/Resources.h"

namespace {

using NMeta::STypeValue;

struct SHolder {
  CStr title = u"t";
  CFileSpec file{CStr(u"/data/a.SMP")};
};

TEST(FileSpecMeta, RegisteredWithItsFullPath) {
  // The label comes from the string resources, so it is set before the description is made.
  platform::resources::SetString(3613, u"Path");
  CFileSpec spec(u"/data/x \"q\".smp");
  STypeValue node = NMeta::DescribeObject(&spec);
  ASSERT_EQ(node.members.size(), 1u);
  // The display text only adds outer quotes; quotes inside the path are not escaped.
  EXPECT_EQ(node.members[0],
            STypeValue(CStr(u"/data/x \"q\".smp"), CStr(u"\"/data/x \"q\".smp\""), MakeTextFunctionFromText(u"Path")));
  EXPECT_TRUE(NMeta::FindTypeEntry<CFileSpec>().name().IsEmpty());

  // No value: the no-value node with the label.
  STypeValue empty;
  // The address is left unset, which stands for no value.
  NMeta::SMemberDesc none;
  none.label = MakeTextFunctionFromText(u"Path");
  CFileSpec::DescribeValue(none, empty);
  ASSERT_EQ(empty.members.size(), 1u);
  EXPECT_EQ(empty.members[0].value, NoValueText());
  EXPECT_EQ(empty.members[0].label.ToUtf8(), "Path");
}

TEST(FileSpecMeta, AMemberOfARecordTakesItsFormatter) {
  const SHolder holder;
  NMeta::SMemberEntry member = NMeta::MemberOf(
      &SHolder::file, NMeta::DescribeFileSpecMember(0, MakeTextFunctionFromText(u"File"),
                                                    [](const CStr& path) { return CStr(u"<") + path + CStr(u">"); }));
  STypeValue node;
  NMeta::SMemberDesc desc;
  // The address is that of the whole record; the member entry finds the file in it.
  desc.address = &holder;
  desc.label = member.name;
  member.describe(desc, node);
  ASSERT_EQ(node.members.size(), 1u);
  EXPECT_EQ(node.members[0],
            STypeValue(CStr(u"/data/a.SMP"), CStr(u"</data/a.SMP>"), MakeTextFunctionFromText(u"File")));
}

}  // namespace
