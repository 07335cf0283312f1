// Python's str() of the values a list box item's text is made from.
#include <gtest/gtest.h>

#include "python/results/PyRead.h"

// Checks numbers, strings and containers against Python's rules. A string alone is written bare
// but quoted inside a container: in double quotes if it holds only an apostrophe, in single quotes
// with escapes if it holds both. Floats turn to exponents at 1e16 and below 0.0001, and a tuple of
// one keeps its comma.
TEST(PyRead, StrWritesValuesAsPythonDoes) {
  const CPyValue s = CPyValue::Str("it's");
  const std::vector<std::pair<CPyValue, std::string>> cases = {
      {CPyValue(), "None"},
      {CPyValue::Bool(true), "True"},
      {CPyValue::Int(-42), "-42"},
      {CPyValue::Float(0.1), "0.1"},
      {CPyValue::Float(1.0), "1.0"},
      {CPyValue::Float(-0.001), "-0.001"},
      {CPyValue::Float(1.5e-5), "1.5e-05"},
      {CPyValue::Float(123456789012345.0), "123456789012345.0"},
      {CPyValue::Float(1e16), "1e+16"},
      {CPyValue::Float(2.5e300), "2.5e+300"},
      {CPyValue::Str("a b"), "a b"},
      {CPyValue::Tuple({CPyValue::Str("a"), CPyValue::Int(1)}), "('a', 1)"},
      {CPyValue::Tuple({s}), "(\"it's\",)"},
      {CPyValue::List({CPyValue::Str("a\\b\n'\"")}), "['a\\\\b\\n\\'\"']"},
      {CPyValue::Dict({{CPyValue::Str("k"), CPyValue::List({CPyValue::Float(2.0)})}}), "{'k': [2.0]}"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(NPyRead::Str(value), text);
}
