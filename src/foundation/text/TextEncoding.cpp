/*
 * Turns a byte stream of unknown encoding into text or numbers. CTextEncoding classifies the
 * stream, and its kind numbers 0 to 2 are also the ones that NormaliseLineEnds and DecodeTextBytes
 * act on. For tables, ReadNumberPairs cuts the stream into lines and passes each through
 * ParseNumberPair to ParseNumber. Detection, search and table reading move the stream's position
 * and need a seekable stream; much of the care here goes into clearing its state before seeking.
 */
#include "foundation/text/TextEncoding.h"

#include <cstring>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace NDataImport {

namespace {

// Zero counts as a control byte, so Latin text in UTF-16 is noticed by its zero halves.
bool IsControlByte(unsigned char b) { return b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }

}  // namespace

CTextEncoding::CTextEncoding(std::istream& in) {
  // An early return leaves the kind at Unreadable.
  if (!in.good()) return;
  std::streampos start = in.tellg();
  if (start < 0) return;
  in.seekg(0, std::ios::end);
  std::streampos end = in.tellg();
  in.seekg(start);
  if (end < start || !in.good()) return;
  m_byteLength = static_cast<int64_t>(end - start);

  unsigned char head[4];
  in.read(reinterpret_cast<char*>(head), 4);
  // With fewer than four bytes the kind stays Unreadable, although the byte length is already set.
  if (in.gcount() < 4) return;
  // When a mark is found the stream stays four bytes past the start, so a caller must seek to the
  // start plus GetMarkLength() to reach the text.
  if (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    m_kind = Utf8;
    m_markLength = 3;
    return;
  }
  if (head[0] == 0xFF && head[1] == 0xFE) {
    m_kind = Utf16LE;
    m_markLength = 2;
    return;
  }
  if (head[0] == 0xFE && head[1] == 0xFF) {
    m_kind = Utf16BE;
    m_markLength = 2;
    return;
  }
  if (head[0] == 0 && head[1] == 0 && head[2] == 0xFE && head[3] == 0xFF) {
    m_kind = Utf32BE;
    m_markLength = 4;
    return;
  }

  // No mark: look at a sample of byte pairs, then put the stream back at the start.
  in.seekg(start);
  std::string sample(2 * kSamplePairs, '\0');
  in.read(sample.data(), static_cast<std::streamsize>(sample.size()));
  size_t pairs = static_cast<size_t>(in.gcount()) / 2;
  // A file shorter than the sample has set the end and fail bits, and seekg does nothing while the
  // fail bit is set.
  in.clear();
  in.seekg(start);
  bool control = false;
  int littleBlanks = 0, bigBlanks = 0;
  for (size_t i = 0; i < pairs; ++i) {
    auto a = static_cast<unsigned char>(sample[2 * i]);
    auto b = static_cast<unsigned char>(sample[2 * i + 1]);
    if (IsControlByte(a) || IsControlByte(b)) control = true;
    // A blank is 20 00 in little-endian and 00 20 in big-endian units. "A B" as 41 00 20 00 42 00
    // sets control through its zeros and counts one little blank, giving Utf16LE.
    if (a == 0x20 && b == 0) ++littleBlanks;
    if (a == 0 && b == 0x20) ++bigBlanks;
  }
  if (!control)
    m_kind = Utf8;
  else if (littleBlanks > 0 && bigBlanks == 0)
    m_kind = Utf16LE;
  else if (littleBlanks == 0 && bigBlanks > 0)
    m_kind = Utf16BE;
  else
    m_kind = Binary;
}

}  // namespace NDataImport

// Looks back one character, so CR LF passes unchanged while a lone LF or CR is completed:
// "a\nb\rc" becomes "a\r\nb\r\nc".
void NormaliseLineEnds(std::ostream& out, std::istream& in, int kind) {
  if (kind == 0 || kind == 1) {
    char previous = 0;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
      char c = *it;
      if (c == '\n' && previous != '\r') out.put('\r');
      // A second CR also comes here, so CR CR gives two line ends. A CR that ends the input is
      // completed after the loop.
      if (c != '\n' && previous == '\r') out.put('\n');
      out.put(c);
      previous = c;
    }
    if (previous == '\r') out.put('\n');
  } else if (kind == 2) {
    auto put = [&out](char16_t u) {
      out.put(static_cast<char>(u & 0xFF));
      out.put(static_cast<char>(u >> 8));
    };
    // Compares whole units because a byte 0A may be half of another character: U+010A is stored as
    // 0A 01.
    char16_t previous = 0;
    char unit[2];
    while (in.read(unit, 2)) {
      auto c = static_cast<char16_t>(static_cast<unsigned char>(unit[0]) | static_cast<unsigned char>(unit[1]) << 8);
      if (c == u'\n' && previous != u'\r') put(u'\r');
      if (c != u'\n' && previous == u'\r') put(u'\n');
      put(c);
      previous = c;
    }
    if (previous == u'\r') put(u'\n');
    if (in.gcount() == 1) out.put(unit[0]);  // a trailing odd byte is kept as it is
  }
}

