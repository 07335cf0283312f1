/*
 * Checks how text files of unknown encoding are recognised, read and searched, and how numbers are
 * taken from their lines. CTextEncoding yields a kind number from a byte order mark or a sample;
 * ReadEncodedText and DecodeTextBytes take such a number to normalise line ends or build a CStr.
 * The search and number functions work on plain bytes, and several tests check the stream position
 * afterwards because callers can go on reading from there.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/text/TextEncoding.h"

namespace {

using NDataImport::CTextEncoding;

// Low byte first, written out by shifts so that the result does not depend on the byte order of
// the machine.
std::string Utf16LE(std::u16string_view text) {
  std::string s;
  for (char16_t c : text) {
    s.push_back(static_cast<char>(c & 0xFF));
    s.push_back(static_cast<char>(c >> 8));
  }
  return s;
}

std::string Utf16BE(std::u16string_view text) {
  std::string s;
  for (char16_t c : text) {
    s.push_back(static_cast<char>(c >> 8));
    s.push_back(static_cast<char>(c & 0xFF));
  }
  return s;
}

TEST(TextEncoding, DetectsMarksAndSamples) {
  // Kinds seen here: 1 for 8-bit text, 2 and 3 for UTF-16 little and big endian, 5 for UTF-32 big
  // endian, 6 for a sample that fits none, 7 for too few bytes. FF FE 00 00 would also be the
  // UTF-32 little endian mark, but counts as UTF-16 with a mark of 2. Without a mark, UTF-16 is
  // recognised here when blanks or line ends occur; "abcd" has neither and gives 6.
  struct {
    const char* what;
    std::string bytes;
    int kind;
    int mark;
  } cases[] = {
      {"utf-8 mark", "\xEF\xBB\xBFx=1\n", 1, 3},
      {"utf-16le mark, rest not examined", std::string("\xFF\xFE\0\0", 4), 2, 2},
      {"utf-16be mark", std::string("\xFE\xFF\0a", 4), 3, 2},
      {"utf-32be mark", std::string("\0\0\xFE\xFF\0\0\0a", 8), 5, 4},
      {"three bytes", "abc", 7, 0},
      {"empty", "", 7, 0},
      {"ascii with CR LF", "1 2\r\n3 4\r\n", 1, 0},
      {"8-bit text",
       "Temp\xE9rature\t\xB0"
       "C\n",
       1, 0},
      {"utf-16le with blanks", Utf16LE(u"a b c\r\n"), 2, 0},
      {"utf-16be with blanks", Utf16BE(u"a b c\r\n"), 3, 0},
      {"utf-16 without blanks", Utf16LE(u"abcd"), 6, 0},
      {"binary", std::string("\x01\x02\x03\x04\x05", 5), 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.bytes);
    CTextEncoding encoding(in);
    EXPECT_EQ(encoding.GetKind(), c.kind);
    EXPECT_EQ(encoding.GetMarkLength(), c.mark);
    // The byte length includes the mark.
    EXPECT_EQ(encoding.GetByteLength(), static_cast<int64_t>(c.bytes.size()));
  }
}

TEST(TextEncoding, MeasuresFromThePositionAndRewindsAfterSampling) {
  std::istringstream in("skip" + Utf16LE(u"a b"));
  in.seekg(4);
  CTextEncoding encoding(in);
  EXPECT_EQ(encoding.GetKind(), 2);
  // Three units of two bytes; the four bytes of "skip" before the start are not counted.
  EXPECT_EQ(encoding.GetByteLength(), 6);
  EXPECT_EQ(in.tellg(), 4);

  // Only the first 2000 byte pairs are examined.
  std::istringstream late(std::string(4000, 'a') + "\x01");
  EXPECT_EQ(CTextEncoding(late).GetKind(), 1);

  std::istringstream bad("text");
  // A stream that has already failed cannot be sampled and gives the same kind as one that is too
  // short.
  bad.setstate(std::ios::failbit);
  EXPECT_EQ(CTextEncoding(bad).GetKind(), 7);
}

TEST(TextEncoding, NormalisesLineEnds) {
  struct {
    std::string in;
    std::string out;
  } bytes[] = {
      {"a\nb\rc", "a\r\nb\r\nc"}, {"x\r", "x\r\n"}, {"", ""}, {"a\r\nb\n\n", "a\r\nb\r\n\r\n"}, {"\r\r", "\r\n\r\n"},
  };
  for (const auto& c : bytes) {
    for (int kind : {0, 1}) {
      std::istringstream in(c.in);
      EXPECT_EQ(ReadEncodedText(in, kind), c.out) << kind;
    }
    // Widening char by char is enough, since these cases hold ASCII only.
    std::istringstream wide(Utf16LE(std::u16string(c.in.begin(), c.in.end())));
    EXPECT_EQ(ReadEncodedText(wide, 2), Utf16LE(std::u16string(c.out.begin(), c.out.end())));
  }
  // A UTF-16 unit whose low byte is a line feed is not a line end.
  std::istringstream wide(Utf16LE(u"\u010A"));
  EXPECT_EQ(ReadEncodedText(wide, 2), Utf16LE(u"\u010A"));
  std::istringstream other("a\nb");
  // Kind 3 is not read here and gives an empty text.
  EXPECT_EQ(ReadEncodedText(other, 3), "");
}

TEST(TextEncoding, DecodesBytes) {
  CStr out;
  ASSERT_TRUE(DecodeTextBytes(out, "caf\xE9 \x80", 0));
  EXPECT_EQ(out.Text(), u"caf\u00E9 \u20AC");
  ASSERT_TRUE(DecodeTextBytes(out, "caf\xC3\xA9 \xFF", 1));
  EXPECT_EQ(out.Text(), u"caf\u00E9 \uFFFD");
  // Five bytes make two units, "a" and the euro sign; the odd last byte "z" is dropped.
  ASSERT_TRUE(DecodeTextBytes(out, std::string("a\0\xAC\x20z", 5), 2));
  EXPECT_EQ(out.Text(), u"a\u20AC");
  ASSERT_TRUE(DecodeTextBytes(out, "", 0));
  EXPECT_TRUE(out.IsEmpty());

  out = u"kept";
  // Empty input is refused for kind 1, though kind 0 accepts it above; a refusal must leave the
  // output untouched.
  EXPECT_FALSE(DecodeTextBytes(out, "", 1));
  EXPECT_FALSE(DecodeTextBytes(out, "abc", 3));
  EXPECT_EQ(out.Text(), u"kept");
}

TEST(TextEncoding, FindsTextIgnoringCaseAfterTheFirstLetter) {
  std::istringstream in("Pressure: Relative  mmhg\nABSOLUTE\n");
  // The answer is the position just after the match: "Relative" starts at 10 and has 8 letters, so
  // 18.
  EXPECT_EQ(FindTextInStream(in, "relative", 0), 18);
  EXPECT_EQ(FindTextInStream(in, "mmHg", -1), 24);  // goes on from the current position
  EXPECT_EQ(FindTextInStream(in, "absolute", 0), 33);
  // An upper-case first letter matches only itself.
  EXPECT_EQ(FindTextInStream(in, "Absolute", 0), 33);
  EXPECT_EQ(FindTextInStream(in, "Mmhg", 0), -1);
  // A partial match at a candidate does not hide a later one that overlaps it.
  std::istringstream overlap("aab");
  EXPECT_EQ(FindWordInStream(overlap, "ab", 0), 3);

  EXPECT_EQ(FindTextInStream(in, "kPa", 0), -1);
  // Running to the end without a match must not leave the stream in an end or fail state, or the
  // next search could not start.
  EXPECT_TRUE(in.good());
  EXPECT_EQ(FindTextInStream(in, "Pressure", 0), 8);
}

TEST(TextEncoding, ParsesNumbersInTheCLocale) {
  double v = -1;
  // Leading blanks are skipped and the number ends at the first character that does not belong to
  // it.
  EXPECT_TRUE(ParseNumberC(" -1.5e2xyz", v));
  EXPECT_EQ(v, -150);
  EXPECT_FALSE(ParseNumber("abc", v));
  EXPECT_FALSE(ParseNumber(nullptr, v));

  struct {
    const char* line;
    bool ok;
    double x, y;
  } pairs[] = {
      {"1.5,2.5", true, 1.5, 2.5}, {"  3\t4\r", true, 3, 4}, {"5 ,, 6 7", true, 5, 6}, {"0.25 1e-3", true, 0.25, 0.001},
      {"1.5", false, 0, 0},        {"", false, 0, 0},        {"a 1", false, 0, 0},     {"1 b", false, 0, 0},
  };
  // A run of blanks, tabs and commas counts as one separator, so "5 ,, 6 7" gives 5 and 6, and
  // what follows the second number is ignored.
  for (const auto& c : pairs) {
    SCOPED_TRACE(c.line);
    double x = 0, y = 0;
    EXPECT_EQ(ParseNumberPair(c.line, x, y), c.ok);
    if (c.ok) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    }
  }
}

TEST(TextEncoding, ReadsNumberPairsUpToMaximumAndEnd) {
  const std::string table = "# header\n1 10\n2,20\nbad\n3\t30\n4 40";
  {
    std::istringstream in(table);
    std::vector<double> x, y;
    // Lines without two numbers are skipped, not treated as the end, and the last line counts
    // without a line feed.
    EXPECT_TRUE(ReadNumberPairs(in, x, y, 100));
    EXPECT_EQ(x, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(y, (std::vector<double>{10, 20, 30, 40}));
  }
  {
    std::istringstream in(table);
    std::vector<double> x, y;
    EXPECT_TRUE(ReadNumberPairs(in, x, y, 2));
    EXPECT_EQ(x, (std::vector<double>{1, 2}));
    // The reading stops right after the second pair: 9 bytes of header and two lines of 5 make 19.
    EXPECT_EQ(in.tellg(), 19);
  }
  {
    // The line "bad" passes position 20: the stream goes back after the last line taken.
    std::istringstream in(table);
    std::vector<double> x, y;
    EXPECT_TRUE(ReadNumberPairs(in, x, y, 100, 20));
    EXPECT_EQ(x, (std::vector<double>{1, 2}));
    EXPECT_EQ(in.tellg(), 19);
  }
  {
    // A long line is cut, not the end of the reading.
    std::istringstream in("5 6" + std::string(3000, ' ') + "\n7 8\n");
    std::vector<double> x, y;
    EXPECT_TRUE(ReadNumberPairs(in, x, y, 100));
    EXPECT_EQ(x, (std::vector<double>{5, 7}));
  }
  std::istringstream in(table);
  std::vector<double> x, y;
  // An end position of -2 is refused, although the table itself is readable.
  EXPECT_FALSE(ReadNumberPairs(in, x, y, 100, -2));
}

}  // namespace
