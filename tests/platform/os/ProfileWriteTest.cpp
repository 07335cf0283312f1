#include <chrono>
#include <fstream>
#include <thread>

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

// Reads of a settled file are kept; a change in place of the same size by another writer is still seen, as
// is the other file of two read in turn.
TEST(ProfileWrite, KeptReadsSeeEveryChange) {
  testsupport::TempFolder folder("profile");
  const std::string file = (folder.Path() / "a.ini").string();
  const std::string other = (folder.Path() / "b.ini").string();
  std::ofstream(file) << "[private]\nValue=1\n";
  std::ofstream(other) << "[private]\nValue=2\n";
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(platform::profile::GetInt(file, u"private", u"Value", 0), 1);
  EXPECT_EQ(platform::profile::GetInt(file, u"private", u"Value", 0), 1);
  EXPECT_EQ(platform::profile::GetInt(other, u"private", u"Value", 0), 2);
  EXPECT_EQ(platform::profile::GetInt(file, u"private", u"Value", 0), 1);
  {
    std::fstream inPlace(file, std::ios::in | std::ios::out);
    inPlace.seekp(16);
    inPlace << '7';
  }
  EXPECT_EQ(platform::profile::GetInt(file, u"private", u"Value", 0), 7);
}

TEST(ProfileWrite, SectionNamesInFileOrder) {
  testsupport::TempFolder folder("profile");
  const std::string file = (folder.Path() / "a.ini").string();
  EXPECT_TRUE(platform::profile::GetSectionNames(file).empty());
  std::ofstream(file) << "top=1\n[ One ]\nk=v\n[a\\b\\c]\n@=x\n; [comment]\n[Two\n";
  EXPECT_EQ(platform::profile::GetSectionNames(file), (std::vector<std::u16string>{u"One", u"a\\b\\c", u"Two"}));
}

}  // namespace
