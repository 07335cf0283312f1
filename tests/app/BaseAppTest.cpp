#include "app/BaseApp.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/InterruptQueue.h"

namespace {

struct Once : CInteruptFunc {
  explicit Once(int* runs) : runs(runs) {}
  CInteruptFunc* Run() override {
    ++*runs;
    delete this;
    return nullptr;
  }
  int* runs;
};

class App : public CBaseApp {
 public:
  std::string framework;  // idle counts seen by the framework
  bool frameworkWantsMore = false;

 protected:
  bool OnFrameworkIdle(long idleCount) override {
    framework += std::to_string(idleCount);
    return frameworkWantsMore;
  }
};

TEST(BaseAppIdle, QueuesServedFromTheThirdIdleCallOn) {
  App app;
  CInterruptQueue queue(2);
  int runs = 0;
  queue.Post(new Once(&runs));

  EXPECT_TRUE(app.OnIdle(0));
  EXPECT_TRUE(app.OnIdle(1));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(app.OnIdle(2));  // runs the entry
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(app.OnIdle(3));  // skips its emptied slot
  EXPECT_FALSE(app.OnIdle(4));
  EXPECT_EQ(app.framework, "01234");

  app.frameworkWantsMore = true;
  EXPECT_TRUE(app.OnIdle(5));
}

}  // namespace
