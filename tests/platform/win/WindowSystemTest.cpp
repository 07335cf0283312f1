/*
 * Checks the order of messages when the focus moves and when a window is destroyed. The window
 * handlers write to one log per test, which is then compared with the exact expected sequence, so
 * an added, missing or swapped message fails the test.
 */
#include "common/WindowTestSupport.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"

namespace wintest {
namespace {

using Log = std::vector<std::string>;

TEST_F(WindowTest, KillFocusComesBeforeSetFocusAndCarriesTheOtherWindow) {
  Log log;
  Spy a(&log, "a"), b(&log, "b");
  Hwnd dlg = TopLevel();
  Hwnd ha = Child(dlg, kEditClass, 1, WS_TABSTOP, Rect{}, {}, &a);
  Hwnd hb = Child(dlg, kButtonClass, 2, WS_TABSTOP, Rect{}, u"B", &b);
  // Turns handles into names for the log, so an expected line can tell where the focus goes and
  // where it came from.
  Spy::namer = [&](Hwnd h) { return h == ha ? "a" : h == hb ? "b" : h == kNoWindow ? "none" : "?"; };
  s.SetFocus(ha);
  log.clear();
  EXPECT_EQ(s.SetFocus(hb), ha);
  EXPECT_EQ(log, (Log{"killfocus a to b", "reflected a 512", "setfocus b from a"}));  // 512: EN_KILLFOCUS
  EXPECT_EQ(s.GetFocus(), hb);

  // A handler that keeps the focus in its control during kill-focus wins over the change under way.
  b.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_KILLFOCUS) {
      // The default handling comes first, so the control has finished losing the focus before it
      // asks for it back.
      c.Default();
      s.SetFocus(hb);
      return true;
    }
    return false;
  };
  s.SetFocus(ha);
  EXPECT_EQ(s.GetFocus(), hb);
}

// A modeless window object that deletes itself once its window is gone.
struct Modeless : WindowHandler {
  // Both are static because the object is already deleted when the test reads the results.
  static inline int deleted = 0;
  static inline Log* log = nullptr;
  ~Modeless() override { ++deleted; }
  LResult OnMessage(const MessageCall& c) override {
    if (c.Msg() == WM_DESTROY) log->push_back("destroy");
    if (c.Msg() == WM_NCDESTROY) log->push_back("ncdestroy");
    return c.Default();
  }
  void OnWindowGone(Hwnd h) override {
    log->push_back(System().IsWindow(h) ? "gone but alive" : "gone");
    // Needs an object made with new, and must stay the last statement, as no member may be touched
    // afterwards.
    delete this;
  }
};

TEST_F(WindowTest, ModelessWindowDeletesItselfOnceAfterItsWindowIsGone) {
  Log log;
  Modeless::deleted = 0;
  Modeless::log = &log;
  Spy childSpy(&log, "child");
  childSpy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_DESTROY) log.push_back("child destroy");
    if (c.Msg() == WM_NCDESTROY) log.push_back("child ncdestroy");
    return false;
  };
  DialogTemplate t;
  t.rect = DluRect{0, 0, 100, 50};
  t.style |= WS_VISIBLE;
  auto* obj = new Modeless;
  Hwnd dlg = CreateDialogIndirect(t, kNoWindow, obj);
  ASSERT_NE(dlg, kNoWindow);
  Child(dlg, kButtonClass, 5, 0, Rect{}, u"x", &childSpy);
  s.PostMessage(dlg, WM_CLOSE);  // a dialog's close becomes IDCANCEL; nobody ends it, so it stays
  s.DispatchPending();
  EXPECT_TRUE(s.IsWindow(dlg));
  EXPECT_TRUE(s.DestroyWindow(dlg));
  EXPECT_FALSE(s.DestroyWindow(dlg));
  EXPECT_EQ(Modeless::deleted, 1);
  // The parent hears WM_DESTROY before its child but WM_NCDESTROY after it.
  EXPECT_EQ(log, (Log{"destroy", "child destroy", "child ncdestroy", "ncdestroy", "gone"}));
  EXPECT_TRUE(childSpy.AttachedWindows().empty());
}

}  // namespace
}  // namespace wintest
