// Reading text files that users supply: encoding detection, line-end normalising, decoding, and
// the number readers and text search of the plain-text tables.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Str.h"

namespace NDataImport {

// Recognises the encoding of the bytes from the stream's position to its end by the byte-order
// mark or, without one, by a sample of the bytes.
class CTextEncoding {
 public:
  enum EKind : int32_t {
    Ansi = 0,  // decoding mode only; detection gives Utf8 for 8-bit text
    Utf8 = 1,
    Utf16LE = 2,
    Utf16BE = 3,
    Utf32BE = 5,
    Binary = 6,
    Unreadable = 7,
  };
  static constexpr int kSamplePairs = 2000;

  explicit CTextEncoding(std::istream& in);
  virtual ~CTextEncoding() = default;

  int32_t GetKind() const { return m_kind; }
  int64_t GetByteLength() const { return m_byteLength; }
  int64_t GetMarkLength() const { return m_markLength; }

 private:
  int32_t m_kind = Unreadable;
  int64_t m_byteLength = 0;
  int64_t m_markLength = 0;
};

}  // namespace NDataImport

// Copies the input to the output with every line end written as CR LF: bytes for kinds 0 and 1,
// 16-bit little-endian units for kind 2; nothing for other kinds.
void NormaliseLineEnds(std::ostream& out, std::istream& in, int kind);

// Decodes bytes: mode 0 ANSI code page, 1 UTF-8 (invalid sequences become U+FFFD), 2 UTF-16LE
// (a trailing odd byte is dropped). False for another mode and for an empty UTF-8 text; the output
// is then left as it was.
bool DecodeTextBytes(CStr& out, std::string_view bytes, int mode);

// From the start position (the current one for -1), the position just after the next occurrence of
// the narrow text, or -1 (with the stream's state cleared) when there is none. The first character
// matches in its own case or, for a lower-case ASCII letter, in upper case; the rest ignore case.
std::streamoff FindTextInStream(std::istream& in, const char* text, std::streamoff start = -1);

// Reads a double in the classic "C" locale from the start of the text; trailing characters are
// allowed. False for a null text or when no number is read.
bool ParseNumber(const char* text, double& value);
// Splits the text at blanks, commas, tabs and line feeds and reads its first two pieces.
bool ParseNumberPair(const char* text, double& x, double& y);

// Appends the number pairs of the lines (at most kNumberLineLength characters of a line are read,
// the rest of a longer line is skipped) while the stream is good and fewer than the maximum were
// taken. With an end position, reading stops at the first line that passes it and the stream is put
// back after the last line taken. False only for a negative stream position or an end below -1.
constexpr int kNumberLineLength = 1000;
bool ReadNumberPairs(std::istream& in, std::vector<double>& x, std::vector<double>& y, int maximum,
                     std::streamoff end = -1);

// Call shapes used by other parts of the program.
inline std::streamoff FindWordInStream(std::istream& in, const char* word, std::streamoff start = -1) {
  return FindTextInStream(in, word, start);
}
inline bool ParseNumberC(const char* text, double& value) { return ParseNumber(text, value); }
inline bool DecodeEncodedText(CStr& out, std::string_view bytes, int kind) { return DecodeTextBytes(out, bytes, kind); }
// The stream's characters with normalised line ends, as bytes.
std::string ReadEncodedText(std::istream& in, int kind);
