/*
 * Builds dialogs from templates in memory, drives them with simulated keys and messages, and
 * checks modal results, tab order, Alt mnemonics and the sizes that follow from the font. Item and
 * OkCancel supply the templates, and a Spy acts as the dialog's handler, where onMessage takes a
 * message by returning true. A modal call does not return until its dialog ends, so those tests
 * install an input driver beforehand and press their keys from inside it. The other tests create
 * the dialog without a loop and press keys directly.
 */
#include "common/WindowTestSupport.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/paint/DeviceContext.h"

namespace wintest {
namespace {

using Log = std::vector<std::string>;

// WS_VISIBLE is always added, so a test that wants a hidden control must clear the bit afterwards.
// The default rectangle is in dialog units; the pixel sizes checked for control 10 depend on it.
DialogItemTemplate Item(int id, const char16_t* cls, std::uint32_t style, std::u16string caption = {},
                        DluRect r = {0, 0, 40, 12}) {
  return DialogItemTemplate{id, cls, WS_VISIBLE | style, 0, r, std::move(caption)};
}

// The edit comes first so that it is the first tab stop and gets the initial focus, while OK is
// the default button that Enter presses from there. The items share one rectangle, which does not
// matter to tests that use only keys.
DialogTemplate OkCancel() {
  DialogTemplate t;
  t.caption = u"Test";
  t.rect = DluRect{10, 10, 100, 50};
  t.items = {Item(10, kEditClass, WS_TABSTOP), Item(IDOK, kButtonClass, WS_TABSTOP | BS_DEFPUSHBUTTON, u"OK"),
             Item(IDCANCEL, kButtonClass, WS_TABSTOP, u"Cancel")};
  return t;
}

TEST_F(WindowTest, ModalLoopEndsFromInsideAHandlerAndReEnablesItsOwner) {
  Log log;
  Hwnd owner = TopLevel();
  Spy dlgSpy(&log, "dlg");
  Hwnd seen = kNoWindow;
  dlgSpy.onMessage = [&](const MessageCall& c, LResult&) {
    // DialogBoxIndirect hands back only the result, so the handle is picked up here for the
    // driver's check and for the one that the window is gone afterwards.
    if (c.Msg() == WM_INITDIALOG) seen = c.Window();
    if (c.Msg() == WM_COMMAND && LoWord(c.msg.wParam) == IDOK) {
      // The owner stays disabled while the handler runs; it is enabled again by the time
      // DialogBoxIndirect returns.
      EXPECT_FALSE(s.IsWindowEnabled(owner));
      EndDialog(c.Window(), 42);
      s.PostMessage(c.Window(), WM_USER);  // the loop ends before serving it
      log.push_back("ended");
      return true;
    }
    return false;
  };
  int driven = 0;
  s.SetInputDriver([&] {
    ++driven;
    EXPECT_EQ(s.CurrentModalWindow(), seen);
    EXPECT_EQ(s.GetClassName(s.GetFocus()), kEditClass);  // WM_INITDIALOG answered true: first tab stop
    s.PressKey(VK_RETURN);                                // Enter is the default button's command
    return true;
  });
  EXPECT_EQ(DialogBoxIndirect(OkCancel(), owner, &dlgSpy), 42);
  // One round of input is enough: once EndDialog has been called, the loop does not ask the driver
  // again.
  EXPECT_EQ(driven, 1);
  EXPECT_FALSE(s.IsWindow(seen));
  EXPECT_TRUE(s.IsWindowEnabled(owner));
  EXPECT_EQ(s.GetActiveWindow(), owner);
  EXPECT_EQ(std::count(log.begin(), log.end(), "ended"), 1);
}

TEST_F(WindowTest, NestedModalLoopsEndInnermostFirstAndStarvedLoopsAnswerMinusOne) {
  Spy outerSpy(nullptr), innerSpy(nullptr);
  std::vector<int> results;
  outerSpy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_COMMAND && LoWord(c.msg.wParam) == IDOK) {
      // This call runs a second loop inside the outer dialog's handler, so the outer EndDialog is
      // not reached until the inner box has answered.
      results.push_back(DialogBoxIndirect(OkCancel(), c.Window(), &innerSpy));
      EndDialog(c.Window(), IDOK);
      return true;
    }
    return false;
  };
  innerSpy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_COMMAND && LoWord(c.msg.wParam) == IDCANCEL) {
      EndDialog(c.Window(), IDCANCEL);
      return true;
    }
    return false;
  };
  int step = 0;
  s.SetInputDriver([&] {
    // Step 1 presses Enter in the outer box, whose handler opens the inner one; step 2 presses
    // Escape there. The results therefore arrive as IDCANCEL from the inner box, then IDOK from
    // the outer.
    s.PressKey(++step == 1 ? VK_RETURN : VK_ESCAPE);
    return true;
  });
  results.push_back(DialogBoxIndirect(OkCancel(), kNoWindow, &outerSpy));
  EXPECT_EQ(results, (std::vector<int>{IDCANCEL, IDOK}));

  // With no driver no key can ever arrive, so the call gives up with -1 instead of waiting, and
  // leaves no window behind.
  s.SetInputDriver(nullptr);
  EXPECT_EQ(DialogBoxIndirect(OkCancel(), kNoWindow, nullptr), -1);
  EXPECT_TRUE(s.TopLevelWindows().empty());
}

