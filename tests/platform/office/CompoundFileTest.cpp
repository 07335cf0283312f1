/*
 * Writes compound files to disk and has olefile in a separate Python process read them back, so
 * the writer is judged by an independent reader. For each case the streams are filled with a
 * pattern and saved twice, as plain reference files and inside the compound file. The script
 * prints one verdict per stream, and its whole output must equal the expected text. A second test
 * covers names that the writer must turn down.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "platform/office/CompoundFile.h"

namespace {

namespace fs = std::filesystem;
using platform::office::BuildCompoundFile;
using platform::office::CompoundStream;

// Each stream as olefile reads it: "<name> <size> same" when its bytes equal those of the file
// <folder>/<name>, else "<name> <size> differs".
constexpr const char* kCompareStreams = R"(
import os, sys, olefile
with olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT) as ole:
    for entry in sorted(ole.listdir()):
        name = "/".join(entry)
        data = ole.openstream(entry).read()
        with open(os.path.join(sys.argv[2], name), "rb") as ref:
            print(name, len(data), "same" if ref.read() == data else "differs")
)";

// The bytes repeat after 251 places, a length that divides neither 64 nor 512, so swapped or
// shifted sectors show up as differences. With seed 1 the data starts 1, 8, 15.
std::string Pattern(size_t size, int seed) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + seed) % 251);
  return data;
}

// Mini streams (below 4096 bytes), regular streams, an empty one and streams large enough that the FAT needs
// DIFAT sectors (more than 109 FAT sectors, over 7 MB) all read back byte for byte.
TEST(CompoundFile, StreamsReadBackByOlefile) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::u16string, size_t>> streams;
  };
  // 4095 and 4096 lie on either side of the mini stream limit. "many mini sectors" needs 3 * 47 +
  // 1 + 2 = 144 sectors of 64 bytes, more than the 128 entries of one mini FAT sector. 7,600,000
  // bytes take 14,844 sectors and so 116 FAT sectors.
  const std::vector<Case> cases = {
      {"small and large", {{u"Workbook", 5000}, {u"Small", 100}, {u"Edge", 4095}, {u"Cutoff", 4096}}},
      {"empty stream", {{u"Workbook", 0}, {u"b", 64}}},
      {"many mini sectors", {{u"Workbook", 3000}, {u"a", 3000}, {u"c", 3000}, {u"d", 1}, {u"e", 65}}},
      {"DIFAT", {{u"Workbook", 7'600'000}, {u"Tail", 10}}},
  };
  testsupport::TempFolder folder("cfb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path refs = folder.Path() / c.what;
    fs::create_directory(refs);
    std::vector<CompoundStream> streams;
    // The map sorts names by their bytes, as sorted() does in the script, so "Workbook" comes
    // before "a" in both.
    std::map<std::string, size_t> expected;
    int seed = 0;
    for (const auto& [name, size] : c.streams) {
      streams.push_back({name, Pattern(size, ++seed)});
      std::string ascii(name.begin(), name.end());
      std::ofstream(refs / ascii, std::ios::binary) << streams.back().data;
      expected[ascii] = size;
    }
    std::string file;
    ASSERT_TRUE(BuildCompoundFile(streams, file));
    EXPECT_EQ(file.size() % 512, 0u);
    const std::string path = (folder.Path() / "file.cfb").string();
    std::ofstream(path, std::ios::binary) << file;
    std::string want;
    for (const auto& [name, size] : expected) want += name + " " + std::to_string(size) + " same\n";
    std::string missing = testsupport::MissingPythonModules({"olefile"});
    ASSERT_EQ(missing, "");
    EXPECT_EQ(testsupport::RunProgram({testsupport::kSystemPython, "-c", kCompareStreams, path, refs.string()}).output,
              want);
  }
}

TEST(CompoundFile, RefusesNamesTheFormatCannotHold) {
  const std::vector<std::vector<std::u16string>> cases = {
      {u""}, {std::u16string(32, u'a')}, {u"a/b"}, {u"Workbook", u"WORKBOOK"}, {u"x:y"}};
  for (const auto& names : cases) {
    std::vector<CompoundStream> streams;
    for (const auto& name : names) streams.push_back({name, "data"});
    // The old content shows that a refused build empties its output.
    std::string file = "old";
    EXPECT_FALSE(BuildCompoundFile(streams, file)) << std::string(names[0].begin(), names[0].end());
    EXPECT_TRUE(file.empty());
  }
  // 31 units is the longest name accepted; the 32 above are one too many.
  std::vector<CompoundStream> longest = {{std::u16string(31, u'a'), "x"}};
  std::string file;
  EXPECT_TRUE(BuildCompoundFile(longest, file));
}

}  // namespace
