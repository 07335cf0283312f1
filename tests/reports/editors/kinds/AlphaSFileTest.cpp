// The "*.ALS" reference file: the writer's bytes, round trips, and the reader's cases, also under a
// locale with a decimal comma.
#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/editors/kinds/AlphaSFile.h"

namespace als_test {

// Pins down the reference file's text format in both directions. MakeAlphaSFileText and
// ReadAlphaSFileText work on strings, and WriteAlphaSFile and ReadAlphaSFile carry the same format
// to and from disk. CheckAlsCases runs one table of reader cases under the starting locale and
// again under de_DE, where a number routine that follows the locale would fail.
TEST(AlphaSFileTest, TheExampleIsWrittenAsItsThreeLines) {
  EXPECT_EQ(MakeAlphaSFileText(12.5, {{0.1, 0.5}, {0.4, 1.0}}), "Area=12.5\r\n0.1\t0.5\r\n0.4\t1\r\n");
  EXPECT_EQ(MakeAlphaSFileText(0.0, {}), "Area=0\r\n");
}

TEST(AlphaSFileTest, NineDecimalsSurviveARoundTrip) {
  const std::vector<CHVPoint> points{{0.123456789, 0.987654321}, {1e-9, 999.123456789}, {0.5, 1.0 / 3.0}};
  const SAlphaSFileContents read = ReadAlphaSFileText(MakeAlphaSFileText(123.456789012, points));
  EXPECT_FALSE(read.stopped);
  // Compared exactly, so the text has to carry all nine decimals of the area.
  EXPECT_EQ(read.area, 123.456789012);
  ASSERT_EQ(read.points.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(read.points[i], points[i]) << i;
}

// stopped is true when the first data line yields no point, as with an empty text, and when the
// point limit is reached. Bad lines after a first point leave it false.
struct AlsCase {
  const char* name;
  std::string text;
  double area;
  std::vector<CHVPoint> points;
  bool stopped;
};

std::vector<AlsCase> AlsCases() {
  return {
      {"no area line", "0.2\t0.8\r\n0.3\t0.9\r\n", 0.0, {{0.2, 0.8}, {0.3, 0.9}}, false},
      {"comma and words", "Area= 7.5 m2\n0.2,0.8\n0.2 0.8 word\n", 7.5, {{0.2, 0.8}, {0.2, 0.8}}, false},
      {"lines out of range skipped after the first point",
       "Area=1\n0.2\t0.8\n1\t0.5\n0.3\t0\nx y\n0.4\t2\n",
       1.0,
       {{0.2, 0.8}, {0.4, 2.0}},
       false},
      {"first data line out of range", "Area=1\n1\t0.5\n0.2\t0.8\n", 1.0, {}, true},
      {"blank second line", "Area=20\r\n\r\n0.2\t0.8\r\n", 20.0, {}, true},
      {"area without number", "Area=\n0.2\t0.8\n", 0.0, {{0.2, 0.8}}, false},
      {"empty file", "", 0.0, {}, true},
      {"last line without line end", "Area=2\n0.2\t0.8", 2.0, {{0.2, 0.8}}, false},
      {"a long line ends the reading",
       "Area=2\n0.2\t0.8\n0.3\t0.8" + std::string(1000, ' ') + "\n0.4\t0.8\n",
       2.0,
       {{0.2, 0.8}},
       false},
  };
}

void CheckAlsCases() {
  for (const AlsCase& c : AlsCases()) {
    SCOPED_TRACE(c.name);
    const SAlphaSFileContents read = ReadAlphaSFileText(c.text);
    EXPECT_EQ(read.area, c.area);
    EXPECT_EQ(read.points, c.points);
    EXPECT_EQ(read.stopped, c.stopped);
  }
  std::string many = "Area=5\n";
  // The limit must not exceed 12000, or this text would not reach it.
  for (int i = 0; i < 12000; ++i) many += "0.5\t0.25\n";
  const SAlphaSFileContents read = ReadAlphaSFileText(many);
  EXPECT_EQ(read.points.size(), kMaxAlphaSFilePoints);
  EXPECT_TRUE(read.stopped);
}

TEST(AlphaSFileTest, ReaderCases) { CheckAlsCases(); }

TEST(AlphaSFileTest, ReaderAndWriterKeepTheCLocaleUnderADecimalCommaLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string that previous points to.
  const std::string saved = previous ? previous : "C";
  // A failed setlocale leaves the locale unchanged, so the skip has nothing to restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  CheckAlsCases();
  const std::string text = MakeAlphaSFileText(12.5, {{0.1, 0.5}});
  // The locale belongs to the whole process, so it is restored before the last check.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, "Area=12.5\r\n0.1\t0.5\r\n");
}

TEST(AlphaSFileTest, FilesAreWrittenWholeAndAMissingFileIsNamed) {
  testsupport::TempFolder folder{"als-", "/tmp"};
  const std::filesystem::path file = folder.Path() / "ref.ALS";
  ASSERT_TRUE(WriteAlphaSFile(CFileSpec(file.u16string()), 12.5, {{0.1, 0.5}, {0.4, 1.0}}));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "Area=12.5\r\n0.1\t0.5\r\n0.4\t1\r\n");
  SAlphaSFileContents read;
  ASSERT_TRUE(ReadAlphaSFile(CFileSpec(file.u16string()), read));
  EXPECT_EQ(read.points.size(), 2u);
  EXPECT_FALSE(ReadAlphaSFile(CFileSpec((folder.Path() / "missing.ALS").u16string()), read));
  // A folder that does not exist: named failure, nothing made.
  EXPECT_FALSE(WriteAlphaSFile(CFileSpec((folder.Path() / "no" / "x.ALS").u16string()), 1.0, {}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no"));
}

}  // namespace als_test
