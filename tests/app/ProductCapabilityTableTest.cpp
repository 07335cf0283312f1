/*
 * Compares the registered product capabilities with a second copy of the table written out here by
 * hand. The copy is arranged by column, each with the product names that share it and the ids that
 * are on, so a change to the program's table needs the same change here. The fixture registers the
 * sets anew for each of its tests, because the registry is shared. A last test, outside the
 * fixture, adds the SPC tables to the same registry.
 */
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/ProductCapabilityTable.h"
#include "app/StartupServices.h"
#include "persistence/subsets/ProductCaps.h"
#include "reports/spc/SPCStartup.h"

namespace {

// Every id of the table.
const std::vector<uint32_t> kTableIds = {0x400, 0x401, 0x402, 0x403, 0x404, 0x405, 0x406, 0x407, 0x408, 0x409,
                                         0x40A, 0x40B, 0x40C, 0x40D, 0x40E, 0x40F, 0x410, 0x411, 0x412, 0x413,
                                         0x414, 0x415, 0x416, 0x417, 0x418, 0x419, 0x41A, 0x41B, 0x41C, 0x41D,
                                         0xC00, 0xC01, 0xC02, 0xC03, 0xC04, 0x41E, 0x41F, 0x420, 0x421, 0x422};

// Per column: its product names and the ids that are on.
struct SColumn {
  std::vector<CStr> names;
  // An id of kTableIds that is missing here is expected to be present in the product's set but
  // off.
  std::set<uint32_t> on;
};
// clang-format off
const std::vector<SColumn> kColumns = {
    {{u"K601", u"K603"}, {0x401, 0x403, 0x409, 0x40A, 0x40B, 0x40D, 0x40F, 0x413, 0x418, 0x419, 0x41B, 0xC01, 0x41E}},
    {{u"K621"}, {0x401, 0x403, 0x409, 0x40A, 0x40B, 0x40D, 0x40F, 0x413, 0x418, 0x419, 0x41A, 0xC01, 0x41E}},
    {{u"K622"}, {0x401, 0x403, 0x409, 0x40A, 0x40B, 0x40D, 0x40F, 0x413, 0x418, 0x419, 0x41B, 0x41D, 0xC00, 0xC03, 0xC04, 0x41E}},
    {{u"Pellion", u"K607"}, {0x405, 0x406, 0x407, 0x408, 0x40C, 0x410, 0x414, 0xC00, 0x41F}},
    {{u"K623", u"K624"}, {0x400, 0x401, 0x403, 0x404, 0x409, 0x40A, 0x40B, 0x40C, 0x40D, 0x40F, 0x410, 0x414, 0x415, 0x419, 0x41B, 0xC00, 0xC01, 0x420}},
    {{u"K625"}, {0x400, 0x401, 0x403, 0x404, 0x409, 0x40A, 0x40B, 0x40C, 0x40D, 0x40F, 0x410, 0x414, 0x415, 0x419, 0x41B, 0xC00, 0x420}},
    {{u"K610", u"K614", u"K618"}, {0x400, 0x401, 0x403, 0x404, 0x409, 0x40B, 0x40C, 0x40D, 0x40E, 0x410, 0x414, 0x415, 0xC00, 0x421}},
    {{u"K634"}, {0x401, 0x402, 0x403, 0x409, 0x40A, 0x40B, 0x40C, 0x40D, 0x40E, 0x40F, 0x410, 0x411, 0x412, 0x413, 0x414, 0x415, 0x416, 0x417, 0xC00, 0xC02, 0x422}},
    {{u"Ferrow", u"Quintara"}, {0x400, 0x401, 0x403, 0x404, 0x409, 0x40A, 0x40B, 0x40C, 0x40D, 0x40F, 0x410, 0x414, 0x419, 0x41B, 0xC00}},
    {{u"Kestrova"}, {0x41A, 0xC00, 0xC03}},
};
// clang-format on

class ProductCapabilityTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removes what earlier tests left in the shared registry, so that lookups find just what is
    // registered here.
    ClearProductCaps();
    RegisterProductCapabilities(u"K618");
  }
  void TearDown() override { ClearProductCaps(); }
};

