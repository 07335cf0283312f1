/*
 * Checks how a matrix of doubles is resized, written and read back, including streams whose counts
 * can't be right.
 */
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "gas/models/DoubleMatrix.h"
#include "GasFixtures.h"

TEST(DoubleMatrixTest, ResizeKeepsValuesAndRoundTrips) {
  CDoubleMatrix m(2, 2);
  m.SetAt(1, 1, 4.5);
  RealMatrixResize(m, 3, 3);
  EXPECT_EQ(m.GetAt(1, 1), 4.5);
  EXPECT_EQ(m.GetAt(2, 2), 0.0);
  EXPECT_EQ(m.GetAt(9, 9), 0.0);

  std::stringstream bytes;
  RealMatrixWrite(bytes, m);
  // Two 4-byte counts and nine 8-byte values make 80 bytes.
  EXPECT_EQ(bytes.str().size(), 8u + 9 * 8);
  CDoubleMatrix read;
  RealMatrixRead(bytes, read);
  EXPECT_TRUE(bytes.good());
  EXPECT_EQ(read, m);
}

// The literals need their explicit length of 8, or the first zero byte would end them. They hold
// the counts 0x7FFFFFFF by 1, 1 by 0x20000000 and 65536 by 0; even the last, which asks for no
// values, must be refused.
TEST(DoubleMatrixTest, DamagedCountsFailAndLeaveTheMatrix) {
  CDoubleMatrix kept(1, 1);
  kept.SetAt(0, 0, 7.0);
  for (const std::string& bytes :
       {gastest::Fixture("matrix-huge"), std::string("\xFF\xFF\xFF\x7F\x01\x00\x00\x00", 8),
        std::string("\x01\x00\x00\x00\x00\x00\x00\x20", 8), std::string("\x00\x00\x01\x00\x00\x00\x00\x00", 8)}) {
    std::istringstream in(bytes);
    CDoubleMatrix m = kept;
    RealMatrixRead(in, m);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(m, kept);
  }
}

// Every byte of every value comes back in its place, in rows of their own.
TEST(DoubleMatrixTest, ValuesOfDistinctBytesRoundTripByteForByte) {
  CDoubleMatrix m(2, 3);
  const double values[] = {-0.0, 1e-310, -123456.789, 0x1.0203040506070p+0, 7.5e300, 3.0};
  for (uint32_t i = 0; i < 6; ++i) m.SetAt(i / 3, i % 3, values[i]);
  std::stringstream bytes;
  RealMatrixWrite(bytes, m);
  CDoubleMatrix read;
  RealMatrixRead(bytes, read);
  ASSERT_FALSE(bytes.fail());
  std::stringstream again;
  RealMatrixWrite(again, read);
  EXPECT_EQ(again.str(), bytes.str());
  // -0.0 equals 0.0 in a comparison, so only the sign bit shows that it survived.
  EXPECT_EQ(std::signbit(read.GetAt(0, 0)), true);
  EXPECT_EQ(read.GetAt(1, 0), values[3]);
}
