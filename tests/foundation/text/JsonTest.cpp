/*
 * Checks the way between CStr and JSON: texts go out as UTF-8, a document that cannot be written
 * gives no partial output, and strings in either UTF-8 or Windows-1252 are read back.
 */
#include <limits>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "foundation/text/Json.h"
#include "foundation/text/Str.h"

namespace {

TEST(Json, WritesTextsAsUtf8) {
  rapidjson::Document doc(rapidjson::kObjectType);
  auto& a = doc.GetAllocator();
  CStr name(u"N\u2082 \u00C5 \u03BC");  // outside the ANSI code page as well
  doc.AddMember("name", JsonStringFromStr(name, a), a);
  // The explicit length 3 keeps the zero byte, which must come out escaped.
  doc.AddMember("raw", JsonStringFromStd(std::string("a\0b", 3), a), a);
  doc.AddMember("x", 0.1, a);
  EXPECT_EQ(JsonToString(doc), "{\"name\":\"N\xE2\x82\x82 \xC3\x85 \xCE\xBC\",\"raw\":\"a\\u0000b\",\"x\":0.1}");
  EXPECT_EQ(JsonStringToStr(doc["name"]).Text(), name.Text());
}

TEST(Json, AValueWithoutJsonFormWritesNothing) {
  for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    rapidjson::Document doc(rapidjson::kArrayType);
    auto& a = doc.GetAllocator();
    // The bad number stands between good ones, so writing fails only after some output was
    // produced; "kept" must survive that.
    doc.PushBack(1, a).PushBack(bad, a).PushBack(2, a);
    std::string text = "kept";
    EXPECT_FALSE(JsonToString(doc, text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(JsonToString(doc), "");
  }
  rapidjson::Document fine(rapidjson::kArrayType);
  fine.PushBack(1, fine.GetAllocator());
  std::string text;
  EXPECT_TRUE(JsonToString(fine, text));
  EXPECT_EQ(text, "[1]");
}

TEST(Json, ReadsUtf8AndOldWindows1252Strings) {
  rapidjson::Document doc;
  // The byte C5 followed by "n" is not valid UTF-8, so "old" is read as Windows-1252, where 80 is
  // the euro sign.
  doc.Parse("{\"new\":\"\xC3\x85ngstr\xC3\xB6m\",\"old\":\"\xC5ngstr\xF6m \x80\",\"n\":1}");
  ASSERT_FALSE(doc.HasParseError());
  EXPECT_EQ(JsonStringToStr(doc["new"]).Text(), u"\u00C5ngstr\u00F6m");
  EXPECT_EQ(JsonStringToStr(doc["old"]).Text(), u"\u00C5ngstr\u00F6m \u20AC");
  EXPECT_TRUE(JsonStringToStr(doc["n"]).IsEmpty());
}

}  // namespace
