#include <atomic>
#include <thread>

#include "common/WindowTestSupport.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ListBoxControl.h"

namespace wintest {
namespace {

class WindowSystemInputTest : public WindowTest {
 protected:
  // The balance port settings dialog of the resource module, modeless, with a spy on the dialog.
  Hwnd BalanceDialog(Spy* spy) {
    auto t = platform::resources::FindDialogTemplate(1385);
    EXPECT_TRUE(t);
    t->style |= WS_VISIBLE;
    const Hwnd dlg = CreateDialogIndirect(*t, kNoWindow, spy);
    s.DispatchPending();
    return dlg;
  }
  void Key(unsigned vk, char16_t typed = 0) {
    s.KeyDown(vk, typed);
    s.KeyUp(vk);
  }
  Point Centre(Hwnd h) {
    const Rect r = s.GetWindowRect(h);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

// The keys a real keyboard sends: separate down, character and up, with Shift held across them.
TEST_F(WindowSystemInputTest, KeysArriveAsDownCharacterAndUpWithTheirModifiersHeld) {
  std::vector<std::string> log;
  Spy spy(nullptr);
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    const unsigned m = c.msg.msg;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN)
      log.push_back((m == WM_KEYDOWN ? "down " : "sysdown ") + std::to_string(c.msg.wParam) +
                    (s.IsKeyDown(VK_SHIFT) ? " shift" : ""));
    if (m == WM_CHAR) log.push_back("char " + std::string(1, static_cast<char>(c.msg.wParam)));
    if (m == WM_KEYUP || m == WM_SYSKEYUP) log.push_back("up " + std::to_string(c.msg.wParam));
    return false;
  };
  const Hwnd top = TopLevel(u"Keys");
  const Hwnd edit = Child(top, u"Edit", 3, WS_TABSTOP, Rect{0, 0, 80, 20}, {}, &spy);
  s.SetFocus(edit);
  log.clear();
  s.KeyDown(VK_SHIFT);
  Key('A', u'A');
  s.KeyUp(VK_SHIFT);
  Key('B', u'b');
  EXPECT_EQ(log, (std::vector<std::string>{"down 16 shift", "down 65 shift", "char A", "up 65", "up 16", "down 66",
                                           "char b", "up 66"}));
  EXPECT_EQ(s.GetWindowText(edit), u"Ab");
  EXPECT_FALSE(s.IsKeyDown(VK_SHIFT));
  // Alt makes system keys; Ctrl with Alt (AltGr) types characters.
  log.clear();
  s.SetModifiers(kAlt);
  Key('C');
  s.SetModifiers(kAlt | kCtrl);
  Key('Q', u'@');
  s.SetModifiers(kNoMods);
  EXPECT_EQ(log, (std::vector<std::string>{"sysdown 67", "up 67", "down 81", "char @", "up 81"}));
}

TEST_F(WindowSystemInputTest, TheDialogManagerWalksTheBalanceDialogByKeyboard) {
  std::vector<std::string> log;
  Spy spy(&log);
  const Hwnd dlg = BalanceDialog(&spy);
  ASSERT_NE(dlg, kNoWindow);
  const Hwnd none = s.GetDlgItem(dlg, 100);
  const Hwnd serial = s.GetDlgItem(dlg, 101);
  const Hwnd port = s.GetDlgItem(dlg, 102);
  const Hwnd params = s.GetDlgItem(dlg, 103);
  s.SetFocus(none);
  button::SetCheck(none, BST_CHECKED);

  Key(VK_DOWN);  // arrows move within the radio group and check the one reached
  EXPECT_EQ(s.GetFocus(), serial);
  EXPECT_EQ(button::GetCheck(serial), BST_CHECKED);
  EXPECT_EQ(button::GetCheck(none), BST_UNCHECKED);
  Key(VK_DOWN);  // and wrap within it
  EXPECT_EQ(s.GetFocus(), none);
  Key(VK_UP);
  EXPECT_EQ(s.GetFocus(), serial);

  Key(VK_TAB, u'\t');
  EXPECT_EQ(s.GetFocus(), port);
  s.KeyDown(VK_SHIFT);
  Key(VK_TAB, u'\t');
  s.KeyUp(VK_SHIFT);
  EXPECT_NE(s.GetFocus(), port);
  EXPECT_TRUE(s.GetFocus() == none || s.GetFocus() == serial);

  s.KeyDown(VK_MENU);  // Alt+A: the label "P&arameters:" hands the focus to the edit after it
  Key('A', u'a');
  s.KeyUp(VK_MENU);
  EXPECT_EQ(s.GetFocus(), params);

  log.clear();
  Key(VK_RETURN, u'\r');
  Key(VK_ESCAPE, 0x1B);
  EXPECT_EQ(log, (std::vector<std::string>{"command 1/0", "command 2/0"}));
  EXPECT_EQ(s.GetWindowText(params), u"");  // neither key typed a character
}

TEST_F(WindowSystemInputTest, TheMouseReachesTheWindowUnderItThroughGroupBoxesAndTheCapture) {
  std::vector<std::string> log;
  Spy spy(&log);
  const Hwnd dlg = BalanceDialog(&spy);
  const Hwnd serial = s.GetDlgItem(dlg, 101);
  // The radio lies under its group box in z-order; the press goes through the box to it.
  const Point at = Centre(serial);
  EXPECT_EQ(s.MouseInput(WM_LBUTTONDOWN, at, MK_LBUTTON), serial);
  s.MouseInput(WM_LBUTTONUP, at);
  EXPECT_EQ(button::GetCheck(serial), BST_CHECKED);
  EXPECT_EQ(s.GetFocus(), serial);

  // A drag: the window that takes the capture on the press gets the moves outside it, in its coordinates.
  std::vector<std::string> drag;
  Spy dragger(&drag);
  dragger.onMessage = [&](const MessageCall& c, LResult&) {
    const Message& m = c.msg;
    if (m.msg == WM_LBUTTONDOWN) s.SetCapture(m.hwnd);
    if (m.msg == WM_LBUTTONUP) s.ReleaseCapture();
    if (m.msg == WM_LBUTTONDOWN || m.msg == WM_MOUSEMOVE || m.msg == WM_LBUTTONUP)
      drag.push_back(std::to_string(m.msg) + " " + std::to_string(static_cast<short>(LoWord(m.lParam))) + "," +
                     std::to_string(static_cast<short>(HiWord(m.lParam))) + " " + std::to_string(m.wParam));
    return false;
  };
  const Hwnd top = TopLevel(u"Drag");
  const Hwnd pad = Child(top, kPlainWindowClass, 7, 0, Rect{10, 10, 60, 60}, {}, &dragger);
  const Point p0 = s.ClientToScreen(pad, Point{5, 5});
  s.MouseInput(WM_LBUTTONDOWN, p0, MK_LBUTTON);
  s.MouseInput(WM_MOUSEMOVE, Point{p0.x + 100, p0.y - 20}, MK_LBUTTON);
  s.MouseInput(WM_LBUTTONUP, Point{p0.x + 100, p0.y - 20});
  s.MouseInput(WM_MOUSEMOVE, Point{p0.x + 100, p0.y - 20});  // after the release it goes elsewhere
  EXPECT_EQ(drag, (std::vector<std::string>{"513 5,5 1", "512 105,-15 1", "514 105,-15 0"}));
  EXPECT_EQ(s.GetCapture(), kNoWindow);
  EXPECT_EQ(s.GetActiveWindow(), top);  // the press activated its window
}

TEST_F(WindowSystemInputTest, DoubleClickWheelAndHeaderClicks) {
  std::vector<std::string> log;
  Spy spy(&log);
  const Hwnd top = TopLevel(u"Lists", &spy);
  const Hwnd list = Child(top, u"ListBox", 5, LBS_NOTIFY, Rect{10, 10, 110, 62});  // four rows of 13
  for (int i = 0; i < 10; ++i) listbox::AddString(list, u"item " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  const Point p = s.ClientToScreen(list, Point{20, 20});
  log.clear();
  s.MouseInput(WM_LBUTTONDOWN, p, MK_LBUTTON);
  s.MouseInput(WM_LBUTTONUP, p);
  s.MouseInput(WM_LBUTTONDBLCLK, p, MK_LBUTTON);
  s.MouseInput(WM_LBUTTONUP, p);
  EXPECT_EQ(listbox::GetCurSel(list), 1);
  std::erase_if(log, [](const std::string& e) { return e.rfind("command", 0) != 0; });
  EXPECT_EQ(log, (std::vector<std::string>{"command 5/1", "command 5/2"}));  // LBN_SELCHANGE, LBN_DBLCLK

  // The wheel scrolls three rows a notch, no further than the last row at the bottom.
  s.MouseInput(WM_MOUSEWHEEL, p, 0, -WHEEL_DELTA);
  EXPECT_EQ(listbox::GetTopIndex(list), 3);
  s.MouseInput(WM_MOUSEWHEEL, p, 0, -3 * WHEEL_DELTA);
  EXPECT_EQ(listbox::GetTopIndex(list), 6);
  s.MouseInput(WM_MOUSEWHEEL, p, 0, 5 * WHEEL_DELTA);
  EXPECT_EQ(listbox::GetTopIndex(list), 0);
  // A child that does not scroll passes the wheel to its parent.
  int wheels = 0;
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.msg.msg == WM_MOUSEWHEEL) ++wheels;
    return false;
  };
  const Hwnd label = Child(top, u"Static", 6, 0, Rect{10, 80, 110, 100}, u"Label");
  s.MouseInput(WM_MOUSEWHEEL, Centre(label), 0, WHEEL_DELTA);
  EXPECT_EQ(wheels, 1);
  spy.onMessage = nullptr;

