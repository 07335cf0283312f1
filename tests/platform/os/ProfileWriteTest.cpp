/*
 * Reads and writes small ini files and checks when the file on disk changes, when a kept read must
 * be given up, and how names are matched. Files are prepared directly with streams, so the profile
 * code meets content that it did not write itself. Whether a write took place is judged by the
 * inode, since a changed file is put in place of the old one.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/TempFolder.h"
#include "platform/os/files/Profile.h"

namespace {

// Gives 0 when the file cannot be examined.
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
  // Lets the files grow old enough to count as settled, so that the reads below may be answered
  // from a kept copy.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(platform::profile::GetInt(file, u"private", u"Value", 0), 1);
  EXPECT_EQ(platform::profile::GetInt(file, u"private", u"Value", 0), 1);
  EXPECT_EQ(platform::profile::GetInt(other, u"private", u"Value", 0), 2);
  // Reading the first file again after the other shows that what was kept for one path is not
  // handed out for another.
  EXPECT_EQ(platform::profile::GetInt(file, u"private", u"Value", 0), 1);
  {
    std::fstream inPlace(file, std::ios::in | std::ios::out);
    // "[private]" and its line end take 10 bytes and "Value=" 6, so byte 16 is the digit. Opening
    // for input and output does not truncate, and the size stays the same.
    inPlace.seekp(16);
    inPlace << '7';
  }
  EXPECT_EQ(platform::profile::GetInt(file, u"private", u"Value", 0), 7);
}

TEST(ProfileWrite, SectionNamesInFileOrder) {
  testsupport::TempFolder folder("profile");
  const std::string file = (folder.Path() / "a.ini").string();
  EXPECT_TRUE(platform::profile::GetSectionNames(file).empty());
  // The key above the first section adds no name, the commented header is skipped, and "[Two"
  // counts although its bracket is not closed.
  std::ofstream(file) << "top=1\n[ One ]\nk=v\n[a\\b\\c]\n@=x\n; [comment]\n[Two\n";
  EXPECT_EQ(platform::profile::GetSectionNames(file), (std::vector<std::u16string>{u"One", u"a\\b\\c", u"Two"}));
}

// Section and key names match without regard to case: ASCII names by their letters, others by full case folding.
TEST(ProfileWrite, NamesMatchWithoutRegardToCase) {
  testsupport::TempFolder folder("profile");
  const std::string file = (folder.Path() / "a.ini").string();
  std::ofstream(file) << "[Unit 1]\nSerial=DEM1\n[Stra\xc3\x9f"
                         "e]\nKey=street\n[\xc3\x84rger]\nKey=umlaut\n[mask]\nKey=k\n";
  // "-" is the default and stands for not found. ß folds to "ss", the Kelvin sign U+212A to "k"
  // and the long s U+017F to "s". Names that are merely longer or shorter, such as "unit 1x" and
  // "Seria", must not match.
  const struct {
    std::u16string section;
    std::u16string key;
    std::u16string expected;
  } cases[] = {
      {u"UNIT 1", u"serial", u"DEM1"},    {u" unit 1 ", u"SERIAL", u"DEM1"},
      {u"unit 1x", u"Serial", u"-"},      {u"unit", u"Serial", u"-"},
      {u"unit 1", u"Seria", u"-"},        {u"STRASSE", u"key", u"street"},
      {u"\u00e4RGER", u"key", u"umlaut"}, {u"\u212Aey", u"-", u"-"},
      {u"MA\u017FK", u"\u212Aey", u"k"},  {u"m@sk", u"Key", u"-"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(platform::profile::GetString(file, cases[i].section, cases[i].key, u"-", 100), cases[i].expected)
        << "case " << i;
}

}  // namespace
