/*
 * Checks menus first as data, with items looked up, changed, destroyed or built from a template,
 * and then as running pop-ups and menu bars. Tracking a menu does not return until the menu
 * closes, so a test queues its input as script steps first, starts the tracking, and afterwards
 * compares the return value and the log. The spy turns the owner's menu messages into short words,
 * which makes their order part of what is checked.
 */
#include "common/InputScript.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/controls/ControlTest.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/menus/MenuTracking.h"

namespace wintest {
namespace {

using testsupport::InputScript;

// File: Open (10), separator, Save (11, grayed), Recent > (One 20, Two 21); Edit: Copy (30).
struct Menus {
  Hmenu bar = CreateMenu();
  Hmenu file = CreatePopupMenu();
  Hmenu recent = CreatePopupMenu();
  Hmenu edit = CreatePopupMenu();
  // All four handles exist before this body runs, as the member initialisers come first, so
  // PopupId can be given any of them. Recent has no command and is addressed by its position, 3.
  Menus() {
    AppendMenu(recent, MF_STRING, 20, u"&One");
    AppendMenu(recent, MF_STRING, 21, u"&Two");
    AppendMenu(file, MF_STRING, 10, u"&Open\tCtrl+O");
    AppendMenu(file, MF_SEPARATOR);
    AppendMenu(file, MF_STRING | MF_GRAYED, 11, u"&Save");
    AppendMenu(file, MF_POPUP, PopupId(recent), u"&Recent");
    AppendMenu(edit, MF_STRING, 30, u"&Copy");
    AppendMenu(bar, MF_POPUP, PopupId(file), u"&File");
    AppendMenu(bar, MF_POPUP, PopupId(edit), u"&Edit");
  }
};

class MenuTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    spy.onMessage = [this](const MessageCall& c, LResult&) {
      const Message& m = c.msg;
      switch (m.msg) {
        case WM_ENTERMENULOOP: log.push_back("enter"); break;
        case WM_EXITMENULOOP: log.push_back("exit"); break;
        case WM_INITMENU: log.push_back("init " + Which(static_cast<Hmenu>(m.wParam))); break;
        case WM_INITMENUPOPUP: log.push_back("popup " + Which(static_cast<Hmenu>(m.wParam))); break;
        case WM_MENUSELECT:
          // A high word of 0xFFFF marks the end of the selection. Otherwise the low word is the
          // item's command, or its position if it opens a sub-menu: "select 10" is Open, "select
          // 3" is Recent.
          log.push_back(HiWord(m.wParam) == 0xFFFF ? "select end" : "select " + std::to_string(LoWord(m.wParam)));
          break;
        default: break;
      }
      return false;
    };
  }
  std::string Which(Hmenu h) const {
    return h == menus.bar      ? "bar"
           : h == menus.file   ? "file"
           : h == menus.recent ? "recent"
           : h == menus.edit   ? "edit"
                               : "?";
  }
  // Call this before the tracking starts, since the steps run inside its loop. A script should end
  // by closing the menu, with a choice, Escape, a press outside or the owner's destruction, or the
  // tracking call has no reason to return.
  void Script(std::initializer_list<std::function<void()>> steps) {
    for (const auto& st : steps) script.Then(InputScript::Step(st));
    script.Install();
  }
  std::function<void()> Key(unsigned vk, unsigned mods = kNoMods) {
    // The key is captured by value because the step runs long after Key has returned.
    return [this, vk, mods] { s.PressKey(vk, mods); };
  }
  Menus menus;
  InputScript script;
};

