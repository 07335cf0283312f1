#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/TempFolder.h"
#include "platform/os/files/Profile.h"

namespace {

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(ProfileWrite, AWriteThatChangesNothingLeavesTheFileAlone) {
  testsupport::TempFolder folder("profile");
  const std::string file = (folder.Path() / "a.ini").string();
  std::ofstream(file) << "[private]\nDirectory=/data/\n";
  const ino_t before = InodeOf(file);
  EXPECT_TRUE(platform::profile::WriteString(file, u"private", u"Directory", u"/data/"));
  EXPECT_EQ(InodeOf(file), before);
  EXPECT_TRUE(platform::profile::WriteString(file, u"private", u"Directory", u"/other/"));
  EXPECT_NE(InodeOf(file), before);
  EXPECT_EQ(platform::profile::GetString(file, u"private", u"Directory", u"", 100), u"/other/");
}

}  // namespace
