/*
 * Checks a two-coordinate point and the table that stores such points, mainly their binary form.
 * Points are loaded from Python fixtures and written back for comparison, while the table reads
 * its own output, once whole and once cut short.
 */
#include <bit>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "gas/models/HVPoint.h"
#include "GasFixtures.h"

TEST(HVPointTest, CoordinatesByIndexParity) {
  CHVPoint p = CHVPoint::CHVPointXY(1.0, 2.0);
  // Odd indexes give y and even ones x, negative indexes included.
  EXPECT_EQ(p.GetCoordinate(3), 2.0);
  EXPECT_EQ(p.GetCoordinate(-2), 1.0);
  // The call returns a reference, so assigning to it changes the point.
  p.GetCoordinate(1) = 5.0;
  EXPECT_EQ(p.GetY(), 5.0);
  CHVPoint d = p.Difference(CHVPoint(0.5, 1.0));
  EXPECT_EQ(d, CHVPoint(0.5, 4.0));
}

TEST(HVPointTest, StoredFormKeepsNanAndNegativeZeroBitForBit) {
  std::string fixture = gastest::Fixture("point-nan-negzero");
  std::istringstream in(fixture);
  CHVPoint p(3, 4);
  ASSERT_TRUE(p.Load(in));
  EXPECT_TRUE(std::isnan(p.GetX()));
  // Negative zero compares equal to 0, so only the sign bit can tell them apart.
  EXPECT_TRUE(std::signbit(p.GetY()));
  std::ostringstream out;
  ASSERT_TRUE(p.Save(out));
  EXPECT_EQ(out.str(), fixture);
}

TEST(HVPointTest, LeadingWordIsNotCheckedAndShortReadClears) {
  std::istringstream in(gastest::Fixture("point-word7"));
  CHVPoint p;
  ASSERT_TRUE(p.Load(in));
  EXPECT_EQ(p, CHVPoint(1.5, -2.25));
  std::istringstream shortIn(std::string("\x02\x00\x01\x02", 4));
  EXPECT_FALSE(p.Load(shortIn));
  // The failed load clears the point; the earlier 1.5 and -2.25 do not survive.
  EXPECT_EQ(p, CHVPoint(0, 0));
}

TEST(HVPointTest, TableAnswersItsDefaultPastTheEndAndStopsAtAFailingPoint) {
  CHVPointTable table;
  table.Add(CHVPoint(1, 2));
  table.Add(CHVPoint(3, 4));
  EXPECT_EQ(table.GetAt(2), CHVPoint(0, 0));
  std::ostringstream out;
  ASSERT_TRUE(table.Write(out));
  std::string bytes = out.str();
  CHVPointTable read;
  std::istringstream in(bytes);
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetAt(1), CHVPoint(3, 4));
  // Four bytes less cut into the last point, so the read of the whole table fails.
  std::istringstream cut(bytes.substr(0, bytes.size() - 4));
  EXPECT_FALSE(read.Read(cut));
}
