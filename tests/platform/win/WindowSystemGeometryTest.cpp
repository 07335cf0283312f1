/*
 * Takes one child window through maximizing, minimizing, restoring, a size limit and a stored
 * placement, and checks that its normal rectangle outlasts them. Each step starts from the state
 * the last one left, so their order matters.
 */
#include "common/WindowTestSupport.h"

namespace wintest {
namespace {

TEST_F(WindowTest, MaximizeRestoreAndPlacementKeepTheNormalRectangle) {
  CreateParams p;
  p.className = kPlainWindowClass;
  p.style = WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
  p.rect = Rect{10, 20, 310, 220};
  Hwnd w = s.CreateWindowEx(p);
  Hwnd child = Child(w, kPlainWindowClass, 0, WS_OVERLAPPEDWINDOW, Rect{5, 5, 105, 55});
  // The window is 300 x 200: 300 - 2 * 4 = 292 wide and 200 - 2 * 4 - 23 = 169 high.
  EXPECT_EQ(s.GetClientRect(w), (Rect{0, 0, 292, 169}));  // 4 px sizing frame, 23 px caption
  EXPECT_EQ(s.GetWindowRect(child).left, 10 + 4 + 5);

  std::vector<int> sizes;
  Spy spy(nullptr);
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_SIZE) sizes.push_back(static_cast<int>(c.msg.wParam));
    // Stays in force for the rest of the test: the 10 x 10 move below grows to 50 x 40, while the
    // larger normal sizes pass unchanged.
    if (c.Msg() == WM_GETMINMAXINFO) reinterpret_cast<MinMaxInfo*>(c.msg.lParam)->ptMinTrackSize = Point{50, 40};
    return false;
  };
  s.Attach(child, &spy);
  s.ShowWindow(child, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(s.IsZoomed(child));
  EXPECT_EQ(s.GetClientRect(child), s.GetClientRect(w));
  s.ShowWindow(child, SW_MINIMIZE);
  s.ShowWindow(child, SW_RESTORE);  // a child minimised from maximised comes back maximised
  EXPECT_TRUE(s.IsZoomed(child));
  s.ShowWindow(child, SW_RESTORE);
  EXPECT_EQ(s.GetRectInParent(child), (Rect{5, 5, 105, 55}));
  EXPECT_EQ(sizes, (std::vector<int>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED}));
  s.MoveWindow(child, Rect{0, 0, 10, 10});
  EXPECT_EQ(s.GetRectInParent(child), (Rect{0, 0, 50, 40}));  // minimum tracking size

  WindowPlacement wp = s.GetWindowPlacement(child);
  // Stored while the child goes to maximized, so it shows as the actual rectangle only after the
  // restore.
  wp.rcNormalPosition = Rect{1, 2, 201, 102};
  wp.showCmd = SW_SHOWMAXIMIZED;
  s.SetWindowPlacement(child, wp);
  EXPECT_TRUE(s.IsZoomed(child));
  EXPECT_EQ(s.GetWindowPlacement(child).rcNormalPosition, (Rect{1, 2, 201, 102}));
  s.ShowWindow(child, SW_RESTORE);
  EXPECT_EQ(s.GetRectInParent(child), (Rect{1, 2, 201, 102}));
}

}  // namespace
}  // namespace wintest
