#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "platform/os/files/File.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A temporary file left by a process killed during a new file's first save is removed by the next
// one; a file still being built (its maker alive, or its lock held) and other names are kept.
TEST(FileTest, CreateBesideRemovesOnlyStaleTemporariesOfTheSameFile) {
  testsupport::TempFolder tmp{"file-"};
  const std::string final = (tmp.Path() / "a.SMP").string();
  const std::string dead = std::to_string(EndedProcess());
  auto make = [&](const std::string& name) {
    std::ofstream(tmp.Path() / name) << "x";
    return (tmp.Path() / name).string();
  };
  const std::string stale = make("a.SMP." + dead + "-0.tmp");
  const std::string locked = make("a.SMP." + dead + "-1.tmp");
  const std::string living = make("a.SMP.1-0.tmp");  // pid 1 runs
  const std::string otherFile = make("b.SMP." + dead + "-0.tmp");
  const std::string otherName = make("a.SMP." + dead + ".tmp");
  const int holder = ::open(locked.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  platform::File file;
  std::string temp;
  ASSERT_EQ(file.CreateBeside(final, temp), 0);
  EXPECT_EQ(temp, final + "." + std::to_string(::getpid()) + "-0.tmp");
  EXPECT_FALSE(fs::exists(stale));
  for (const auto& kept : {locked, living, otherFile, otherName, temp}) EXPECT_TRUE(fs::exists(kept)) << kept;
  ::close(holder);

  // The new file is locked until its first unlock, so another maker leaves it alone meanwhile.
  const int probe = ::open(temp.c_str(), O_RDWR);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
  file.Unlock();
  EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
  ::close(probe);
}

}  // namespace
