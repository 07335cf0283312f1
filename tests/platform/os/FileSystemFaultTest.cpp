/*
 * Arms artificial file system errors and checks which calls they hit. A fault is bound to an
 * operation, a path and an errno, and is used up after a set number of hits, after which the same
 * call works again. The faults are shared by the whole process, so the fixture clears them after
 * each test.
 */
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/os/files/File.h"
#include "platform/os/files/FileSystemFault.h"
#include "platform/os/files/FolderListing.h"

namespace {

namespace fsfault = platform::fsfault;
using fsfault::Operation;

// Gives each test a fresh folder holding a.smp with the three bytes "abc".
class FileSystemFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(Path("a.smp")) << "abc"; }
  void TearDown() override { fsfault::ClearAll(); }
  std::string Path(const std::string& name) const { return (tmp.Path() / name).string(); }
  // The closing "/" makes a fault apply to what is inside the folder instead of to one file.
  std::string Folder() const { return tmp.Path().string() + "/"; }
  testsupport::TempFolder tmp{"fsfault-"};
};

TEST_F(FileSystemFaultTest, AnArmedOpenFailsOnceWithItsErrno) {
  fsfault::Arm(Operation::Open, Path("a.smp"), EACCES);
  platform::File file;
  EXPECT_EQ(file.Open(Path("other.smp"), platform::File::Mode::Create), 0);  // another path
  EXPECT_EQ(file.Open(Path("a.smp"), platform::File::Mode::Read), EACCES);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.LastError(), EACCES);
  EXPECT_EQ(file.Open(Path("a.smp"), platform::File::Mode::Read), 0);  // spent
}

TEST_F(FileSystemFaultTest, AFolderFaultHitsWhatIsInsideIt) {
  // The count of 2 makes the next two writes fail; the third goes through.
  fsfault::Arm(Operation::Write, Folder(), ENOSPC, 2);
  platform::File file;
  ASSERT_EQ(file.Open(Path("a.smp"), platform::File::Mode::ReadWrite), 0);  // not an open fault
  EXPECT_EQ(file.WriteAt(0, "xy", 2), 0u);
  EXPECT_EQ(file.LastError(), ENOSPC);
  EXPECT_EQ(file.WriteAt(0, "xy", 2), 0u);
  EXPECT_EQ(file.WriteAt(0, "xy", 2), 2u);
  char back[3] = {};
  EXPECT_EQ(file.ReadAt(0, back, 3), 3u);
  // The refused writes left nothing behind: "xy" replaced the first two bytes and the "c" is still
  // the original one.
  EXPECT_EQ(std::string(back, 3), "xyc");
}

TEST_F(FileSystemFaultTest, ListingAnswersTheNamesOrTheFault) {
  std::vector<std::string> names;
  EXPECT_EQ(platform::ListFolder(tmp.Path().string(), names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"a.smp"});
  EXPECT_EQ(platform::ListFolder(Path("missing"), names), ENOENT);
  // The folder named with or without its "/".
  fsfault::Arm(Operation::List, Folder(), EIO, 2);
  EXPECT_EQ(platform::ListFolder(tmp.Path().string(), names), EIO);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(platform::ListFolder(Folder(), names), EIO);
  // A fault of another operation, or of a path that only starts alike, does not list.
  fsfault::Arm(Operation::Open, Folder(), EIO);
  // "x/" appended to the folder's path gives a sibling's name, so a plain prefix comparison would
  // not be enough.
  fsfault::Arm(Operation::List, tmp.Path().string() + "x/", EIO);
  EXPECT_EQ(platform::ListFolder(Folder(), names), 0);
  fsfault::ClearAll();
  platform::File file;
  EXPECT_EQ(file.Open(Path("a.smp"), platform::File::Mode::Read), 0);
}

}  // namespace