TEST_F(ProductCapabilityTableTest, EveryNameAnswersItsColumnForEveryId) {
  // Guards the hand-written list against a lost or added id, on which the size check below
  // depends.
  ASSERT_EQ(kTableIds.size(), 40u);
  size_t names = 0;
  for (const SColumn& column : kColumns) {
    for (const CStr& name : column.names) {
      ++names;
      const auto set = FindProductCaps(name);
      ASSERT_TRUE(set) << name.ToUtf8();
      EXPECT_EQ(set->GetFlags().size(), kTableIds.size()) << name.ToUtf8();
      // The set carries the one name it was found by, not the other names of its column.
      EXPECT_EQ(set->GetProductNames(), std::vector<CStr>{name});
      for (uint32_t id : kTableIds) {
        EXPECT_TRUE(set->HasEntry(id));
        // The count in a std::set is 0 or 1, so it can be compared directly with the capability's
        // value.
        EXPECT_EQ(size_t(set->HasCapability(id)), column.on.count(id)) << name.ToUtf8() << " " << std::hex << id;
      }
      // Id 0x41C is an entry that is off in each column, while 0x423 is no entry at all.
      EXPECT_EQ(set->HasCapability(0x41C), 0);
      EXPECT_FALSE(set->HasEntry(0x423));
    }
  }
  // The ten columns share 16 names, so a name lost from kColumns shows here.
  EXPECT_EQ(names, 16u);
}

TEST_F(ProductCapabilityTableTest, TheNamesOfOneColumnHoldEqualButSeparateSets) {
  const auto k610 = FindProductCaps(u"K610"), k614 = FindProductCaps(u"K614"), k618 = FindProductCaps(u"K618");
  ASSERT_TRUE(k610 && k614 && k618);
  // Compares identity, then the flags compare content: products of one column have equal flags but
  // do not share one set object.
  EXPECT_NE(k610, k614);
  EXPECT_NE(k614, k618);
  EXPECT_EQ(k610->GetFlags(), k614->GetFlags());
  EXPECT_EQ(k614->GetFlags(), k618->GetFlags());
  EXPECT_EQ(GetCurrentProductCaps(), k618);

  for (const char16_t* name : {u"K610", u"K614"}) {
    SelectCurrentProductCaps(name);
    ASSERT_TRUE(GetCurrentProductCaps());
    EXPECT_EQ(GetCurrentProductCaps()->GetFlags(), k618->GetFlags());
  }
  // K614 is current after the loop, and asking it for an id it has no entry for gives 0.
  EXPECT_EQ(GetCurrentProductCaps()->HasCapability(0x423), 0);
}

TEST_F(ProductCapabilityTableTest, TheBuiltSetsFollowTheColumnsAndAreFreshEachTime) {
  const auto sets = BuildProductCapabilitySets();
  // Stops on a size mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(sets.size(), kColumns.size());
  for (size_t column = 0; column < sets.size(); ++column) {
    for (uint32_t id : kTableIds) EXPECT_EQ(size_t(sets[column]->HasCapability(id)), kColumns[column].on.count(id));
    // A built set is a new object, so it differs from the registered one even where the flags
    // agree.
    EXPECT_NE(sets[column], FindProductCaps(kColumns[column].names.front()));
  }
}

}  // namespace

// The model hook builds the SPC service's tables before the program's own: the current product holds both.
TEST(ProductCapabilityStartupTest, TheSpcTablesComeFirstAndTheCurrentProductHoldsBoth) {
  // No fixture cleans up here, so the test clears the registry at both ends.
  ClearProductCaps();
  InstallSPCStartup();
  BuildSPCVariableTables();
  RegisterProductCapabilities(u"K618");
  const auto& current = GetCurrentProductCaps();
  ASSERT_TRUE(current);
  // The 0x20xx ids are not in kTableIds, so they must come from the SPC tables; 0x40E below is
  // from K618's own column.
  EXPECT_EQ(current->HasCapability(0x2013), 0);
  EXPECT_EQ(current->HasCapability(0x2011), 1);
  EXPECT_EQ(current->HasCapability(0x2004), 1);
  EXPECT_EQ(current->HasCapability(0x40E), 1);
  EXPECT_TRUE(current->HasEntry(0x2019));
  ClearProductCaps();
}
