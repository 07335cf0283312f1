/*
 * Checks the arithmetic that divides an interactive report's client area into four slots and
 * shifts the form's controls to make room. The arrangement yields the split positions and the
 * shift still to be made; slot rectangles are then derived from an arrangement and the scroll
 * position.
 */
#include <gtest/gtest.h>

#include "reports/render/interactive/InteractiveLayout.h"

namespace {

using platform::win::Point;
using platform::win::Rect;

TEST(InteractiveLayoutTest, SplitsFollowTheSharesAndKeepTheRightColumnWide) {
  const SInteractiveLayout layout{0.64, 0.5, 450, 1};
  struct SCase {
    int32_t width, height, splitX, splitY;
  };
  // At 1500 the share gives 960 and leaves 540 on the right. At 1000 it would give 640 and leave
  // only 360, so the split becomes 1000 - 450 = 550. At 300 the same rule goes negative, with no
  // clamp at zero.
  for (const SCase c : {SCase{1500, 701, 960, 350}, SCase{1000, 701, 550, 350}, SCase{300, 100, -150, 50}}) {
    const SInteractiveArrangement a = ArrangeInteractive(layout, c.width, c.height, 0, 0, {});
    EXPECT_EQ(a.splitX, c.splitX) << c.width;
    EXPECT_EQ(a.splitY, c.splitY) << c.height;
  }
}

TEST(InteractiveLayoutTest, ControlsShiftOnceByTheLayoutMode) {
  // Mode 1: the whole split at first, nothing once the controls stand there.
  const SInteractiveLayout right{0.64, 0.5, 450, 1};
  SInteractiveArrangement a = ArrangeInteractive(right, 1500, 701, 0, 0, {0, 0});
  EXPECT_EQ(a.dx, 960);
  // The last argument is the shift already applied; the result is only the rest, 960 - 960.
  a = ArrangeInteractive(right, 1500, 701, 0, 0, {960, 0});
  EXPECT_EQ(a.dx, 0);
  // Mode 5 takes the form's width off the client and doubles it: W = max(900, 600).
  const SInteractiveLayout mode5{0.5, 0.5, 300, 5};
  a = ArrangeInteractive(mode5, 1200, 700, 300, 200, {0, 0});
  EXPECT_EQ(a.width, 900);
  EXPECT_EQ(a.dx, 900);
  EXPECT_EQ(a.dy, 0);
  // Mode 3 moves the controls down to the split.
  a = ArrangeInteractive({0.5, 0.4, 0, 3}, 800, 500, 0, 0, {0, 10});
  // The split lies at 500 * 0.4 = 200 and the controls already stand 10 down, which leaves 190.
  EXPECT_EQ(a.dy, 190);
  EXPECT_EQ(a.dx, 0);
}

TEST(InteractiveLayoutTest, SlotRectanglesTileTheArrangementAtTheScrollPosition) {
  SInteractiveArrangement a;
  a.width = 1500;
  a.height = 701;
  a.splitX = 960;
  a.splitY = 350;
  const Point scroll{10, 20};
  EXPECT_EQ(GetSlotRect(0, a, scroll), (Rect{-10, -20, 950, 330}));
  EXPECT_EQ(GetSlotRect(1, a, scroll), (Rect{950, -20, 1490, 330}));
  EXPECT_EQ(GetSlotRect(2, a, scroll), (Rect{-10, 330, 950, 681}));
  EXPECT_EQ(GetSlotRect(3, a, scroll), (Rect{950, 330, 1490, 681}));
  // Slots run from 0 to 3; another index gives an empty rectangle.
  EXPECT_EQ(GetSlotRect(4, a, scroll), Rect{});
}

}  // namespace
