/*
 * A packed byte string is read into a table and written out again unchanged, and a table filled by
 * hand answers lookups by minutes.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "conditions/pressure/QuasiPellionTable.h"
#include "sample/PythonFixture.h"

namespace {

TEST(QuasiPellionTable, StoredFormHas18BytePoints) {
  // The count word is 2 but three points follow: the first stored point stands apart from the
  // counted ones, so GetAt(1) is the third, (2.5, 650.0, 10).
  const std::string stored = sampletest::PythonBytes(R"(
out += bytes([1]) + struct.pack('<HH', 2, 0)
out += struct.pack('<ddH', 0.0, 760.0, 0)
out += struct.pack('<ddH', 1.5, 700.0, 0) + struct.pack('<ddH', 2.5, 650.0, 10))");
  ASSERT_EQ(stored.size(), 1u + 4u + 3 * CQuasiPellionPoint::kStoredSize);
  CQuasiPellionTable table;
  std::istringstream in(stored);
  ASSERT_TRUE(table.Read(in));
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetAt(1), CQuasiPellionPoint(2.5, 650.0, 10));
  std::ostringstream out;
  ASSERT_TRUE(table.Write(out));
  EXPECT_EQ(out.str(), stored);

  CQuasiPellionTable cut;
  std::istringstream shortIn(stored.substr(0, stored.size() - 1));
  EXPECT_FALSE(cut.Read(shortIn));
}

TEST(QuasiPellionTable, LookUpTakesTheFirstPointNotBelowTheMinutes) {
  CQuasiPellionTable table;
  EXPECT_EQ(table.GetPressureAt(3), 0.0);
  table.Add(CQuasiPellionPoint(1.0, 700.0, 0));
  table.Add(CQuasiPellionPoint(2.0, 710.0, 10));
  table.Add(CQuasiPellionPoint(3.0, 720.0, 20));
  struct SCase {
    uint16_t minutes;
    double pressure, amount;
  };
  // The minutes jump up and down on one table, so an answer that leaned on the lookup before it
  // would show. 15 takes the point at 20, and 25, past the end, takes it too.
  for (const SCase c : {SCase{15, 720, 3}, SCase{25, 720, 3}, SCase{5, 710, 2}, SCase{0, 700, 1}, SCase{10, 710, 2}}) {
    EXPECT_EQ(table.GetPressureAt(c.minutes), c.pressure) << c.minutes;
    EXPECT_EQ(table.GetAmountAt(c.minutes), c.amount) << c.minutes;
  }
}

}  // namespace
