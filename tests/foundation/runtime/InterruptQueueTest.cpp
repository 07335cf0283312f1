#include <string>

#include <gtest/gtest.h>

#include "foundation/runtime/InterruptQueue.h"

namespace {

// An entry that logs its steps, asks to run again `repeats` times, then finishes (and deletes itself).
struct Step : CInteruptFunc {
  Step(std::string* steps, std::string stepName, int runsAgain = 0, int* discarded = nullptr)
      : log(steps), name(std::move(stepName)), repeats(runsAgain), discards(discarded) {}
  CInteruptFunc* Run() override {
    *log += name;
    if (repeats-- > 0) return this;
    delete this;
    return nullptr;
  }
  void Discard() override {
    if (discards != nullptr) ++*discards;
    CInteruptFunc::Discard();
  }
  std::string* log;
  std::string name;
  int repeats;
  int* discards;
};

// Serves the queues until they report no work; answers the number of passes.
int ServeUntilIdle() {
  int passes = 0;
  while (ServeInterruptQueues()) ++passes;
  return passes;
}

TEST(InterruptQueue, TenthPostGrowsTheTableAndOrderIsKept) {
  std::string log;
  CInterruptQueue queue(2);
  EXPECT_EQ(queue.GetSlotCount(), 10);
  for (int i = 0; i < 9; ++i) queue.Post(new Step(&log, std::to_string(i)));
  EXPECT_EQ(queue.GetSlotCount(), 10);
  queue.Post(new Step(&log, "9"));
  EXPECT_EQ(queue.GetSlotCount(), 11);
  queue.Post(new Step(&log, "A"));
  ServeUntilIdle();
  EXPECT_EQ(log, "0123456789A");
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(InterruptQueue, GrowsAfterWrappingAndKeepsOrder) {
  std::string log;
  CInterruptQueue queue(4);
  for (int i = 0; i < 4; ++i) queue.Post(new Step(&log, "x"));
  ServeUntilIdle();  // read and write indexes now at 4
  log.clear();
  for (char c = 'a'; c <= 'l'; ++c) queue.Post(new Step(&log, std::string(1, c)));
  EXPECT_EQ(queue.GetSlotCount(), 13);
  ServeUntilIdle();
  EXPECT_EQ(log, "abcdefghijkl");
}

TEST(InterruptQueue, EntryRunsUntilItReturnsNone) {
  std::string log;
  CInterruptQueue queue(2);
  queue.Post(new Step(&log, "a", 3));
  queue.Post(new Step(&log, "b"));
  std::string perPass;
  for (int pass = 0; pass < 6; ++pass) {
    EXPECT_TRUE(queue.RunNext());
    perPass += log.empty() ? "-" : log;
    log.clear();
  }
  // Four steps of a, one pass skipping its emptied slot, then b.
  EXPECT_EQ(perPass, "aaaa-b");
  EXPECT_TRUE(queue.RunNext());  // skips b's slot
  EXPECT_FALSE(queue.RunNext());
}

TEST(InterruptQueue, ServesEveryQueueOncePerPass) {
  std::string log;
  CInterruptQueue first(2), empty(4), second(8);
  first.Post(new Step(&log, "1"));
  second.Post(new Step(&log, "2"));
  EXPECT_TRUE(ServeInterruptQueues());
  EXPECT_EQ(log, "12");
  EXPECT_TRUE(ServeInterruptQueues());  // both skip their emptied slots
  EXPECT_FALSE(ServeInterruptQueues());
  EXPECT_EQ(log, "12");
}

TEST(InterruptQueue, RemoveAndDestroyDiscardPendingEntries) {
  std::string log;
  int discards = 0;
  Step outsider(&log, "o", 0, nullptr);
  {
    CInterruptQueue queue(2);
    auto* a = new Step(&log, "a", 0, &discards);
    auto* b = new Step(&log, "b", 0, &discards);
    queue.Post(a);
    queue.Post(b);
    queue.Post(new Step(&log, "c", 0, &discards));
    queue.Post(new Step(&log, "d", 0, &discards));
    EXPECT_FALSE(queue.Remove(&outsider));
    EXPECT_TRUE(queue.Remove(b));
    EXPECT_EQ(discards, 1);
    EXPECT_FALSE(queue.Remove(b));
    ServeInterruptQueues();  // a runs
    EXPECT_EQ(log, "a");
  }
  EXPECT_EQ(discards, 3);  // c and d discarded once each by the destructor
  EXPECT_EQ(log, "a");
  EXPECT_FALSE(ServeInterruptQueues());
}

// An entry that re-enters the idle loop and posts to its own queue while it runs.
struct Reentrant : CInteruptFunc {
  Reentrant(CInterruptQueue* own, std::string* steps) : queue(own), log(steps) {}
  CInteruptFunc* Run() override {
    *log += "r";
    EXPECT_TRUE(queue->RunNext());  // busy: nothing runs
    for (int i = 0; i < 12; ++i) queue->Post(new Step(log, "p"));
    delete this;
    return nullptr;
  }
  CInterruptQueue* queue;
  std::string* log;
};

TEST(InterruptQueue, BusyQueueIsNotReenteredAndPostsDuringAStepGrowIt) {
  std::string log;
  CInterruptQueue queue(2);
  for (int i = 0; i < 5; ++i) queue.Post(new Step(&log, "x"));
  ServeUntilIdle();
  log.clear();
  queue.Post(new Reentrant(&queue, &log));
  ServeUntilIdle();
  EXPECT_EQ(log, "r" + std::string(12, 'p'));
}

}  // namespace
