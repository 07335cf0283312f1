/*
 * Decides which characters an edit field accepts, from the class bits in its options. The
 * single-character test picks one class and applies its character set, with helpers for number and
 * path characters; the whole-text test runs it over each character and stops at the first one
 * refused.
 */
#include "ui/fields/EditFieldChars.h"

#include <string_view>

#include "platform/text/Locale.h"
#include "platform/text/Text.h"

namespace {

bool In(char16_t c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; }

// The locale's number characters (single UTF-16 units; others cannot be typed as one character).
bool IsLocaleNumberChar(char16_t c) {
  const char32_t point = platform::locale::RuntimeDecimalPoint();
  // A separator of 0 is not compared, since otherwise the character code 0 would count as a number
  // character.
  const char32_t sep = platform::locale::GetNumberPunct().thousandsSep;
  return c == point || (sep != 0 && c == sep) || c == u'+' || c == u'-';
}

bool IsDecimalChar(char16_t c) { return platform::text::IsAsciiDigit(c) || IsLocaleNumberChar(c) || In(c, u"+eEdD"); }

bool IsPathChar(char16_t c) {
  using namespace platform::text;
  return IsAlpha(c) || IsAsciiDigit(c) || IsSpace(c) || In(c, u".\\/:_-+=$'{}~!#&^[]%(),");
}

}  // namespace

bool IsCharAllowedForOptions(char16_t c, uint32_t options) {
  using namespace platform::text;
  // With no class bit set everything passes, even the double quote, so this test must stay ahead
  // of the next one.
  if ((options & kCharClassMask) == 0) return true;
  // Refused for every class, including free text and multi-line, whose own tests would let a
  // printable quote through.
  if (c == u'"') return false;
  if (options & kCharAlpha) return IsAlpha(c) || IsSpace(c) || IsPunct(c);
  if (options & kCharSignedInt) return IsAsciiDigit(c) || c == u'-' || c == u'+';
  if (options & kCharUnsignedInt) return IsAsciiDigit(c);
  if (options & kCharDecimal) return IsDecimalChar(c);
  if (options & kCharScientific) return IsDecimalChar(c) || c == u'e' || c == u'E';
  if (options & kCharHex) return IsHexDigit(c);
  if (options & kCharFreeText) return c >= 256 || IsPrint(c) || IsSpace(c);
  if (options & kCharMultiLine) return (IsPrint(c) || c == u'\n' || c == u'\r' || c == u'\t') && c != u'{' && c != u'}';
  if (options & kCharPath) return IsPathChar(c);
  if (options & kCharPathWildcards) return IsPathChar(c) || c == u'*' || c == u'?';
  // kCharFileName
  return IsAlpha(c) || IsAsciiDigit(c) || IsSpace(c) || In(c, u":_-+=$'{}~!#&^[]%(),");
}

bool HasInvalidCharForOptions(const CStr& text, uint32_t options) {
  // An empty text has nothing to refuse and gives false.
  for (char16_t c : text.View())
    if (!IsCharAllowedForOptions(c, options)) return true;
  return false;
}
