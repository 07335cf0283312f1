/*
 * Takes named instance locks and checks who holds them, within one process and across a fork. The
 * lock files lie in the folder that XDG_RUNTIME_DIR names, which the fixture redirects so that a
 * running program's locks are not touched. A lock is taken by the constructor and given up when
 * the object or its process ends, so object lifetimes decide the results.
 */
#include <csignal>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "platform/os/files/InstanceLock.h"

namespace {

using platform::os::InstanceLock;
using platform::os::InstanceLockState;

// Points $XDG_RUNTIME_DIR at a fresh folder for the test and restores it afterwards.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the setenv below may invalidate the pointer.
    if (const char* v = std::getenv("XDG_RUNTIME_DIR")) saved_ = v;
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  }
  void TearDown() override {
    // An empty saved_ stands for a variable that was not set, so it is removed again.
    if (saved_.empty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
  }
  testsupport::TempFolder runtime{"lock-"};

 private:
  std::string saved_;
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndTheLockEndsWithItsHolder) {
  auto first = std::make_unique<InstanceLock>("prog");
  EXPECT_EQ(first->State(), InstanceLockState::kAcquired);
  EXPECT_EQ(first->Path(), (runtime.Path() / "prog.lock").string());

  InstanceLock second("prog");
  EXPECT_EQ(second.State(), InstanceLockState::kHeld);
  EXPECT_FALSE(second.IsHeld());
  // Another name is another lock. This temporary gives it up at the end of the statement.
  EXPECT_TRUE(InstanceLock("other").IsHeld());

  first.reset();
  EXPECT_TRUE(InstanceLock("prog").IsHeld());
}

// A holder killed outright leaves the file behind but not the lock.
TEST_F(InstanceLockTest, AKilledHolderDoesNotBlockTheNextStart) {
  // The child reports through this pipe once it has tried the lock, so no sleep is needed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    InstanceLock held("prog");
    const char c = held.IsHeld() ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has written; testing the lock earlier could find it still free.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(InstanceLock("prog").State(), InstanceLockState::kHeld);
  ::kill(child, SIGKILL);
  // The kill takes effect asynchronously. Waiting for the child ensures that it is gone, and its
  // lock with it, before the last check.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(InstanceLock("prog").IsHeld());
}

TEST_F(InstanceLockTest, RuntimeFolderFallsBackToTheTemporaryFolderAndAnUnopenableFileFails) {
  ::setenv("XDG_RUNTIME_DIR", (runtime.Path() / "missing").c_str(), 1);
  const std::string fallback = platform::os::RuntimeFolder();
  EXPECT_NE(fallback, (runtime.Path() / "missing").string());
  EXPECT_FALSE(fallback.empty());
  EXPECT_NE(fallback.back(), '/');

  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  // The name leads into a folder that does not exist, so the file cannot be opened. That is
  // kFailed with an error text, unlike kHeld.
  InstanceLock bad("no/such/folder/prog");
  EXPECT_EQ(bad.State(), InstanceLockState::kFailed);
  EXPECT_FALSE(bad.Error().empty());
  EXPECT_FALSE(platform::os::ExecutableName().empty());
  EXPECT_EQ(platform::os::ExecutableName().find('/'), std::string::npos);
}

}  // namespace