TEST_F(WindowTest, TabFollowsZOrderIncludingZeroSizeStops) {
  DialogTemplate t;
  t.rect = DluRect{0, 0, 100, 80};
  t.style |= WS_VISIBLE;
  t.items = {Item(1, kEditClass, WS_TABSTOP),                        // first
             Item(2, kStaticClass, 0, u"label"),                     // not a tab stop
             Item(3, kButtonClass, WS_TABSTOP | WS_DISABLED, u"x"),  // disabled
             Item(4, kEditClass, WS_TABSTOP & ~0u),                  // second
             Item(5, kButtonClass, WS_TABSTOP, u"y")};
  t.items[3].style &= ~WS_VISIBLE;  // hidden: skipped
  t.items.push_back(Item(6, kButtonClass, WS_TABSTOP, u"z"));
  Hwnd dlg = CreateDialogIndirect(t, kNoWindow, nullptr);
  ASSERT_NE(dlg, kNoWindow);
  // Sentinels of zero size, one moved to the top of the z-order and one to the bottom.
  Hwnd top = Child(dlg, kStaticClass, 2140, WS_TABSTOP, Rect{0, 0, 0, 0}, u"TAB");
  Hwnd bottom = Child(dlg, kStaticClass, 2141, WS_TABSTOP, Rect{150, 130, 150, 130}, u"TAB");
  // SWP_NOMOVE and SWP_NOSIZE make the zeros meaningless, so only the place in the z-order
  // changes.
  s.SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  s.SetWindowPos(bottom, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  auto id = [&] { return s.GetDlgCtrlID(s.GetFocus()); };
  s.SetFocus(top);
  std::vector<int> forward;
  for (int i = 0; i < 5; ++i) {
    s.PressKey(VK_TAB);
    forward.push_back(id());
  }
  // From 2140 at the top the walk reaches 1, passes the label 2, the disabled 3 and the hidden 4,
  // goes on to 5, 6 and 2141 at the bottom, then wraps to 2140.
  EXPECT_EQ(forward, (std::vector<int>{1, 5, 6, 2141, 2140}));
  std::vector<int> back;
  for (int i = 0; i < 3; ++i) {
    s.PressKey(VK_TAB, kShift);
    back.push_back(id());
  }
  EXPECT_EQ(back, (std::vector<int>{2141, 6, 5}));
  // Without a starting control the search yields the first stop in z-order; one step back from
  // control 1 yields the same sentinel.
  EXPECT_EQ(GetNextDlgTabItem(dlg, kNoWindow, false), top);
  EXPECT_EQ(GetNextDlgTabItem(dlg, s.GetDlgItem(dlg, 1), true), top);
  // Tab into an edit selects its text.
  s.SetWindowText(s.GetDlgItem(dlg, 1), u"abc");
  s.SetFocus(top);
  s.PressKey(VK_TAB);
  EXPECT_EQ(edit::GetSel(s.GetDlgItem(dlg, 1)), (std::pair{0, 3}));
}

TEST_F(WindowTest, AltMnemonicReachesItsControl) {
  Log log;
  Spy spy(&log, "dlg");
  DialogTemplate t;
  t.rect = DluRect{0, 0, 100, 80};
  t.style |= WS_VISIBLE;
  t.items = {Item(1, kStaticClass, 0, u"&Name"), Item(2, kEditClass, WS_TABSTOP, u"&Edit text is data"),
             Item(3, kButtonClass, WS_TABSTOP, u"&Go"), Item(4, kButtonClass, WS_TABSTOP | BS_AUTOCHECKBOX, u"Chec&k"),
             Item(5, kButtonClass, WS_TABSTOP | WS_DISABLED, u"&Off")};
  Hwnd dlg = CreateDialogIndirect(t, kNoWindow, &spy);
  Hwnd name = s.GetDlgItem(dlg, 2), check = s.GetDlgItem(dlg, 4);
  s.SetFocus(check);
  log.clear();

  s.PressKey('N', kAlt);  // a label hands the focus to the control after it
  EXPECT_EQ(s.GetFocus(), name);
  s.PressKey('G', kAlt);  // a push button is pressed
  EXPECT_NE(std::find(log.begin(), log.end(), "command 3/0"), log.end());
  s.PressKey('K', kAlt);  // a check box takes the focus and toggles
  EXPECT_EQ(s.GetFocus(), check);
  EXPECT_EQ(button::GetCheck(check), BST_CHECKED);

  // No control (edit texts and disabled controls do not count): the menu request goes to the window.
  WParam keyMenu = 0;
  LParam keyChar = 0;
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.Msg() == WM_SYSCOMMAND) {
      keyMenu = c.msg.wParam;
      keyChar = c.msg.lParam;
    }
    return false;
  };
  s.PressKey('E', kAlt);
  EXPECT_EQ(keyMenu, static_cast<WParam>(SC_KEYMENU));
  EXPECT_EQ(keyChar, u'e');
  // Cleared so that the next check cannot pass on the value left by the E key.
  keyMenu = 0;
  s.PressKey('O', kAlt);
  EXPECT_EQ(keyMenu, static_cast<WParam>(SC_KEYMENU));

  // A posted WM_SYSCHAR with the Alt context bit (as views deliver mnemonics) works the same way.
  s.SetFocus(check);
  s.PostMessage(check, WM_SYSCHAR, u'n', kAltContextBit);
  // Posting only queues the message, so the focus moves when the queue is served.
  s.DispatchPending();
  EXPECT_EQ(s.GetFocus(), name);
}

