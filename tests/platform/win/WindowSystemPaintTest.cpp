/*
 * Checks how a window's update region reacts to suspended redraw: an invalidation made while
 * redraw is off is lost, not deferred.
 */
#include "common/WindowTestSupport.h"

namespace wintest {
namespace {

using Log = std::vector<std::string>;

TEST_F(WindowTest, RedrawSuspensionDropsInvalidationUntilRedrawIsBack) {
  Log log;
  Spy spy(&log);
  int erases = 0, paints = 0;
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_ERASEBKGND) ++erases;
    if (c.Msg() == WM_PAINT) ++paints;
    return false;
  };
  Hwnd w = TopLevel(u"Main", &spy);
  s.UpdateWindow(w);
  // Creation may leave painting to do, so it is flushed first and the counts start again from
  // zero.
  erases = paints = 0;
  s.SetRedraw(w, false);
  s.InvalidateRect(w, nullptr, true);
  EXPECT_FALSE(s.GetUpdateRect(w, nullptr));
  s.UpdateWindow(w);
  EXPECT_EQ(paints, 0);
  s.SetRedraw(w, true);
  EXPECT_FALSE(s.GetUpdateRect(w, nullptr));  // turning redraw on repaints nothing by itself
  Rect part{1, 2, 3, 4};
  s.InvalidateRect(w, &part, false);
  Rect got;
  ASSERT_TRUE(s.GetUpdateRect(w, &got));
  EXPECT_EQ(got, part);
  // The whole client area joins the pending part, so both are served by a single erase and paint.
  s.RedrawWindow(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(erases, 1);
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(s.GetUpdateRect(w, nullptr));
}

}  // namespace
}  // namespace wintest
