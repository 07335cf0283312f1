/*
 * Checks the stream form of an array of doubles: a four-byte count, then eight bytes per value.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "persistence/containers/DoubleArray.h"

namespace {

std::string ArrayBytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(DoubleArray, StreamFormRoundTrips) {
  CDoubleArray values{1.5, -2.0};
  std::ostringstream out;
  RealArrayWrite(out, values);
  EXPECT_EQ(out.str(), ArrayBytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0}));
  // Longer than the stored array, so the read must also shrink it.
  CDoubleArray back{9.0, 9.0, 9.0};
  std::istringstream in(out.str());
  RealArrayRead(in, back);
  EXPECT_FALSE(in.fail());
  EXPECT_EQ(back, values);

  std::istringstream empty(ArrayBytes({0, 0, 0, 0}));
  RealArrayRead(empty, back);
  // A count of zero empties the array.
  EXPECT_EQ(back.GetCount(), 0u);
}

}  // namespace
