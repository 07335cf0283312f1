// The value tree of the worker's exchange: every kind survives its wire form, and bytes that are not one
// whole node (cut short, counts past the bytes left, too deep, bad kinds or contents) are refused with a
// reason; JSON in and out as Python's json module reads and writes it.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "python/engine/PyValue.h"

namespace {

// Writes kind and then length low byte first, whatever the host's byte order: 258 comes out as 02
// 01 00 00. Building the eight bytes by hand lets the tests state the layout without Encode, and
// claim kinds and lengths that do not match what follows.
std::string Header(std::uint32_t kind, std::uint32_t length) {
  std::string out;
  for (std::uint32_t value : {kind, length}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
  }
  return out;
}

// Holds None, bools, ints, floats, str, bytes, a list, a tuple and dicts, with the values most
// easily lost on the way: both ends of int64, negative zero, infinity, a two-byte UTF-8 letter and
// an empty dict.
CPyValue Sample() {
  CPyValue dict = CPyValue::Dict();
  dict.Set("none", CPyValue::None());
  dict.Set("flags", CPyValue::List({CPyValue::Bool(true), CPyValue::Bool(false)}));
  dict.Set("ints",
           CPyValue::Tuple({CPyValue::Int(0), CPyValue::Int(-1), CPyValue::Int(INT64_MIN), CPyValue::Int(INT64_MAX)}));
  dict.Set("floats", CPyValue::List({CPyValue::Float(-0.0), CPyValue::Float(1e-300),
                                     CPyValue::Float(std::numeric_limits<double>::infinity())}));
  dict.Set("text", CPyValue::Str("h\xC3\xA9llo"));
  // The length is given because the literal starts with a zero byte; without it the string would
  // end there and be empty.
  dict.Set("bytes", CPyValue::Bytes(std::string("\0\xFF", 2)));
  // The other pairs go in by name through Set; this one is appended to the entries directly to get
  // a key that is an int.
  dict.Entries().emplace_back(CPyValue::Int(7), CPyValue::Dict());
  return dict;
}

TEST(PyValueTest, EveryKindSurvivesItsWireForm) {
  const CPyValue value = Sample();
  std::string error;
  const std::optional<CPyValue> back = CPyValue::Decode(value.Encode(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, value);
  EXPECT_EQ(back->Find("text")->Text(), "h\xC3\xA9llo");
  EXPECT_EQ(back->Find("ints")->Items()[2].AsInt(), INT64_MIN);
  // Negative zero compares equal to zero under ==, so a lost sign needs its own check.
  EXPECT_TRUE(std::signbit(back->Find("floats")->Items()[0].AsFloat()));
  EXPECT_EQ(back->Find("missing"), nullptr);
  // The layout: kind and length little endian, then the payload.
  EXPECT_EQ(CPyValue::Int(258).Encode(), Header(2, 8) + std::string("\x02\x01\0\0\0\0\0\0", 8));
  // A list's length counts its items, not its bytes: one None inside gives 1, although that None
  // takes eight bytes.
  EXPECT_EQ(CPyValue::List({CPyValue::None()}).Encode(), Header(6, 1) + Header(0, 0));
}

TEST(PyValueTest, BadBytesAreRefusedWithAReason) {
  const std::string whole = Sample().Encode();
  struct SCase {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The loop writes kMaxDepth + 2 list headers, 66 for a limit of 64, each claiming one item. The
  // None at the end makes the tree complete, so depth is the one thing wrong with it.
  std::string deep;
  for (int i = 0; i <= CPyValue::kMaxDepth + 1; ++i) deep += Header(6, 1);
  deep += Header(0, 0);
  // Counts are set against the smallest node, eight bytes of header. The huge dict claims two
  // pairs, which need four nodes or 32 bytes, and has 24. Among the texts, ED A0 80 would be the
  // surrogate U+D800, and C0 AF spells the slash 2F in two bytes where one is enough.
  const std::vector<SCase> cases = {
      {"empty", "", "a value cut short"},
      {"short header", Header(0, 0).substr(0, 7), "a value cut short"},
      {"cut payload", Header(4, 5) + "abc", "a text longer than the bytes left"},
      {"huge list", Header(6, 0xFFFFFFFFu) + Header(0, 0), "more items than the bytes left hold"},
      {"huge dict", Header(8, 2) + Header(0, 0) + Header(0, 0) + Header(0, 0), "more pairs than the bytes left hold"},
      {"too deep", deep, "nesting deeper than 64"},
      {"unknown kind", Header(9, 0), "an unknown kind 9"},
      {"bool 2", Header(1, 1) + "\x02", "a bool other than 0 or 1"},
      {"int of 4", Header(2, 4) + "abcd", "a number not eight bytes"},
      {"None with length", Header(0, 1) + "x", "None with a length"},
      {"surrogate", Header(4, 3) + "\xED\xA0\x80", "a str that is not UTF-8"},
      {"overlong", Header(4, 2) + "\xC0\xAF", "a str that is not UTF-8"},
      {"cut sequence", Header(4, 1) + "\xC3", "a str that is not UTF-8"},
      {"trailing", Header(0, 0) + "x", "bytes after the value"},
      {"cut tree", whole.substr(0, whole.size() - 1), ""},
  };
  for (const SCase& c : cases) {
    std::string error;
    EXPECT_FALSE(CPyValue::Decode(c.bytes, &error)) << c.name;
    // An empty reason means that the wording is left open, as for the cut tree; the bytes must
    // still be refused with some text.
    if (*c.reason) {
      EXPECT_EQ(error, c.reason) << c.name;
    }
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // Bytes as the worker sends them are fine with binary in them.
  EXPECT_TRUE(CPyValue::Decode(Header(5, 1) + std::string(1, '\0')));
}

TEST(PyValueTest, JsonReadAndWrittenAsPythonsJsonModule) {
  rapidjson::Document json;
  json.Parse(R"({"a": [1, 2.5, "x", null, true, {"b": []}], "big": 1e300, "n": -3, "a": 4})");
  ASSERT_FALSE(json.HasParseError());
  std::optional<CPyValue> value = CPyValue::FromJson(json);
  ASSERT_TRUE(value);
  // A repeated key keeps the last value in the first key's place.
  ASSERT_EQ(value->Entries().size(), 3u);
  EXPECT_EQ(*value->Find("a"), CPyValue::Int(4));
  // An exponent alone makes a JSON number a float, as in Python, even though 1e300 has no decimal
  // point.
  EXPECT_EQ(value->Find("big")->Kind(), EPyKind::Float);
  EXPECT_EQ(*value->Find("n"), CPyValue::Int(-3));

  // Keys that are not str turn into text: None becomes null, and floats follow Python's repr, so
  // 1e16 gives 1e+16, 100000.0 keeps its .0 and -1.5e-5 gets a two-digit exponent. The tuple value
  // comes out as an array.
  CPyValue keys = CPyValue::Dict({{CPyValue::Int(3), CPyValue::Tuple({CPyValue::Float(0.5)})},
                                  {CPyValue::None(), CPyValue::Bool(false)},
                                  {CPyValue::Float(1e16), CPyValue::None()},
                                  {CPyValue::Float(100000.0), CPyValue::None()},
                                  {CPyValue::Float(-1.5e-5), CPyValue::None()},
                                  {CPyValue::Float(0.1), CPyValue::None()}});
  rapidjson::Document out;
  ASSERT_TRUE(keys.ToJson(out, out.GetAllocator()));
  EXPECT_EQ(JsonToString(out), R"({"3":[0.5],"null":false,"1e+16":null,"100000.0":null,"-1.5e-05":null,"0.1":null})");

  struct SRefused {
    CPyValue value;
    const char* reason;
  };
  // The bytes sit inside a list to show that a refusal deep in the tree reaches the caller with
  // its reason. A tuple is a valid dict key in Python, but its json module does not take it.
  const std::vector<SRefused> refused = {
      {CPyValue::List({CPyValue::Bytes("x")}), "Object of type bytes is not JSON serializable"},
      {CPyValue::Float(std::nan("")), "a float that is not finite"},
      {CPyValue::Dict({{CPyValue::Tuple(), CPyValue::None()}}), "keys must be str, int, float, bool or None"},
  };
  for (const SRefused& r : refused) {
    std::string error;
    rapidjson::Document doc;
    EXPECT_FALSE(r.value.ToJson(doc, doc.GetAllocator(), &error));
    EXPECT_EQ(error, r.reason);
  }
}

}  // namespace
