/*
 * Drives the captions of MDI children with simulated mouse input and checks activation, system
 * commands, painting and dragging. The fixture builds a frame, its client and two overlapping
 * children that share one spy, so a log entry does not tell which child it came from. Caption
 * points are worked out in window coordinates and turned into screen points before they are sent.
 * The spy only logs and lets messages through, so a logged command also takes effect on the child.
 */
#include "common/WindowTestSupport.h"
#include "platform/win/mdi/MdiChildFrame.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/mdi/MdiTestFrame.h"

namespace wintest {
namespace {

// A main frame with its client and two captioned children; the children log their system commands.
class MdiChildFrameTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    frame = CreateMdiTestFrame();
    client = mdi::CreateClient(frame);
    spy.onMessage = [this](const MessageCall& c, LResult&) {
      // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system, so they are
      // masked off before the value is compared with an SC_ constant.
      if (c.Msg() == WM_SYSCOMMAND) log.push_back("syscommand " + std::to_string(c.msg.wParam & 0xFFF0));
      if (c.Msg() == WM_LBUTTONDOWN) log.push_back("press");
      return false;
    };
    // The order matters: b is created last and starts as the active child, which the tests count
    // on.
    for (Hwnd* h : {&a, &b}) {
      CreateParams c;
      c.className = kPlainWindowClass;
      c.text = h == &a ? u"Sample A" : u"Sample B";
      c.style = WS_OVERLAPPEDWINDOW;
      c.rect = h == &a ? Rect{10, 10, 310, 210} : Rect{200, 150, 500, 350};
      c.handler = &spy;
      *h = mdi::CreateChild(client, c);
    }
  }
  Point ScreenOf(Hwnd child, Point window) const {
    const Rect w = s.GetWindowRect(child);
    return Point{w.left + window.x, w.top + window.y};
  }
  void ClickAt(Point screen, Point release) {
    s.MouseInput(WM_LBUTTONDOWN, screen, MK_LBUTTON);
    s.MouseInput(WM_LBUTTONUP, release);
  }
  // An absent button yields an empty Rect, whose centre is the window's corner, so a click aimed
  // at it would miss rather than fail at once.
  Rect Button(Hwnd child, mdi::CaptionButton which) const {
    for (const auto& [kind, r] : mdi::CaptionButtons(child))
      if (kind == which) return r;
    return Rect{};
  }
  std::vector<std::string> log;
  Spy spy{nullptr};
  Hwnd frame = kNoWindow, client = kNoWindow, a = kNoWindow, b = kNoWindow;
};

TEST_F(MdiChildFrameTest, CaptionButtonsSendTheirCommandWhenLetGoOverThem) {
  const Rect cap = mdi::CaptionRect(a);
  EXPECT_EQ(cap.Height(), SM_CYCAPTION);
  const auto buttons = mdi::CaptionButtons(a);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].first, mdi::CaptionButton::Close);
  // The list runs from the right: Close comes first and the next button lies to its left.
  EXPECT_LT(buttons[1].second.right, buttons[0].second.right);
  auto centre = [](const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };

  // A press on the caption of the inactive child activates it and goes no further.
  EXPECT_EQ(mdi::GetActive(client), b);
  ClickAt(ScreenOf(a, Point{30, cap.top + 5}), ScreenOf(a, Point{30, cap.top + 5}));
  EXPECT_EQ(mdi::GetActive(client), a);
  EXPECT_TRUE(log.empty());

  // Let go away from the button: nothing; over it: its command.
  const Point close = ScreenOf(a, centre(Button(a, mdi::CaptionButton::Close)));
  ClickAt(close, ScreenOf(a, Point{30, 60}));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(s.GetCapture(), kNoWindow);
  ClickAt(ScreenOf(a, centre(Button(a, mdi::CaptionButton::Maximize))),
          ScreenOf(a, centre(Button(a, mdi::CaptionButton::Maximize))));
  EXPECT_EQ(log, std::vector<std::string>{"syscommand " + std::to_string(SC_MAXIMIZE)});
  EXPECT_TRUE(s.IsZoomed(a));
  EXPECT_FALSE(mdi::HasChildCaption(a));  // maximised: the caption lies outside the client area
  // A maximised child has no caption to press, so it is restored before the Close button is looked
  // up.
  mdi::Restore(client, a);
  log.clear();
  ClickAt(ScreenOf(a, centre(Button(a, mdi::CaptionButton::Close))),
          ScreenOf(a, centre(Button(a, mdi::CaptionButton::Close))));
  EXPECT_EQ(log, std::vector<std::string>{"syscommand " + std::to_string(SC_CLOSE)});

  // A press in the client area is the window's own.
  log.clear();
  ClickAt(s.ClientToScreen(b, Point{5, 5}), s.ClientToScreen(b, Point{5, 5}));
  EXPECT_EQ(log, std::vector<std::string>{"press"});
}

