#include <memory>

#include "common/WindowTestSupport.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/mdi/MdiTestFrame.h"

namespace wintest {
namespace {

class MdiClientTest : public WindowTest {
 protected:
  using Log = std::vector<std::string>;
  void SetUp() override {
    WindowTest::SetUp();
    frame = CreateMdiTestFrame(&frameSpy);
    client = mdi::CreateClient(frame);
    Spy::namer = [this](Hwnd h) {
      for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == h) return "c" + std::to_string(i);
      return std::string(h == kNoWindow ? "none" : "?");
    };
  }
  Hwnd AddChild() {
    const std::string name = "c" + std::to_string(kids.size());
    spies.push_back(std::make_unique<Spy>(&log, name));
    Spy* spy = spies.back().get();
    spy->onMessage = [this, spy, name](const MessageCall& c, LResult&) {
      if (c.Msg() == WM_NCACTIVATE) spy->Log("ncactivate " + name + " " + std::to_string(c.msg.wParam));
      if (c.Msg() == WM_MDIACTIVATE)
        spy->Log("mdiactivate " + name + " " + Spy::Name(HwndFrom(c.msg.wParam)) + "->" +
                 Spy::Name(HwndFrom(c.msg.lParam)));
      return false;
    };
    CreateParams p;
    p.className = kPlainWindowClass;
    p.style = WS_OVERLAPPEDWINDOW;
    p.rect = Rect{10, 10, 310, 210};
    p.handler = spy;
    kids.push_back(kNoWindow);
    kids.back() = mdi::CreateChild(client, p);
    return kids.back();
  }
  Log log;
  Spy frameSpy{&log, "frame"};
  std::vector<std::unique_ptr<Spy>> spies;
  std::vector<Hwnd> kids;
  Hwnd frame = kNoWindow;
  Hwnd client = kNoWindow;
};

TEST_F(MdiClientTest, ActivationDeactivatesTheOldChildRaisesTheNewOneAndFocusesIt) {
  EXPECT_EQ(mdi::ClientOf(frame), client);
  EXPECT_EQ(s.GetClientRect(client).Width(), s.GetClientRect(frame).Width() - 2 * SM_CXEDGE);
  const Hwnd a = AddChild();
  const Hwnd b = AddChild();
  EXPECT_EQ(mdi::GetActive(client), b);
  EXPECT_EQ(s.GetExStyle(b) & WS_EX_MDICHILD, static_cast<std::uint32_t>(WS_EX_MDICHILD));
  log.clear();
  mdi::Activate(client, a);
  EXPECT_EQ(log, (Log{"ncactivate c1 0", "mdiactivate c1 c1->c0", "killfocus c1 to c0", "setfocus c0 from c1",
                      "ncactivate c0 1", "mdiactivate c0 c1->c0"}));
  EXPECT_EQ(mdi::Children(client).front(), a);
  EXPECT_EQ(s.GetFocus(), a);
  log.clear();
  mdi::Activate(client, a);  // already active: nothing
  EXPECT_TRUE(log.empty());

  // The focus already inside the child stays where it is.
  const Hwnd edit = Child(b, u"Edit", 3, WS_TABSTOP);
  s.SetFocus(edit);
  mdi::Activate(client, b);
  EXPECT_EQ(s.GetFocus(), edit);
}

TEST_F(MdiClientTest, AHiddenChildMadeInTheClientBecomesActiveWhenShownUnlessShownWithoutActivation) {
  const Hwnd a = AddChild();
  // A frame made as a hidden child of the client rather than through CreateChild, then shown.
  auto made = [this] {
    CreateParams p;
    p.className = kPlainWindowClass;
    p.style = WS_OVERLAPPEDWINDOW | WS_CHILD;
    p.exStyle = WS_EX_MDICHILD;
    p.rect = Rect{20, 20, 220, 120};
    p.parent = client;
    return s.CreateWindowEx(p);
  };
  const Hwnd quiet = made();
  EXPECT_EQ(mdi::GetActive(client), a);
  s.ShowWindow(quiet, SW_SHOWNA);
  EXPECT_EQ(mdi::GetActive(client), a);
  const Hwnd shown = made();
  s.ShowWindow(shown, SW_SHOW);
  EXPECT_EQ(mdi::GetActive(client), shown);
  EXPECT_EQ(mdi::Children(client).front(), shown);
  // Showing an already shown child again activates nothing.
  s.ShowWindow(a, SW_SHOWNORMAL);
  EXPECT_EQ(mdi::GetActive(client), shown);
}

TEST_F(MdiClientTest, TheMaximisedStateMovesWithActivationAndFollowsTheClientSize) {
  const Hwnd a = AddChild();
  mdi::Maximize(client, a);
  EXPECT_TRUE(s.IsZoomed(a));
  EXPECT_EQ(s.GetClientRect(a), s.GetClientRect(client));
  const Hwnd b = AddChild();  // opens maximised, the old one is restored
  bool maximized = false;
  EXPECT_EQ(mdi::GetActive(client, &maximized), b);
  EXPECT_TRUE(maximized);
  EXPECT_FALSE(s.IsZoomed(a));
  EXPECT_EQ(s.GetRectInParent(a), (Rect{10, 10, 310, 210}));

  s.MoveWindow(frame, Rect{0, 0, 1000, 700});  // the frame's default procedure fits the client
  EXPECT_EQ(s.GetWindowRect(client).Width(), s.GetClientRect(frame).Width());
  EXPECT_EQ(s.GetClientRect(b), s.GetClientRect(client));
  mdi::Restore(client, b);
  EXPECT_FALSE(s.IsZoomed(b));
  EXPECT_EQ(s.GetRectInParent(b), (Rect{10, 10, 310, 210}));
}

TEST_F(MdiClientTest, NextCyclesAndTheNextChildTakesOverWhenTheActiveOneGoes) {
  const Hwnd a = AddChild();
  const Hwnd b = AddChild();
  const Hwnd c = AddChild();  // z-order c b a
  mdi::Next(client);          // b active, c to the bottom
  EXPECT_EQ(mdi::GetActive(client), b);
  EXPECT_EQ(mdi::Children(client), (std::vector<Hwnd>{b, a, c}));
  mdi::Next(client, true);  // the bottom one
  EXPECT_EQ(mdi::GetActive(client), c);
  s.SendMessage(c, WM_CLOSE);
  EXPECT_EQ(mdi::GetActive(client), b);
  EXPECT_EQ(s.GetFocus(), b);
  s.SendMessage(client, WM_MDIDESTROY, ToWParam(b));
  s.DestroyWindow(b);  // already gone: nothing more
  EXPECT_EQ(mdi::GetActive(client), a);
  s.DestroyWindow(a);
  EXPECT_EQ(mdi::GetActive(client), kNoWindow);
}

TEST_F(MdiClientTest, CascadeAndTileLayTheChildrenOut) {
  const Rect area = s.GetClientRect(client);
  for (int i = 0; i < 4; ++i) AddChild();
  mdi::Cascade(client);  // bottom first: c0 at the origin, the active c3 in front
  const int step = SM_CYCAPTION + SM_CXFRAME;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(s.GetRectInParent(kids[i]),
              (Rect{i * step, i * step, i * step + area.Width() * 3 / 4, i * step + area.Height() * 3 / 4}));
  EXPECT_EQ(mdi::Children(client).front(), kids[3]);

  struct Case {
    int count;
    unsigned how;
    std::vector<Rect> expected;  // in z-order, in twelfths of the area; fewer each time
  };
  const int w = area.Width();
  const int h = area.Height();
  auto R = [&](int l, int t, int r, int b) { return Rect{w * l / 12, h * t / 12, w * r / 12, h * b / 12}; };
  const std::vector<Case> cases = {
      {4, MDITILE_VERTICAL, {R(0, 0, 6, 6), R(0, 6, 6, 12), R(6, 0, 12, 6), R(6, 6, 12, 12)}},
      {3, MDITILE_HORIZONTAL, {R(0, 0, 12, 4), R(0, 4, 12, 8), R(0, 8, 12, 12)}},
      {2, MDITILE_VERTICAL, {R(0, 0, 6, 12), R(6, 0, 12, 12)}},
  };
  for (const Case& c : cases) {
    while (static_cast<int>(mdi::Children(client).size()) > c.count) s.DestroyWindow(mdi::Children(client).back());
    mdi::Tile(client, c.how);
    const std::vector<Hwnd> z = mdi::Children(client);
    for (std::size_t i = 0; i < z.size(); ++i) EXPECT_EQ(s.GetRectInParent(z[i]), c.expected[i]) << c.count << " " << i;
  }

  // Minimised children line up along the bottom and tiling leaves them room.
  const Hwnd first = mdi::Children(client).front();
  s.ShowWindow(first, SW_MINIMIZE);
  mdi::IconArrange(client);
  EXPECT_EQ(s.GetRectInParent(first).bottom, area.bottom);
  EXPECT_EQ(s.GetRectInParent(first).left, 0);
  mdi::Tile(client);
  EXPECT_EQ(s.GetRectInParent(mdi::Children(client).back()).bottom, area.bottom - SM_CYCAPTION - 2 * SM_CXFRAME);
}

TEST_F(MdiClientTest, APressActivatesItsChildAndMenuCommandsReachTheActiveChild) {
  const Hwnd a = AddChild();
  const Hwnd b = AddChild();
  const Hwnd button = Child(a, u"Button", 5, BS_PUSHBUTTON, Rect{0, 0, 60, 20});
  s.Click(button);
  EXPECT_EQ(mdi::GetActive(client), a);
  log.clear();
  s.SendMessage(frame, WM_COMMAND, MakeWParam(500, 0), 0);
  s.SendMessage(frame, WM_COMMAND, MakeWParam(501, BN_CLICKED), ToLParam(button));  // a control's: not passed on
  EXPECT_EQ(log, (Log{"command 500/0", "command 500/0", "command 501/0"}));
  EXPECT_TRUE(s.IsWindow(b));
}

TEST_F(MdiClientTest, TheWindowMenuListsTheChildrenWhenItOpensAndActivatesTheOneChosen) {
  const Hmenu window = CreatePopupMenu();
  AppendMenu(window, MF_STRING, 700, u"&Cascade");
  mdi::SetWindowMenu(client, window);
  const Hwnd a = AddChild();
  const Hwnd b = AddChild();
  s.SetWindowText(a, u"Sample A");
  s.SetWindowText(b, u"Sample B");
  auto items = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(window); ++i) {
      const unsigned st = GetMenuState(window, static_cast<unsigned>(i), MF_BYPOSITION);
      const std::u16string t = GetMenuString(window, static_cast<unsigned>(i), MF_BYPOSITION);
      out.push_back((st & MF_SEPARATOR) ? "-" : std::string(t.begin(), t.end()) + ((st & MF_CHECKED) ? " *" : ""));
    }
    return out;
  };
  s.SendMessage(frame, WM_INITMENUPOPUP, static_cast<WParam>(window), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"&Cascade", "-", "&1 Sample A", "&2 Sample B *"}));
  // Choosing an entry activates its child; the list is made afresh, not added to, the next time.
  s.SendMessage(frame, WM_COMMAND, MakeWParam(mdi::kFirstChildId, 0), 0);
  EXPECT_EQ(mdi::GetActive(client), a);
  s.DestroyWindow(b);
  s.SendMessage(frame, WM_INITMENUPOPUP, static_cast<WParam>(window), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"&Cascade", "-", "&1 Sample A *"}));
  s.DestroyWindow(a);
  s.SendMessage(frame, WM_INITMENUPOPUP, static_cast<WParam>(window), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"&Cascade"}));
  EXPECT_FALSE(mdi::ActivateFromCommand(client, mdi::kFirstChildId));
  DestroyMenu(window);
}

