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

}  // namespace
}  // namespace wintest