std::string ReadEncodedText(std::istream& in, int kind) {
  std::ostringstream out;
  NormaliseLineEnds(out, in, kind);
  return std::move(out).str();
}

bool DecodeTextBytes(CStr& out, std::string_view bytes, int mode) {
  switch (mode) {
    case 0: out = CStr::FromAnsi(bytes); return true;
    case 1:
      if (bytes.empty()) return false;
      out = CStr::FromUtf8(bytes);
      return true;
    case 2: {
      // The halved size drops an odd last byte. A mark is not removed: FF FE would become U+FEFF
      // in the text.
      std::u16string text(bytes.size() / 2, u'\0');
      for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
      out = CStr(std::move(text));
      return true;
    }
    default: return false;
  }
}

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::streamoff FindTextInStream(std::istream& in, const char* text, std::streamoff start) {
  if (start != -1) {
    in.clear();
    in.seekg(start);
  }
  if (text == nullptr || !in.good()) {
    in.clear();
    return -1;
  }
  size_t length = std::strlen(text);
  if (length == 0) return in.tellg();
  char first = text[0];
  char firstUpper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    if (c != static_cast<unsigned char>(first) && c != static_cast<unsigned char>(firstUpper)) continue;
    // Remembered so that a failed match resumes one character later. Searching "aab" in "aaab"
    // fails from the first a, then succeeds from the second and returns 4.
    std::streampos after = in.tellg();
    size_t i = 1;
    for (; i < length; ++i) {
      int d = in.get();
      if (d == std::char_traits<char>::eof() || LowerAscii(static_cast<char>(d)) != LowerAscii(text[i])) break;
    }
    if (i == length) return in.tellg();
    // The mismatch may have been the end of the stream, which would block the seek.
    in.clear();
    in.seekg(after);
  }
  in.clear();
  return -1;
}

bool ParseNumber(const char* text, double& value) {
  if (text == nullptr) return false;
  std::istringstream in(text);
  // Keeps the decimal sign a point whatever the global locale is; "1,5" therefore reads as 1.
  in.imbue(std::locale::classic());
  in >> value;
  return !in.fail();
}

bool ParseNumberPair(const char* text, double& x, double& y) {
  if (text == nullptr) return false;
  static constexpr std::string_view kSeparators = " ,\t\n";
  std::string_view rest(text);
  std::string pieces[2];
  int found = 0;
  while (found < 2) {
    // Skips a whole run of separators, so "1.5, 2" gives "1.5" and "2". A CR is no separator; at
    // the end of a piece ParseNumber ignores it.
    size_t begin = rest.find_first_not_of(kSeparators);
    if (begin == std::string_view::npos) break;
    size_t end = rest.find_first_of(kSeparators, begin);
    pieces[found++] = std::string(rest.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end);
  }
  // If only the second piece fails, x has already been overwritten.
  return found == 2 && ParseNumber(pieces[0].c_str(), x) && ParseNumber(pieces[1].c_str(), y);
}

namespace {

// The stream position; also at the end of the stream, whose state is kept.
std::streamoff PositionOf(std::istream& in) {
  std::ios::iostate state = in.rdstate();
  // tellg returns -1 while the fail bit is set, as it is after a last line without a line feed.
  in.clear();
  std::streamoff pos = in.tellg();
  in.setstate(state);
  return pos;
}

}  // namespace

bool ReadNumberPairs(std::istream& in, std::vector<double>& x, std::vector<double>& y, int maximum,
                     std::streamoff end) {
  std::streamoff taken = in.tellg();
  if (taken < 0 || end < -1) return false;
  std::string line;
  // The maximum applies to the size of x, so pairs already in the vector count towards it.
  while (in.good() && static_cast<int64_t>(x.size()) < maximum) {
    line.clear();
    for (int c; (c = in.get()) != std::char_traits<char>::eof() && c != '\n';)
      if (line.size() < static_cast<size_t>(kNumberLineLength)) line.push_back(static_cast<char>(c));
    double a, b;
    if (ParseNumberPair(line.c_str(), a, b)) {
      x.push_back(a);
      y.push_back(b);
      taken = PositionOf(in);
    }
    // The line that passes the end has already been parsed. If it held a pair, the pair is kept
    // and the stream stays after it; if not, the stream goes back to the end of the last pair.
    if (end != -1 && PositionOf(in) > end) {
      in.clear();
      in.seekg(taken);
      return true;
    }
  }
  return true;
}
