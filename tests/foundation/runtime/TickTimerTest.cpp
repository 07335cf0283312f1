#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/runtime/TickTimer.h"
#include "platform/os/Clock.h"

namespace {

// Timers that append their name to a shared log when they fire.
class TickTimerTest : public ::testing::Test {
 protected:
  void Arm(CTickTimer& timer, const std::string& name) {
    timer.SetCallback([this, name] { fired += name; });
  }

  platform::clock::FakeClock clock{1000};
  std::string fired;
};

TEST_F(TickTimerTest, TimersDueTogetherFireLastStartedFirst) {
  CTickTimer a, b, c, later;
  Arm(a, "a");
  Arm(b, "b");
  Arm(c, "c");
  Arm(later, "L");
  later.Start(150);
  a.Start(100);
  b.Start(100);
  c.Start(100);

  clock.Advance(99);
  TickTimerService();
  EXPECT_EQ(fired, "");
  EXPECT_TRUE(a.IsActive());

  clock.Advance(1);
  TickTimerService();
  EXPECT_EQ(fired, "cba");
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(later.IsActive());

  clock.Advance(100);
  TickTimerProc();
  EXPECT_EQ(fired, "cbaL");
}

TEST_F(TickTimerTest, OrderAndDueTestHoldAcrossTheWrap) {
  clock.SetTick(0xFFFFFF00u);
  CTickTimer beforeWrap, afterWrap1, afterWrap2;
  Arm(beforeWrap, "w");
  Arm(afterWrap1, "1");
  Arm(afterWrap2, "2");
  afterWrap1.Start(0x110);  // due 0x00000010
  afterWrap2.Start(0x110);
  beforeWrap.Start(0xF0);  // due 0xFFFFFFF0, placed ahead of the wrapped ones
  EXPECT_EQ(beforeWrap.GetDueTick(), 0xFFFFFFF0u);
  EXPECT_EQ(afterWrap1.GetDueTick(), 0x10u);

  clock.SetTick(0xFFFFFFE0u);
  TickTimerService();
  EXPECT_EQ(fired, "");

  clock.SetTick(0x00000010u);
  TickTimerService();
  EXPECT_EQ(fired, "w21");
}

TEST(TickReached, IsWrapSafe) {
  struct Case {
    uint32_t due, now;
    bool reached;
  } cases[] = {
      {0xFFFFFFF0u, 0x00000010u, true}, {0xFFFFFFF0u, 0xFFFFFFE0u, false}, {100, 100, true}, {100, 99, false},
      {0, 0x7FFFFFFFu, true},           {0, 0x80000000u, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTickReached(c.due, c.now), c.reached) << c.due << " at " << c.now;
}

TEST_F(TickTimerTest, CallbacksMayStopStartAndDestroyTimers) {
  CTickTimer first, second, third;
  auto doomed = std::make_unique<CTickTimer>();
  Arm(second, "2");
  Arm(*doomed, "d");
  // The first fires, stops the second, destroys the doomed one and restarts itself already due.
  int runs = 0;
  first.SetCallback([&] {
    fired += "1";
    second.Stop();
    doomed.reset();
    if (++runs == 1) first.Start(0);
  });
  Arm(third, "3");
  third.Start(10);
  second.Start(10);
  doomed->Start(10);
  first.Start(10);

  clock.Advance(10);
  TickTimerService();
  EXPECT_EQ(fired, "113");
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(runs, 2);
}

TEST_F(TickTimerTest, TimerDestroyedByItsOwnCallbackAndKeepsCallbackOtherwise) {
  auto self = std::make_unique<CTickTimer>();
  self->SetCallback([&] {
    fired += "s";
    self.reset();
  });
  CTickTimer kept;
  Arm(kept, "k");
  self->Start(0);
  kept.Start(0);
  TickTimerService();
  EXPECT_EQ(fired, "ks");
  EXPECT_EQ(self, nullptr);

  // A fired timer keeps its callback for the next start; Stop keeps it too.
  kept.Start(5);
  kept.Stop();
  kept.Start(5);
  clock.Advance(5);
  TickTimerService();
  EXPECT_EQ(fired, "ksk");
}

TEST_F(TickTimerTest, DestroyedTimerLeavesTheOthersInOrder) {
  CTickTimer a, c;
  Arm(a, "a");
  Arm(c, "c");
  a.Start(30);
  {
    CTickTimer b;
    Arm(b, "b");
    b.Start(20);
    c.Start(10);
  }
  clock.Advance(30);
  TickTimerService();
  EXPECT_EQ(fired, "ca");
}

TEST_F(TickTimerTest, RestartMovesTheTimer) {
  CTickTimer a, b;
  Arm(a, "a");
  Arm(b, "b");
  a.Start(10);
  b.Start(20);
  a.Start(30);
  EXPECT_EQ(a.GetInterval(), 30);
  clock.Advance(20);
  TickTimerService();
  EXPECT_EQ(fired, "b");
  clock.Advance(10);
  TickTimerService();
  EXPECT_EQ(fired, "ba");
  EXPECT_TRUE(IsTickTimerSet());
}

// A periodic timer restarts itself and then runs a modal loop whose passes serve the timers.
TEST_F(TickTimerTest, PeriodicTimerSurvivesANestedLoopInItsCallback) {
  CTickTimer periodic, other;
  Arm(other, "o");
  int runs = 0;
  bool stillActiveInside = false;
  periodic.SetCallback([&] {
    fired += "p";
    periodic.Start(100);
    if (++runs > 1) return;
    other.Start(100);
    for (int pass = 0; pass < 3; ++pass) {
      clock.Advance(100);
      TickTimerService();
    }
    stillActiveInside = periodic.IsActive();
  });
  periodic.Start(100);
  clock.Advance(100);
  TickTimerService();
  // The nested passes fire the other timer but not the one whose callback runs; it stays linked.
  EXPECT_EQ(fired, "po");
  EXPECT_TRUE(stillActiveInside);
  EXPECT_TRUE(periodic.IsActive());

  TickTimerService();
  EXPECT_EQ(fired, "pop");
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(periodic.IsActive());
  clock.Advance(100);
  TickTimerService();
  EXPECT_EQ(fired, "popp");
}

TEST(TickStopwatch, PausedTimeIsNotCounted) {
  platform::clock::FakeClock clock(0xFFFFFF00u);
  CTickStopwatch watch;
  clock.Advance(1000);
  watch.Pause();
  watch.Pause();  // a second pause keeps the first pause tick
  clock.Advance(500);
  EXPECT_EQ(watch.GetElapsed(), 1000u);
  watch.Resume();
  clock.Advance(200);
  EXPECT_EQ(watch.GetElapsed(), 1200u);  // 500 less than the 1700 since the restart
  watch.Restart();
  EXPECT_EQ(watch.GetElapsed(), 0u);
}

}  // namespace
