// Data sets of a report run: branches, point queries, series and the file image.
#include <fstream>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/framework/run/GAD.h"

namespace {

// Points with relative pressure p, absolute pressure 100 p and quantity 2 p + 1.
std::vector<CPressureData> LinePoints(const std::vector<double>& relative) {
  // The quantity is linear in the pressure, so an interpolated value can be checked exactly: p =
  // 0.35 has to give 1.7.
  std::vector<CPressureData> points;
  for (double p : relative) {
    CPressureData point;
    point.SetValue(kRelativeColumn, p);
    point.SetValue(kAbsoluteColumn, 100.0 * p);
    point.SetValue(kQuantityColumn, 2.0 * p + 1.0);
    points.push_back(point);
  }
  return points;
}

std::vector<double> Ramp(size_t n, double from, double step) {
  std::vector<double> values;
  // Each value is computed from its index instead of adding up steps, so rounding errors do not
  // grow along the ramp.
  for (size_t i = 0; i < n; ++i) values.push_back(from + step * static_cast<double>(i));
  return values;
}

// One isotherm with its branch counts, the number of points really present, and the positions
// expected from them.
struct SBranchCase {
  uint16_t adsorption;
  uint16_t desorption;
  size_t mainPoints;
  uint16_t overlap;
  uint16_t desorptionStart;
  uint16_t isothermEnd;
};

TEST(DataSetTest, BranchesOverlapOnlyWhenTheCountsExceedTheMainPoints) {
  // In the first row 10 + 8 = 18 points are claimed but 17 exist, so the branches share one.
  // Desorption then starts at 10 - 1 = 9 and ends at 9 + 8 = 17.
  const SBranchCase cases[] = {
      {10, 8, 17, 1, 9, 17},
      {10, 8, 18, 0, 10, 18},
      // A smaller sum does not shift the desorption branch.
      {10, 8, 20, 0, 10, 18},
      {0, 0, 0, 0, 0, 0},
  };
  for (const SBranchCase& c : cases) {
    SCOPED_TRACE(c.mainPoints);
    GAD set(nullptr);
    set.SetCounts(c.adsorption, c.desorption);
    set.CopyMainPoints(LinePoints(Ramp(c.mainPoints, 0.01, 0.01)));
    EXPECT_EQ(set.GetOverlap(), c.overlap);
    EXPECT_EQ(set.GetBranchStart(true), 0);
    EXPECT_EQ(set.GetBranchStart(false), c.desorptionStart);
    EXPECT_EQ(set.GetBranchEnd(true), c.adsorption);
    EXPECT_EQ(set.GetBranchEnd(false), c.isothermEnd);
    TPointPairs points;
    set.GetPointsInRange(points, kRelativeColumn, 102, CPressureRange(0.0, 1.0, 1), kDesorptionBranch, false);
    // The inner minimum keeps the unsigned subtraction from wrapping when the branch would start
    // beyond the points. For 20 points this gives min(8, 20 - 10) = 8, so the two surplus points
    // are not returned.
    EXPECT_EQ(points.size(),
              std::min<size_t>(c.desorption, c.mainPoints - std::min<size_t>(c.mainPoints, c.desorptionStart)));
  }
}

TEST(DataSetTest, QuantityAtPressure) {
  GAD set(nullptr);
  set.SetCounts(10, 0);
  set.CopyMainPoints(LinePoints(Ramp(10, 0.1, 0.05)));  // 0.10 .. 0.55
  const CPressureRange all(0.0, 1.0, 1);
  struct SCase {
    double pressure;
    bool interpolate;
    double expectPressure;
    double expectQuantity;
  };
  const SCase cases[] = {
      {0.35, true, 0.35, 1.7},   // on a line: exact
      {0.2, true, 0.2, 1.4},     // a measured pressure: that point
      {0.9, true, 0.55, 2.1},    // above the pairs: the nearer end pair
      {0.01, true, 0.1, 1.2},    // below: the first pair
      {0.33, false, 0.35, 1.7},  // without interpolation: the nearest point
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pressure);
    // The pressure is passed in and also returns the pressure that was used, so each case works on
    // a copy. Asking for 0.9 comes back as 0.55, since nothing is extrapolated.
    double pressure = c.pressure;
    double quantity = 0.0;
    EXPECT_TRUE(set.FindQuantityAtPressure(pressure, quantity, 102, all, kAdsorptionBranch, c.interpolate));
    EXPECT_NEAR(pressure, c.expectPressure, 1e-12);
    EXPECT_NEAR(quantity, c.expectQuantity, 1e-12);
  }
}

