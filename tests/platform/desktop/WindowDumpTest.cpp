/*
 * Checks which windows are recorded as made but never shown, and what the window dump prints for
 * edit controls. The first two tests construct the recorder before any window, then create windows
 * and search its JSON by handle, so each result depends on the styles, owner and visibility at the
 * moment of the query. The last test needs no recorder: it dumps a dialog with two edits and
 * searches the text.
 */
#include "common/WindowTestSupport.h"
#include "platform/desktop/WindowDump.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/dialogs/Dialog.h"

namespace wintest {
namespace {

using platform::desktop::UnshownWindows;

class WindowDumpTest : public WindowTest {
 protected:
  // The owner goes into the parent field whatever the style, so the same helper makes owned
  // pop-ups, children and, with HWND_MESSAGE, message-only windows.
  Hwnd Make(const char16_t* cls, std::uint32_t style, Hwnd owner = kNoWindow, std::u16string title = u"Made") {
    CreateParams p;
    p.className = cls;
    p.text = std::move(title);
    p.style = style;
    p.rect = Rect{10, 10, 200, 100};
    p.parent = owner;
    return s.CreateWindowEx(p);
  }
  // The closing comma ends the number: without it, handle 12 would also be found in an entry for
  // 123.
  bool Listed(const UnshownWindows& unshown, Hwnd h) const {
    return unshown.Json().find("\"hwnd\":" + std::to_string(static_cast<unsigned long long>(h)) + ",") !=
           std::string::npos;
  }
};

TEST_F(WindowDumpTest, ListsTheWindowsMadeForTheUserThatNeverShowed) {
  UnshownWindows unshown(s);
  const Hwnd shownOwner = TopLevel(u"Owner");
  const Hwnd hiddenOwner = Make(kDialogClass, WS_POPUP | WS_CAPTION, kNoWindow, u"Hidden owner");
  struct Case {
    const char* what;
    const char16_t* cls;
    std::uint32_t style;
    Hwnd owner;
    bool listed;
  };
  const Case cases[] = {
      {"a hidden dialog over a shown window", kDialogClass, WS_POPUP | WS_CAPTION, shownOwner, true},
      {"a hidden dialog without a caption", kDialogClass, WS_POPUP, shownOwner, true},
      {"a hidden dialog without an owner", kDialogClass, WS_POPUP | WS_CAPTION, kNoWindow, true},
      {"a hidden captioned window", u"Static", WS_OVERLAPPEDWINDOW, kNoWindow, true},
      {"a dialog made visible", kDialogClass, WS_POPUP | WS_CAPTION | WS_VISIBLE, shownOwner, false},
      {"a pop-up without a caption (a drop-down list)", u"Static", WS_POPUP, shownOwner, false},
      {"a dialog of a hidden owner", kDialogClass, WS_POPUP | WS_CAPTION, hiddenOwner, false},
      {"a message-only window", kDialogClass, WS_POPUP | WS_CAPTION, HWND_MESSAGE, false},
      {"a child", u"Static", WS_CHILD, shownOwner, false},
  };
  for (const Case& c : cases) {
    const Hwnd h = Make(c.cls, c.style, c.owner);
    ASSERT_NE(h, kNoWindow) << c.what;
    // Checked straight after creation, because a later case can change the answer for an earlier
    // window, as it does for the hidden owner.
    EXPECT_EQ(Listed(unshown, h), c.listed) << c.what;
  }
  // The hidden owner owns a window: it is hidden on purpose.
  EXPECT_FALSE(Listed(unshown, hiddenOwner));
}

TEST_F(WindowDumpTest, AWindowLeavesTheListOnceShownOrDestroyed) {
  UnshownWindows unshown(s);
  const Hwnd owner = TopLevel(u"Owner");
  const Hwnd shown = Make(kDialogClass, WS_POPUP | WS_CAPTION, owner, u"Port \"1\"");
  const Hwnd destroyed = Make(kDialogClass, WS_POPUP | WS_CAPTION, owner);
  // The quotes in the title must come out escaped, or they would end the JSON string early.
  EXPECT_NE(unshown.Json().find("\"title\":\"Port \\\"1\\\"\""), std::string::npos) << unshown.Json();
  s.ShowWindow(shown, SW_SHOW);
  s.ShowWindow(shown, SW_HIDE);  // hidden again by the program: it has shown
  s.DestroyWindow(destroyed);
  const Hwnd styled = Make(kDialogClass, WS_POPUP | WS_CAPTION, owner);
  // Visibility gained through the style bit alone, with no ShowWindow call, also takes a window
  // off the list.
  s.ModifyStyle(styled, 0, WS_VISIBLE);
  EXPECT_EQ(unshown.Json(), "[]");
  // Its owner hidden later, a hidden dialog is no longer listed; shown again, it is.
  const Hwnd waiting = Make(kDialogClass, WS_POPUP | WS_CAPTION, owner);
  s.ShowWindow(owner, SW_HIDE);
  EXPECT_FALSE(Listed(unshown, waiting));
  s.ShowWindow(owner, SW_SHOW);
  EXPECT_TRUE(Listed(unshown, waiting));
}

TEST_F(WindowDumpTest, APasswordEditShowsMarksAndOtherEditsTheirText) {
  const Hwnd dialog = TopLevel(u"Service Password");
  Child(dialog, kEditClass, 1014, ES_PASSWORD | WS_TABSTOP, Rect{0, 0, 80, 20}, u"Valve73");
  Child(dialog, kEditClass, 1015, WS_TABSTOP, Rect{0, 30, 80, 50}, u"Operator 4");
  const std::string picture = platform::desktop::DumpWindows(s);
  // The whole dump is searched, so the password may not appear under any other key either. Its
  // seven characters become seven asterisks.
  EXPECT_EQ(picture.find("Valve73"), std::string::npos) << picture;
  EXPECT_NE(picture.find("\"text\":\"*******\""), std::string::npos) << picture;
  EXPECT_NE(picture.find("\"text\":\"Operator 4\""), std::string::npos) << picture;
}

}  // namespace
}  // namespace wintest
