#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "platform/text/Text.h"

namespace {

using platform::text::IsSpace;
using platform::text::Utf16ToUtf8;
using platform::text::Utf8ToUtf16;

// ICU's own conversion, with the replacement character for what is not valid.
std::u16string IcuFromUtf8(std::string_view utf8) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return std::u16string(u.getBuffer(), static_cast<size_t>(u.length()));
}

std::string IcuToUtf8(std::u16string_view utf16) {
  std::string out;
  icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(out);
  return out;
}

// Plain ASCII (with a NUL inside), text beside ASCII, and the faults: a cut sequence, a stray continuation byte,
// an overlong form; on the UTF-16 side a lone surrogate.
TEST(TextConversion, BothDirectionsAgreeWithIcuOnAsciiAndOnTheRest) {
  const std::string_view utf8Cases[] = {
      "",
      "C:/Harvelle/aldrane.ini",
      std::string_view("a\0b", 3),
      "\x7F key = value\t\r\n",
      "P/P\xE2\x82\x80 \xC3\xA9",
      "cut \xE2\x82",
      "stray \x80 byte",
      "overlong \xC0\xAF",
      "\xF0\x9F\x98\x80 outside the plane",
  };
  for (std::string_view utf8 : utf8Cases) {
    bool ok = false;
    EXPECT_EQ(Utf8ToUtf16(utf8, &ok), IcuFromUtf8(utf8)) << utf8;
    const bool valid = IcuToUtf8(IcuFromUtf8(utf8)) == utf8;
    EXPECT_EQ(ok, valid) << utf8;
    EXPECT_EQ(platform::text::Utf8IsValid(utf8), valid) << utf8;
  }
  const std::u16string_view utf16Cases[] = {
      u"",
      u"C:/Harvelle/aldrane.ini",
      std::u16string_view(u"a\0b", 3),
      u"\x7F\x80",
      u"P/P\x2080 \xE9",
      u"lone \xD800 surrogate",
      u"\xD83D\xDE00",
  };
  for (std::u16string_view utf16 : utf16Cases) EXPECT_EQ(Utf16ToUtf8(utf16), IcuToUtf8(utf16));
}

// Every unit: the spaces are ICU's, with the vertical tab.
TEST(TextConversion, IsSpaceIsIcusSpaceOnEveryUnit) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const bool expected = u_isspace(static_cast<UChar32>(c)) || c == 0x0B;
    ASSERT_EQ(IsSpace(static_cast<char16_t>(c)), expected) << static_cast<unsigned>(c);
  }
}

}  // namespace
