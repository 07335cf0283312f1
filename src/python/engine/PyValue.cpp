/*
 * Builds, compares and converts a tree of Python-like values, to and from a compact binary form
 * and JSON. In the binary form each value is a header of two little-endian 32-bit numbers, kind
 * and length, followed by its content; Encode writes it and CDecoder reads it back, checking each
 * length against the bytes left. The JSON side walks the tree in the same recursive way. Reading
 * and both JSON directions stop at kMaxDepth, and failures travel up as false or an empty optional
 * with the first reason kept.
 */
#include "python/engine/PyValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <rapidjson/document.h>

// Shares m_int with Int, holding just 0 or 1; the kind tells the two apart.
CPyValue CPyValue::Bool(bool value) {
  CPyValue result;
  result.m_kind = EPyKind::Bool;
  result.m_int = value ? 1 : 0;
  return result;
}

CPyValue CPyValue::Int(std::int64_t value) {
  CPyValue result;
  result.m_kind = EPyKind::Int;
  result.m_int = value;
  return result;
}

CPyValue CPyValue::Float(double value) {
  CPyValue result;
  result.m_kind = EPyKind::Float;
  result.m_float = value;
  return result;
}

CPyValue CPyValue::Str(std::string utf8) {
  CPyValue result;
  result.m_kind = EPyKind::Str;
  result.m_text = std::move(utf8);
  return result;
}

CPyValue CPyValue::Bytes(std::string bytes) {
  CPyValue result;
  result.m_kind = EPyKind::Bytes;
  result.m_text = std::move(bytes);
  return result;
}

CPyValue CPyValue::List(std::vector<CPyValue> items) {
  CPyValue result;
  result.m_kind = EPyKind::List;
  result.m_items = std::move(items);
  return result;
}

CPyValue CPyValue::Tuple(std::vector<CPyValue> items) {
  CPyValue result;
  result.m_kind = EPyKind::Tuple;
  result.m_items = std::move(items);
  return result;
}

CPyValue CPyValue::Dict(std::vector<Entry> entries) {
  CPyValue result;
  result.m_kind = EPyKind::Dict;
  result.m_entries = std::move(entries);
  return result;
}

// Bools are not numbers here, although Python counts them as ints: they return false and leave
// value untouched. Ints beyond 2^53 may be rounded.
bool CPyValue::GetNumber(double& value) const {
  if (m_kind == EPyKind::Int) {
    value = static_cast<double>(m_int);
    return true;
  }
  if (m_kind == EPyKind::Float) {
    value = m_float;
    return true;
  }
  return false;
}

// A linear search that compares str keys only, so an int key 1 is not found as "1". Decoded dicts
// may repeat a key, and then the first one is returned. The pointer lasts only until the dict is
// changed.
const CPyValue* CPyValue::Find(std::string_view key) const {
  for (const Entry& entry : m_entries) {
    if (entry.first.m_kind == EPyKind::Str && entry.first.m_text == key) return &entry.second;
  }
  return nullptr;
}

// Turns a value that is no dict into an empty one first, losing what it held. An existing key
// keeps its place and gets the new value. The returned reference may dangle after the next new
// key, since the vector can move its entries.
CPyValue& CPyValue::Set(std::string_view key, CPyValue value) {
  if (m_kind != EPyKind::Dict) *this = Dict();
  for (Entry& entry : m_entries) {
    if (entry.first.m_kind == EPyKind::Str && entry.first.m_text == key) {
      entry.second = std::move(value);
      return entry.second;
    }
  }
  m_entries.emplace_back(Str(std::string(key)), std::move(value));
  return m_entries.back().second;
}

// A value that is neither list nor tuple becomes an empty list first, while a tuple stays a tuple.
// The reference may dangle after the next Append.
CPyValue& CPyValue::Append(CPyValue value) {
  if (!IsSequence()) *this = List();
  m_items.push_back(std::move(value));
  return m_items.back();
}

