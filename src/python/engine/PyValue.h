// A value of Python's plain types (None, bool, int, float, str, bytes, list, tuple, dict) as the program
// and the Python worker exchange it. Its wire form is a node per value: u32 kind, u32 length (little
// endian), then for None nothing, bool one byte, int and float eight, str (UTF-8) and bytes their length in
// bytes; for list and tuple the length counts the items, for dict the key-value pairs, whose nodes follow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/fwd.h>

#include "foundation/text/Json.h"

enum class EPyKind : std::uint32_t {
  None = 0,
  Bool = 1,
  Int = 2,
  Float = 3,
  Str = 4,
  Bytes = 5,
  List = 6,
  Tuple = 7,
  Dict = 8,
};

class CPyValue {
 public:
  using Entry = std::pair<CPyValue, CPyValue>;

  // Nesting deeper than this is refused by the decoder and by the conversions.
  static constexpr int kMaxDepth = 64;

  CPyValue() = default;  // None
  static CPyValue None() { return {}; }
  static CPyValue Bool(bool value);
  static CPyValue Int(std::int64_t value);
  static CPyValue Float(double value);
  static CPyValue Str(std::string utf8);
  static CPyValue Bytes(std::string bytes);
  static CPyValue List(std::vector<CPyValue> items = {});
  static CPyValue Tuple(std::vector<CPyValue> items = {});
  static CPyValue Dict(std::vector<Entry> entries = {});

  EPyKind Kind() const { return m_kind; }
  bool IsNone() const { return m_kind == EPyKind::None; }
  // A list or a tuple.
  bool IsSequence() const { return m_kind == EPyKind::List || m_kind == EPyKind::Tuple; }

  // The scalar of a value of that kind (false, 0, 0.0 otherwise).
  bool AsBool() const { return m_kind == EPyKind::Bool && m_int != 0; }
  std::int64_t AsInt() const { return m_kind == EPyKind::Int ? m_int : 0; }
  double AsFloat() const { return m_kind == EPyKind::Float ? m_float : 0.0; }
  // An int or a float as a number; false for any other kind.
  bool GetNumber(double& value) const;
  // The text of a str, the bytes of a bytes value (empty otherwise).
  const std::string& Text() const { return m_text; }
  // The items of a list or tuple (empty otherwise).
  const std::vector<CPyValue>& Items() const { return m_items; }
  std::vector<CPyValue>& Items() { return m_items; }
  // The pairs of a dict in their order (empty otherwise).
  const std::vector<Entry>& Entries() const { return m_entries; }
  std::vector<Entry>& Entries() { return m_entries; }

  // The value of a dict under the str key, or null.
  const CPyValue* Find(std::string_view key) const;
  // Sets the dict's value under the str key (replacing one there); a value of another kind becomes a dict.
  CPyValue& Set(std::string_view key, CPyValue value);
  // Appends to a list or tuple; a value of another kind becomes a list.
  CPyValue& Append(CPyValue value);

  // Kinds and contents equal (floats by ==, so NaN differs from itself; the order of dict pairs counts).
  bool operator==(const CPyValue& other) const;
  bool operator!=(const CPyValue& other) const { return !(*this == other); }

  // The wire form appended to out.
  void Encode(std::string& out) const;
  std::string Encode() const;
  // The value of bytes holding exactly one node; none, with the reason in error, when the bytes are not
  // one whole node (short, a count beyond the bytes left, nesting past kMaxDepth, an unknown kind, a bool
  // other than 0 or 1, a str not UTF-8, bytes after the node).
  static std::optional<CPyValue> Decode(std::string_view bytes, std::string* error = nullptr);

  // A JSON value as Python's json module reads it: null None, true/false bool, integers that fit int,
  // other numbers float, strings str, arrays list, objects dict with str keys. None past kMaxDepth.
  static std::optional<CPyValue> FromJson(const rapidjson::Value& json, std::string* error = nullptr);
  // The value as JSON as Python's json module writes it: tuples become arrays, None/bool/int/float keys
  // become their text; false, with the reason in error, for bytes, other keys, a float that is not
  // finite, nesting past kMaxDepth.
  bool ToJson(rapidjson::Value& json, CJsonAllocator& allocator, std::string* error = nullptr) const;

 private:
  EPyKind m_kind = EPyKind::None;
  std::int64_t m_int = 0;
  double m_float = 0.0;
  std::string m_text;
  std::vector<CPyValue> m_items;
  std::vector<Entry> m_entries;
};
