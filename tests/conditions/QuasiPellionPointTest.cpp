/*
 * Points are written to string streams and read back, then looked up by elapsed minutes in a table
 * that grows from none to three. The expected values fix the stored size, the reset after a failed
 * load, and which entry answers for a given minute.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "conditions/QuasiPellionPoint.h"

namespace {

TEST(QuasiPellionPoint, EighteenBytesReadBack) {
  const CQuasiPellionPoint point(0.5, 123.25, 17);
  std::ostringstream out;
  ASSERT_TRUE(point.WritePoint(out));
  ASSERT_EQ(out.str().size(), CQuasiPellionPoint::kStoredSize);
  std::istringstream in(out.str());
  CQuasiPellionPoint read;
  ASSERT_TRUE(read.ReadPoint(in));
  EXPECT_EQ(read, point);
  // One byte short of a stored point. `read` still equals `point` here, so the comparison below
  // shows a real reset.
  std::istringstream cut(out.str().substr(0, 17));
  EXPECT_FALSE(read.Load(cut));
  EXPECT_EQ(read, CQuasiPellionPoint()) << "a failed load resets";
}

TEST(QuasiPellionPoint, LookupByElapsedMinutes) {
  TDynamicTableBase<CQuasiPellionPoint> table;
  EXPECT_EQ(NQuasiPellion::PressureAt(table, 5), 0.0);
  EXPECT_EQ(NQuasiPellion::DoseAt(table, 5), 0.0);
  table.Add(CQuasiPellionPoint(1.0, 100.0, 10));
  EXPECT_EQ(NQuasiPellion::PressureAt(table, 9999), 100.0) << "a single entry applies always";
  table.Add(CQuasiPellionPoint(2.0, 200.0, 20));
  table.Add(CQuasiPellionPoint(3.0, 300.0, 30));
  // The first entry whose minutes are not below the asked value answers: 11 passes the entry at 10
  // and takes 200.0 from the one at 20, while 500 lies past the end and stays with the last.
  const std::pair<uint32_t, double> cases[] = {{0, 100.0}, {10, 100.0}, {11, 200.0}, {25, 300.0}, {500, 300.0}};
  for (const auto& [minutes, pressure] : cases) {
    EXPECT_EQ(NQuasiPellion::PressureAt(table, minutes), pressure) << minutes;
    EXPECT_EQ(NQuasiPellion::DoseAt(table, minutes), pressure / 100.0) << minutes;
  }
}

}  // namespace
