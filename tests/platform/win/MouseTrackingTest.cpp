#include "common/WindowTestSupport.h"
#include "platform/win/commoncontrols/TooltipControl.h"
#include "platform/win/MouseTracking.h"

namespace wintest {
namespace {

// Two children of a frame; the first asks for hover and leave on every move that finds it untracked.
class MouseTrackingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    spy.onMessage = [this](const MessageCall& c, LResult&) {
      const Message& m = c.msg;
      if (m.msg == WM_MOUSEMOVE && autoTrack) {
        TrackMouseEventInfo q{TME_QUERY};
        TrackMouseEvent(q);
        if (q.hwnd != a) {
          TrackMouseEventInfo t{TME_HOVER | TME_LEAVE, a, 300};
          EXPECT_TRUE(TrackMouseEvent(t));
        }
      }
      if (m.msg == WM_MOUSEHOVER)
        log.push_back("hover " + std::to_string(LoWord(m.lParam)) + "," + std::to_string(HiWord(m.lParam)));
      if (m.msg == WM_MOUSELEAVE) log.push_back("leave");
      return false;
    };
    frame = TopLevel();
    a = Child(frame, kPlainWindowClass, 1, 0, Rect{10, 10, 110, 60}, {}, &spy);
    b = Child(frame, kPlainWindowClass, 2, 0, Rect{120, 10, 220, 60});
  }
  void MoveTo(Hwnd h, Point client) { s.MouseInput(WM_MOUSEMOVE, s.ClientToScreen(h, client)); }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) s.Tick();
  }
  std::vector<std::string> log;
  Spy spy{nullptr};
  bool autoTrack = true;
  Hwnd frame = kNoWindow, a = kNoWindow, b = kNoWindow;
};

TEST_F(MouseTrackingTest, HoverComesOnceAfterTheRestAndLeaveWhenThePointerIsElsewhere) {
  MoveTo(a, Point{20, 20});
  Ticks(2);
  MoveTo(a, Point{23, 22});  // within the hover distance: still resting
  EXPECT_TRUE(log.empty());
  Ticks(1);
  EXPECT_EQ(log, std::vector<std::string>{"hover 20,20"});
  Ticks(5);
  EXPECT_EQ(log.size(), 1u);  // once

  MoveTo(b, Point{5, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"hover 20,20", "leave"}));
  log.clear();

  // A move beyond the hover distance starts the rest again.
  MoveTo(a, Point{20, 20});
  Ticks(2);
  MoveTo(a, Point{40, 20});
  Ticks(2);
  EXPECT_TRUE(log.empty());
  Ticks(1);
  EXPECT_EQ(log, std::vector<std::string>{"hover 40,20"});
  log.clear();

  // The pointer leaving the desktop's surfaces ends the tracking too.
  mousetrack::PointerLeft(s);
  EXPECT_EQ(log, std::vector<std::string>{"leave"});
  TrackMouseEventInfo q{TME_QUERY};
  TrackMouseEvent(q);
  EXPECT_EQ(q.hwnd, kNoWindow);
}

TEST_F(MouseTrackingTest, CancelQueryAndAWindowThatGoes) {
  autoTrack = false;
  MoveTo(b, Point{5, 5});
  // Asked while the pointer is elsewhere: the leave comes at once.
  TrackMouseEventInfo t{TME_LEAVE, a};
  EXPECT_TRUE(TrackMouseEvent(t));
  s.DispatchPending();
  EXPECT_EQ(log, std::vector<std::string>{"leave"});
  log.clear();

  MoveTo(a, Point{5, 5});
  TrackMouseEventInfo both{TME_HOVER | TME_LEAVE, a, HOVER_DEFAULT};
  TrackMouseEvent(both);
  TrackMouseEventInfo q{TME_QUERY};
  TrackMouseEvent(q);
  EXPECT_EQ(q.hwnd, a);
  EXPECT_EQ(q.flags, TME_HOVER | TME_LEAVE);
  EXPECT_EQ(q.hoverTime, kDefaultHoverMs);

  TrackMouseEventInfo cancel{TME_CANCEL | TME_HOVER, a};
  TrackMouseEvent(cancel);
  Ticks(10);
  EXPECT_TRUE(log.empty());
  q = TrackMouseEventInfo{TME_QUERY};
  TrackMouseEvent(q);
  EXPECT_EQ(q.flags, static_cast<unsigned>(TME_LEAVE));

  s.DestroyWindow(a);
  MoveTo(b, Point{6, 6});
  Ticks(10);
  EXPECT_TRUE(log.empty());
  TrackMouseEventInfo gone{TME_HOVER, a};
  EXPECT_FALSE(TrackMouseEvent(gone));
}

// A tool's tip shows below the pointer once it rests on the tool, and goes when it leaves or presses.
TEST_F(MouseTrackingTest, ATooltipShowsOnHoverAndHidesOnLeaveOrPress) {
  autoTrack = false;
  CreateParams p;
  p.className = kTooltipClass;
  p.style = WS_POPUP | TTS_ALWAYSTIP;
  p.parent = b;
  const Hwnd tip = s.CreateWindowEx(p);
  tooltip::ToolInfo info;
  info.flags = tooltip::TTF_IDISHWND | tooltip::TTF_SUBCLASS;
  info.hwnd = frame;
  info.id = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(b));
  info.text = u"Browse for a folder";
  ASSERT_TRUE(tooltip::AddTool(tip, info));

  MoveTo(b, Point{10, 12});
  Ticks(4);
  EXPECT_FALSE(s.IsWindowVisible(tip));
  Ticks(1);
  ASSERT_TRUE(s.IsWindowVisible(tip));
  EXPECT_EQ(s.GetWindowText(tip), u"Browse for a folder");
  const Rect r = s.GetWindowRect(tip);
  const Point at = s.ClientToScreen(b, Point{10, 12});
  EXPECT_EQ(r.left, at.x);
  EXPECT_GT(r.top, at.y);
  EXPECT_GT(r.Width(), s.TextWidthIn(tip, u"Browse for a folder"));

  MoveTo(a, Point{5, 5});
  EXPECT_FALSE(s.IsWindowVisible(tip));

  MoveTo(b, Point{10, 12});
  Ticks(5);
  EXPECT_TRUE(s.IsWindowVisible(tip));
  s.MouseInput(WM_LBUTTONDOWN, s.ClientToScreen(b, Point{10, 12}), MK_LBUTTON);
  EXPECT_FALSE(s.IsWindowVisible(tip));
  s.MouseInput(WM_LBUTTONUP, s.ClientToScreen(b, Point{10, 12}));

  // Without the tool the pointer's rest shows nothing; the tooltip going first leaves the tool working.
  EXPECT_TRUE(tooltip::DelTool(tip, frame, info.id));
  MoveTo(b, Point{30, 12});
  Ticks(10);
  EXPECT_FALSE(s.IsWindowVisible(tip));
  ASSERT_TRUE(tooltip::AddTool(tip, info));
  s.DestroyWindow(tip);
  MoveTo(b, Point{50, 12});
  Ticks(10);
  s.Click(b);
}

}  // namespace
}  // namespace wintest