  // A click on the header child of a list view is the list view's column click.
  const Hwnd view = Child(top, kListViewClass, 8, LVS_REPORT, Rect{120, 10, 320, 150});
  listview::InsertColumn(view, 0, u"Name", 80);
  listview::InsertColumn(view, 1, u"Size", 60);
  int clicked = -1;
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    const auto* hdr = c.msg.msg == WM_NOTIFY ? reinterpret_cast<const NmHdr*>(c.msg.lParam) : nullptr;
    if (hdr && hdr->code == LVN_COLUMNCLICK) clicked = reinterpret_cast<const listview::NmListView*>(hdr)->iSubItem;
    return false;
  };
  const Hwnd header = listview::GetHeader(view);
  EXPECT_EQ(s.MouseInput(WM_LBUTTONDOWN, s.ClientToScreen(header, Point{100, 5}), MK_LBUTTON), header);
  EXPECT_EQ(clicked, 1);
  spy.onMessage = nullptr;
}

TEST_F(WindowSystemInputTest, AMessagePostedFromAWorkerIsServedOnTheWindowSystemsThread) {
  std::vector<std::thread::id> servedOn;
  Spy spy(nullptr);
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.msg.msg == WM_APP) servedOn.push_back(std::this_thread::get_id());
    return false;
  };
  const Hwnd top = TopLevel(u"Target", &spy);
  const Hwnd gone = TopLevel(u"Gone");
  std::atomic<int> wakes{0};
  s.SetWakeUp([&] { ++wakes; });
  std::thread worker([&] {
    s.PostMessage(top, WM_APP);
    s.PostMessage(gone, WM_APP);
  });
  worker.join();
  EXPECT_TRUE(servedOn.empty());  // nothing runs on the worker
  EXPECT_EQ(wakes, 2);
  s.DestroyWindow(gone);  // a window gone before the inbox is taken in loses its message
  s.DispatchPending();
  EXPECT_EQ(servedOn, (std::vector<std::thread::id>{std::this_thread::get_id()}));
}

}  // namespace
}  // namespace wintest
