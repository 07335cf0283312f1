/*
 * Loads string tables from a folder and checks both the texts and the list of ids defined twice.
 * The first test demands an empty list for the program's own tables. The second writes two small
 * tables with planted duplicates, then loads them again after the duplicates are gone.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/resources/Resources.h"

namespace stdfs = std::filesystem;
namespace res = platform::resources;

namespace {

const std::string kSourceResources = ALDRANE_SOURCE_DIR "/resources";

// Every id of the program's string tables has one text.
TEST(Resources, ProgramStringTablesDefineEachIdOnce) {
  ASSERT_TRUE(res::LoadFolder(kSourceResources));
  for (const std::string& problem : res::StringProblems()) ADD_FAILURE() << problem;
}

TEST(Resources, IdDefinedTwiceIsReportedWithBothPlaces) {
  testsupport::TempFolder tmp{"strings-"};
  stdfs::create_directories(tmp.Path() / "strings");
  std::ofstream(tmp.Path() / "strings/a.tsv", std::ios::binary) << "# texts\n10\tfirst\n11\tonly\n";
  std::ofstream(tmp.Path() / "strings/b.tsv", std::ios::binary) << "12\tx\n10\tsecond\n12\ty\n";

  ASSERT_TRUE(res::LoadFolder(tmp.Path().string()));
  EXPECT_EQ(res::StringProblems(),
            (std::vector<std::string>{"strings/b.tsv:2: string 10 is defined twice (first at strings/a.tsv:2)",
                                      "strings/b.tsv:3: string 12 is defined twice (first at strings/b.tsv:1)"}));
  EXPECT_EQ(res::String(10), u"second");  // the later line stays in use
  EXPECT_EQ(res::String(11), u"only");

  // A reload starts a fresh list.
  std::ofstream(tmp.Path() / "strings/b.tsv", std::ios::binary) << "12\tx\n";
  ASSERT_TRUE(res::LoadFolder(tmp.Path().string()));
  EXPECT_TRUE(res::StringProblems().empty());

  // The loaded tables outlive the test, so the temporary folder's texts are replaced for whatever
  // runs next in this process.
  res::LoadFolder(kSourceResources);
}

}  // namespace
