/*
 * Checks old date and time texts against GNU date in a fixed Chicago zone. The fixture sets the
 * zone before each test and puts the former one back afterwards.
 */
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "sample/imports/LegacyDateTime.h"
#include "sample/PythonFixture.h"

namespace {

using sampletest::GnuDate;

class LegacyDateTime : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    m_oldTz = old ? old : "";
    // An unset variable and an empty one are different states, so this is kept apart from the
    // text.
    m_hadTz = old != nullptr;
    setenv("TZ", "America/Chicago", 1);
    tzset();
  }
  void TearDown() override {
    if (m_hadTz)
      setenv("TZ", m_oldTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::string m_oldTz;
  bool m_hadTz = false;
};

TEST_F(LegacyDateTime, ThreeFormsOfOneDateAndTheCentury) {
  const int64_t expected = GnuDate("1999-12-31 23:59:59");
  // GnuDate answers -1 on failure, which must not serve as the expected value.
  ASSERT_GT(expected, 0);
  EXPECT_EQ(ParseLegacyDateTime("12/31/99", "23:59:59", false), expected);
  EXPECT_EQ(ParseLegacyDateTime("31-12-99", "23:59:59", true), expected);
  EXPECT_EQ(ParseLegacyDateTime("Dec 31 99", "23:59:59", false), expected);
  // Year 79 belongs to 2079 while 99 above is 1999. An unknown month name counts as January.
  EXPECT_EQ(ParseLegacyDateTime("01/02/79", "10:00:00", false), GnuDate("2079-01-02 10:00:00"));
  EXPECT_EQ(ParseLegacyDateTime("01/02/00", "10:00:00", false), GnuDate("2000-01-02 10:00:00"));
  EXPECT_EQ(ParseLegacyDateTime("Xyz 05 01", "00:00:00", false), GnuDate("2001-01-05 00:00:00"));
}

TEST_F(LegacyDateTime, SummerTimeIsNotApplied) {
  // No daylight saving: a July time is read as standard time, one hour later than the clock shows.
  EXPECT_EQ(ParseLegacyDateTime("07/04/05", "12:00:00", false), GnuDate("2005-07-04 12:00:00 -0600"));
}

}  // namespace
