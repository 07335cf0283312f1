#include "common/WindowTestSupport.h"
#include "platform/win/controls/EditControl.h"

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

}  // namespace
}  // namespace wintest
