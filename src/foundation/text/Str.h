// CStr: the text value of the system. UTF-16 code units, a narrow (ANSI code page) copy made on
// demand, collating comparisons, and the binary form that every record of every file uses.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include <boost/format/format_fwd.hpp>

class CDataArchive;

using CFormatter = boost::wformat;

// The state is m_text, with m_ansi as a disposable narrow copy of it. Copying and moving take over
// m_text alone, so a newly built text starts without a narrow copy. The operators are thin: they
// forward to named methods such as IsEqual, Compare, Concat and Append, so a change of behaviour
// belongs in those methods.
class CStr {
 public:
  // Binary form markers.
  static constexpr uint8_t kWideMarker = 0xE0;
  static constexpr uint32_t kNarrowMagic = 0x5765768;

  CStr() = default;
  CStr(const CStr& other) : m_text(other.m_text) {}
  // Being noexcept matters: std::vector moves its elements on growth only when that cannot throw,
  // and copies them otherwise.
  CStr(CStr&& other) noexcept : m_text(std::move(other.m_text)) {}
  // Goes through AssignText so that construction and assignment from a pointer follow one rule,
  // null included.
  CStr(const char16_t* text) { AssignText(text); }        // NOLINT: texts convert implicitly
  // Taken by value and moved, so a temporary string hands over its buffer without a copy of the
  // characters.
  CStr(std::u16string text) : m_text(std::move(text)) {}  // NOLINT
  // The length comes from the view, so the text needs no terminator and zero units inside it are
  // kept.
  CStr(std::u16string_view text) : m_text(text) {}        // NOLINT
  explicit CStr(const CFormatter& format) { AssignFormat(format); }
  // The virtual destructor gives each object a hidden pointer, so a CStr must not be stored as raw
  // memory; WriteBinary and ReadBinary are the stored form.
  virtual ~CStr() = default;

  static CStr CStrCopy(const CStr& other) { return other; }
  static CStr CStrFromText(const char16_t* text) { return CStr(text); }
  static CStr CStrFromId(uint32_t id);
  static CStr CStrFromFormat(const CFormatter& format) { return CStr(format); }
  // Conversions at the operating-system boundary (file names, console, environment).
  static CStr FromUtf8(std::string_view utf8);
  static CStr FromAnsi(std::string_view ansi);

  CStr& operator=(const CStr& other) { return Assign(other); }
  CStr& operator=(CStr&& other) noexcept;
  CStr& operator=(const char16_t* text) { return AssignText(text); }

  CStr& Assign(const CStr& other);
  CStr& AssignText(const char16_t* text);
  CStr& AssignAnsi(const char* text);
  CStr& AssignAnsiString(const std::string& text);
  CStr& AssignAnsiRange(const char* text, int count);
  CStr& AssignFormat(const CFormatter& format);
  CStr& Empty();
  // Overwrites the characters where they are held, then empties the text (for typed passwords).
  CStr& Wipe();
  CStr& LoadString(uint32_t id);
  CStr& Append(const CStr& other);
  CStr& AppendText(const char16_t* text);
  CStr& AppendRange(const char16_t* text, const char16_t* end);
  CStr& AppendChar(char16_t c);
  CStr& AppendChars(char16_t c, int count);
  CStr& AppendFormat(const CFormatter& format);
  CStr& AppendJoined(const CStr& separator, const CStr& second);
  CStr Concat(const CStr& other) const;
  CStr ConcatText(const char16_t* text) const;
  static CStr ConcatTextFirst(const char16_t* text, const CStr& str);
  int InsertText(int index, const char16_t* text);
  int InsertChar(int index, char16_t c);
  void SetAt(int index, char16_t c);