// Stricter than Python's ==: the kinds must match, so Int 1 differs from Float 1.0 and from Bool
// true, and a list differs from an equal tuple. Dicts are equal only with their entries in the
// same order, and a NaN is unequal even to itself.
bool CPyValue::operator==(const CPyValue& other) const {
  if (m_kind != other.m_kind) return false;
  switch (m_kind) {
    case EPyKind::None: return true;
    case EPyKind::Bool:
    case EPyKind::Int: return m_int == other.m_int;
    case EPyKind::Float: return m_float == other.m_float;
    case EPyKind::Str:
    case EPyKind::Bytes: return m_text == other.m_text;
    case EPyKind::List:
    case EPyKind::Tuple: return m_items == other.m_items;
    case EPyKind::Dict: return m_entries == other.m_entries;
  }
  return false;
}

namespace {

// Shifting writes the lowest byte first whatever the machine's byte order: 258 gives 02 01 00 00.
void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void PutU64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// What length counts depends on the kind: content bytes for scalars and texts, items for lists and
// tuples, pairs for dicts. The str "ab" takes 8 header bytes and 2 of text.
void PutHeader(std::string& out, EPyKind kind, std::size_t length) {
  PutU32(out, static_cast<std::uint32_t>(kind));
  PutU32(out, static_cast<std::uint32_t>(length));
}

// Strict UTF-8 as Python decodes it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    // The lead byte gives the number of following bytes, its own share of the code point and the
    // least value that needs this form. A lone continuation byte such as 0x80 matches none of the
    // branches and is refused.
    if ((lead & 0xE0u) == 0xC0u) {
      extra = 1;
      code = lead & 0x1Fu;
      least = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
      extra = 2;
      code = lead & 0x0Fu;
      least = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
      extra = 3;
      code = lead & 0x07u;
      least = 0x10000;
    } else {
      return false;
    }
    // The sequence needs extra + 1 bytes, so this keeps the loop below from reading past the end.
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // E2 82 AC adds up to 0x20AC, above the least value 0x800, and passes. C0 80 adds up to 0,
    // below 0x80, and is refused as overlong.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Reads one value after another from a view it does not own, so the bytes must outlive it. m_at
// only moves forward, and each step that fails records its reason through Fail.
class CDecoder {
 public:
  explicit CDecoder(std::string_view bytes) : m_bytes(bytes) {}

