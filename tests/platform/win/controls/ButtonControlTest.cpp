#include "platform/resources/Icons.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ControlTest.h"
#include "platform/win/dialogs/Dialog.h"

namespace wintest {
namespace {

using ButtonControlTest = ControlTest;

TEST_F(ButtonControlTest, ButtonsClickByMouseSpaceAndDialogKeysAndRadiosStayInGroup) {
  Hwnd b = Child(dlg, kButtonClass, 3, WS_TABSTOP, Rect{}, u"Go");
  Hwnd r1 = Child(dlg, kButtonClass, 100, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, Rect{}, u"A");
  Hwnd r2 = Child(dlg, kButtonClass, 101, BS_AUTORADIOBUTTON, Rect{}, u"B");
  Hwnd other = Child(dlg, kButtonClass, 102, WS_GROUP | BS_AUTORADIOBUTTON, Rect{}, u"C");
  button::SetCheck(other, BST_CHECKED);
  log.clear();
  s.Click(b);
  s.PressKey(VK_SPACE);
  s.PressKey(VK_RETURN);  // the focused push button is the one Enter presses
  EXPECT_EQ(Commands(), (Log{"command 3/0", "command 3/0", "command 3/0"}));
  // Two quick presses are two clicks: the second arrives as a double-click.
  log.clear();
  s.DoubleClick(b, Point{2, 2});
  EXPECT_EQ(Commands(), (Log{"command 3/0", "command 3/0"}));
  s.Click(r1);
  s.Click(r2);
  EXPECT_EQ(button::GetCheck(r1), BST_UNCHECKED);
  EXPECT_EQ(button::GetCheck(r2), BST_CHECKED);
  EXPECT_EQ(button::GetCheck(other), BST_CHECKED);
  CheckRadioButton(dlg, 100, 101, 100);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 100), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 101), BST_UNCHECKED);
  // Disabled windows take no mouse input.
  s.EnableWindow(b, false);
  log.clear();
  s.Click(b);
  EXPECT_TRUE(Commands().empty());
}

// An icon button shows its picture centred in place of the caption, scaled down to fit, faded while
// disabled; an image id without a picture leaves the caption.
TEST_F(ButtonControlTest, IconButtonsDrawTheirPictureInPlaceOfTheCaption) {
  platform::resources::SetIcon(9101, platform::picture::Picture(platform::picture::Image(16, 16, 0xFF00FF00u), 0, 0));
  platform::resources::SetIcon(9102, platform::picture::Picture(platform::picture::Image(40, 20, 0xFF00FF00u), 0, 0));
  const Hwnd small = Child(dlg, kButtonClass, 3, BS_ICON, Rect{0, 0, 30, 26}, u"&Browse");
  const Hwnd wide = Child(dlg, kButtonClass, 4, BS_ICON, Rect{0, 30, 26, 56}, u"Wide");
  const Hwnd missing = Child(dlg, kButtonClass, 5, BS_ICON, Rect{0, 60, 60, 86}, u"Text");
  button::SetImage(small, 9101);
  button::SetImage(wide, 9102);
  button::SetImage(missing, 9999);
  s.EnableWindow(wide, false);
  struct Seen {
    int pictures = 0;
    Rect rect;
    int alpha = 0;
    bool text = false;
  };
  auto paint = [&](Hwnd h) {
    s.InvalidateRect(h, nullptr, true);
    s.UpdateWindow(h);
    Seen seen;
    for (const auto& c : s.LastPaint(h)->Calls()) {
      if (c.op == RecordingDeviceContext::Op::Picture) {
        ++seen.pictures;
        seen.rect = c.rect;
        seen.alpha = c.alpha;
      }
      if (c.op == RecordingDeviceContext::Op::Text) seen.text = true;
    }
    return seen;
  };
  const Seen a = paint(small);
  EXPECT_EQ(a.pictures, 1);
  EXPECT_EQ(a.rect, (Rect{7, 5, 23, 21}));
  EXPECT_EQ(a.alpha, 255);
  EXPECT_FALSE(a.text);
  const Seen b = paint(wide);  // 40 x 20 into 20 x 20: halved
  EXPECT_EQ(b.rect, (Rect{3, 8, 23, 18}));
  EXPECT_LT(b.alpha, 255);
  const Seen c = paint(missing);
  EXPECT_EQ(c.pictures, 0);
  EXPECT_TRUE(c.text);
  platform::resources::ForgetIcons();
}

}  // namespace
}  // namespace wintest
