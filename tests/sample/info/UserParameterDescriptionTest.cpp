// The value tree of a user parameter through the type registry.
#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "sample/info/UserParameter.h"

namespace {

// The object is described through the registry alone, so the three members and their order come
// from the registered type entry.
TEST(UserParameterDescription, NameValueAndTheFlagAsYesOrNo) {
  CUserParameter parameter;
  EXPECT_EQ(NMeta::FindTypeEntry<CUserParameter>().name(), CStr::CStrFromId(3439));
  struct SCase {
    uint16_t flag;
    bool shown;
  };
  // Flag 2 stands beside 1 because nonzero values other than 1 must also give text 10348, while 0
  // gives 10349.
  for (const SCase& c : {SCase{1, true}, SCase{0, false}, SCase{2, true}}) {
    SCOPED_TRACE(c.flag);
    parameter.flag = c.flag;
    const NMeta::STypeValue tree = NMeta::DescribeObject(&parameter);
    // Stops on a wrong count, since the lines below index members 0 to 2.
    ASSERT_EQ(tree.members.size(), 3u);
    EXPECT_EQ(tree.members[0].label, CStr::CStrFromId(3450));
    EXPECT_EQ(tree.members[0].value, CStr::CStrFromId(1677));
    EXPECT_EQ(tree.members[1].label, CStr::CStrFromId(3451));
    EXPECT_EQ(tree.members[1].value, CStr(u"0"));
    EXPECT_EQ(tree.members[2].label, CStr::CStrFromId(3452));
    EXPECT_EQ(tree.members[2].display, CStr::CStrFromId(c.shown ? 10348 : 10349));
  }
}

}  // namespace
