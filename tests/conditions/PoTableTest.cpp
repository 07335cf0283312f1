/*
 * Checks interpolation over a minutes-to-Po table and the two-way mapping between one selection
 * number and a pair of options.
 */
#include <utility>

#include <gtest/gtest.h>

#include "conditions/PoSelection.h"
#include "conditions/pressure/PoTable.h"

namespace {

TEST(PoTable, SetPointAndInterpolation) {
  CPoTable table;
  EXPECT_EQ(table.InterpolateAt(3), 0.0);
  // Writing index 5 of an empty table grows it to six entries, and skipped ones such as index 4
  // hold default points.
  table.SetPoint(5, 700.0, 10);
  EXPECT_EQ(table.GetCount(), 6);
  EXPECT_EQ(table.GetAt(4), CPoPoint());
  table.Clear();
  // Two points on minute 10: the search takes the first point past the time, so no zero span.
  table.Add(CPoPoint(700.0, 0));
  table.Add(CPoPoint(710.0, 10));
  table.Add(CPoPoint(720.0, 10));
  table.Add(CPoPoint(730.0, 20));
  // Minute 15 lies halfway between 720 and 730, hence 725; minute 99 is past the end and keeps the
  // last value.
  const std::pair<double, double> cases[] = {{0, 700.0},  {5, 705.0},  {10, 720.0},
                                             {15, 725.0}, {20, 730.0}, {99, 730.0}};
  for (const auto& [minutes, po] : cases) EXPECT_DOUBLE_EQ(table.InterpolateAt(minutes), po) << minutes;
}

TEST(PoSelection, MapsBothWays) {
  const SPoOptions bySelection[] = {{1, 2}, {1, 1}, {1, 0}, {0, 7}, {0, 1}, {0, 0},
                                    {0, 4}, {0, 3}, {0, 5}, {0, 6}, {0, 2}};
  for (uint16_t s = 0; s < kPoSelCount; ++s) {
    EXPECT_EQ(OptionsFromPoSelection(s), bySelection[s]) << s;
    EXPECT_EQ(PoSelectionFromOptions(bySelection[s].m_temperatureOption, bySelection[s].m_poOption), s) << s;
  }
  // An index past the last selection yields default options, and a pair without a selection falls
  // back to kPoSelEntered.
  EXPECT_EQ(OptionsFromPoSelection(11), SPoOptions{});
  EXPECT_EQ(PoSelectionFromOptions(0, 8), kPoSelEntered);
  EXPECT_EQ(PoSelectionFromOptions(1, 3), kPoSelEntered);
}

}  // namespace
