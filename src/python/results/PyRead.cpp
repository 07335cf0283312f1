/*
 * Reads values out of a Python value tree and raises errors in Python's wording when a kind, key
 * or index does not fit. Item, Index and Sequence hand back references into the tree they were
 * given, so that tree must outlive them; the other readers return values of their own. The errors
 * they detect leave through one throwing helper, so a caller needs a single catch. Text output
 * runs through Str and Repr, which call each other to let containers nest.
 */
#include "python/results/PyRead.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace NPyRead {

namespace {

// Because it is noreturn, a switch case or a function can end in a call to it without a break or a
// return value.
[[noreturn]] void Raise(const std::string& text) { throw CPyReadError(text); }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Python's repr of a float: the shortest digits that read back, fixed from 1e-4 to below 1e16.
std::string FloatRepr(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  char buffer[64];
  // Scientific form always has an exponent, so digits and exponent can be split apart whichever
  // notation is chosen below.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  if (ec != std::errc()) return "0.0";
  const std::string text(buffer, end);
  const size_t e = text.find('e');
  const bool negative = text[0] == '-';
  // The digits without sign or point: -1.25e+02 leaves "125" here and 2 as the exponent.
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  const int exponent = std::stoi(text.substr(e + 1));
  std::string out = negative ? "-" : "";
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      // Digits "125" with exponent -3 need two zeros after the point: 0.00125.
      out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
      // Digits "15" with exponent 3 fill four places, so two zeros are added: 1500.0. The ".0"
      // keeps a whole float distinct from an int.
      out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0') + ".0";
    } else {
      // Here the point falls inside the digits: "125" with exponent 1 gives 12.5.
      out +=
          digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char tail[16];
  // The exponent has a sign and at least two digits, as in 1e+16 and 1e-05.
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + tail;
}

// Declared ahead because Joined and Repr call each other.
std::string Repr(const CPyValue& value);

std::string Joined(const std::vector<CPyValue>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + Repr(items[i]);
  return out;
}

std::string Repr(const CPyValue& value) {
  switch (value.Kind()) {
    case EPyKind::Str: {
      const std::string& text = value.Text();
      // Double quotes are used only when the text holds a single quote and no double one. A text
      // with both stays in single quotes and has its single ones escaped.
      const char quote = text.find('\'') != std::string::npos && text.find('"') == std::string::npos ? '"' : '\'';
      std::string out(1, quote);
      for (char c : text) {
        // Only the escaping backslash is written here; the character itself follows through the
        // last branch below.
        if (c == '\\' || c == quote) out += '\\';
        if (c == '\n')
          out += "\\n";
        else if (c == '\t')
          out += "\\t";
        else if (c == '\r')
          out += "\\r";
        else
          out += c;
      }
      return out + quote;
    }
    case EPyKind::Bytes: return "b" + Quoted(value.Text());
    case EPyKind::List: return "[" + Joined(value.Items()) + "]";
    // A tuple of one item needs the trailing comma, as in (1,), or it would read as a bracketed
    // value.
    case EPyKind::Tuple: return "(" + Joined(value.Items()) + (value.Items().size() == 1 ? ",)" : ")");
    case EPyKind::Dict: {
      std::string out = "{";
      for (size_t i = 0; i < value.Entries().size(); ++i)
        out += (i ? ", " : "") + Repr(value.Entries()[i].first) + ": " + Repr(value.Entries()[i].second);
      return out + "}";
    }
    // The kinds left here are ones Str writes itself. Str sends back only bytes and containers,
    // which have their cases above, so the two cannot call each other endlessly.
    default: return Str(value);
  }
}

}  // namespace

const char* TypeName(const CPyValue& value) {
  switch (value.Kind()) {
    case EPyKind::None: return "NoneType";
    case EPyKind::Bool: return "bool";
    case EPyKind::Int: return "int";
    case EPyKind::Float: return "float";
    case EPyKind::Str: return "str";
    case EPyKind::Bytes: return "bytes";
    case EPyKind::List: return "list";
    case EPyKind::Tuple: return "tuple";
    case EPyKind::Dict: return "dict";
  }
  return "object";
}

