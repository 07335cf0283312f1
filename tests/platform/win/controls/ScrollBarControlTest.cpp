/*
 * Tests scroll bars in two forms, as a control in the dialog and as the dialog window's own bar.
 * Setting the scroll info limits and stores range, page and position, the layout functions turn
 * these into arrows, track and thumb, and mouse input on those parts becomes scroll messages. The
 * fixture logs each message as direction, code and position. The dialog does not move the bar in
 * reply, so a stored position changes only when a test sets it.
 */
#include "platform/win/controls/ControlTest.h"
#include "platform/win/controls/ScrollBarControl.h"

namespace wintest {
namespace {

class ScrollBarControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    spy.onMessage = [this](const MessageCall& c, LResult&) {
      if (c.Msg() == WM_VSCROLL || c.Msg() == WM_HSCROLL)
        log.push_back(std::string(c.Msg() == WM_VSCROLL ? "v " : "h ") + std::to_string(LoWord(c.msg.wParam)) + "/" +
                      std::to_string(HiWord(c.msg.wParam)));
      if (c.Msg() == WM_SIZE) log.push_back("size " + std::to_string(LoWord(static_cast<WParam>(c.msg.lParam))));
      return false;
    };
  }
  // Leaves the mask at its default, so a set call takes the range, page and position together.
  static ScrollInfo Info(int min, int max, unsigned page, int pos) {
    ScrollInfo si;
    si.min = min;
    si.max = max;
    si.page = page;
    si.pos = pos;
    return si;
  }
};

TEST_F(ScrollBarControlTest, ThePositionStaysInsideTheRangeLessThePage) {
  struct Case {
    ScrollInfo set;
    int pos;
    unsigned page;
  };
  // The highest position is max - page + 1, or max when the page is 0: 99 - 20 + 1 = 80. A page
  // larger than the range is cut to its length, 20 - 10 + 1 = 11, which leaves only position 10. A
  // maximum below the minimum leaves only the minimum, here 5.
  for (const Case& c :
       {Case{Info(0, 99, 20, 95), 80, 20}, Case{Info(0, 99, 0, 120), 99, 0}, Case{Info(10, 20, 50, 0), 10, 11},
        Case{Info(5, 1, 0, 3), 5, 0}, Case{Info(-50, 50, 1, -60), -50, 1}}) {
    EXPECT_EQ(s.SetScrollInfo(dlg, SB_CTL, c.set), c.pos);
    ScrollInfo got;
    ASSERT_TRUE(s.GetScrollInfo(dlg, SB_CTL, got));
    EXPECT_EQ(got.pos, c.pos);
    EXPECT_EQ(got.page, c.page);
  }
  ScrollInfo posOnly;
  posOnly.mask = SIF_POS;
  posOnly.pos = 0;
  EXPECT_EQ(s.SetScrollInfo(dlg, SB_CTL, posOnly), 0);  // the range stays
  // That 49 is accepted shows that the last case's range of -50 to 50 survived the position-only
  // call.
  EXPECT_EQ(s.SetScrollPos(dlg, SB_CTL, 49), 0);        // answers the old position
  EXPECT_EQ(s.GetScrollPos(dlg, SB_CTL), 49);
  EXPECT_FALSE(s.GetScrollInfo(dlg, 7, posOnly));
}

