/*
 * Checks the sets of flags and values that describe a product and the registry that finds them by
 * name. Registering stores a copy under the name, and a later registration of that name can add
 * entries but not change them. One registered set can be selected as the current one. The registry
 * is shared by the whole process, so the fixture empties it before and after each test.
 */
#include <memory>

#include <gtest/gtest.h>

#include "persistence/subsets/ProductCaps.h"

namespace {

class ProductCapsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearProductCaps(); }
  void TearDown() override { ClearProductCaps(); }

  // Makes a set with a single flag, so tests can tell sets apart by one entry.
  static std::shared_ptr<CSubsetOptions> Set(uint32_t id, uint8_t flag) {
    auto set = std::make_shared<CSubsetOptions>();
    set->SetFlag(id, flag);
    return set;
  }
};

TEST_F(ProductCapsTest, AbsentIdsAnswerZeroAndValuesAreNoCapability) {
  CSubsetOptions set;
  set.SetFlag(1, 7);
  // Flags and values are kept apart: id 2 exists as an entry, yet asking for it as a capability
  // gives 0.
  set.SetValue(2, -5);
  EXPECT_EQ(set.HasCapability(1), 7);
  EXPECT_EQ(set.GetValue(1), 0);
  EXPECT_EQ(set.HasCapability(2), 0);
  EXPECT_EQ(set.GetValue(2), -5);
  EXPECT_TRUE(set.HasEntry(1));
  EXPECT_TRUE(set.HasEntry(2));
  EXPECT_FALSE(set.HasEntry(3));
}

TEST_F(ProductCapsTest, ASecondRegistrationMergesOnlyMissingEntriesIntoTheFirst) {
  auto first = Set(1, 1);
  first->SetValue(10, 100);
  // Clashes with the first set at ids 1 and 10, where the first must win, and brings 2 and 11 as
  // new entries.
  auto second = Set(1, 0);
  second->SetFlag(2, 1);
  second->SetValue(10, 200);
  second->SetValue(11, 300);
  EXPECT_FALSE(RegisterProductCaps(u"A", nullptr));
  EXPECT_FALSE(IsProductRegistered(u"A"));
  EXPECT_TRUE(RegisterProductCaps(u"A", first));
  const std::shared_ptr<CSubsetOptions> entry = FindProductCaps(u"A");
  EXPECT_NE(entry, first);  // a copy, not the given set
  EXPECT_TRUE(RegisterProductCaps(u"A", second));
  EXPECT_EQ(FindProductCaps(u"A"), entry);  // the entry stays

  EXPECT_EQ(entry->HasCapability(1), 1);
  EXPECT_EQ(entry->HasCapability(2), 1);
  EXPECT_EQ(entry->GetValue(10), 100);
  EXPECT_EQ(entry->GetValue(11), 300);
  EXPECT_EQ(entry->GetProductNames(), std::vector<CStr>{u"A"});
  EXPECT_EQ(first->HasCapability(2), 0);  // the given sets are left alone
  EXPECT_TRUE(first->GetProductNames().empty());
}

TEST_F(ProductCapsTest, TwoNamesOfOneGivenSetGetSeparateSets) {
  auto given = Set(1, 1);
  RegisterProductCaps(u"A", given);
  RegisterProductCaps(u"B", given);
  const auto a = FindProductCaps(u"A"), b = FindProductCaps(u"B");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetFlags(), b->GetFlags());
  EXPECT_EQ(a->GetProductNames(), std::vector<CStr>{u"A"});
  EXPECT_EQ(b->GetProductNames(), std::vector<CStr>{u"B"});
  // Changing one registered set must not show in the other, though both came from the same object.
  a->SetFlag(1, 0);
  EXPECT_EQ(b->HasCapability(1), 1);
}

TEST_F(ProductCapsTest, SelectingAnUnknownNameKeepsTheCurrentSet) {
  EXPECT_EQ(GetCurrentProductCaps(), nullptr);
  // With nothing registered, selecting a name leaves the current set null.
  SelectCurrentProductCaps(u"A");
  EXPECT_EQ(GetCurrentProductCaps(), nullptr);
  RegisterProductCaps(u"A", Set(1, 1));
  SelectCurrentProductCaps(u"A");
  const auto current = GetCurrentProductCaps();
  EXPECT_EQ(current, FindProductCaps(u"A"));
  SelectCurrentProductCaps(u"Unknown");
  EXPECT_EQ(GetCurrentProductCaps(), current);
}

TEST_F(ProductCapsTest, CopiesFromANameTakeTheMapsButNotTheNames) {
  auto given = Set(1, 1);
  given->SetValue(2, 9);
  RegisterProductCaps(u"A", given);
  // The copy belongs to no product, so it carries no names; an unknown name gives an empty set.
  const CSubsetOptions copy = CSubsetOptions::CSubsetOptionsFromName(u"A");
  EXPECT_EQ(copy.GetFlags(), given->GetFlags());
  EXPECT_EQ(copy.GetValues(), given->GetValues());
  EXPECT_TRUE(copy.GetProductNames().empty());
  EXPECT_EQ(CSubsetOptions::CSubsetOptionsFromName(u"Unknown"), CSubsetOptions());

  CSubsetOptions assigned;
  // Assign, in contrast, makes the two sets equal as a whole.
  assigned.Assign(*FindProductCaps(u"A"));
  EXPECT_EQ(assigned, *FindProductCaps(u"A"));
}

}  // namespace
