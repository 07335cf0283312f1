/*
 * Drives edit controls inside a test dialog with typed keys, pasted text and paint requests, then
 * checks their text, the notifications that reach the dialog and the recorded drawing calls.
 */
#include "platform/win/Clipboard.h"
#include "platform/win/controls/ControlTest.h"
#include "platform/win/controls/EditControl.h"

namespace wintest {
namespace {

using EditControlTest = ControlTest;

TEST_F(EditControlTest, EditFiltersAndLimitsUserInputAndPastes) {
  Hwnd e = Child(dlg, kEditClass, 7, WS_TABSTOP | ES_UPPERCASE);
  edit::LimitText(e, 5);
  s.SetFocus(e);
  s.TypeText(u"ab");
  EXPECT_EQ(s.GetWindowText(e), u"AB");
  // AB leaves room for three of the five characters, so cde goes in, in capitals, while fg and the
  // second line are dropped.
  clipboard::SetText(u"cdefg\r\nnext");
  s.SendMessage(e, WM_PASTE);  // one line, cut at the limit
  EXPECT_EQ(s.GetWindowText(e), u"ABCDE");
  s.PressKey(VK_HOME);
  s.PressKey(VK_DELETE);
  EXPECT_EQ(s.GetWindowText(e), u"BCDE");
  EXPECT_TRUE(edit::GetModify(e));
  log.clear();
  s.TypeText(u"zz");  // the second character exceeds the limit
  EXPECT_EQ(s.GetWindowText(e), u"ZBCDE");
  // The accepted z gives the first two notifications, and the refused one gives only the third.
  EXPECT_EQ(Commands(), (Log{"command 7/1024", "command 7/768", "command 7/1281"}));
}

TEST_F(EditControlTest, BackgroundIsPaintedWithTheParentsColourAnswer) {
  Hwnd e = Child(dlg, kEditClass, 8, 0, Rect{0, 0, 60, 20}, u"x");
  spy.onMessage = [&](const MessageCall& c, LResult& r) {
    if (c.Msg() != WM_CTLCOLOREDIT) return false;
    reinterpret_cast<DeviceContext*>(c.msg.wParam)->SetBkMode(TRANSPARENT);
    r = BrushResult(Rgb(255, 0, 0));
    return true;
  };
  s.UpdateWindow(e);
  const RecordingDeviceContext* rec = s.LastPaint(e);
  ASSERT_NE(rec, nullptr);
  ASSERT_GE(rec->Calls().size(), 2u);
  // The background fill comes first, and the text is drawn over it in the mode set by the parent.
  EXPECT_EQ(rec->Calls()[0].color, Rgb(255, 0, 0));
  EXPECT_EQ(rec->Calls()[1].text, u"x");
  EXPECT_EQ(rec->Calls()[1].bkMode, TRANSPARENT);
  EXPECT_EQ(s.PaintCount(e), 1);
}

}  // namespace
}  // namespace wintest