TEST_F(MenuTest, ItemsAreFoundByPositionOrByCommandInSubMenus) {
  EXPECT_EQ(GetMenuItemCount(menus.file), 4);
  EXPECT_EQ(GetMenuItemID(menus.file, 0), 10u);
  EXPECT_EQ(GetMenuItemID(menus.file, 3), kNoMenuItem);  // a pop-up
  EXPECT_EQ(GetSubMenu(menus.file, 3), menus.recent);
  EXPECT_EQ(GetMenuString(menus.bar, 21, MF_BYCOMMAND), u"&Two");
  // For a sub-menu the state carries its item count in the high byte: Recent has two items, so 2
  // << 8 is added to MF_POPUP.
  EXPECT_EQ(GetMenuState(menus.file, 3, MF_BYPOSITION), MF_POPUP | (2u << 8));
  // The return value is the state before the call, so enabling Save reports MF_GRAYED and graying
  // it again reports 0.
  EXPECT_EQ(EnableMenuItem(menus.bar, 11, MF_ENABLED), static_cast<unsigned>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menus.bar, 11, MF_GRAYED), 0u);
  EXPECT_EQ(CheckMenuItem(menus.bar, 20, MF_CHECKED), 0u);
  // Checking 21 also clears the rest of the range, including the mark that the line above put on
  // 20.
  EXPECT_TRUE(CheckMenuRadioItem(menus.recent, 20, 21, 21, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(menus.recent, 20, MF_BYCOMMAND), 0u);
  EXPECT_EQ(GetMenuState(menus.recent, 21, MF_BYCOMMAND), static_cast<unsigned>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(menus.bar, 99, MF_GRAYED), kNoMenuItem);
  EXPECT_FALSE(AppendMenu(menus.bar, MF_POPUP, 0x7FFFFFFF, u"x"));  // no such sub-menu

  EXPECT_TRUE(InsertMenu(menus.file, 11, MF_BYCOMMAND, 12, u"Save &as"));  // before Save
  EXPECT_EQ(GetMenuItemID(menus.file, 2), 12u);
  EXPECT_TRUE(ModifyMenu(menus.file, 12, MF_BYCOMMAND | MF_CHECKED, 13, u"Close"));
  EXPECT_EQ(GetMenuState(menus.file, 13, MF_BYCOMMAND), static_cast<unsigned>(MF_CHECKED));

  EXPECT_TRUE(RemoveMenu(menus.bar, 1, MF_BYPOSITION));  // Edit leaves the bar but lives on
  EXPECT_TRUE(IsMenu(menus.edit));
  // Recent has moved from position 3 to 4, because an item was inserted before Save.
  EXPECT_TRUE(DeleteMenu(menus.file, 4, MF_BYPOSITION));  // Recent and its sub-menu are destroyed
  EXPECT_FALSE(IsMenu(menus.recent));
  EXPECT_TRUE(DestroyMenu(menus.bar));
  EXPECT_FALSE(IsMenu(menus.file));
  EXPECT_FALSE(DestroyMenu(menus.bar));
}

TEST_F(MenuTest, TemplatesAndItemTexts) {
  using T = platform::resources::MenuItemTemplate;
  platform::resources::MenuTemplate t;
  T popup{T::Kind::Popup, 0, u"&View", false, false, {}};
  // Of the two flags the first grays and the second checks, so Grid comes back as MF_CHECKED and
  // Zoom as MF_GRAYED.
  popup.items.push_back(T{T::Kind::Command, 40, u"&Grid", false, true, {}});
  popup.items.push_back(T{T::Kind::Separator, 0, {}, false, false, {}});
  popup.items.push_back(T{T::Kind::Command, 41, u"&Zoom", true, false, {}});
  // This stores a copy, so the pop-up has to be complete by now.
  t.items.push_back(popup);
  const Hmenu m = MenuFromTemplate(t);
  EXPECT_FALSE(IsPopupMenu(m));
  const Hmenu view = GetSubMenu(m, 0);
  EXPECT_TRUE(IsPopupMenu(view));
  EXPECT_EQ(GetMenuState(m, 40, MF_BYCOMMAND), static_cast<unsigned>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION), static_cast<unsigned>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(m, 41, MF_BYCOMMAND), static_cast<unsigned>(MF_GRAYED));
  EXPECT_EQ(LoadMenu(0xFFFFFF), kNoMenu);

  struct Case {
    std::u16string text;
    char16_t mnemonic;
    std::u16string label, shortcut;
  };
  // A doubled ampersand is a literal one and gives no mnemonic, so "Fish && &chips" has C. One at
  // the very end is also literal. Mnemonics come back in upper case.
  for (const Case& c : {Case{u"&Open\tCtrl+O", u'O', u"Open", u"Ctrl+O"}, Case{u"Save &as", u'A', u"Save as", u""},
                        Case{u"Fish && &chips", u'C', u"Fish & chips", u""}, Case{u"Plain&", 0, u"Plain&", u""}}) {
    EXPECT_EQ(menu::Mnemonic(c.text), c.mnemonic);
    EXPECT_EQ(menu::Label(c.text), c.label);
    EXPECT_EQ(menu::Shortcut(c.text), c.shortcut);
  }
}

