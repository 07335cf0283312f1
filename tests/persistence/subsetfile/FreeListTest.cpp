#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/subsetfile/FreeList.h"

namespace {

TEST(FreeListTest, InsertJoinsFirstFitAndTruncate) {
  CFreeList list;
  list.Insert(100, 10);
  list.Insert(128, 5);  // 18 bytes after the end of the first: joined
  ASSERT_EQ(list.GetBlocks().size(), 1u);
  EXPECT_EQ(list.GetBlocks()[0], (SFreeBlock{100, 33}));
  list.Insert(152, 5);  // 19 bytes after: kept apart
  EXPECT_EQ(list.GetBlocks().size(), 2u);
  EXPECT_EQ(list.FirstFit(0), 0u);
  EXPECT_EQ(list.FirstFit(5), 100u);
  EXPECT_EQ(list.FirstFit(28), 105u);  // the rest of the first block, used up exactly
  EXPECT_EQ(list.GetBlocks().size(), 1u);

  CFreeList cut;
  cut.Insert(100, 50);
  cut.Insert(300, 20);
  cut.TruncateAt(120);
  ASSERT_EQ(cut.GetBlocks().size(), 1u);
  // The block that straddles the limit is cut there, so nothing behind the limit stays claimed.
  EXPECT_EQ(cut.GetBlocks()[0], (SFreeBlock{100, 20}));
  cut.TruncateAt(100);
  EXPECT_TRUE(cut.GetBlocks().empty());

  std::vector<SFreeBlock> order = {{200, 10}, {200, 30}, {100, 5}};
  CFreeList::Order(order);
  EXPECT_EQ(order, (std::vector<SFreeBlock>{{100, 5}, {200, 30}, {200, 10}}));
}

TEST(FreeListTest, CapacityGrowsInStepsOfFiftyAndNeverShrinks) {
  CFreeList list;
  for (uint32_t i = 0; i < 47; ++i) list.Insert(1000 + i * 100, 10);
  EXPECT_EQ(list.GetCapacity(), 50);
  list.Insert(1000 + 47 * 100, 10);
  EXPECT_EQ(list.GetCapacity(), 100);
  while (list.FirstFit(10) != 0) {
  }
  EXPECT_EQ(list.GetCapacity(), 100);
}

}  // namespace
