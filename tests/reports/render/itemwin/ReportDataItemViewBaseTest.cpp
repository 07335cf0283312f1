/*
 * Checks the window side of report items without real windows: conversion between hundredths of an
 * inch and pixels, placement on pages, anchoring between windows, and change codes. Items hold the
 * rectangles and notify attached views, whose hooks are replaced here by counters. A recording
 * device context supplies the resolution for page work, while screen work needs its resolution set
 * first. The focus ring is tested separately at the end.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/paint/RecordingDeviceContext.h"
#include "reports/render/itemwin/ReportDataItemViewBase.h"

namespace {

using platform::win::DeviceCaps;
using platform::win::RecordingDeviceContext;
using platform::win::Rect;

// An item window without a window: it records the change codes it receives.
class CTestItemView : public CReportDataItemViewBase {
 public:
  // Codes that arrive while deferring are handed to the base class and not recorded, so the list
  // shows only those acted on. Replayed codes come back through this method.
  void OnDataChanged(int code) override {
    if (IsDeferring()) {
      DeferChange(code);
      return;
    }
    codes.push_back(code);
    DispatchChange(code);
  }
  // The three counters tell apart the hooks that dispatching may call: placing, moving and fitting
  // the window.
  void PlaceWindow() override { ++places; }
  void MoveWindowToRect() override { ++moves; }
  void FitWindowToRect() override { ++fits; }
  bool CreateItemWindow(CReportDataItemBase*, platform::win::Hwnd) override { return false; }
  Rect DrawToDC(platform::win::DeviceContext&, int32_t) override { return {}; }
  void WriteText(std::u16string&) override {}
  void WriteEcd(std::u16string&) override {}

  std::vector<int> codes;
  int places = 0;
  int moves = 0;
  int fits = 0;
};

// Right and bottom are inclusive, so 0 to 99 covers a full inch.
SItemRect Hundredths(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }

TEST(ReportDataItemViewBaseTest, ScreenRectangleRoundsAndMovesByTheVerticalOffset) {
  CReportDataItemBase item;
  item.SetRect(Hundredths(0, 0, 99, 99), false);
  CTestItemView view;
  view.Attach(&item);
  view.SetScreenPixelsPerInch(96, 96);
  // 99 hundredths at 96 pixels per inch round to 95, and the +1 of the inclusive edge makes 96. An
  // offset of 50 hundredths then adds 48 to top and bottom.
  EXPECT_EQ(view.GetScaledRect(), (Rect{0, 0, 96, 96}));
  view.SetVerticalOffset(50);
  EXPECT_EQ(view.GetScaledRect(), (Rect{0, 48, 96, 144}));
  EXPECT_EQ(view.moves, 1);

  // The device rectangle has no +1 and is moved by the scroll offset too.
  RecordingDeviceContext printer(DeviceCaps{600, 600});
  view.SetScrollOffset(10, 20);
  // At 600 pixels per inch the offset of 50 becomes 300, so the top is 300 - 20 = 280. The right
  // edge is 594 - 10 = 584 and the bottom 594 + 300 - 20 = 874.
  EXPECT_EQ(view.GetDeviceRect(printer), (Rect{-10, 280, 584, 874}));
}

TEST(ReportDataItemViewBaseTest, FrozenWindowMovesInPixelsAndLeavesTheItem) {
  CReportDataItemBase item;
  item.SetRect(Hundredths(0, 0, 99, 99), false);
  CTestItemView view;
  view.Attach(&item);
  view.SetScreenPixelsPerInch(96, 96);
  view.FreezeScaledRect();
  // The position is in hundredths, and 100 of them are 96 pixels. While frozen, the window keeps
  // the new place for itself but still reports the move.
  view.MoveTo(100, 100, true);
  EXPECT_EQ(view.GetFrozenRect().left, 96);
  EXPECT_EQ(view.GetFrozenRect().top, 96);
  EXPECT_EQ(item.GetRect(), Hundredths(0, 0, 99, 99));
  EXPECT_EQ(view.codes, (std::vector<int>{kChangeMoved}));
  // Unchanged positions notify nothing; unfreezing gives the item back its say.
  view.SetPixelPos(96, 96, true);
  EXPECT_EQ(view.codes.size(), 1U);
  view.Unfreeze();
  // 192 by 96 pixels convert back to 200 by 100 hundredths, hence the inclusive edges 199 and 99.
  view.SetPixelSize(192, 96, false);
  EXPECT_EQ(item.GetRect(), Hundredths(0, 0, 199, 99));
}

TEST(ReportDataItemViewBaseTest, WithoutItemOrResolutionNothingIsConverted) {
  CTestItemView view;
  EXPECT_EQ(view.GetScaledRect(), Rect{});
  RecordingDeviceContext dc;
  EXPECT_EQ(view.GetDeviceRect(dc), Rect{});
  view.SetPixelRect({0, 0, 10, 10}, true);
  view.MoveTo(5, 5, true);
  EXPECT_TRUE(view.codes.empty());

  CReportDataItemBase item;
  item.SetRect(Hundredths(0, 0, 99, 99), false);
  view.Attach(&item);
  // An item alone is not enough: without a resolution the 50 pixels have no length in hundredths,
  // so the item keeps its height.
  view.SetPixelHeight(50, true);  // screen resolution unknown
  EXPECT_EQ(item.GetRect(), Hundredths(0, 0, 99, 99));
}

// Top and height are in hundredths of an inch; placedTop is in device pixels from the top of the
// page it lands on.
struct SPaginateCase {
  int32_t top;
  int32_t height;
  int32_t page;
  int32_t placedTop;
};

class PaginateTest : public ::testing::TestWithParam<SPaginateCase> {};

TEST_P(PaginateTest, ItemLandsOnItsPage) {
  const SPaginateCase c = GetParam();
  // At 100 pixels per inch a device pixel is a hundredth of an inch (less the rounding of 50/100).
  RecordingDeviceContext dc(DeviceCaps{100, 100});
  CReportDataItemBase item;
  item.SetRect(Hundredths(0, c.top, 500, c.top + c.height - 1), false);
  CTestItemView view;
  view.Attach(&item);
  // Pages are 1000 pixels high and the body starts at 100. Top 1050 lies 50 into page 1 and moves
  // below the header to 150. Top 950 would end at 1049, so the item starts page 1 at 100. Top 10
  // stays put, as the first page does not push items below the body top.
  EXPECT_EQ(view.Paginate(dc, {0, 0, 999, 999}, {0, 100, 999, 999}), c.page);
  ASSERT_EQ(view.GetPlacements().size(), 1U);
  const SPagePlacement& placed = view.GetPlacements()[0];
  EXPECT_EQ(placed.page, c.page);
  EXPECT_EQ(placed.area.top, c.placedTop);
  EXPECT_EQ(placed.area.bottom, c.placedTop + c.height - 1);
  EXPECT_TRUE(placed.startsItem);
  EXPECT_TRUE(view.HasPage(c.page));
  EXPECT_FALSE(view.HasPage(c.page + 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, PaginateTest,
                         ::testing::Values(SPaginateCase{1050, 100, 1, 150},  // second page, below the header
                                           SPaginateCase{950, 100, 1, 100},   // does not fit on page 0
                                           SPaginateCase{10, 100, 0, 10}));   // first page

// A window with a placement set by hand.
class CPlacedView : public CTestItemView {
 public:
  // Appends a placement that ends at the given bottom, without running the pagination, so a test
  // can choose where an anchor ends.
  void Place(int32_t pageIndex, int32_t bottom) {
    Placements().push_back({pageIndex, 0, 0, {0, bottom - 10, 10, bottom}, true});
  }
};

TEST(ReportDataItemViewBaseTest, AnchoredItemFollowsTheLatestPlacementOfItsAnchorChain) {
  RecordingDeviceContext dc(DeviceCaps{600, 600});
  const Rect page{0, 0, 1099, 1099};
  const Rect body{0, 100, 1099, 1050};
  CReportDataItemBase anchorItem, besideItem, belowItem;
  // The distance of 12 belongs to the link between the items; the windows are linked separately
  // further down, and pagination uses both.
  belowItem.AnchorTo(&anchorItem, 12);
  belowItem.SetRect(Hundredths(0, 0, 10, 1), false);
  CPlacedView anchor, beside;
  CTestItemView below;
  anchor.Attach(&anchorItem);
  beside.Attach(&besideItem);
  below.Attach(&belowItem);
  beside.AnchorRightOf(anchor);
  below.AnchorBelow(anchor);

  // The anchor ends at 900 of page 2, its neighbour at 990: the neighbour's placement is the latest.
  anchor.Place(2, 900);
  beside.Place(2, 990);
  ASSERT_EQ(anchor.LatestPlacementOfChain(CReportDataItemViewBase::kChainBoth), &beside);
  // 12 hundredths at 600 dpi are 72 pixels; 990 + 72 >= 1050: the next page at the body top.
  EXPECT_EQ(below.Paginate(dc, page, body), 3);
  EXPECT_EQ(below.LastPlacement()->area.top, 100);

  // Ending at 900 instead, the item stays on page 2 right below.
  CPlacedView shorter;
  shorter.Attach(&anchorItem);
  shorter.Place(2, 900);
  below.AnchorBelow(shorter);
  // 900 + 72 = 972 still lies above the body bottom of 1050, so no new page is needed.
  EXPECT_EQ(below.Paginate(dc, page, body), 2);
  EXPECT_EQ(below.LastPlacement()->area.top, 972);
  // The anchors left behind forget the windows, which go before them (their destructors look no further).
  EXPECT_EQ(anchor.GetDependentBelow(), nullptr);
  EXPECT_EQ(shorter.GetDependentBelow(), &below);
  CPlacedView other;
  // Anchoring again must clear the link held by the former neighbour, or it would still point to a
  // window that has left its row.
  beside.AnchorRightOf(other);
  EXPECT_EQ(anchor.GetRightNeighbour(), nullptr);
  EXPECT_EQ(other.GetRightNeighbour(), &beside);
  beside.ResetAnchors();
  EXPECT_EQ(other.GetRightNeighbour(), nullptr);
}

TEST(ReportDataItemViewBaseTest, FitToPageShrinksInsteadOfMoving) {
  RecordingDeviceContext dc(DeviceCaps{100, 100});
  CReportDataItemBase item;
  item.SetRect(Hundredths(0, 200, 500, 1199), false);
  CTestItemView view;
  view.Attach(&item);
  // The item covers 200 to 1199 and passes the page bottom at 999. Its top stays and its height is
  // cut, which changes the item's own rectangle too.
  EXPECT_EQ(view.FitToPage(dc, {0, 0, 999, 999}, {0, 100, 999, 999}), 0);
  EXPECT_LT(item.GetRect().bottom, 999);
  EXPECT_EQ(view.LastPlacement()->area.top, 200);
  EXPECT_LE(view.LastPlacement()->area.bottom, 999);
}

TEST(ReportDataItemViewBaseTest, ChainBottomFollowsNeighboursNotPlacedBelowOthers) {
  CReportDataItemBase a, b, c, anchor;
  a.SetRect(Hundredths(0, 0, 10, 100), false);
  b.SetRect(Hundredths(20, 0, 30, 300), false);
  c.SetRect(Hundredths(40, 0, 50, 500), false);
  CTestItemView va, vb, vc;
  va.Attach(&a);
  vb.Attach(&b);
  vc.Attach(&c);
  vb.AnchorRightOf(va);
  vc.AnchorRightOf(vb);
  // The result is the largest inclusive bottom in the walked direction plus one: 500 + 1 from the
  // first window, and 300 + 1 from the middle one looking left, where only 300 and 100 count.
  EXPECT_EQ(va.ChainBottom(CReportDataItemViewBase::kChainRight), 501);
  EXPECT_EQ(vc.ChainBottom(CReportDataItemViewBase::kChainLeft), 501);
  EXPECT_EQ(vb.ChainBottom(CReportDataItemViewBase::kChainLeft), 301);
  c.AnchorTo(&anchor, 0);  // placed below another item: no longer part of the chain
  // The windows are still linked as neighbours; the item's own anchor is what takes the third one
  // out, leaving 300 as the largest bottom.
  EXPECT_EQ(va.ChainBottom(CReportDataItemViewBase::kChainBoth), 301);
}

TEST(ReportDataItemViewBaseTest, DeferredCodesReplayOnceEachOldestFirst) {
  CTestItemView view;
  view.SetDeferring(true);
  view.OnDataChanged(5);
  view.OnDataChanged(5);
  view.OnDataChanged(0);
  EXPECT_TRUE(view.codes.empty());
  // Switching deferral off triggers the replay at once. The repeated 5 was kept once, in its first
  // position.
  view.SetDeferring(false);
  EXPECT_EQ(view.codes, (std::vector<int>{5, 0}));
}

TEST(ReportDataItemViewBaseTest, DispatchPlacesOnlyWhatChanged) {
  CReportDataItemBase item;
  item.SetRect(Hundredths(0, 0, 99, 99), false);
  CTestItemView view;
  view.Attach(&item);
  view.SetScreenPixelsPerInch(96, 96);
  item.NotifyViews(kChangeContent);
  item.NotifyViews(kChangeContent);  // same rectangle as applied
  // The second notification finds the rectangle already applied and does not place the window
  // again.
  EXPECT_EQ(view.places, 1);
  // Only the height changes here, from 100 to 200, so the window is fitted and not moved.
  item.SetSize(100, 200, true);
  EXPECT_EQ(view.fits, 1);
  item.MoveTo(0, 0, true);  // unchanged position
  EXPECT_EQ(view.moves, 0);
  item.MoveTo(10, 0, true);
  EXPECT_EQ(view.moves, 1);
}

class CFocusable : public CFocusItem {
 public:
  explicit CFocusable(bool can) : m_can(can) {}
  bool CanTakeFocus() const override { return m_can; }

 private:
  bool m_can;
};

TEST(FocusItemTest, RingPassesTheFocusToTheNextTaker) {
  CFocusable a(true), b(false), c(true);
  b.LinkAfter(a);
  c.LinkAfter(b);
  a.TakeFocus();
  // The ring runs a, b, c and back to a. Since b refuses, the focus passes over it to c.
  a.FocusNext();
  EXPECT_FALSE(a.HasFocus());
  EXPECT_TRUE(c.HasFocus());
  c.FocusPrevious();  // skips b, which cannot take it
  EXPECT_TRUE(a.HasFocus());
  EXPECT_FALSE(c.HasFocus());

  CFocusable alone(true);
  alone.TakeFocus();
  alone.FocusNext();  // a ring of its own keeps the focus
  EXPECT_TRUE(alone.HasFocus());
  CFocusable refused(false);
  // No member of this ring can take the focus, so the search must end without a taker.
  refused.FocusNext();
  EXPECT_FALSE(refused.HasFocus());
}

}  // namespace
