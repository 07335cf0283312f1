/*
 * Checks the application's idle handling and its link to the message loop without running the
 * start-up. Entries posted to an interrupt queue count their runs, and the application records the
 * idle counts that reach the framework. The first test calls OnIdle directly, the second lets the
 * window system drive ticks and idle passes.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/BaseApp.h"
#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "foundation/runtime/InterruptQueue.h"
#include "persistence/subsets/CoordSubset.h"

namespace {

// Deletes itself after one run, so it must be created with new and not touched afterwards. The
// null result leaves its queue slot empty.
struct Once : CInteruptFunc {
  explicit Once(int* counter) : runs(counter) {}
  CInteruptFunc* Run() override {
    ++*runs;
    delete this;
    return nullptr;
  }
  int* runs;
};

// The factories may return null because InitInstance is never called here.
class App : public CBaseApp {
 public:
  std::unique_ptr<CCoordSubset> CreateDefaultSample(const CFileSpec&, int) override { return nullptr; }
  void SetUpModel() override {}
  std::unique_ptr<CMainFrame> CreateMainFrame() override { return nullptr; }
  std::unique_ptr<CFileTypeTable> CreateFileSubsystem() override { return nullptr; }
  void SetUpFrame(CMainFrame&) override {}
  void LateStartUp() override {}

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

  // The queue has nothing left, so the framework's wish alone keeps the idle calls coming.
  app.frameworkWantsMore = true;
  EXPECT_TRUE(app.OnIdle(5));
}

}  // namespace

#include "foundation/runtime/TickTimer.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"

namespace {

TEST(BaseAppLoop, TickDrivesTimersAndIdlePassesServeQueues) {
  platform::win::System().Reset();
  platform::clock::FakeClock clock(1000);
  App app;
  app.AttachToLoop();
  int fired = 0;
  CTickTimer timer;
  timer.SetCallback([&] { ++fired; });
  timer.Start(150);
  // The timer is set to 150: the tick at 100 comes too early, the one at 200 fires it.
  clock.Advance(100);
  platform::win::System().Tick();
  EXPECT_EQ(fired, 0);
  clock.Advance(100);
  platform::win::System().Tick();
  EXPECT_EQ(fired, 1);

  CInterruptQueue queue(2);
  int runs = 0;
  queue.Post(new Once(&runs));
  platform::win::System().RunIdle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(app.framework.substr(0, 3), "012");

  app.DetachFromLoop();
  // Due at 100 and ticked at 200, it would fire if the application were still attached.
  timer.Start(100);
  clock.Advance(200);
  platform::win::System().Tick();
  EXPECT_EQ(fired, 1);
}

}  // namespace