TEST_F(ScrollBarControlTest, AWindowsBarShowsWhileItCanScrollAndTakesClientSpace) {
  const int width = s.GetClientRect(dlg).Width();
  log.clear();
  s.SetScrollInfo(dlg, SB_VERT, Info(0, 99, 20, 0));
  EXPECT_TRUE(s.IsScrollBarShown(dlg, SB_VERT));
  EXPECT_EQ(s.GetClientRect(dlg).Width(), width - SM_CXVSCROLL);
  EXPECT_EQ(scrollbar::WindowBarRect(dlg, SB_VERT).left, width - SM_CXVSCROLL);
  s.SetScrollInfo(dlg, SB_VERT, Info(0, 99, 20, 0));  // unchanged: no second size
  s.SetScrollInfo(dlg, SB_VERT, Info(0, 9, 20, 0));   // the page holds it all
  EXPECT_FALSE(s.IsScrollBarShown(dlg, SB_VERT));
  EXPECT_TRUE(scrollbar::WindowBarRect(dlg, SB_VERT).IsEmpty());
  ScrollInfo keep = Info(0, 9, 20, 0);
  // With this flag the bar stays shown though nothing can scroll, so the client width shrinks
  // again and a third size entry follows.
  keep.mask = SIF_ALL | SIF_DISABLENOSCROLL;
  s.SetScrollInfo(dlg, SB_VERT, keep);
  EXPECT_TRUE(s.IsScrollBarShown(dlg, SB_VERT));
  EXPECT_EQ(log, (Log{"size " + std::to_string(width - SM_CXVSCROLL), "size " + std::to_string(width),
                      "size " + std::to_string(width - SM_CXVSCROLL)}));

  // A press on the window's own bar scrolls the window itself.
  s.SetScrollInfo(dlg, SB_VERT, Info(0, 99, 20, 0));
  const Rect bar = scrollbar::WindowBarRect(dlg, SB_VERT);
  log.clear();
  EXPECT_EQ(scrollbar::PressWindowBar(dlg, SB_VERT, Point{bar.left + 3, bar.bottom - 3}), scrollbar::Part::LineDown);
  EXPECT_EQ(log, (Log{"v 1/0", "v 8/0"}));
}

TEST_F(ScrollBarControlTest, PartsFollowThePageAndThePosition) {
  const Rect bar{0, 0, 17, 117};  // arrows 17, track 83
  scrollbar::Layout l = scrollbar::Parts(bar, true, Info(0, 99, 20, 0));
  EXPECT_EQ(l.lineUp, (Rect{0, 0, 17, 17}));
  EXPECT_EQ(l.thumb, (Rect{0, 17, 17, 33}));  // 83 * 20 / 100 = 16
  EXPECT_TRUE(l.pageUp.IsEmpty());
  EXPECT_EQ(l.lineDown, (Rect{0, 100, 17, 117}));
  l = scrollbar::Parts(bar, true, Info(0, 99, 20, 80));
  // 80 is the last position, so the thumb sits at the end of its 83 - 16 = 67 px of travel: 17 +
  // 67 = 84.
  EXPECT_EQ(l.thumb, (Rect{0, 84, 17, 100}));
  EXPECT_EQ(scrollbar::HitPart(l, Point{5, 50}), scrollbar::Part::PageUp);
  // The last argument is where the thumb's top would be: 84 is 67 px past the arrow, which gives
  // 67 * 80 / 67 = 80.
  EXPECT_EQ(scrollbar::PositionAt(bar, true, Info(0, 99, 20, 0), 84), 80);
  EXPECT_EQ(scrollbar::PositionAt(bar, true, Info(0, 99, 20, 0), 17 + 33), 39);  // 33 * 80 / 67, rounded
  EXPECT_EQ(scrollbar::PositionAt(bar, true, Info(0, 99, 20, 0), 500), 80);
  // A tiny page still gives a thumb one can grab; a page that holds the range gives none.
  EXPECT_EQ(scrollbar::Parts(bar, true, Info(0, 100000, 1, 0)).thumb.Height(), scrollbar::kMinThumb);
  EXPECT_TRUE(scrollbar::Parts(bar, true, Info(0, 99, 100, 0)).thumb.IsEmpty());
  // Too short for two arrows: they share the length.
  l = scrollbar::Parts(Rect{0, 0, 30, 17}, false, Info(0, 9, 0, 0));
  EXPECT_EQ(l.lineUp, (Rect{0, 0, 15, 17}));
  EXPECT_EQ(l.lineDown, (Rect{15, 0, 30, 17}));
}