TEST_F(MenuTest, KeysWalkAPopupSkippingSeparatorsAndChooseWithEnter) {
  const Hwnd focus = Child(dlg, u"Edit", 5, WS_TABSTOP);
  s.SetFocus(focus);
  std::vector<Hmenu> shown;
  // The first Down highlights Open at position 0, the second passes the separator at 1 and lands
  // on Save at 2.
  Script({Key(VK_DOWN), Key(VK_DOWN),
          [&] {
            ASSERT_EQ(menu::OpenPopups().size(), 1u);
            EXPECT_EQ(menu::HighlightOf(menu::OpenPopups()[0]), 2);  // the separator was skipped
            EXPECT_EQ(s.GetFocus(), focus);                          // the menu holds only the keyboard
            s.PressKey(VK_RETURN);                                   // Save is grayed: nothing happens
          },
          Key(VK_UP), Key(VK_RETURN)});
  log.clear();
  EXPECT_EQ(TrackPopupMenu(menus.file, TPM_RETURNCMD, 50, 60, dlg), 10u);
  EXPECT_EQ(log,
            (Log{"enter", "init file", "popup file", "select 10", "select 11", "select 10", "select end", "exit"}));
  EXPECT_TRUE(menu::OpenPopups().empty());
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_EQ(s.GetCapture(), kNoWindow);
  EXPECT_EQ(s.PendingCount(), 0u);  // answered, not posted
}

TEST_F(MenuTest, SubMenusOpenAndCloseAndAChoiceIsPostedAsACommand) {
  Script({Key(VK_UP),     // wraps to Recent
          Key(VK_RIGHT),  // opens it with One highlighted
          Key(VK_LEFT), Key(VK_RIGHT), Key(VK_DOWN), [&] {
            ASSERT_EQ(menu::OpenPopups().size(), 2u);
            const Hwnd sub = menu::OpenPopups()[1];
            EXPECT_EQ(menu::PopupMenuOf(sub), menus.recent);
            EXPECT_NEAR(s.GetWindowRect(sub).left, s.GetWindowRect(menu::OpenPopups()[0]).right, 2);  // beside
            s.PressKey(VK_RETURN);
          }});
  log.clear();
  // Without TPM_RETURNCMD the result only says that something was chosen. The command itself is
  // posted and appears in the log once the pending messages are dispatched.
  EXPECT_EQ(TrackPopupMenu(menus.file, 0, 50, 60, dlg), 1u);
  // Recent is announced twice because Left closes it and Right opens it again; Left itself logs no
  // new selection.
  EXPECT_EQ(log, (Log{"enter", "init file", "popup file", "select 3", "popup recent", "select 20", "popup recent",
                      "select 20", "select 21", "select end", "exit"}));
  log.clear();
  s.DispatchPending();
  EXPECT_EQ(Commands(), (Log{"command 21/0"}));
}

TEST_F(MenuTest, EscapeOrAPressOutsideCancelsWithoutPassingTheClickOn) {
  const Hwnd button = Child(dlg, u"Button", 7, BS_PUSHBUTTON, Rect{300, 200, 380, 230});
  Script({Key(VK_DOWN), Key(VK_ESCAPE)});
  EXPECT_EQ(TrackPopupMenu(menus.file, 0, 50, 60, dlg), 0u);
  // The press closes the menu and is used up by that, so the button beneath must not report a
  // click.
  Script({[&] { s.Click(button); }});
  log.clear();
  EXPECT_EQ(TrackPopupMenu(menus.file, TPM_RETURNCMD, 50, 60, dlg), 0u);
  s.DispatchPending();
  EXPECT_TRUE(Commands().empty());  // neither a menu command nor the button's click
}

TEST_F(MenuTest, AMouseReleaseOverAnItemChoosesIt) {
  Script({[&] {
    const Hwnd popup = menu::OpenPopups().at(0);
    const Rect open = menu::PopupItemRects(menus.file)[0];
    const Rect save = menu::PopupItemRects(menus.file)[2];
    // The item rectangles are relative to the pop-up, so they can be passed to Click as they are.
    // A grayed item leaves the menu open for the second click.
    s.Click(popup, Point{save.left + 5, save.top + 3});  // grayed
    EXPECT_TRUE(IsMenuTracking());
    s.Click(popup, Point{open.left + 5, open.top + 3});
  }});
  EXPECT_EQ(TrackPopupMenu(menus.file, TPM_RETURNCMD, 50, 60, dlg), 10u);
}