  // Reads the header, then the content its kind calls for, calling itself for items with depth +
  // 1. The depth test comes first, so that deeply nested input cannot use up the stack. On false,
  // value is not to be used.
  bool Node(CPyValue& value, int depth) {
    if (depth > CPyValue::kMaxDepth) return Fail("nesting deeper than " + std::to_string(CPyValue::kMaxDepth));
    std::uint32_t kind = 0;
    std::uint32_t length = 0;
    if (!U32(kind) || !U32(length)) return Fail("a value cut short");
    switch (static_cast<EPyKind>(kind)) {
      case EPyKind::None:
        if (length != 0) return Fail("None with a length");
        value = CPyValue::None();
        return true;
      case EPyKind::Bool: {
        std::string_view byte;
        // The length is tested before Take, so a wrong length consumes nothing and is reported as
        // the cause.
        if (length != 1 || !Take(1, byte)) return Fail("a bool not one byte");
        if (byte[0] != 0 && byte[0] != 1) return Fail("a bool other than 0 or 1");
        value = CPyValue::Bool(byte[0] == 1);
        return true;
      }
      case EPyKind::Int:
      case EPyKind::Float: {
        std::string_view raw;
        if (length != 8 || !Take(8, raw)) return Fail("a number not eight bytes");
        std::uint64_t bits = 0;
        // Goes from the last byte to the first, since the highest byte comes last: 02 01 followed
        // by six zeros gives 258.
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(raw[static_cast<std::size_t>(i)]);
        if (static_cast<EPyKind>(kind) == EPyKind::Int) {
          value = CPyValue::Int(static_cast<std::int64_t>(bits));
        } else {
          double number = 0.0;
          // Copies the bits unchanged, so that NaN, infinities and negative zero survive the round
          // trip.
          std::memcpy(&number, &bits, sizeof number);
          value = CPyValue::Float(number);
        }
        return true;
      }
      case EPyKind::Str:
      case EPyKind::Bytes: {
        std::string_view text;
        if (!Take(length, text)) return Fail("a text longer than the bytes left");
        if (static_cast<EPyKind>(kind) == EPyKind::Str) {
          if (!IsUtf8(text)) return Fail("a str that is not UTF-8");
          value = CPyValue::Str(std::string(text));
        } else {
          value = CPyValue::Bytes(std::string(text));
        }
        return true;
      }
      case EPyKind::List:
      case EPyKind::Tuple: {
        // Each item takes a header at least: a count the bytes left cannot hold is refused before
        // anything is allocated for it.
        if (length > Left() / 8) return Fail("more items than the bytes left hold");
        // The bound keeps this allocation in proportion to the input: with 20 bytes left, at most
        // 20 / 8 = 2 items are accepted.
        std::vector<CPyValue> items(length);
        for (CPyValue& item : items) {
          if (!Node(item, depth + 1)) return false;
        }
        value = static_cast<EPyKind>(kind) == EPyKind::List ? CPyValue::List(std::move(items))
                                                            : CPyValue::Tuple(std::move(items));
        return true;
      }
      case EPyKind::Dict: {
        // A pair takes two headers, 16 bytes at least, so 40 bytes left allow no more than 2
        // pairs.
        if (length > Left() / 16) return Fail("more pairs than the bytes left hold");
        // Pairs are built from their read halves: clang's library cannot default-construct them here.
        std::vector<CPyValue::Entry> entries;
        entries.reserve(length);
        for (std::uint32_t i = 0; i < length; ++i) {
          CPyValue key, item;
          // Key before item, as Encode writes them. A key may be of any kind and may repeat;
          // neither is refused here.
          if (!Node(key, depth + 1) || !Node(item, depth + 1)) return false;
          entries.emplace_back(std::move(key), std::move(item));
        }
        value = CPyValue::Dict(std::move(entries));
        return true;
      }
    }
    // Reached only by a number that matches no case above, since each case returns.
    return Fail("an unknown kind " + std::to_string(kind));
  }

  std::size_t Left() const { return m_bytes.size() - m_at; }
  const std::string& Error() const { return m_error; }
  // The first reason stays. It always returns false, so callers can report and leave in one
  // statement.
  bool Fail(std::string reason) {
    if (m_error.empty()) m_error = std::move(reason);
    return false;
  }

 private:
  bool U32(std::uint32_t& value) {
    std::string_view raw;
    if (!Take(4, raw)) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(raw[static_cast<std::size_t>(i)]);
    return true;
  }
  bool Take(std::size_t count, std::string_view& raw) {
    // Compares with what is left instead of adding to m_at, so a huge count cannot overflow the
    // sum. A refused Take does not move the position.
    if (count > Left()) return false;
    raw = m_bytes.substr(m_at, count);
    m_at += count;
    return true;
  }