// A frame made with scroll bars hands them to its client, whose bars then span the children.
TEST_F(MdiClientTest, AClientWithTheFramesBarsScrollsOverChildrenOutsideIt) {
  const Hwnd scrolling = CreateMdiTestFrame(nullptr, WS_HSCROLL | WS_VSCROLL);
  const Hwnd c = mdi::CreateClient(scrolling);
  EXPECT_FALSE(s.GetStyle(scrolling) & (WS_HSCROLL | WS_VSCROLL));
  EXPECT_FALSE(s.IsScrollBarShown(c, SB_HORZ));  // shown once children lie outside
  CreateParams k;
  k.className = kPlainWindowClass;
  k.style = WS_OVERLAPPEDWINDOW;
  k.rect = Rect{10, 10, 310, 210};
  const Hwnd a = mdi::CreateChild(c, k);
  EXPECT_FALSE(s.IsScrollBarShown(c, SB_HORZ));
  EXPECT_FALSE(s.IsScrollBarShown(c, SB_VERT));

  // Moved out past the right edge: only the horizontal bar, spanning the client area and the child.
  const int width = s.GetClientRect(c).Width();
  s.MoveWindow(a, Rect{width - 100, 20, width + 200, 220});
  s.DispatchPending();
  ASSERT_TRUE(s.IsScrollBarShown(c, SB_HORZ));
  EXPECT_FALSE(s.IsScrollBarShown(c, SB_VERT));
  ScrollInfo si;
  s.GetScrollInfo(c, SB_HORZ, si);
  EXPECT_EQ(si.min, 0);
  EXPECT_EQ(si.max, width + 199);
  EXPECT_EQ(static_cast<int>(si.page), s.GetClientRect(c).Width());
  EXPECT_EQ(si.pos, 0);

  // Scrolling moves the children; at the end the child's right edge meets the client's, every child shows
  // and the bar goes.
  s.SendMessage(c, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(s.GetRectInParent(a).left, width - 100 - 16);
  EXPECT_TRUE(s.IsScrollBarShown(c, SB_HORZ));
  s.SendMessage(c, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(s.GetRectInParent(a).right, s.GetClientRect(c).Width());
  EXPECT_FALSE(s.IsScrollBarShown(c, SB_HORZ));

  // A child above the top: the range starts below 0 and scrolling up brings it in.
  s.MoveWindow(a, Rect{10, -150, 310, 50});
  s.DispatchPending();
  ASSERT_TRUE(s.IsScrollBarShown(c, SB_VERT));
  s.GetScrollInfo(c, SB_VERT, si);
  EXPECT_EQ(si.min, -150);
  s.SendMessage(c, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(s.GetRectInParent(a).top, 0);
  s.MoveWindow(a, Rect{width - 100, 20, width + 200, 220});
  s.DispatchPending();

  // A maximised child covers the client: no bars.
  mdi::Maximize(c, a);
  s.DispatchPending();
  EXPECT_FALSE(s.IsScrollBarShown(c, SB_HORZ));
  mdi::Restore(c, a);
  s.DispatchPending();
  EXPECT_TRUE(s.IsScrollBarShown(c, SB_HORZ));
  s.DestroyWindow(a);
  s.DispatchPending();
  EXPECT_FALSE(s.IsScrollBarShown(c, SB_HORZ));
}

}  // namespace
}  // namespace wintest