TEST_F(MenuTest, PopupsStayOnTheScreenAndAlignAsAsked) {
  const Size size = menu::PopupClientSize(menus.file);
  const Rect screen = s.GetScreenRect();
  Rect shown;
  Script({[&] { shown = s.GetWindowRect(menu::OpenPopups().at(0)); }, Key(VK_ESCAPE)});
  // Only 5 pixels remain to the right and below, so the pop-up is shifted until its edges meet the
  // screen's.
  TrackPopupMenu(menus.file, 0, screen.right - 5, screen.bottom - 5, dlg);
  EXPECT_EQ(shown.right, screen.right);
  EXPECT_EQ(shown.bottom, screen.bottom);
  EXPECT_EQ(shown.Width(), size.cx + 2);
  Script({[&] { shown = s.GetWindowRect(menu::OpenPopups().at(0)); }, Key(VK_ESCAPE)});
  // With these flags the point is the pop-up's lower right corner instead of its upper left.
  TrackPopupMenu(menus.file, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 400, 300, dlg);
  EXPECT_EQ(shown.right, 400);
  EXPECT_EQ(shown.bottom, 300);
}

TEST_F(MenuTest, TheMenuBarTakesNonClientSpaceAndOpensWithAltAndMnemonics) {
  const Rect before = s.GetClientRect(dlg);
  ASSERT_TRUE(s.SetMenu(dlg, menus.bar));
  EXPECT_EQ(s.GetClientRect(dlg).Height(), before.Height() - SM_CYMENU);
  const std::vector<Rect> items = menu::MenuBarItemRects(dlg);
  ASSERT_EQ(items.size(), 2u);
  // Bar items are in screen coordinates and end exactly where the client area begins.
  EXPECT_EQ(items[0].bottom, s.ClientToScreen(dlg, Point{0, 0}).y);
  EXPECT_EQ(menu::MenuBarItemAt(dlg, Point{items[1].left + 1, items[1].top + 1}), 1);

  Script({[&] { EXPECT_EQ(menu::OpenBarItem(dlg), 0); },
          Key(VK_RIGHT),  // File -> Edit
          Key(VK_RIGHT),  // wraps to File
          [&] { s.TypeText(u"r"); }, [&] { s.TypeText(u"t"); }});
  log.clear();
  // This call runs the whole menu loop, so the script is finished when it returns. Two Rights go
  // from File to Edit and back, "r" opens Recent with One highlighted, and "t" chooses Two. The
  // command is already in the log without a separate dispatch.
  s.PressKey('F', kAlt);
  EXPECT_EQ(log, (Log{"enter", "init bar", "popup file", "popup edit", "popup file", "select 3", "popup recent",
                      "select 20", "select 21", "select end", "exit", "command 21/0"}));
  EXPECT_EQ(menu::OpenBarItem(dlg), -1);

  // A press on another bar item opens it; one on the open item closes the menu.
  Script({[&] {
            s.Click(dlg, s.ScreenToClient(dlg, Point{items[1].left + 2, items[1].top + 2}));
          },
          [&] { EXPECT_EQ(menu::OpenBarItem(dlg), 1); },
          [&] {
            s.Click(dlg, s.ScreenToClient(dlg, Point{items[1].left + 2, items[1].top + 2}));
          }});
  // Closing the menu without a choice gives false, and the empty script proves that no step was
  // left waiting.
  EXPECT_FALSE(TrackMenuBar(dlg, 0));
  EXPECT_TRUE(script.Empty());

  s.DestroyWindow(dlg);
  EXPECT_FALSE(IsMenu(menus.bar));  // the window's menu goes with it
}

TEST_F(MenuTest, TheOwnerGoingAwayEndsTheLoop) {
  Script({[&] { s.DestroyWindow(dlg); }});
  // The loop must notice that its owner is gone and return 0 instead of waiting for more input.
  // The last check shows that the pop-up's window has gone as well.
  EXPECT_EQ(TrackPopupMenu(menus.file, TPM_RETURNCMD, 50, 60, dlg), 0u);
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_TRUE(s.TopLevelWindows().empty());
}

}  // namespace
}  // namespace wintest
