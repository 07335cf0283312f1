/*
 * Tests a date and time value that is held as nine separate fields. Values are built from a
 * std::tm, from 64-bit seconds or from the clock, then read back as seconds, as 18 bytes or as
 * text. The locale used for texts is set through a free function and would outlast a test, so
 * tests that change it use the LocaleFormat fixture, which resets it.
 */
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/runtime/DateTime.h"
#include "platform/os/Clock.h"

namespace {

// 5 March 2021, 14:07:09 local time, as a caller would build it (weekday and day of year unknown).
std::tm March5() {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so 121 is 2021 and 2 is March.
  fields.tm_year = 121;
  fields.tm_mon = 2;
  fields.tm_mday = 5;
  fields.tm_hour = 14;
  fields.tm_min = 7;
  fields.tm_sec = 9;
  // A negative value leaves it to the time library to find out whether daylight saving applies.
  fields.tm_isdst = -1;
  return fields;
}

// Starting from 0 avoids the default constructor, which would read the clock.
CDateTime FromTm(const std::tm& fields) {
  CDateTime value(0);
  value.SetFromTm(fields);
  return value;
}

std::string Bytes(const CDateTime& value) {
  std::ostringstream out;
  EXPECT_TRUE(value.WriteBinary(out));
  return out.str();
}

class LocaleFormat : public ::testing::Test {
 protected:
  // Runs after a failed assertion as well, so the next test does not inherit the locale.
  ~LocaleFormat() override { platform::clock::SetFormatLocale(""); }
};

TEST(DateTime, ClearedValue) {
  // A default-constructed value takes the current time, so it is not clear until Clear is called.
  CDateTime value;
  EXPECT_FALSE(value.IsClear());
  value.Clear();
  EXPECT_TRUE(value.IsClear());
  // Nine fields of two bytes each.
  EXPECT_EQ(Bytes(value), std::string(18, '\0'));
  EXPECT_EQ(value.ToTime64(), 0);
  EXPECT_TRUE(value.FormatLocal().IsEmpty());
  EXPECT_TRUE(value.GetDateText().IsEmpty());
  EXPECT_TRUE(value.FormatFixed().IsEmpty());
}

TEST(DateTime, TakesTheCurrentTimeFromTheClock) {
  // Must exist before the value below, whose constructor reads the clock.
  platform::clock::FakeClock clock(0, 1614953229);
  CDateTime now;
  EXPECT_TRUE(now.IsEqual(CDateTime(1614953229)));
  EXPECT_EQ(now.ToTime64(), 1614953229);
}

TEST(DateTime, Time64RoundTripAndFailures) {
  CDateTime value(1614953229);
  EXPECT_EQ(value.ToTime64(), 1614953229);
  EXPECT_FALSE(value.IsYear1970OrEarlier());

  // No calendar year in range corresponds to this many seconds; the failed conversion clears the
  // value.
  value.SetFromTime64(std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(value.IsClear());

  std::tm early = March5();
  early.tm_year = 60;  // before 1970: not positive
  CDateTime old = FromTm(early);
  // A cleared value gives 0 as well, so this result alone does not tell the two apart.
  EXPECT_EQ(old.ToTime64(), 0);
  EXPECT_TRUE(old.IsYear1970OrEarlier());

  std::tm wide{};
  wide.tm_year = 70000;  // truncated to 16 bits
  wide.tm_isdst = -1;
  // 70000 is 0x11170; the low 16 bits are 0x1170, so the year field holds 4464.
  EXPECT_EQ(FromTm(wide).year, static_cast<int16_t>(70000 & 0xFFFF));
}

TEST(DateTime, EqualityIsByFieldsOrderIsByInstant) {
  CDateTime built = FromTm(March5());
  CDateTime converted(built.ToTime64());
  EXPECT_EQ(built.ToTime64(), converted.ToTime64());
  EXPECT_TRUE(built.IsNotEqual(converted));  // weekday, day of year and daylight flag differ
  EXPECT_FALSE(built.IsEarlierThan(converted));
  EXPECT_FALSE(built.IsLaterThan(converted));

  CDateTime later(converted.ToTime64() + 1);
  EXPECT_TRUE(converted.IsEarlierThan(later));
  EXPECT_TRUE(later.IsLaterThan(converted));
  EXPECT_TRUE(CDateTime(converted).IsEqual(converted));
}

TEST(DateTime, BinaryFormIsNineLittleEndianFields) {
  CDateTime value(0);
  value.seconds = 9;
  value.minutes = 7;
  value.hours = 14;
  value.dayOfMonth = 5;
  value.month = 2;
  value.year = 121;
  value.dayOfWeek = 5;
  value.dayOfYear = 63;
  value.daylightSaving = -1;
  // The low byte comes first: 121 is 79 00, and -1 is FF FF. The length is passed because the
  // first zero byte would otherwise end the string.
  const std::string expected("\x09\0\x07\0\x0E\0\x05\0\x02\0\x79\0\x05\0\x3F\0\xFF\xFF", 18);
  EXPECT_EQ(Bytes(value), expected);

  std::istringstream in(expected + "rest");
  CDateTime read(0);
  read.Clear();
  EXPECT_TRUE(read.ReadBinary(in));
  EXPECT_TRUE(read.IsEqual(value));
  // Reading takes exactly its 18 bytes, so other data may follow in the same stream.
  EXPECT_EQ(in.tellg(), 18);

  // One byte short: the read must fail and leave the value clear.
  std::istringstream shortInput(expected.substr(0, 17));
  CDateTime kept(0);
  kept.Clear();
  EXPECT_FALSE(kept.ReadBinary(shortInput));
  EXPECT_TRUE(kept.IsClear());
}

TEST(DateTime, FixedFormat) {
  CDateTime value = FromTm(March5());
  EXPECT_EQ(value.FormatFixed().ToUtf8(), "03/05/2021 14:07:09");
  EXPECT_EQ(value.GetDateTimeText().ToUtf8(), "03/05/2021 14:07:09");

  // A cleared value keeps the texts it had.
  value.Clear();
  EXPECT_EQ(value.FormatFixed().ToUtf8(), "03/05/2021 14:07:09");
}

TEST_F(LocaleFormat, ShortDateAndTimeOfTheLocale) {
  struct Case {
    const char* locale;
    const char* date;
    const char* time;
  } cases[] = {
      {"en_US", "3/5/2021", "2:07:09 PM"},
      {"de_DE.UTF-8", "05.03.2021", "14:07:09"},
  };
  for (const Case& c : cases) {
    platform::clock::SetFormatLocale(c.locale);
    // A new value for each locale, so that a text made under the previous one cannot answer.
    CDateTime value = FromTm(March5());
    EXPECT_EQ(value.GetDateText().ToUtf8(), c.date) << c.locale;
    EXPECT_EQ(value.GetTimeText().ToUtf8(), c.time) << c.locale;
    // Asking for the date and the time does not fill the combined text; FormatFixed does.
    EXPECT_TRUE(value.GetDateTimeText().IsEmpty());
    EXPECT_EQ(value.FormatLocal().ToUtf8(), std::string(c.date) + " " + c.time) << c.locale;
  }
}

TEST_F(LocaleFormat, FailingLocaleLeavesTheTextsEmpty) {
  CDateTime value = FromTm(March5());
  platform::clock::SetFormatLocale("en_US");
  EXPECT_FALSE(value.FormatLocal().IsEmpty());
  platform::clock::SetFormatLocale("zz_ZZ");
  // The value already held en_US texts, which must be dropped and not returned again.
  EXPECT_TRUE(value.FormatLocal().IsEmpty());
  EXPECT_TRUE(value.GetDateText().IsEmpty());
}

}  // namespace
