#include "common/WindowTestSupport.h"

namespace wintest {
namespace {

TEST_F(WindowTest, IdlePassesCountFromZeroAndTheTickReachesEveryHook) {
  std::vector<long> counts;
  int token = s.AddIdleHook([&](long n) {
    counts.push_back(n);
    return n < 2;
  });
  EXPECT_EQ(s.RunIdle(), 3);
  EXPECT_EQ(counts, (std::vector<long>{0, 1, 2}));
  s.RemoveIdleHook(token);
  EXPECT_EQ(s.RunIdle(), 1);

  int a = 0, b = 0;
  int ta = s.AddTickHook([&] { ++a; });
  s.AddTickHook([&] {
    ++b;
    s.RemoveTickHook(ta);
  });
  s.Tick();
  s.Tick();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(s.TickCount(), 2u);
}

// A long idle period leaves the input between its passes: the driver is asked without waiting while the
// passes want more, then waits; a message starts the count again.
TEST_F(WindowTest, TheDriverTakesInputBetweenIdlePasses) {
  std::vector<long> counts;
  const int token = s.AddIdleHook([&](long n) {
    counts.push_back(n);
    return n < 2;
  });
  std::vector<bool> pending;
  s.SetInputDriver([&] {
    pending.push_back(s.IsIdleWorkPending());
    if (pending.size() == 1) s.PostMessage(kNoWindow, WM_NULL, 0, 0);
    return pending.size() < 5;
  });
  EXPECT_EQ(s.RunMessageLoop(), -1);
  s.SetInputDriver(nullptr);
  s.RemoveIdleHook(token);
  EXPECT_EQ(counts, (std::vector<long>{0, 0, 1, 2}));
  EXPECT_EQ(pending, (std::vector<bool>{true, true, true, false, false}));
}

}  // namespace
}  // namespace wintest
