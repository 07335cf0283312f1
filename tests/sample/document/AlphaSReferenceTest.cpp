/*
 * Checks the text made from isotherm points, a line per point with its pressure, a tab and its
 * quantity divided by the quantity at 0.4, and the writing of that text to a file.
 */
#include <clocale>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "sample/document/AlphaSReference.h"

namespace {

TEST(AlphaSReference, LinesRelativeToTheQuantityAtPointFour) {
  // The divisor is 20, so 11 gives 0.55. The last point is out of order yet keeps its place.
  const SIsothermPoints points = {{0.1, 10.0}, {0.3, 18.0}, {0.5, 22.0}, {0.123456789012, 11.0}};
  // The quantity at 0.4 lies halfway between 18 and 22.
  EXPECT_EQ(MakeAlphaSReferenceText(points), "0.1\t0.5\r\n0.3\t0.9\r\n0.5\t1.1\r\n0.123456789\t0.55\r\n");
  EXPECT_EQ(MakeAlphaSReferenceText({}), "");
  // A zero quantity at 0.4 cannot be a divisor, so the text is empty.
  EXPECT_EQ(MakeAlphaSReferenceText({{0.1, 0.0}, {0.5, 0.0}}), "");
}

TEST(AlphaSReference, DecimalPointWhateverTheUsersLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the returned string.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  // At 0.4 the quantity is 2.4, and 1.5 / 2.4 = 0.625.
  const std::string text = MakeAlphaSReferenceText({{0.25, 1.5}, {0.5, 3.0}});
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text, "0.25\t0.625\r\n0.5\t1.25\r\n");
}

TEST(AlphaSReference, WriteAnswersTheResult) {
  std::shared_ptr<SFakeLogRecord> record;
  InstallFakeLog(record);
  testsupport::TempFolder folder("als-");
  const std::string file = (folder.Path() / "ref.ALS").string();
  EXPECT_TRUE(WriteAlphaSReference({{0.25, 1.5}, {0.5, 3.0}}, CFileSpec(CStr::FromUtf8(file))));
  // Binary mode keeps the stored line ends unchanged.
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "0.25\t0.625\r\n0.5\t1.25\r\n");
  EXPECT_FALSE(WriteAlphaSReference({}, CFileSpec(CStr::FromUtf8(file))));
  EXPECT_FALSE(record->boxes.empty());
  const std::string missing = (folder.Path() / "no" / "such" / "ref.ALS").string();
  EXPECT_FALSE(WriteAlphaSReference({{0.25, 1.5}, {0.5, 3.0}}, CFileSpec(CStr::FromUtf8(missing))));
  ResetUserMessagesForTest();
}

}  // namespace
