// The built-in capability tables of ids 0x2000 to 0x2019: this program's three models answer every
// id as the table gives it, and the later registration of the program's own table only adds ids.
#include <gtest/gtest.h>

#include "persistence/subsets/BuiltInProductCaps.h"
#include "persistence/subsets/ProductCaps.h"

namespace {

// Flags of ids 0x2000 to 0x2018 in id order; 0x2019 is a value, 0.
constexpr uint8_t kModelFlags[] = {0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0};

class BuiltInProductCapsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearProductCaps(); }
  void TearDown() override { ClearProductCaps(); }
};

TEST_F(BuiltInProductCapsTest, TheModelsAnswerTheTable) {
  BuildProductCapabilityTables();
  for (const char16_t* name : {u"K610", u"K614", u"K618"}) {
    SCOPED_TRACE(CStr(name).ToUtf8());
    std::shared_ptr<CSubsetOptions> caps = FindProductCaps(CStr(name));
    ASSERT_TRUE(caps);
    for (uint32_t i = 0; i < std::size(kModelFlags); ++i) {
      EXPECT_TRUE(caps->HasEntry(0x2000 + i));
      EXPECT_EQ(caps->HasCapability(0x2000 + i), kModelFlags[i]) << std::hex << 0x2000 + i;
    }
    // Table 4 adds the value of 0x2019 to the same product.
    EXPECT_TRUE(caps->HasEntry(0x2019));
    EXPECT_EQ(caps->GetValue(0x2019), 0);
    EXPECT_EQ(caps->HasCapability(0x2019), 0);
    EXPECT_EQ(caps->GetProductNames(), std::vector<CStr>{CStr(name)});
  }
  // Each name holds a set of its own.
  EXPECT_NE(FindProductCaps(CStr(u"K610")), FindProductCaps(CStr(u"K618")));

  SelectCurrentProductCaps(CStr(u"K618"));
  EXPECT_EQ(GetCurrentProductCaps()->HasCapability(0x2013), 0);
  EXPECT_EQ(GetCurrentProductCaps()->HasCapability(0x2011), 1);
}

TEST_F(BuiltInProductCapsTest, ALaterRegistrationKeepsTheTablesFlags) {
  BuildProductCapabilityTables();
  auto later = std::make_shared<CSubsetOptions>();
  later->SetFlag(0x2011, 0);
  later->SetFlag(0x400, 1);
  RegisterProductCaps(CStr(u"K614"), later);
  std::shared_ptr<CSubsetOptions> caps = FindProductCaps(CStr(u"K614"));
  EXPECT_EQ(caps->HasCapability(0x2011), 1);
  EXPECT_EQ(caps->HasCapability(0x400), 1);
}

}  // namespace
