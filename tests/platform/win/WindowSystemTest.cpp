#include "common/WindowTestSupport.h"

namespace wintest {
namespace {

using Log = std::vector<std::string>;

TEST_F(WindowTest, SettingAnEditTextRaisesTheChangeNotificationBeforeReturning) {
  Log log;
  Spy parentSpy(&log, "dlg");
  Spy editSpy(&log, "edit");
  Hwnd dlg = TopLevel(u"Main", &parentSpy);
  Hwnd edit = Child(dlg, kEditClass, 10, WS_TABSTOP, Rect{0, 0, 80, 20}, {}, &editSpy);
  log.clear();
  s.SetWindowText(edit, u"abc");
  log.push_back("returned");
  // Each notification is offered to the control's own object first, then to the parent.
  EXPECT_EQ(log, (Log{"reflected edit 1024", "command 10/1024", "reflected edit 768", "command 10/768", "returned"}));
  EXPECT_EQ(s.GetWindowText(edit), u"abc");

  // A control object that takes the reflected notification keeps it from the parent.
  editSpy.onMessage = [](const MessageCall& c, LResult&) { return c.Msg() == kReflectBase + WM_COMMAND; };
  log.clear();
  s.SetFocus(edit);
  s.TypeText(u"d");
  EXPECT_EQ(std::count(log.begin(), log.end(), "command 10/768"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "reflected edit 768"), 1);
  EXPECT_EQ(s.GetWindowText(edit), u"dabc");  // setting a text leaves the caret at the start
}

TEST_F(WindowTest, KillFocusComesBeforeSetFocusAndCarriesTheOtherWindow) {
  Log log;
  Spy a(&log, "a"), b(&log, "b");
  Hwnd dlg = TopLevel();
  Hwnd ha = Child(dlg, kEditClass, 1, WS_TABSTOP, Rect{}, {}, &a);
  Hwnd hb = Child(dlg, kButtonClass, 2, WS_TABSTOP, Rect{}, u"B", &b);
  Spy::namer = [&](Hwnd h) { return h == ha ? "a" : h == hb ? "b" : h == kNoWindow ? "none" : "?"; };
  s.SetFocus(ha);
  log.clear();
  EXPECT_EQ(s.SetFocus(hb), ha);
  EXPECT_EQ(log, (Log{"killfocus a to b", "reflected a 512", "setfocus b from a"}));  // 512: EN_KILLFOCUS
  EXPECT_EQ(s.GetFocus(), hb);

  // A handler that keeps the focus in its control during kill-focus wins over the change under way.
  b.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_KILLFOCUS) {
      c.Default();
      s.SetFocus(hb);
      return true;
    }
    return false;
  };
  s.SetFocus(ha);
  EXPECT_EQ(s.GetFocus(), hb);
}

TEST_F(WindowTest, PostedMessagesRunAfterTheCurrentHandler) {
  Log log;
  Spy spy(&log);
  CreateParams p;
  p.className = kPlainWindowClass;
  p.style = WS_POPUP;
  p.handler = &spy;
  Hwnd w = s.CreateWindowEx(p);
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_USER) {
      s.PostMessage(w, WM_USER + 1);
      s.PostMessage(w, WM_CLOSE);
      spy.Log("handler end");
      return true;
    }
    if (c.Msg() == WM_USER + 1) {
      spy.Log("posted ran, window " + std::string(s.IsWindow(w) ? "alive" : "gone"));
      return true;
    }
    return false;
  };
  s.SendMessage(w, WM_USER);
  spy.Log("send returned");
  EXPECT_EQ(s.PendingCount(), 2u);
  EXPECT_EQ(s.DispatchPending(), 2u);
  EXPECT_EQ(log, (Log{"handler end", "send returned", "posted ran, window alive"}));
  EXPECT_FALSE(s.IsWindow(w));  // the posted close was served after it
  EXPECT_FALSE(s.PostMessage(w, WM_USER));
}

// A modeless window object that deletes itself once its window is gone.
struct Modeless : WindowHandler {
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
  EXPECT_EQ(log, (Log{"destroy", "child destroy", "child ncdestroy", "ncdestroy", "gone"}));
  EXPECT_TRUE(childSpy.AttachedWindows().empty());
}

TEST_F(WindowTest, HandlersDetachWhenDeletedAndSeeOlderHandlersThroughDefault) {
  Log log;
  Hwnd w = TopLevel();
  Spy older(&log, "older");
  older.onMessage = [&](const MessageCall& c, LResult& r) {
    if (c.Msg() != WM_USER) return false;
    log.push_back("older");
    r = 7;
    return true;
  };
  s.Attach(w, &older);
  {
    Spy newer(&log, "newer");
    newer.onMessage = [&](const MessageCall& c, LResult& r) {
      if (c.Msg() != WM_USER) return false;
      log.push_back("newer");
      r = c.Default() + 1;
      return true;
    };
    s.Attach(w, &newer);
    EXPECT_EQ(s.SendMessage(w, WM_USER), 8);
  }
  EXPECT_EQ(s.SendMessage(w, WM_USER), 7);
  EXPECT_EQ(log, (Log{"newer", "older", "older"}));
}

TEST_F(WindowTest, IdlePassesCountFromZeroAndTheTickReachesEveryHook) {
  std::vector<long> counts;
  int token = s.AddIdleHook([&](long n) {
    counts.push_back(n);
    return n < 2;
  });
  EXPECT_EQ(s.RunIdle(), 3);
  EXPECT_EQ(counts, (std::vector<long>{0, 1, 2}));
  s.RemoveIdleHook(token);
  EXPECT_EQ(s.RunIdle(), 1);

  int a = 0, b = 0;
  int ta = s.AddTickHook([&] { ++a; });
  s.AddTickHook([&] {
    ++b;
    s.RemoveTickHook(ta);
  });
  s.Tick();
  s.Tick();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(s.TickCount(), 2u);
}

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
  s.RedrawWindow(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(erases, 1);
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(s.GetUpdateRect(w, nullptr));
}

}  // namespace
}  // namespace wintest
