/*
 * Checks how reply texts are parsed into serial numbers, identity fields and status records, and
 * how command texts are built from numbers. The functions work on plain strings, so no device or
 * fixture is needed. Most tests walk a table of cases and stream the input into the failure
 * message, so a failing row names itself. Where a row expects a refusal, the outputs are not
 * looked at.
 */
#include <gtest/gtest.h>

#include "degas/prep/OndrixReply.h"

// The first character must be 0 and is not part of the number. Nine digits after it pass, ten or
// none are refused. The number is normalised: +42 gives 42 and nine zeros give 0.
TEST(OndrixReply, SerialNumberReplies) {
  struct {
    const char* reply;
    const char* serial;  // nullptr: not a number, "---" shown
  } cases[] = {
      {"0123456789", "123456789"}, {"01234567890", nullptr}, {"0", nullptr},
      {"1123", nullptr},           {"0-5", nullptr},         {"0+42", "42"},
      {"012a", nullptr},           {"0000000000", "0"},
  };
  for (const auto& c : cases) {
    std::string serial;
    const bool ok = NOndrix::ParseSerialReply(c.reply, 0, serial);
    EXPECT_EQ(ok, c.serial != nullptr) << c.reply;
    if (ok) {
      EXPECT_EQ(serial, c.serial) << c.reply;
    }
  }
}

// Values are found by position, not by key, so X and Y serve as well as ID and MDL. A value runs
// from the first = to the colon or the end of the reply, hence a=b from X=a=b:.
TEST(OndrixReply, IdentityFields) {
  struct {
    const char* reply;
    const char* first;
    const char* model;
  } cases[] = {
      {"0ID=PREP-1:MDL=XQ43Y:", "PREP-1", "XQ43Y"},
      {"0ID=A:MDL=", "A", ""},
      {"0ID=A", "A", ""},
      {"0", "", ""},
      {"", "", ""},
      {"0X=a=b:Y=c:", "a=b", "c"},
  };
  for (const auto& c : cases) {
    std::string first, model;
    NOndrix::ParseIdentityReply(c.reply, first, model);
    EXPECT_EQ(first, c.first) << c.reply;
    EXPECT_EQ(model, c.model) << c.reply;
  }
}

// Leading blanks are skipped and an empty text reads as 0, but a zero followed by more digits is
// refused.
TEST(OndrixReply, StatusNumbers) {
  struct {
    const char* text;
    bool ok;
    uint16_t value;
  } cases[] = {
      {"0", true, 0},         {"  7", true, 7},    {"007", false, 0},   {"00", false, 0}, {"", true, 0},
      {"65535", true, 65535}, {"65536", false, 0}, {"99999", false, 0},  // would wrap to 34463 in 16 bits
      {"123456", false, 0},
  };
  for (const auto& c : cases) {
    size_t at = 0;
    // Starts at 1 so that a row expecting 0 passes only if the function stores it.
    uint16_t v = 1;
    EXPECT_EQ(NOndrix::ReadStatusNumber(c.text, at, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

namespace {
std::string SixRecords(const std::string& record) {
  std::string s = "0";
  for (int i = 0; i < 6; ++i) s += record + ":";
  return s;
}
}  // namespace

// Exactly six records are accepted; an extra character or colon after the sixth is refused. The
// cut row keeps the leading 0 and five records of nine characters plus a colon: 1 + 5 * 10.
TEST(OndrixReply, StatusRecords) {
  struct {
    std::string reply;
    bool ok;
  } cases[] = {
      {SixRecords(" 25 30OD2RM0"), true},
      {SixRecords("25 30CD1S45M0"), true},
      {SixRecords("25 30CIMT200 210 5"), true},
      {SixRecords("0 0CCMS1 7"), true},
      {SixRecords("0 0CCMK3 7"), true},
      {SixRecords("007 0CIM0"), false},
      {SixRecords("25 30XIM0"), false},
      {SixRecords("25 30CDRM0"), true},  // no digits read as 0
      {SixRecords("25 30CD1M0"), false},
      {SixRecords("25 30CIMQ"), false},
      {SixRecords("65536 0CIM0"), false},
      {SixRecords("25 30CIM0").substr(0, 1 + 5 * 10), false},  // five records
      {SixRecords("25 30CIM0") + "x", false},
      {SixRecords("25 30CIM0") + ":", false},
      {"0", false},
      {"", false},
  };
  for (const auto& c : cases) {
    NOndrix::StatusTable t;
    EXPECT_EQ(NOndrix::ParseStatusReply(c.reply, t), c.ok) << c.reply;
  }
  NOndrix::StatusTable t;
  ASSERT_TRUE(NOndrix::ParseStatusReply(SixRecords("25 30CIMT200 210 5"), t));
  // Index 5 is the last record, so the parser must have stepped correctly over the five before it.
  EXPECT_EQ(t[5].message, NOndrix::kMessageT);
  EXPECT_EQ(t[5].first, 200);
  EXPECT_EQ(t[5].second, 210);
  EXPECT_EQ(t[5].minute, 5);
  ASSERT_TRUE(NOndrix::ParseStatusReply(SixRecords("25 30CD1S45M0"), t));
  EXPECT_EQ(t[0].phase, NOndrix::kPhaseSoaking);
  EXPECT_EQ(t[0].step, 1);
  EXPECT_EQ(t[0].remaining, 45);
  EXPECT_EQ(t[0].valve, 0);
}

TEST(OndrixReply, CommandTexts) {
  EXPECT_EQ(NOndrix::TemperatureCommand(3, 95), "TMP395");
  EXPECT_EQ(NOndrix::TemperatureCommand(3, 100), "TMP3100");
  EXPECT_EQ(NOndrix::TemperatureCommand(0, 5), "TMP05");
  const NOndrix::SDegasStep steps[] = {{200, 10, 60}, {300, 5, 120}};
  // No separator stands between the first argument, the step count and the first step: 3, 2 and
  // 200 give 32200. A blank follows each number of a step, the last one included.
  EXPECT_EQ(NOndrix::DegasTableCommand(3, steps, 2), "DEG32200 10 60 300 5 120 ");
  EXPECT_EQ(NOndrix::DegasTableCommand(5, steps, 0), "DEG50");
}