TEST(DataSetTest, ExcludedPointsAndPressureKindsOfTheRange) {
  GAD set(nullptr);
  // The order matters: a point's exclusion flag is numbered by the report type's place in this
  // list, so flag 1 below belongs to 103.
  set.SetReportTypes({102, 103});
  set.SetCounts(5, 0);
  std::vector<CPressureData> points = LinePoints({0.1, 0.2, 0.3, 0.4, 0.5});
  points[2].SetFlag(1, true);  // excluded for 103 only
  set.CopyMainPoints(points);
  TPointPairs found;
  set.GetPointsInRange(found, kRelativeColumn, 103, CPressureRange(0.0, 1.0, 1), kAdsorptionBranch, true);
  EXPECT_EQ(found.size(), 4u);
  for (const auto& [x, y] : found) EXPECT_NE(x, 0.3);
  // The same vector is passed again. The count of 5 shows that earlier results are replaced and
  // not added to.
  set.GetPointsInRange(found, kRelativeColumn, 102, CPressureRange(0.0, 1.0, 1), kAdsorptionBranch, true);
  EXPECT_EQ(found.size(), 5u);
  // Absolute range 15 to 45: kept by absolute pressure although the relative pressures are far below.
  set.GetPointsInRange(found, kAbsoluteColumn, 102, CPressureRange(15.0, 45.0, 0), kAdsorptionBranch, true);
  // The absolute pressures are 10, 20, 30, 40 and 50, so 20, 30 and 40 remain.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_DOUBLE_EQ(found[0].first, 20.0);

  std::vector<uint16_t> flags;
  set.GetExclusions(true, 103, flags);
  EXPECT_EQ(flags, (std::vector<uint16_t>{0, 0, 1, 0, 0}));
  // The flags given replace the old ones for this report type: point 0 is now excluded and point 2
  // is back.
  set.SetExclusions(true, 103, {1, 0, 0, 0, 0});
  set.GetExclusions(true, 103, flags);
  EXPECT_EQ(flags, (std::vector<uint16_t>{1, 0, 0, 0, 0}));
}

TEST(DataSetTest, LoopsAfterTheMainIsothermAreSeries) {
  GAD set(nullptr);
  // Main isotherm: 5 up, 4 down; then two loops of 3 up, 3 down.
  std::vector<double> relative = {0.1, 0.3, 0.5, 0.7, 0.9, 0.7, 0.5, 0.3, 0.1};
  for (int loop = 0; loop < 2; ++loop)
    for (double p : {0.3, 0.6, 0.9, 0.6, 0.3, 0.05}) relative.push_back(p);
  set.SetCounts(5, 4);
  set.CopyMainPoints(LinePoints(std::vector<double>(relative.begin(), relative.begin() + 9)));
  // Until the whole point list is set, only the main isotherm is known, and it counts as one
  // series.
  EXPECT_EQ(set.GetSeriesCount(), 1u);
  set.SetWholePointList(LinePoints(relative));
  ASSERT_TRUE(set.HasSeries());
  EXPECT_EQ(set.GetSeriesCount(), 3u);
  // Tops and ends are indices into the whole list. The main isotherm takes 0 to 8, the first loop
  // 9 to 14 with its 0.9 at 11, the second 15 to 20 with its 0.9 at 17.
  EXPECT_EQ(set.GetSeriesTops(), (std::vector<uint32_t>{4, 11, 17}));
  EXPECT_EQ(set.GetSeriesEnds(), (std::vector<uint32_t>{8, 14, 20}));
  TPointPairs rel;
  TPointPairs abs;
  set.GetSeriesPoints(rel, abs, 1, 0);  // the rise: from the end of the main isotherm to the top
  // The rise includes the end of the previous series, so indices 8 to 11 give four points instead
  // of three.
  ASSERT_EQ(rel.size(), 4u);
  EXPECT_DOUBLE_EQ(rel.front().first, 0.1);
  EXPECT_DOUBLE_EQ(rel.back().first, 0.9);
  set.GetSeriesPoints(rel, abs, 2, 1);  // the fall of the second loop
  // The fall includes the top, so it runs from index 17 to 20.
  EXPECT_EQ(rel.size(), 4u);
  // Series 3 does not exist. The vector still holds four points from the call before, so it has to
  // be cleared.
  set.GetSeriesPoints(rel, abs, 3, 0);
  EXPECT_TRUE(rel.empty());
}

TEST(DataSetTest, FileImageOfAShortFileIsZeroFilled) {
  testsupport::TempFolder folder{"fileimage-", "/tmp"};
  const std::string path = (folder.Path() / "short.dat").string();
  {
    // The inner block closes the stream, so all 100 bytes are in the file before it is read.
    std::ofstream out(path, std::ios::binary);
    out << std::string(100, '\x55');
  }
  std::array<uint8_t, kFileImageSize> buffer;
  // Filled with a value other than zero, so that a zero found later must have been written by the
  // call.
  buffer.fill(0xAA);
  EXPECT_EQ(ReadFileImage(buffer, CFileSpec(CStr::FromUtf8(path))), 100u);
  EXPECT_EQ(buffer[99], 0x55);
  EXPECT_EQ(buffer[100], 0);
  EXPECT_EQ(buffer[kFileImageSize - 1], 0);
  EXPECT_EQ(ReadFileImage(buffer, CFileSpec(CStr::FromUtf8(path + ".missing"))), 0u);
  // An unreadable file is marked in the first byte, as a returned count of 0 alone would not show
  // in the image. The byte after it is zero.
  EXPECT_EQ(buffer[0], kUnreadableFileImage);
  EXPECT_EQ(buffer[1], 0);
}

}  // namespace