  std::string_view m_bytes;
  std::size_t m_at = 0;
  std::string m_error;
};

// Does nothing to a null error and keeps a text that is already there, so the caller should pass
// an empty string.
bool SetError(std::string* error, std::string reason) {
  if (error && error->empty()) *error = std::move(reason);
  return false;
}

std::optional<CPyValue> FromJsonAt(const rapidjson::Value& json, int depth, std::string* error) {
  if (depth > CPyValue::kMaxDepth) {
    SetError(error, "nesting deeper than " + std::to_string(CPyValue::kMaxDepth));
    return std::nullopt;
  }
  switch (json.GetType()) {
    case rapidjson::kNullType: return CPyValue::None();
    case rapidjson::kFalseType: return CPyValue::Bool(false);
    case rapidjson::kTrueType: return CPyValue::Bool(true);
    case rapidjson::kNumberType:
      // Whole numbers that fit 64 signed bits stay ints. 9223372036854775808 is one too large and
      // becomes a float, and so does 1.0, which the parser holds as a double.
      if (json.IsInt64()) return CPyValue::Int(json.GetInt64());
      return CPyValue::Float(json.GetDouble());
    // The length is passed along because a JSON string may contain zero characters.
    case rapidjson::kStringType: return CPyValue::Str(std::string(json.GetString(), json.GetStringLength()));
    case rapidjson::kArrayType: {
      std::vector<CPyValue> items;
      items.reserve(json.Size());
      for (const rapidjson::Value& item : json.GetArray()) {
        std::optional<CPyValue> value = FromJsonAt(item, depth + 1, error);
        if (!value) return std::nullopt;
        items.push_back(std::move(*value));
      }
      return CPyValue::List(std::move(items));
    }
    case rapidjson::kObjectType: {
      CPyValue dict = CPyValue::Dict();
      for (const auto& member : json.GetObject()) {
        std::optional<CPyValue> value = FromJsonAt(member.value, depth + 1, error);
        if (!value) return std::nullopt;
        // A repeated key keeps its last value, as Python's reader does.
        dict.Set(std::string_view(member.name.GetString(), member.name.GetStringLength()), std::move(*value));
      }
      return dict;
    }
  }
  return std::nullopt;
}

// A float key as Python's repr() writes it: the fewest digits that read back, positional for exponents
// -4 to 15, scientific otherwise.
std::string FloatKeyText(double value) {
  char buffer[48] = {};
  // Tries 1 to 17 significant digits and stops at the first text that reads back as the same
  // double; 17 are enough for every finite one. The caller has already refused NaN and infinities.
  for (int precision = 0; precision <= 16; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  std::string text = buffer;
  std::string sign;
  if (text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  // Splits the text into bare digits and an exponent. 1234.5 comes as "1.2345e+03" and gives the
  // digits "12345" and exponent 3.
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Scientific form: 1e16 has exponent 16 and gives "1e+16", with at least two exponent digits. A
  // mantissa of one digit gets no point.
  if (exponent < -4 || exponent >= 16) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + mantissa + tail;
  }
  // 0.001 has the digit "1" and exponent -3, so two zeros go between "0." and the digit.
  if (exponent < 0) return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  // The number of digits before the point. With exponent 3 it is 4, and "12345" becomes "1234.5".
  // 100.0 has the single digit "1" and whole 3, so two zeros and ".0" are added, which keeps the
  // key recognisable as a float.
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0') + ".0";
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Fills json in place, and on false it may be left partly built. Tuples become arrays, so reading
// the JSON back yields lists.
bool ToJsonAt(const CPyValue& value, rapidjson::Value& json, CJsonAllocator& allocator, int depth, std::string* error) {
  if (depth > CPyValue::kMaxDepth) return SetError(error, "nesting deeper than " + std::to_string(CPyValue::kMaxDepth));
  switch (value.Kind()) {
    case EPyKind::None: json.SetNull(); return true;
    case EPyKind::Bool: json.SetBool(value.AsBool()); return true;
    case EPyKind::Int: json.SetInt64(value.AsInt()); return true;
    case EPyKind::Float:
      // JSON has no notation for NaN or infinity.
      if (!std::isfinite(value.AsFloat())) return SetError(error, "a float that is not finite");
      json.SetDouble(value.AsFloat());
      return true;
    case EPyKind::Str:
      // Passing the allocator makes rapidjson copy the text, so the document does not depend on
      // the value's lifetime.
      json.SetString(value.Text().data(), static_cast<rapidjson::SizeType>(value.Text().size()), allocator);
      return true;
    case EPyKind::Bytes: return SetError(error, "Object of type bytes is not JSON serializable");
    case EPyKind::List:
    case EPyKind::Tuple:
      json.SetArray();
      json.Reserve(static_cast<rapidjson::SizeType>(value.Items().size()), allocator);
      for (const CPyValue& item : value.Items()) {
        rapidjson::Value element;
        if (!ToJsonAt(item, element, allocator, depth + 1, error)) return false;
        // rapidjson moves the element into the array and leaves it null, which is why each pass
        // declares a new one.
        json.PushBack(element, allocator);
      }
      return true;
    case EPyKind::Dict:
      json.SetObject();
      for (const CPyValue::Entry& entry : value.Entries()) {
        std::string key;
        // JSON keys are strings, so scalar keys are written as text: None as null, True as true, 1
        // as "1" and 1.0 as "1.0". Bytes and containers are refused as keys.
        switch (entry.first.Kind()) {
          case EPyKind::Str: key = entry.first.Text(); break;
          case EPyKind::None: key = "null"; break;
          case EPyKind::Bool: key = entry.first.AsBool() ? "true" : "false"; break;
          case EPyKind::Int: key = std::to_string(entry.first.AsInt()); break;
          case EPyKind::Float:
            if (!std::isfinite(entry.first.AsFloat())) return SetError(error, "a float that is not finite");
            key = FloatKeyText(entry.first.AsFloat());
            break;
          default: return SetError(error, "keys must be str, int, float, bool or None");
        }
        rapidjson::Value element;
        if (!ToJsonAt(entry.second, element, allocator, depth + 1, error)) return false;
        rapidjson::Value name;
        // The copy is needed because key ends with this pass of the loop.
        name.SetString(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator);
        json.AddMember(name, element, allocator);
      }
      return true;
  }
  return SetError(error, "an unknown kind");
}

}  // namespace

// Appends to out without clearing it, which lets nested values write into one string. The order of
// fields must match what CDecoder::Node reads.
void CPyValue::Encode(std::string& out) const {
  switch (m_kind) {
    case EPyKind::None: PutHeader(out, m_kind, 0); return;
    case EPyKind::Bool:
      PutHeader(out, m_kind, 1);
      out.push_back(m_int != 0 ? '\1' : '\0');
      return;
    case EPyKind::Int:
      PutHeader(out, m_kind, 8);
      PutU64(out, static_cast<std::uint64_t>(m_int));
      return;
    case EPyKind::Float: {
      std::uint64_t bits = 0;
      // Takes the bits of the double as they are, the counterpart of the copy in Node.
      std::memcpy(&bits, &m_float, sizeof bits);
      PutHeader(out, m_kind, 8);
      PutU64(out, bits);
      return;
    }
    case EPyKind::Str:
    case EPyKind::Bytes:
      PutHeader(out, m_kind, m_text.size());
      out += m_text;
      return;
    case EPyKind::List:
    case EPyKind::Tuple:
      PutHeader(out, m_kind, m_items.size());
      for (const CPyValue& item : m_items) item.Encode(out);
      return;
    case EPyKind::Dict:
      PutHeader(out, m_kind, m_entries.size());
      for (const Entry& entry : m_entries) {
        entry.first.Encode(out);
        entry.second.Encode(out);
      }
      return;
  }
}

std::string CPyValue::Encode() const {
  std::string out;
  Encode(out);
  return out;
}

// The bytes must hold exactly one value: anything left over is an error, and so is empty input,
// which has no header. The recorded reason decides the outcome, because each failing path in Node
// sets one. error is written only on failure and then overwritten.
std::optional<CPyValue> CPyValue::Decode(std::string_view bytes, std::string* error) {
  CDecoder decoder(bytes);
  CPyValue value;
  if (decoder.Node(value, 0) && decoder.Left() != 0) decoder.Fail("bytes after the value");
  if (!decoder.Error().empty()) {
    if (error) *error = decoder.Error();
    return std::nullopt;
  }
  return value;
}

std::optional<CPyValue> CPyValue::FromJson(const rapidjson::Value& json, std::string* error) {
  return FromJsonAt(json, 0, error);
}

bool CPyValue::ToJson(rapidjson::Value& json, CJsonAllocator& allocator, std::string* error) const {
  return ToJsonAt(*this, json, allocator, 0, error);
}