  // Counts UTF-16 code units, not characters: U+1F600 is a surrogate pair and counts as 2. The
  // cast assumes a length that fits an int.
  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  bool IsBlank() const;
  char16_t GetAt(int index) const;
  const char* GetAnsi() const;
  int CopyTo(char16_t* buffer, int count) const;
  int FindChar(char16_t c, int start = 0) const;
  int FindText(const CStr& text, int start = 0) const;
  int ReverseFindFrom(char16_t c, int start = 0) const;
  int FindLast(const CStr& text, int start = 0) const;
  int FindLastText(const char16_t* text, int start = 0) const;
  CStr Left(int count) const;
  CStr Right(int count) const;
  CStr Mid(int start, int count = -1) const;
  uint32_t GetBinarySize() const;

  int Compare(const CStr& other) const;
  int CompareText(const char16_t* text) const;
  int CompareNoCase(const CStr& other) const;
  int CompareNoCaseText(const char16_t* text) const;
  bool IsEqual(const CStr& other) const;
  bool IsNotEqual(const CStr& other) const { return !IsEqual(other); }
  bool IsEqualText(const char16_t* text) const;
  bool IsNotEqualText(const char16_t* text) const { return !IsEqualText(text); }
  bool IsLess(const CStr& other) const { return Compare(other) < 0; }

  CStr& MakeUpper();
  CStr& MakeLower();
  CStr& Trim();
  CStr& TrimLeft();
  CStr& TrimRight();
  CStr& TrimLineEnd();
  int RemoveFirst(const CStr& text, int start = 0);
  CStr& RemoveAll(const CStr& text);
  int ReplaceUntilGone(const CStr& oldText, const CStr& newText);
  int ReplaceCharUntilGone(char16_t oldChar, char16_t newChar);
  int ReplaceFrom(const CStr& oldText, const CStr& newText, int start);
  int ReplaceCharFrom(char16_t oldChar, char16_t newChar, int start);

  void WriteBinary(std::ostream& out) const;
  void ReadBinary(std::istream& in);
  void Serialize(CDataArchive& archive);
  static bool PeekWideMarker(std::istream& in);
  static bool PeekNarrowMarker(std::istream& in);
  void ReadNarrowChars(std::istream& in, int count);

  // Access to the code units.
  const std::u16string& Text() const { return m_text; }
  // The pointer, like the result of View(), holds only until the text is next changed or
  // destroyed.
  const char16_t* c_str() const { return m_text.c_str(); }
  std::u16string_view View() const { return m_text; }
  std::string ToUtf8() const;
  std::wstring ToWide() const;

  bool operator==(const CStr& other) const { return IsEqual(other); }
  // Ordered containers work by this alone: two texts for which Compare gives 0 are the same key in
  // a std::map.
  bool operator<(const CStr& other) const { return IsLess(other); }
  CStr operator+(const CStr& other) const { return Concat(other); }
  // A literal such as u"abc" also arrives here, through a temporary CStr; a single char16_t takes
  // the overload below.
  CStr& operator+=(const CStr& other) { return Append(other); }
  CStr& operator+=(char16_t c) { return AppendChar(c); }

 private:
  // Must follow a change of m_text, or the narrow copy would go on describing the old characters.
  void Changed() { m_ansi.clear(); }
  // Static, working on the string it is given, so it cannot clear the narrow copy; that is left to
  // the caller.
  static int ReplaceIn(std::u16string& text, std::u16string_view oldText, std::u16string_view newText);

  std::u16string m_text;
  // Mutable so that a const method can fill it.
  mutable std::string m_ansi;
};

// Inserts the text into a wide text stream.
std::wostream& WriteCStrToWideStream(std::wostream& out, const CStr& str);
std::wostream& operator<<(std::wostream& out, const CStr& str);

template <>
struct std::hash<CStr> {
  // Hashes the exact code units. Unordered containers require that keys equal under operator==,
  // which here means IsEqual, have equal hashes, so the two must be changed together.
  size_t operator()(const CStr& s) const noexcept { return std::hash<std::u16string>()(s.Text()); }
};
