/*
 * Pins down the binary form of CStr byte by byte, then its searching, editing, narrow conversion
 * and comparison. The binary tests run over string streams: StrWritten captures what WriteBinary
 * puts out, and StrBytes spells out expected bytes or hand-made input for ReadBinary. Input that
 * cannot be read leaves the string as it was; an unknown start also leaves the stream in place,
 * while a cut or oversized record sets its fail state.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/text/Str.h"

namespace {

// Takes ints because values such as 0xE0 would be a narrowing error in a list of signed chars;
// zero bytes are kept too.
std::string StrBytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

std::string StrWritten(const CStr& s) {
  std::ostringstream out;
  s.WriteBinary(out);
  return out.str();
}

TEST(StrBinary, WritesCurrentLayout) {
  // The header is three bytes and a four-byte little-endian count of payload bytes. An empty text
  // has count 0 and no terminator, 7 bytes in all; "AB" counts its terminator, (2 + 1) * 2 = 6.
  EXPECT_EQ(StrWritten(CStr()), StrBytes({0xE0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(CStr().GetBinarySize(), 7u);
  std::string ab = StrWritten(CStr(u"AB"));
  EXPECT_EQ(ab, StrBytes({0xE0, 1, 0, 6, 0, 0, 0, 0x41, 0, 0x42, 0, 0, 0}));
  EXPECT_EQ(CStr(u"AB").GetBinarySize(), ab.size());
}

TEST(StrBinary, RoundTripsNonAsciiAndLongText) {
  std::u16string longText;
  for (int i = 0; i < 700000; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
  // Long texts are read in growing pieces: across the first, a middle and the largest ones.
  for (const CStr& original : {CStr(u"\u00C5ngstr\u00F6m \u03BC\U0001F600"), CStr(longText.substr(0, 2049)),
                               CStr(longText.substr(0, 3000)), CStr(longText)}) {
    std::istringstream in(StrWritten(original));
    CStr read;
    read.ReadBinary(in);
    EXPECT_EQ(read.Text(), original.Text()) << original.GetLength();
    // Nothing may be left over, so the terminator has to be consumed as well.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
  }
}

TEST(StrBinary, ReadsLayoutsAndStopsAtEmbeddedZero) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expect;
    std::streamoff consumed;
  };
  // The whole counted payload is consumed even when the text ends earlier: 7 + 8 = 15 for the
  // embedded zero. With an odd count of 3, the last byte is consumed but forms no character. The
  // old narrow count leaves out the terminator, so "abc" takes 4 + 4 + 3 + 1 = 12 bytes.
  const Case cases[] = {
      {"embedded zero", StrBytes({0xE0, 1, 0, 8, 0, 0, 0, 'x', 0, 0, 0, 'y', 0, 0, 0}), u"x", 15},
      {"odd count", StrBytes({0xE0, 1, 0, 3, 0, 0, 0, 'q', 0, 'r'}), u"q", 10},
      {"old narrow", StrBytes({0x68, 0x57, 0x76, 0x05, 3, 0, 0, 0, 'a', 'b', 'c', 0}), u"abc", 12},
      {"old narrow cp1252", StrBytes({0x68, 0x57, 0x76, 0x05, 1, 0, 0, 0, 0x80, 0}), u"\u20AC", 10},
      {"empty count", StrBytes({0xE0, 7, 0, 0, 0, 0, 0}), u"", 7},
  };
  for (const auto& c : cases) {
    // The tail shows an overrun: a reader taking one byte too many would end at the wrong
    // position.
    std::istringstream in(c.bytes + "tail");
    CStr s(u"before");
    s.ReadBinary(in);
    EXPECT_EQ(s.Text(), c.expect) << c.name;
    EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), c.consumed) << c.name;
  }
}

TEST(StrBinary, UnknownStartLeavesStringAndPosition) {
  std::istringstream in(StrBytes({0x41, 0x42, 0x43, 0x44, 0x45}));
  CStr s(u"keep");
  s.ReadBinary(in);
  EXPECT_EQ(s.Text(), u"keep");
  EXPECT_EQ(in.tellg(), 0);
  EXPECT_TRUE(in.good());
}

TEST(StrBinary, TruncatedOrOversizedCountFailsStream) {
  // The claimed sizes far exceed the bytes present, so the count alone must not decide the result.
  const std::string cases[] = {
      StrBytes({0xE0, 1}),                                              // header cut
      StrBytes({0xE0, 1, 0, 8, 0, 0, 0, 'a', 0}),                       // payload cut
      StrBytes({0xE0, 1, 0, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 0}),           // ~4 GiB claimed
      StrBytes({0x68, 0x57, 0x76, 0x05, 0xF0, 0xFF, 0xFF, 0x7F, 'a'}),  // 2 GiB narrow
  };
  for (const auto& bytes : cases) {
    std::istringstream in(bytes);
    CStr s(u"keep");
    s.ReadBinary(in);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(s.Text(), u"keep");
  }
}

TEST(StrBinary, PeekConsumesNothing) {
  std::istringstream in(StrBytes({0x68, 0x57, 0x76, 0x05, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(CStr::PeekWideMarker(in));
  EXPECT_TRUE(CStr::PeekNarrowMarker(in));
  EXPECT_EQ(in.tellg(), 0);
  CStr s;
  s.ReadNarrowChars(in, 0);
  EXPECT_EQ(in.tellg(), 0);
}

TEST(StrEdit, AccessAndSearch) {
  CStr s(u"abcdef");
  EXPECT_EQ(s.Mid(2).Text(), u"cdef");
  EXPECT_EQ(s.Mid(1, 2).Text(), u"bc");
  EXPECT_EQ(s.GetAt(-1), 0);
  EXPECT_EQ(s.GetAt(6), 0);
  // The second argument is the lowest index searched, for the reverse search too: in "abab" the
  // last "a" at or after 1 is at 2, and from 3 on there is none.
  EXPECT_EQ(s.FindChar(u'd', 1), 3);
  EXPECT_EQ(CStr(u"abab").ReverseFindFrom(u'a', 1), 2);
  EXPECT_EQ(CStr(u"abab").ReverseFindFrom(u'a', 3), -1);
  EXPECT_EQ(CStr(u"abab").FindLastText(nullptr, 0), -1);
  EXPECT_EQ(CStr(u"abab").FindLast(CStr(u"ab"), 4), -1);
  char16_t buffer[8];
  EXPECT_EQ(s.CopyTo(buffer, 3), 3);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  // A length of -1 copies the whole text; six characters and the terminator fit the eight places.
  EXPECT_EQ(s.CopyTo(buffer, -1), 6);
  EXPECT_EQ(s.CopyTo(nullptr, 3), 0);
  EXPECT_TRUE(CStr(u" \t\r\n").IsBlank());
}

TEST(StrEdit, ReplaceAndRemoveLoops) {
  CStr a(u"aaaa");
  EXPECT_EQ(a.ReplaceCharFrom(u'a', u'b', 2), 4);
  EXPECT_EQ(a.Text(), u"aabb");
  CStr b(u"aabb");
  // Removal repeats on its own result: "aabb" becomes "ab", then nothing.
  b.RemoveAll(CStr(u"ab"));
  EXPECT_EQ(b.Text(), u"");
  CStr c(u"x..y");
  EXPECT_EQ(c.ReplaceUntilGone(CStr(u".."), CStr(u".")), 1);
  EXPECT_EQ(c.Text(), u"x.y");
  CStr d(u"x....y");
  // The result counts passes, not replacements: "...." becomes ".." in the first pass and "." in
  // the second.
  EXPECT_EQ(d.ReplaceUntilGone(CStr(u".."), CStr(u".")), 2);
  EXPECT_EQ(d.Text(), u"x.y");
  EXPECT_EQ(CStr(u"abc").ReplaceFrom(CStr(u"z"), CStr(u"y"), 0), -1);
  EXPECT_EQ(CStr().ReplaceCharUntilGone(u'a', u'b'), -1);
  CStr e(u"hello");
  EXPECT_EQ(e.RemoveFirst(CStr(u"l"), 0), 4);
  EXPECT_EQ(e.RemoveFirst(CStr(), 0), 0);
  CStr f(u"line  \r\n\r\n");
  // Only the line end characters go, both pairs of them; the blanks before them stay.
  f.TrimLineEnd();
  EXPECT_EQ(f.Text(), u"line  ");
  CStr g(u"x");
  // The separator is added only between two non-empty texts, so joining an empty one changes
  // nothing.
  g.AppendJoined(CStr(u", "), CStr(u"y")).AppendJoined(CStr(u", "), CStr());
  EXPECT_EQ(g.Text(), u"x, y");
  EXPECT_EQ(CStr().AppendJoined(CStr(u", "), CStr(u"y")).Text(), u"y");
  EXPECT_EQ(CStr(u"ab").InsertText(1, nullptr), -1);
}

TEST(StrAnsi, NarrowCopyIsMadeOnDemandAndNotCopied) {
  CStr s(u"caf\u00E9 \u20AC \u4E2D");
  // The narrow text is Windows-1252: the euro sign has the code 80 there, and the Chinese
  // character has none and becomes "?".
  EXPECT_STREQ(s.GetAnsi(), "caf\xE9 \x80 ?");
  CStr copy(s);
  CStr other;
  other = s;
  // A copy starts without a narrow text of its own: converting it again gives the same bytes.
  EXPECT_STREQ(copy.GetAnsi(), s.GetAnsi());
  CStr fromAnsi;
  // The length 3 stops before "zz"; 93 and 94 are the curly quotes of Windows-1252.
  fromAnsi.AssignAnsiRange("\x93q\x94zz", 3);
  EXPECT_EQ(fromAnsi.Text(), u"\u201Cq\u201D");
}

TEST(StrCompare, NullTextsAndCase) {
  CStr s(u"Abc");
  // A null text compares as different from a string instead of being read.
  EXPECT_EQ(s.CompareText(nullptr), -1);
  EXPECT_FALSE(s.IsEqualText(nullptr));
  EXPECT_TRUE(s.IsNotEqualText(nullptr));
  EXPECT_EQ(s.CompareNoCase(CStr(u"aBC")), 0);
  EXPECT_LT(CStr(u"a").Compare(CStr(u"b")), 0);
  EXPECT_TRUE(CStr(u"abc").MakeUpper().IsEqualText(u"ABC"));
}

}  // namespace