TEST_F(ScrollBarControlTest, TheControlSendsCodesAndDragsTheThumbWithTheCapture) {
  const Hwnd bar = Child(dlg, kScrollBarClass, 9, SBS_VERT, Rect{0, 0, 17, 117});
  s.SetScrollInfo(bar, SB_CTL, Info(0, 99, 20, 0));
  log.clear();
  s.Click(bar, Point{8, 110});  // the down arrow
  s.Click(bar, Point{8, 60});   // below the thumb
  // Code 1 is the arrow, 3 the track below the thumb, and 8 closes each action. The thumb still
  // covers 17 to 33 at the second click, because nothing moved the bar after the first.
  EXPECT_EQ(log, (Log{"v 1/0", "v 8/0", "v 3/0", "v 8/0"}));
  log.clear();
  s.SendMessage(bar, WM_LBUTTONDOWN, 1, MakeLParam(8, 20));  // on the thumb, 3 px into it
  EXPECT_EQ(s.GetCapture(), bar);
  // The 3 px grip is kept: y 53 puts the thumb's top at 50, which gives 39 as in the layout test,
  // and y 400 is held at 80.
  s.SendMessage(bar, WM_MOUSEMOVE, 1, MakeLParam(8, 20 + 33));
  s.SendMessage(bar, WM_MOUSEMOVE, 1, MakeLParam(8, 400));
  EXPECT_EQ(s.GetScrollPos(bar, SB_CTL), 0);  // the parent moves it, not the bar
  s.SendMessage(bar, WM_LBUTTONUP, 0, MakeLParam(8, 400));
  EXPECT_EQ(s.GetCapture(), kNoWindow);
  EXPECT_EQ(log, (Log{"v 5/39", "v 5/80", "v 4/80", "v 8/0"}));
}

TEST_F(ScrollBarControlTest, TheWindowsOwnThumbFollowsTheMouseWhileItHoldsTheCapture) {
  s.SetScrollInfo(dlg, SB_VERT, Info(0, 99, 20, 0));
  const Rect bar = scrollbar::WindowBarRect(dlg, SB_VERT);
  const scrollbar::Layout l = scrollbar::Parts(bar, true, Info(0, 99, 20, 0));
  // The pixels the thumb can move between position 0 and the last one.
  const int travel = l.pageDown.bottom - l.thumb.bottom;
  ASSERT_GT(travel, 10);
  const Point grab{bar.left + 8, l.thumb.top + 3};
  // Gives screen coordinates, as the bar lies outside the client area; dy counts from the point
  // where the thumb was gripped.
  auto at = [&](int dy) { return s.ClientToScreen(dlg, Point{grab.x, grab.y + dy}); };
  auto trackPos = [&] {
    ScrollInfo si;
    si.mask = SIF_TRACKPOS;
    s.GetScrollInfo(dlg, SB_VERT, si);
    return si.trackPos;
  };
  log.clear();
  s.MouseInput(WM_LBUTTONDOWN, at(0), MK_LBUTTON);
  EXPECT_EQ(s.GetCapture(), dlg);
  s.MouseInput(WM_MOUSEMOVE, at(0), MK_LBUTTON);    // no change of the track position: nothing
  s.MouseInput(WM_MOUSEMOVE, at(500), MK_LBUTTON);  // past the end: the last position
  s.MouseInput(WM_MOUSEMOVE, at(-500), MK_LBUTTON);
  s.MouseInput(WM_MOUSEMOVE, at(travel / 2), MK_LBUTTON);
  // Rounds to the nearest position, with 80 = 99 - 20 + 1 as the last one. A travel of 67 would
  // give (33 * 80 + 33) / 67 = 39.
  const int half = (travel / 2 * 80 + travel / 2) / travel;
  EXPECT_EQ(trackPos(), half);
  EXPECT_EQ(s.GetScrollPos(dlg, SB_VERT), 0);  // the window moves it, not the bar
  s.MouseInput(WM_LBUTTONUP, at(travel / 2));
  EXPECT_EQ(s.GetCapture(), kNoWindow);
  const std::string mid = std::to_string(half);
  EXPECT_EQ(log, (Log{"v 5/80", "v 5/0", "v 5/" + mid, "v 4/" + mid, "v 8/0"}));

  // Once let go the mouse is the window's again; a drag whose capture is taken ends with SB_ENDSCROLL.
  log.clear();
  s.MouseInput(WM_MOUSEMOVE, at(40));
  s.MouseInput(WM_LBUTTONDOWN, at(0), MK_LBUTTON);
  s.ReleaseCapture();
  s.MouseInput(WM_MOUSEMOVE, at(40), MK_LBUTTON);
  // A drag cut off by the lost capture sends no code 4, just the closing 8, and the moves before
  // and after it send nothing.
  EXPECT_EQ(log, (Log{"v 8/0"}));
  EXPECT_EQ(scrollbar::DraggedWindowBar(dlg), -1);
}

}  // namespace
}  // namespace wintest
