// Input character classes of edit fields: which characters a field with given options accepts.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"

// Option bits of edit fields. The class bits are tested in the order below; the first one set decides.
enum EEditFieldOption : uint32_t {
  kCharAlpha = 0x1,            // letters, white space, punctuation
  kCharSignedInt = 0x2,        // digits, - and +
  kCharUnsignedInt = 0x4,      // digits
  kCharDecimal = 0x8,          // digits, the locale's number punctuation and "+eEdD"
  kCharScientific = 0x80,      // the decimal class and "eE"
  kCharHex = 0x10,             // hexadecimal digits
  kCharFreeText = 0x20,        // printable characters, blanks and every code of 256 or more
  kCharMultiLine = 0x40,       // printable characters, line feed, carriage return and tab, not { or }
  kCharPath = 0x100,           // file path
  kCharPathWildcards = 0x200,  // file path with * and ?
  kCharFileName = 0x400,       // file name without folder
  kCharClassMask = 0x7FF,
  kEmptyAllowed = 0x10000,
  kUpperCase = 0x20000,
  kLowerCase = 0x40000,
  kDefaultTextOptions = kCharFreeText | kEmptyAllowed,
};

// Whether a field with the options accepts the character. The locale characters of the decimal class
// are read from the run-time number settings at each call.
bool IsCharAllowedForOptions(char16_t c, uint32_t options);

// Whether some character of the text is refused.
bool HasInvalidCharForOptions(const CStr& text, uint32_t options);
