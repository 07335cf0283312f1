/*
 * Builds a second record of the windows from change notifications and compares it with what the
 * window system itself reports. The fixture registers the mirror before a test body runs, so no
 * window the body creates is missed. One test takes windows through creation, changes and
 * destruction; the other looks at invalidation and at silence after the observer is removed.
 */
#include <map>

#include "common/WindowTestSupport.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowObserver.h"

namespace wintest {
namespace {

// Keeps a copy of the top-level windows' state from the feed alone, as a backend would.
struct Mirror : WindowObserver {
  // The invalid rectangle is the last one reported, not a union of several, and ExpectEqualsModel
  // does not compare it.
  struct State {
    Rect rect;
    bool visible = false;
    bool enabled = true;
    std::u16string text;
    Rect invalid;
  };
  std::map<Hwnd, State> windows;
  std::vector<std::string> log;
  Hwnd focus = kNoWindow;
  Hwnd active = kNoWindow;
  Hwnd capture = kNoWindow;
  int cursor = kArrowCursor;
  void OnWindowChange(const WindowChange& c) override {
    WindowSystem& s = System();
    // These kinds concern the whole system, and their window may be a child or none. They must
    // pass the child filter below, or the focus set on the edit control would be lost.
    const bool global = c.kind == WindowChangeKind::Focus || c.kind == WindowChangeKind::Activate ||
                        c.kind == WindowChangeKind::Capture || c.kind == WindowChangeKind::Cursor;
    if (!global && (s.GetStyle(c.hwnd) & WS_CHILD)) {
      if (c.kind == WindowChangeKind::Invalidate) log.push_back("invalidate child");
      return;
    }
    switch (c.kind) {
      case WindowChangeKind::Create:
        // Enabled starts as true without asking the window; only a later Enable notice changes it.
        windows[c.hwnd] =
            State{s.GetWindowRect(c.hwnd), (s.GetStyle(c.hwnd) & WS_VISIBLE) != 0, true, s.GetWindowText(c.hwnd), {}};
        break;
      case WindowChangeKind::Destroy: windows.erase(c.hwnd); break;
      // Indexing adds a default entry when the window is unknown, for instance after its Destroy.
      // ExpectEqualsModel would then find one window too many.
      case WindowChangeKind::Show: windows[c.hwnd].visible = c.flag; break;
      case WindowChangeKind::Move:
      case WindowChangeKind::Size: windows[c.hwnd].rect = c.rect; break;
      case WindowChangeKind::Enable: windows[c.hwnd].enabled = c.flag; break;
      case WindowChangeKind::Text: windows[c.hwnd].text = s.GetWindowText(c.hwnd); break;
      case WindowChangeKind::Invalidate: windows[c.hwnd].invalid = c.rect; break;
      case WindowChangeKind::Focus: focus = c.hwnd; break;
      case WindowChangeKind::Activate: active = c.hwnd; break;
      case WindowChangeKind::Capture: capture = c.hwnd; break;
      case WindowChangeKind::Cursor: cursor = c.value; break;
      // Nothing in State depends on these two, but they are still logged below.
      case WindowChangeKind::ZOrder:
      case WindowChangeKind::Style: break;
    }
    log.push_back(std::to_string(static_cast<int>(c.kind)));
  }
  void ExpectEqualsModel() const {
    WindowSystem& s = System();
    // Equal counts, together with each of the system's windows being found in the map, mean that
    // both hold the same set, with no stale entry left behind.
    ASSERT_EQ(windows.size(), s.TopLevelWindows().size());
    for (Hwnd h : s.TopLevelWindows()) {
      ASSERT_TRUE(windows.count(h));
      const State& st = windows.at(h);
      EXPECT_EQ(st.rect, s.GetWindowRect(h));
      EXPECT_EQ(st.visible, (s.GetStyle(h) & WS_VISIBLE) != 0);
      EXPECT_EQ(st.enabled, s.IsWindowEnabled(h));
      EXPECT_EQ(st.text, s.GetWindowText(h));
    }
    EXPECT_EQ(focus, s.GetFocus());
    EXPECT_EQ(active, s.GetActiveWindow());
    EXPECT_EQ(capture, s.GetCapture());
    EXPECT_EQ(cursor, s.GetCursor());
  }
};

class WindowObserverTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    s.AddObserver(&mirror);
  }
  Mirror mirror;
};

TEST_F(WindowObserverTest, AMirrorKeptFromTheFeedAloneEqualsTheModel) {
  const Hwnd a = TopLevel(u"A");
  const Hwnd child = Child(a, u"Edit", 3, WS_TABSTOP);
  CreateParams p;
  p.className = kPlainWindowClass;
  p.style = WS_POPUP | WS_CAPTION;
  p.rect = Rect{10, 10, 210, 110};
  const Hwnd b = s.CreateWindowEx(p);
  mirror.ExpectEqualsModel();
  s.ShowWindow(b, SW_SHOW);
  s.MoveWindow(b, Rect{30, 40, 330, 240});
  s.SetWindowText(b, u"B");
  s.EnableWindow(a, false);
  s.SetFocus(child);
  s.SetCapture(b);
  s.SetCursor(kWaitCursor);
  s.SetMenu(b, CreateMenu());
  s.ShowWindow(b, SW_MAXIMIZE);
  mirror.ExpectEqualsModel();
  s.ReleaseCapture();
  s.ShowWindow(b, SW_HIDE);
  s.DestroyWindow(a);
  mirror.ExpectEqualsModel();
  s.DestroyWindow(b);
  mirror.ExpectEqualsModel();
}

TEST_F(WindowObserverTest, InvalidationIsReportedWithItsRectangleAndRemovedObserversHearNothing) {
  const Hwnd a = TopLevel(u"A");
  const Hwnd child = Child(a, u"Edit", 3, WS_TABSTOP);
  // Painting first and then clearing the log leaves only the notices of the steps below to be
  // checked.
  s.PaintAll();
  mirror.log.clear();
  const Rect part{5, 6, 50, 20};
  s.InvalidateRect(a, &part, false);
  EXPECT_EQ(mirror.windows[a].invalid, part);
  s.SetWindowText(child, u"x");  // a child's change: the backend paints it with its top-level window
  ASSERT_FALSE(mirror.log.empty());
  // The log holds a kind as its enum number, so reordering WindowChangeKind changes this text.
  EXPECT_EQ(mirror.log.front(), "9");
  EXPECT_EQ(mirror.log.back(), "invalidate child");
  s.RemoveObserver(&mirror);
  mirror.log.clear();
  s.SetWindowText(a, u"B");
  EXPECT_TRUE(mirror.log.empty());
}

}  // namespace
}  // namespace wintest