TEST_F(WindowTest, DialogUnitsAndTextWidthsFollowTheFixedFont) {
  Hwnd dlg = CreateDialogIndirect(OkCancel(), kNoWindow, nullptr);
  // 8-point font at 96 DPI: 11 px characters, 6 px advance, 13 px height.
  TextMetrics tm = GetFontMetricsModel().Metrics(*s.GetFont(dlg));
  EXPECT_EQ(tm.height, 13);
  EXPECT_EQ(tm.aveCharWidth, 6);
  EXPECT_EQ(s.TextWidthIn(dlg, u"HHH"), 18);
  // Four units across make 6 px and eight down make 13 px: 100 units give 150 px, and 50 give
  // 81.25, rounded to 81. Below, a height of 12 units gives 19.5, rounded up to 20.
  EXPECT_EQ(s.GetClientRect(dlg), (Rect{0, 0, 150, 81}));
  Rect item = MapDialogRect(dlg, DluRect{4, 8, 40, 12});
  EXPECT_EQ(item, (Rect{6, 13, 66, 33}));
  EXPECT_EQ(s.GetRectInParent(s.GetDlgItem(dlg, 10)), (Rect{0, 0, 60, 20}));
  // The captioned frame: 3 px dialog frame each side, 23 px caption.
  EXPECT_EQ(s.GetWindowRect(dlg).Width(), 156);
  EXPECT_EQ(s.GetWindowRect(dlg).Height(), 81 + 23 + 6);

  FontHandle bold = CreateFont(FontDesc{u"MS Shell Dlg 2", 8, 0, 900});
  // The heavier font advances 7 px a character instead of 6.
  EXPECT_EQ(TextWidth(*bold, u"HH"), 14);

  auto dc = s.GetDC(dlg);
  EXPECT_EQ(dc->GetTextExtent(u"Hello"), (Size{30, 13}));
  RecordingDeviceContext rec;
  Rect r{0, 0, 100, 40};
  rec.SetBkMode(TRANSPARENT);
  rec.DrawText(u"abcd", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ASSERT_EQ(rec.Calls().size(), 1u);
  // Four characters are 24 px wide, so the text starts at (100 - 24) / 2 = 38 and ends at 62.
  // Vertically (40 - 13) / 2 = 13.5 is cut to 13.
  EXPECT_EQ(rec.Calls()[0].rect, (Rect{38, 13, 62, 26}));
  EXPECT_EQ(rec.Calls()[0].bkMode, TRANSPARENT);
  // DT_CALCRECT measures without drawing and writes the size back. "aa bb" takes 30 of the 40 px,
  // and adding " cc" would need 48, so there are two lines of 13 px and the right edge shrinks to
  // 30.
  Rect calc{0, 0, 40, 0};
  EXPECT_EQ(rec.DrawText(u"aa bb cc", calc, DT_WORDBREAK | DT_CALCRECT), 26);  // "aa bb" / "cc"
  EXPECT_EQ(calc.right, 30);
  rec.SaveDC();
  rec.SetTextColor(Rgb(255, 0, 0));
  // -1 goes back to the latest SaveDC, which undoes the red set since then.
  rec.RestoreDC(-1);
  EXPECT_EQ(rec.TextColor(), 0u);
}

}  // namespace
}  // namespace wintest