bool Truth(const CPyValue& value) {
  switch (value.Kind()) {
    case EPyKind::None: return false;
    case EPyKind::Bool: return value.AsBool();
    case EPyKind::Int: return value.AsInt() != 0;
    case EPyKind::Float: return value.AsFloat() != 0.0;
    case EPyKind::Str:
    case EPyKind::Bytes: return !value.Text().empty();
    case EPyKind::List:
    case EPyKind::Tuple: return !value.Items().empty();
    case EPyKind::Dict: return !value.Entries().empty();
  }
  return false;
}

const CPyValue& Item(const CPyValue& value, std::string_view key) {
  switch (value.Kind()) {
    case EPyKind::Dict:
      if (const CPyValue* found = value.Find(key)) return *found;
      Raise("KeyError: " + Quoted(key));
    case EPyKind::List:
    case EPyKind::Tuple:
      Raise(std::string("TypeError: ") + TypeName(value) + " indices must be integers or slices, not str");
    case EPyKind::Str: Raise("TypeError: string indices must be integers, not 'str'");
    case EPyKind::Bytes: Raise("TypeError: byte indices must be integers or slices, not str");
    default: Raise(std::string("TypeError: '") + TypeName(value) + "' object is not subscriptable");
  }
}

const CPyValue& Index(const CPyValue& value, size_t index) {
  if (value.IsSequence()) {
    if (index < value.Items().size()) return value.Items()[index];
    Raise(std::string("IndexError: ") + TypeName(value) + " index out of range");
  }
  if (value.Kind() == EPyKind::Dict) Raise("KeyError: " + std::to_string(index));
  Raise(std::string("TypeError: '") + TypeName(value) + "' object is not subscriptable");
}

const std::vector<CPyValue>& Sequence(const CPyValue& value) {
  if (value.IsSequence()) return value.Items();
  switch (value.Kind()) {
    // Python can iterate these three, so "not iterable" would be the wrong wording; they are still
    // refused because a list or tuple is wanted.
    case EPyKind::Str:
    case EPyKind::Bytes:
    case EPyKind::Dict: Raise(std::string("TypeError: expected list, not ") + TypeName(value));
    default: Raise(std::string("TypeError: '") + TypeName(value) + "' object is not iterable");
  }
}

CStr Text(const CPyValue& value) {
  if (value.Kind() != EPyKind::Str)
    Raise(std::string("TypeError: expected str instance, ") + TypeName(value) + " found");
  return CStr::FromUtf8(value.Text());
}

bool IsNumber(const CPyValue& value) { return value.Kind() == EPyKind::Int || value.Kind() == EPyKind::Float; }

double Number(const CPyValue& value) {
  double number = 0.0;
  if (value.GetNumber(number)) return number;
  // A bool that GetNumber does not convert still counts as 1 or 0, as in Python. IsNumber leaves
  // bools out, so a caller that tests with it first never gets here with one.
  if (value.Kind() == EPyKind::Bool) return value.AsBool() ? 1.0 : 0.0;
  Raise(std::string("TypeError: must be real number, not ") + TypeName(value));
}

std::string Str(const CPyValue& value) {
  switch (value.Kind()) {
    case EPyKind::None: return "None";
    case EPyKind::Bool: return value.AsBool() ? "True" : "False";
    case EPyKind::Int: return std::to_string(value.AsInt());
    case EPyKind::Float: return FloatRepr(value.AsFloat());
    case EPyKind::Str: return value.Text();
    default: return Repr(value);
  }
}

int32_t Int(const CPyValue& value) {
  // A bool is an int in Python, so True reads as 1. A float is refused below even when it is
  // whole, such as 2.0.
  if (value.Kind() == EPyKind::Bool) return value.AsBool() ? 1 : 0;
  if (value.Kind() != EPyKind::Int)
    Raise(std::string("TypeError: '") + TypeName(value) + "' object cannot be interpreted as an integer");
  const std::int64_t number = value.AsInt();
  // The range is checked in 64 bits before narrowing: 2147483647 passes and 2147483648 raises.
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    Raise("OverflowError: Python int too large to convert to C int");
  return static_cast<int32_t>(number);
}

}  // namespace NPyRead