TEST_F(MdiChildFrameTest, TheCaptionShowsTheTitleInTheActiveOrInactiveColour) {
  auto captionFill = [&](Hwnd child, std::u16string* title) {
    RecordingDeviceContext dc;
    mdi::PaintChildFrame(child, dc);
    ColorRef fill = 0;
    for (const auto& c : dc.Calls()) {
      // Only the first fill that starts at the top edge counts. Zero doubles as "none yet", so a
      // black caption would be passed over.
      if (c.op == RecordingDeviceContext::Op::FillRect && c.rect.top == 0 && fill == 0) fill = c.color;
      if (c.op == RecordingDeviceContext::Op::Text) *title = c.text;
    }
    return fill;
  };
  std::u16string ta, tb;
  const ColorRef inactive = captionFill(a, &ta);
  const ColorRef active = captionFill(b, &tb);
  EXPECT_EQ(ta, u"Sample A");
  EXPECT_EQ(tb, u"Sample B");
  EXPECT_NE(active, inactive);
  mdi::Activate(client, a);
  // The colour follows the activation: a now has the one b was painted with.
  EXPECT_EQ(captionFill(a, &ta), active);

  RecordingDeviceContext none;
  mdi::PaintChildFrame(frame, none);  // not a child frame
  EXPECT_TRUE(none.Calls().empty());
}

TEST_F(MdiChildFrameTest, ADragOnTheCaptionMovesTheChildAndTheClientsBarsFollow) {
  const Rect cap = mdi::CaptionRect(a);
  const Point grab = ScreenOf(a, Point{60, (cap.top + cap.bottom) / 2});
  const Rect before = s.GetRectInParent(a);
  s.MouseInput(WM_LBUTTONDOWN, grab, MK_LBUTTON);
  EXPECT_EQ(mdi::GetActive(client), a);
  EXPECT_EQ(s.GetCapture(), a);
  s.MouseInput(WM_MOUSEMOVE, Point{grab.x + 15, grab.y + 5}, MK_LBUTTON);
  s.MouseInput(WM_MOUSEMOVE, Point{grab.x + 40, grab.y + 25}, MK_LBUTTON);
  // The offset is measured from the grab point, not added up move by move: 40 and 25, not 15 + 40
  // and 5 + 25.
  EXPECT_EQ(s.GetRectInParent(a), (Rect{before.left + 40, before.top + 25, before.right + 40, before.bottom + 25}));
  s.MouseInput(WM_LBUTTONUP, Point{grab.x + 40, grab.y + 25});
  EXPECT_EQ(s.GetCapture(), kNoWindow);
  s.MouseInput(WM_MOUSEMOVE, Point{grab.x + 90, grab.y + 90});  // let go: the child stays
  EXPECT_EQ(s.GetRectInParent(a).left, before.left + 40);
  EXPECT_TRUE(log.empty());  // neither a command nor a press of the window's own

  // Dragged out past the client's right edge: the client's horizontal bar shows once it is let go.
  const Hwnd scrolling = CreateMdiTestFrame(nullptr, WS_HSCROLL | WS_VSCROLL);
  const Hwnd c = mdi::CreateClient(scrolling);
  CreateParams k;
  k.className = kPlainWindowClass;
  k.style = WS_OVERLAPPEDWINDOW;
  k.rect = Rect{10, 10, 310, 210};
  const Hwnd d = mdi::CreateChild(c, k);
  // The caption measured on a serves for d too, since both have the same style and size.
  const Point from = ScreenOf(d, Point{60, (cap.top + cap.bottom) / 2});
  // The drag is as long as the client is wide, so the child's left edge goes from 10 to 10 past
  // the client's right edge.
  const Point to{from.x + s.GetClientRect(c).Width(), from.y};
  s.MouseInput(WM_LBUTTONDOWN, from, MK_LBUTTON);
  s.MouseInput(WM_MOUSEMOVE, to, MK_LBUTTON);
  s.MouseInput(WM_LBUTTONUP, to);
  s.DispatchPending();
  EXPECT_TRUE(s.IsScrollBarShown(c, SB_HORZ));
}

}  // namespace
}  // namespace wintest
