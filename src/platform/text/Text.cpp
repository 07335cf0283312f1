/*
 * Converts text between UTF-8, UTF-16, Windows-1252 and wide strings, and compares, recases and
 * classifies UTF-16 text. The UTF-8 conversions try a plain ASCII copy before turning to ICU.
 * Collate and MapCase ask the C run-time for its current locale on each call: a POSIX locale gets
 * ASCII rules, another one gets ICU's rules for that language. Collate shares one cached collator
 * under a mutex and falls back to comparing units when ICU fails.
 */
#include "platform/text/Text.h"

#include <clocale>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace platform::text {

namespace {

// Windows-1252 bytes 0x80-0x9F; the five undefined bytes map to the C1 code points.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80-0x9F the code page matches the first 256 code points, so only that range needs the
// table: U+20AC is entry 0 and gives byte 0x80. A character without a byte becomes '?'.
char ToAnsiChar(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// The prefix test also catches names such as "C.UTF-8".
bool IsPosixLocale(const char* name) {
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
         std::strncmp(name, "C.", 2) == 0;
}

// ICU locale id from a C runtime locale name such as "de_DE.UTF-8@euro".
std::string IcuLocaleName(const char* name) {
  std::string s(name);
  // Cuts at whichever mark comes first, so both encoding and modifier go and "de_DE" is left.
  auto cut = s.find_first_of(".@");
  if (cut != std::string::npos) s.erase(cut);
  return s;
}

// The name is the run-time locale the collator was built for. A null collator makes the next
// Collate try to build one again.
struct CollatorCache {
  std::mutex mutex;
  std::string name;
  std::unique_ptr<icu::Collator> collator;
};

CollatorCache& Cache() {
  static CollatorCache cache;
  return cache;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Orders by unit value, with a text before any longer one it begins: "ab" comes before "abc".
// Ignoring case folds ASCII letters only.
int CompareUnits(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (ignoreCase) {
      // Folding to lower case affects order too: '_' lies between the two cases, so it sorts
      // before every letter here.
      if (x >= u'A' && x <= u'Z') x = x - u'A' + u'a';
      if (y >= u'A' && y <= u'Z') y = y - u'A' + u'a';
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Copies text of ASCII units alone unit for unit into out; false (out undefined) at the first unit that is not.
template <typename From, typename To>
bool WidenAscii(std::basic_string_view<From> in, std::basic_string<To>& out) {
  out.resize(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    // Plain char may be signed; without the unsigned type a byte such as 0xC3 would be negative
    // and pass as ASCII.
    const auto unit = static_cast<std::make_unsigned_t<From>>(in[i]);
    if (unit >= 0x80) return false;
    out[i] = static_cast<To>(unit);
  }
  return true;
}

}  // namespace

// ASCII text, nearly every path and setting, converts unit for unit without the converter.
std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok) {
  if (std::u16string ascii; WidenAscii(utf8, ascii)) {
    if (ok) *ok = true;
    return ascii;
  }
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes; the extra one leaves room for a
  // terminator.
  out.resize(utf8.size() + 1);
  int32_t length = 0;
  int32_t substitutions = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, &substitutions, &status);
  // Invalid sequences are replaced, and then the text was not valid UTF-8.
  if (ok) *ok = U_SUCCESS(status) && substitutions == 0;
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  }
  // Trims the spare room, or gives an empty text when the conversion failed.
  out.resize(U_SUCCESS(status) ? length : 0);
  return out;
}

bool Utf8IsValid(std::string_view utf8) {
  bool ok = false;
  Utf8ToUtf16(utf8, &ok);
  return ok;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  if (std::string ascii; WidenAscii(utf16, ascii)) return ascii;
  std::string out;
  // The false says the text need not be zero-terminated. The object only borrows the units, so
  // utf16 must stay alive through this statement.
  icu::UnicodeString(false, utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(out);
  return out;
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  // The unsigned loop variable keeps the table index within 0 to 31.
  for (unsigned char c : ansi) out.push_back(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<char16_t>(c));
  return out;
}

std::string Utf16ToAnsi(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char16_t c = utf16[i];
    // A surrogate pair is one character outside the code page.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) ++i;
    // For a pair, c still holds the high surrogate, so the whole character yields a single '?'.
    out.push_back(ToAnsiChar(c));
  }
  return out;
}

std::wstring Utf16ToWide(std::u16string_view utf16) {
  std::wstring out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate
      // skips this branch and passes through unchanged.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

std::u16string WideToUtf16(std::wstring_view wide) {
  std::u16string out;
  out.reserve(wide.size());
  for (wchar_t w : wide) {
    auto c = static_cast<char32_t>(w);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // The reverse of Utf16ToWide: 0x1F600 leaves 0xF600, whose high part 0x3D gives D83D and low
      // part 0x200 gives DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(c > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(c));
    }
  }
  return out;
}

int Collate(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
  // A null locale argument only queries the name and changes nothing.
  const char* name = std::setlocale(LC_COLLATE, nullptr);
  if (IsPosixLocale(name)) return CompareUnits(a, b, ignoreCase);
  CollatorCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  // The collator is rebuilt only when the locale name has changed since the last call, or when
  // none could be built.
  if (!cache.collator || cache.name != name) {
    UErrorCode status = U_ZERO_ERROR;
    cache.collator.reset(icu::Collator::createInstance(icu::Locale(IcuLocaleName(name).c_str()), status));
    cache.name = name;
    if (U_FAILURE(status)) cache.collator.reset();
  }
  if (!cache.collator) return CompareUnits(a, b, ignoreCase);
  // Set on each call because callers with either choice share the collator. Secondary strength
  // ignores case but still tells accents apart. This changes the collator, so the lock must cover
  // the comparison as well.
  cache.collator->setStrength(ignoreCase ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
  UErrorCode status = U_ZERO_ERROR;
  auto r = cache.collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                                   status);
  if (U_FAILURE(status)) return CompareUnits(a, b, ignoreCase);
  // ICU can call different spellings equal, such as U+00E9 and e with U+0301. Comparing units
  // breaks the tie, so a case-sensitive 0 means identical texts.
  if (r == UCOL_EQUAL && !ignoreCase) return Sign(CompareUnits(a, b, false));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

namespace {
// Follows LC_CTYPE, whereas Collate follows LC_COLLATE. Under ICU's rules the length may change: a
// German sharp s becomes "SS" in upper case.
std::u16string MapCase(std::u16string_view text, bool upper) {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  if (IsPosixLocale(name)) {
    std::u16string out(text);
    for (auto& c : out) {
      if (upper && c >= u'a' && c <= u'z') c = c - u'a' + u'A';
      if (!upper && c >= u'A' && c <= u'Z') c = c - u'A' + u'a';
    }
    return out;
  }
  // Borrows the caller's units; ICU copies them before changing anything, so text itself is not
  // modified.
  icu::UnicodeString s(false, text.data(), static_cast<int32_t>(text.size()));
  icu::Locale locale(IcuLocaleName(name).c_str());
  if (upper)
    s.toUpper(locale);
  else
    s.toLower(locale);
  // The buffer need not be zero-terminated, hence the explicit length.
  return std::u16string(s.getBuffer(), s.length());
}
}  // namespace

std::u16string ToUpper(std::u16string_view text) { return MapCase(text, true); }
std::u16string ToLower(std::u16string_view text) { return MapCase(text, false); }

bool IsSpace(char16_t c) {
  // The ASCII spaces: tab to carriage return, the four separators and the blank.
  if (c < 0x80) return c == u' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  // Beyond ASCII this follows Unicode, so a no-break space (U+00A0) counts as a space.
  return u_isspace(c);
}

// These tests see one unit at a time, so half of a surrogate pair is never a letter.
bool IsAlpha(char16_t c) { return u_isalpha(c); }
// Unicode classes '$', '+' and '<' as symbols, not punctuation; the second test adds such ASCII
// characters, as the C library's ispunct does.
bool IsPunct(char16_t c) { return u_ispunct(c) || (c < 0x80 && u_isgraph(c) && !u_isalnum(c)); }
bool IsPrint(char16_t c) { return c == u' ' || (u_isprint(c) && !u_iscntrl(c)); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

}  // namespace platform::text
