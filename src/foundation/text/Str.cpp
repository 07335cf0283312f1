/*
 * Implements CStr, a UTF-16 text that is edited in place, searched, collated and stored in a
 * binary stream form. Methods that change m_text call Changed() afterwards; keep that pairing in
 * new ones. Positions and lengths are counted in UTF-16 code units, not characters. Writing
 * produces only the wide stream form, while ReadBinary also accepts a narrow one, telling them
 * apart by their first bytes. Character conversion, case mapping and collation are left to
 * platform::text.
 */
#include "foundation/text/Str.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <vector>

#include <boost/format.hpp>

#include "platform/resources/Resources.h"
#include "platform/text/Text.h"

namespace {

// Low byte first, whatever the byte order of the machine: 0x0102 goes out as 02 01.
void WriteU16(std::ostream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void WriteU32(std::ostream& out, uint32_t v) {
  char b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  out.write(b, 4);
}

bool ReadBytes(std::istream& in, void* data, size_t n) {
  in.read(static_cast<char*>(data), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

uint32_t LoadU32(const unsigned char* b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// Reads count bytes in pieces that grow from 4 KB as far as 1 MB, each no larger than what was read
// before it, so that a count larger than the stream holds fails the stream before it allocates (and
// clears) more than about twice what was read.
bool ReadBounded(std::istream& in, std::vector<char>& out, uint64_t count) {
  constexpr uint64_t kFirstPiece = 1 << 12;
  constexpr uint64_t kLargestPiece = 1 << 20;
  out.clear();
  while (out.size() < count) {
    // For a count of 10000 the pieces are 4096, 4096 and 1808 bytes; a longer read goes on with
    // 8192, 16384 and so on.
    const uint64_t grown = std::clamp<uint64_t>(out.size(), kFirstPiece, kLargestPiece);
    size_t piece = static_cast<size_t>(std::min<uint64_t>(grown, count - out.size()));
    size_t old = out.size();
    out.resize(old + piece);
    if (!ReadBytes(in, out.data() + old, piece)) {
      // The bytes that did arrive are kept, which ReadNarrowChars relies on for a short stream.
      out.resize(old + static_cast<size_t>(in.gcount()));
      return false;
    }
  }
  return true;
}

}  // namespace

CStr CStr::CStrFromId(uint32_t id) {
  CStr s;
  s.LoadString(id);
  return s;
}

CStr CStr::FromUtf8(std::string_view utf8) { return CStr(platform::text::Utf8ToUtf16(utf8)); }
CStr CStr::FromAnsi(std::string_view ansi) { return CStr(platform::text::AnsiToUtf16(ansi)); }

CStr& CStr::operator=(CStr&& other) noexcept {
  m_text = std::move(other.m_text);
  Changed();
  return *this;
}

CStr& CStr::Assign(const CStr& other) {
  if (this != &other) m_text = other.m_text;
  Changed();
  return *this;
}

CStr& CStr::AssignText(const char16_t* text) {
  if (text)
    m_text.assign(text);
  else
    m_text.clear();
  Changed();
  return *this;
}

CStr& CStr::AssignAnsi(const char* text) {
  m_text = text ? platform::text::AnsiToUtf16(text) : std::u16string();
  Changed();
  return *this;
}

CStr& CStr::AssignAnsiString(const std::string& text) {
  // The narrow text ends at its first zero byte, as a terminated C string would.
  return AssignAnsi(text.c_str());
}

CStr& CStr::AssignAnsiRange(const char* text, int count) {
  if (!text || count <= 0)
    m_text.clear();
  else
    m_text = platform::text::AnsiToUtf16(std::string_view(text, static_cast<size_t>(count)));
  Changed();
  return *this;
}

CStr& CStr::AssignFormat(const CFormatter& format) {
  try {
    // The formatting and the conversion finish before m_text is assigned, so an exception from
    // them leaves the old text in place.
    m_text = platform::text::WideToUtf16(format.str());
    Changed();
  } catch (...) {
  }
  return *this;
}

CStr& CStr::Wipe() {
  // The whole buffer: a text that was shortened still holds its old characters behind the new end.
  m_text.resize(m_text.capacity());
  // Writing through volatile keeps the compiler from dropping stores to memory that is cleared
  // right after.
  volatile char16_t* units = m_text.data();
  for (size_t i = 0; i < m_text.size(); ++i) units[i] = 0;
  m_ansi.resize(m_ansi.capacity());
  volatile char* narrow = m_ansi.data();
  for (size_t i = 0; i < m_ansi.size(); ++i) narrow[i] = 0;
  return Empty();
}

CStr& CStr::Empty() {
  m_text.clear();
  Changed();
  return *this;
}

CStr& CStr::LoadString(uint32_t id) {
  // When no string is found for the id, the current text stays as it was.
  if (auto text = platform::resources::String(id)) {
    m_text = std::move(*text);
    Changed();
  }
  return *this;
}

CStr& CStr::Append(const CStr& other) {
  m_text += other.m_text;
  Changed();
  return *this;
}

CStr& CStr::AppendText(const char16_t* text) {
  if (text) m_text += text;
  Changed();
  return *this;
}

// Appends the units from text up to, but not including, end. With a null end, or one that lies
// before text, the source is taken as zero-terminated and appended whole.
CStr& CStr::AppendRange(const char16_t* text, const char16_t* end) {
  if (text) {
    if (end && end >= text)
      m_text.append(text, static_cast<size_t>(end - text));
    else
      m_text += text;
  }
  Changed();
  return *this;
}

CStr& CStr::AppendChar(char16_t c) {
  m_text.push_back(c);
  Changed();
  return *this;
}

CStr& CStr::AppendChars(char16_t c, int count) {
  if (count > 0) m_text.append(static_cast<size_t>(count), c);
  Changed();
  return *this;
}

CStr& CStr::AppendFormat(const CFormatter& format) {
  try {
    m_text += platform::text::WideToUtf16(format.str());
    Changed();
  } catch (...) {
  }
  return *this;
}

// The separator goes in only between two non-empty texts: "a" and "b" with ", " give "a, b", while
// an empty text and "b" give just "b".
CStr& CStr::AppendJoined(const CStr& separator, const CStr& second) {
  if (second.IsEmpty()) return *this;
  if (!IsEmpty()) m_text += separator.m_text;
  m_text += second.m_text;
  Changed();
  return *this;
}

CStr CStr::Concat(const CStr& other) const { return CStr(m_text + other.m_text); }

CStr CStr::ConcatText(const char16_t* text) const {
  CStr r(*this);
  r.AppendText(text);
  return r;
}

CStr CStr::ConcatTextFirst(const char16_t* text, const CStr& str) {
  CStr r(text);
  r.Append(str);
  return r;
}

// An index outside the text is moved to the nearer end. Returns the new length, or -1 for a null
// text, which changes nothing.
int CStr::InsertText(int index, const char16_t* text) {
  if (!text) return -1;
  index = std::clamp(index, 0, GetLength());
  m_text.insert(static_cast<size_t>(index), text);
  Changed();
  return GetLength();
}

int CStr::InsertChar(int index, char16_t c) {
  index = std::clamp(index, 0, GetLength());
  m_text.insert(m_text.begin() + index, c);
  Changed();
  return GetLength();
}

void CStr::SetAt(int index, char16_t c) {
  if (index < 0 || index >= GetLength()) return;
  m_text[static_cast<size_t>(index)] = c;
  Changed();
}

// An empty text counts as blank, since the loop finds nothing to object to.
bool CStr::IsBlank() const {
  for (char16_t c : m_text)
    if (!platform::text::IsSpace(c)) return false;
  return true;
}

char16_t CStr::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return m_text[static_cast<size_t>(index)];
}

// The pointer leads into m_ansi, which the next call on the same string overwrites, so copy the
// result if it must last longer.
const char* CStr::GetAnsi() const {
  m_ansi = platform::text::Utf16ToAnsi(m_text);
  return m_ansi.c_str();
}

// The count leaves out the terminator, so the buffer needs one unit more: a count of 4 on a longer
// text writes 5 units. A count of zero or less, or one beyond the length, copies the whole text.
int CStr::CopyTo(char16_t* buffer, int count) const {
  if (!buffer) return 0;
  int n = (count <= 0 || count > GetLength()) ? GetLength() : count;
  std::copy_n(m_text.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

int CStr::FindChar(char16_t c, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  auto pos = m_text.find(c, static_cast<size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CStr::FindText(const CStr& text, int start) const {
  if (start < 0) start = 0;
  // A start equal to the length is let through, unlike in FindChar, because an empty text can
  // still be found there.
  if (start > GetLength()) return -1;
  auto pos = m_text.find(text.m_text, static_cast<size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

// The start is a lower limit for the result, not the place where the backward search begins. In
// "abca" with start 1, 'a' gives 3; with start 2, 'b' gives -1 because its last position is 1.
int CStr::ReverseFindFrom(char16_t c, int start) const {
  if (start >= GetLength()) return -1;
  auto pos = m_text.rfind(c);
  if (pos == std::u16string::npos || static_cast<int>(pos) < start) return -1;
  return static_cast<int>(pos);
}

int CStr::FindLast(const CStr& text, int start) const { return FindLastText(text.c_str(), start); }

int CStr::FindLastText(const char16_t* text, int start) const {
  if (!text || start >= GetLength()) return -1;
  auto pos = m_text.rfind(text);
  if (pos == std::u16string::npos || static_cast<int>(pos) < start) return -1;
  return static_cast<int>(pos);
}

CStr CStr::Left(int count) const {
  if (count <= 0) return CStr();
  return CStr(m_text.substr(0, static_cast<size_t>(count)));
}

CStr CStr::Right(int count) const {
  if (count <= 0) return CStr();
  if (count >= GetLength()) return *this;
  return CStr(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

CStr CStr::Mid(int start, int count) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return CStr();
  if (count < 0) return CStr(m_text.substr(static_cast<size_t>(start)));
  // The last count code units of the first start + count.
  return Left(start + count).Right(count);
}

// Must agree with WriteBinary: 7 bytes of header, then two per unit and two for the terminator. An
// empty text has the header alone, and "abc" takes 15 bytes.
uint32_t CStr::GetBinarySize() const { return IsEmpty() ? 7u : 2u * static_cast<uint32_t>(m_text.size()) + 9u; }

int CStr::Compare(const CStr& other) const { return platform::text::Collate(m_text, other.m_text, false); }

int CStr::CompareText(const char16_t* text) const {
  if (!text) return -1;
  return platform::text::Collate(m_text, text, false);
}

int CStr::CompareNoCase(const CStr& other) const { return platform::text::Collate(m_text, other.m_text, true); }

int CStr::CompareNoCaseText(const char16_t* text) const {
  if (!text) return -1;
  return platform::text::Collate(m_text, text, true);
}

// Equality means that the collation ranks the texts the same, which is not a comparison of code
// units.
bool CStr::IsEqual(const CStr& other) const { return Compare(other) == 0; }

bool CStr::IsEqualText(const char16_t* text) const { return text && CompareText(text) == 0; }

CStr& CStr::MakeUpper() {
  m_text = platform::text::ToUpper(m_text);
  Changed();
  return *this;
}

CStr& CStr::MakeLower() {
  m_text = platform::text::ToLower(m_text);
  Changed();
  return *this;
}

CStr& CStr::Trim() {
  TrimRight();
  return TrimLeft();
}

CStr& CStr::TrimLeft() {
  size_t i = 0;
  while (i < m_text.size() && platform::text::IsSpace(m_text[i])) ++i;
  m_text.erase(0, i);
  Changed();
  return *this;
}

CStr& CStr::TrimRight() {
  while (!m_text.empty() && platform::text::IsSpace(m_text.back())) m_text.pop_back();
  Changed();
  return *this;
}

CStr& CStr::TrimLineEnd() {
  while (!m_text.empty() && (m_text.back() == u'\r' || m_text.back() == u'\n')) m_text.pop_back();
  Changed();
  return *this;
}

// Returns the length that remains, or 0 when nothing was removed; removing the entire text
// therefore gives 0 as well.
int CStr::RemoveFirst(const CStr& text, int start) {
  if (text.IsEmpty()) return 0;
  int pos = FindText(text, start);
  if (pos < 0) return 0;
  m_text.erase(static_cast<size_t>(pos), text.m_text.size());
  Changed();
  return GetLength();
}

CStr& CStr::RemoveAll(const CStr& text) {
  if (text.IsEmpty()) return *this;
  // Each search starts again at the beginning, so an occurrence formed by a removal goes too:
  // taking "ab" out of "aabb" leaves "ab", then nothing.
  for (auto pos = m_text.find(text.m_text); pos != std::u16string::npos; pos = m_text.find(text.m_text))
    m_text.erase(pos, text.m_text.size());
  Changed();
  return *this;
}

// One pass from left to right that never looks at inserted text again: "aaa" with "aa" replaced by
// "b" becomes "ba", count 1. The old text must not be empty, as the search would then stop
// advancing; the callers check this first.
int CStr::ReplaceIn(std::u16string& text, std::u16string_view oldText, std::u16string_view newText) {
  int count = 0;
  std::u16string out;
  size_t from = 0;
  for (auto pos = text.find(oldText); pos != std::u16string::npos; pos = text.find(oldText, from)) {
    out.append(text, from, pos - from);
    out.append(newText);
    from = pos + oldText.size();
    ++count;
  }
  if (count == 0) return 0;
  out.append(text, from, std::u16string::npos);
  text = std::move(out);
  return count;
}

int CStr::ReplaceUntilGone(const CStr& oldText, const CStr& newText) {
  if (IsEmpty() || oldText.IsEmpty() || FindText(oldText) < 0) return -1;
  // Only the replacements of this first pass are counted in the result. Turning "aa" into "a" in
  // "aaaa" gives "aa" with a count of 2, and the loop below then reduces it to "a", still
  // answering 2.
  int first = ReplaceIn(m_text, oldText.m_text, newText.m_text);
  while (!m_text.empty() && m_text.find(oldText.m_text) != std::u16string::npos)
    ReplaceIn(m_text, oldText.m_text, newText.m_text);
  Changed();
  return first;
}

int CStr::ReplaceCharUntilGone(char16_t oldChar, char16_t newChar) {
  return ReplaceUntilGone(CStr(std::u16string(1, oldChar)), CStr(std::u16string(1, newChar)));
}

// Replaces once through the part from start on. The first check searches the whole text, so an
// occurrence that lies only before start gives a count of zero instead of -1.
int CStr::ReplaceFrom(const CStr& oldText, const CStr& newText, int start) {
  if (IsEmpty() || oldText.IsEmpty() || FindText(oldText) < 0) return -1;
  if (start <= 0) {
    int n = ReplaceIn(m_text, oldText.m_text, newText.m_text);
    Changed();
    return n;
  }
  if (start > GetLength()) start = GetLength();
  // The tail is cut off before the search, so an occurrence that straddles start is not matched.
  std::u16string rest = m_text.substr(static_cast<size_t>(start));
  int n = ReplaceIn(rest, oldText.m_text, newText.m_text);
  m_text.resize(static_cast<size_t>(start));
  m_text += rest;
  Changed();
  // The result is the count plus the start: replacing "-" from 2 in "a-b-c" changes one place and
  // returns 3.
  return n + start;
}

int CStr::ReplaceCharFrom(char16_t oldChar, char16_t newChar, int start) {
  return ReplaceFrom(CStr(std::u16string(1, oldChar)), CStr(std::u16string(1, newChar)), start);
}

// Layout: marker byte, the 16-bit number 1, a 32-bit byte count, then the units low byte first
// with a zero unit at the end. The count includes that zero unit: "ab" stores 6 and takes 13 bytes
// in all. An empty text stores 0 and ends there.
void CStr::WriteBinary(std::ostream& out) const {
  out.put(static_cast<char>(kWideMarker));
  WriteU16(out, 1);
  uint32_t count = IsEmpty() ? 0 : 2 * static_cast<uint32_t>(m_text.size()) + 2;
  WriteU32(out, count);
  if (count == 0) return;
  std::string bytes;
  bytes.reserve(count);
  for (char16_t c : m_text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  bytes.append(2, '\0');
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool CStr::PeekWideMarker(std::istream& in) {
  auto c = in.peek();
  return c != std::char_traits<char>::eof() && static_cast<uint8_t>(c) == kWideMarker;
}

// Looks at four bytes and goes back, so the stream must be seekable.
bool CStr::PeekNarrowMarker(std::istream& in) {
  if (!in.good()) return false;
  auto pos = in.tellg();
  unsigned char b[4];
  bool got = ReadBytes(in, b, 4);
  // A short read sets the end and fail bits; they must be cleared before seekg, which does nothing
  // on a failed stream.
  in.clear();
  in.seekg(pos);
  return got && LoadU32(b) == kNarrowMagic;
}

// Reads either form written at the current position. If neither marker is there, or the data ends
// early, the text stays as it was.
void CStr::ReadBinary(std::istream& in) {
  if (PeekWideMarker(in)) {
    unsigned char head[7];
    if (!ReadBytes(in, head, 7)) return;
    // Skips the marker and the 16-bit number, which is not checked.
    uint32_t count = LoadU32(head + 3);
    if (count == 0) {
      Empty();
      return;
    }
    std::vector<char> bytes;
    if (!ReadBounded(in, bytes, count)) return;
    std::u16string text;
    text.reserve(count / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      char16_t c = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
      // Normally this is the stored terminator; an earlier zero unit ends the text there.
      if (c == 0) break;
      text.push_back(c);
    }
    m_text = std::move(text);
    Changed();
    return;
  }
  if (PeekNarrowMarker(in)) {
    unsigned char head[8];
    if (!ReadBytes(in, head, 8)) return;
    auto n = static_cast<int32_t>(LoadU32(head + 4));
    // Room for the terminator, which the stored length leaves out. The sum is made in 64 bits so
    // that the largest length does not overflow; a length of -1 gives 0 and so an empty text.
    int64_t total = static_cast<int64_t>(n) + 1;
    if (total < 1) {
      Empty();
      return;
    }
    std::vector<char> bytes;
    if (!ReadBounded(in, bytes, static_cast<uint64_t>(total))) return;
    AssignAnsi(std::string(bytes.data(), bytes.size()).c_str());
  }
}

void CStr::ReadNarrowChars(std::istream& in, int count) {
  if (count < 1) {
    Empty();
    return;
  }
  std::vector<char> bytes;
  // The result is ignored on purpose of keeping a partial text: unlike ReadBinary, a short stream
  // still yields the characters that arrived.
  ReadBounded(in, bytes, static_cast<uint64_t>(count));
  AssignAnsi(std::string(bytes.data(), bytes.size()).c_str());
}

std::string CStr::ToUtf8() const { return platform::text::Utf16ToUtf8(m_text); }
std::wstring CStr::ToWide() const { return platform::text::Utf16ToWide(m_text); }

// A wide stream prints wchar_t, so the UTF-16 text is converted first.
std::wostream& WriteCStrToWideStream(std::wostream& out, const CStr& str) { return out << str.ToWide(); }

std::wostream& operator<<(std::wostream& out, const CStr& str) { return WriteCStrToWideStream(out, str); }
