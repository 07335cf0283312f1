// Reading a value tree that came from a script, as Python itself would read it: a missing key, a wrong
// type or a refused conversion throws CPyReadError with Python's wording ("KeyError: 'title'",
// "TypeError: must be real number, not str").
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Str.h"
#include "python/engine/PyValue.h"

class CPyReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace NPyRead {

// Python's name of the value's type ("NoneType", "int", "str", ...).
const char* TypeName(const CPyValue& value);
// Python's truth value.
bool Truth(const CPyValue& value);
// value[key] of a dict with str keys.
const CPyValue& Item(const CPyValue& value, std::string_view key);
// value[index] of a list or tuple.
const CPyValue& Index(const CPyValue& value, size_t index);
// The items of a list or tuple.
const std::vector<CPyValue>& Sequence(const CPyValue& value);
// A str as text.
CStr Text(const CPyValue& value);
// An int, bool or float as a double.
double Number(const CPyValue& value);
// An int or bool as a 32-bit int.
int32_t Int(const CPyValue& value);
// Whether the value is an int or a float (what Number reads without raising).
bool IsNumber(const CPyValue& value);
// The value as Python's str() writes it (a float in its shortest repr, containers as their repr).
std::string Str(const CPyValue& value);

}  // namespace NPyRead
