#include <vector>

#include <gtest/gtest.h>

#include "sample/collected/PeakAndValley.h"

namespace {

TEST(PeakAndValley, ClimbToleratesSmallDropsAndValleyStopsAtARise) {
  const std::vector<double> v = {0.1, 0.5, 0.95, 0.94, 0.6, 0.2, 0.3};
  const SPeakAndValley r = FindPeakAndValley(v, 0, true);
  ASSERT_TRUE(r.m_found);
  EXPECT_EQ(r.m_peak, 2u);  // 0.94 is within 0.019 of 0.95
  EXPECT_EQ(r.m_valley, 5u);

  // Ties move both forward; a rise back to the peak within the tolerance keeps the climb going.
  EXPECT_EQ(FindPeakAndValley({0.2, 0.9, 0.89, 0.9, 0.5, 0.5, 0.51}, 0, true).m_peak, 3u);
  EXPECT_EQ(FindPeakAndValley({0.2, 0.9, 0.89, 0.9, 0.5, 0.5, 0.51}, 0, true).m_valley, 5u);
  const std::vector<double> rising = {0.05, 0.2, 0.5, 0.99, 0.7, 0.1};
  EXPECT_EQ(FindPeakAndValley(rising, 0, true).m_peak, 3u);
  EXPECT_EQ(FindPeakAndValley(rising, 0, false).m_peak, 0u);
}

TEST(PeakAndValley, NothingForEmptyValuesOrAStartPastTheEnd) {
  EXPECT_FALSE(FindPeakAndValley({}, 0, true).m_found);
  EXPECT_FALSE(FindPeakAndValley({1.0, 2.0}, 2, true).m_found);
}

}  // namespace
