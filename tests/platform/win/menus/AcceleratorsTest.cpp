/*
 * Checks the path of a keyboard shortcut: its text is parsed into a chord, a table of chords is
 * gathered from a menu's item texts, and a key press is turned into a command. In the frame tests
 * the translator offers key messages to the table, and the log shows what the frame then received.
 * Items must be in the menu before the table is made from it.
 */
#include "platform/win/controls/ControlTest.h"
#include "platform/win/menus/Accelerators.h"
#include "platform/win/menus/Menus.h"

namespace wintest {
namespace {

TEST(AcceleratorsTest, ShortcutTextsNameChords) {
  struct Case {
    std::u16string text;
    std::optional<Accel> chord;
  };
  // The last field is the command, 0 here because a text names only keys. Case and outer spaces do
  // not matter; modifiers alone, an unknown modifier or an unknown key give nullopt.
  const Case cases[] = {
      {u"Ctrl+O", Accel{kCtrl, 'O', 0}},
      {u"ctrl+shift+s", Accel{kCtrl | kShift, 'S', 0}},
      {u"F1", Accel{kNoMods, VK_F1, 0}},
      {u"Alt+F4", Accel{kAlt, VK_F4, 0}},
      {u"Shift+Del", Accel{kShift, VK_DELETE, 0}},
      {u"Ctrl+F12", Accel{kCtrl, VK_F12, 0}},
      {u" PgDn ", Accel{kNoMods, VK_NEXT, 0}},
      {u"", std::nullopt},
      {u"F25", std::nullopt},
      {u"Meta+X", std::nullopt},
      {u"Ctrl+", std::nullopt},
      {u"Ctrl+Shift", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseShortcut(c.text), c.chord) << std::string(c.text.begin(), c.text.end());
}

// A frame with a menu bar whose handler offers each key message to its accelerator table first.
class AcceleratorFrameTest : public ControlTest {
 protected:
  class Translator : public WindowHandler {
   public:
    Hwnd frame = kNoWindow;
    Haccel table = kNoAccel;
    bool PreTranslateMessage(Message& m) override { return TranslateAccelerator(frame, table, m); }
  };
  void SetUp() override {
    ControlTest::SetUp();
    AppendMenu(file, MF_STRING, 10, u"&Open\tCtrl+O");
    AppendMenu(file, MF_SEPARATOR);
    AppendMenu(file, MF_STRING | MF_GRAYED, 11, u"&Save\tCtrl+S");
    AppendMenu(file, MF_STRING, 12, u"&Help\tF1");
    AppendMenu(bar, MF_POPUP, PopupId(file), u"&File");
    s.SetMenu(dlg, bar);
    translator.frame = dlg;
    // The menu texts are read here, so the items must be in place. Four items give three entries,
    // as the separator has no shortcut.
    translator.table = CreateAcceleratorTable(AcceleratorsFromMenu(bar));
    s.Attach(dlg, &translator);
    spy.onMessage = [this](const MessageCall& c, LResult&) {
      if (c.msg.msg == WM_INITMENU) log.push_back("initmenu");
      if (c.msg.msg == WM_CHAR) log.push_back("char");
      return false;
    };
    s.SetFocus(Child(dlg, u"Edit", 5, WS_TABSTOP));
    log.clear();
  }
  // What the frame heard of the accelerators: WM_INITMENU and the commands of code 1.
  Log Heard() const {
    Log out;
    // Code 1 marks an accelerator, while a menu choice sends 0: "command 10/1" is kept, "command
    // 10/0" and "char" are dropped.
    for (const auto& l : log)
      if (l == "initmenu" || (l.rfind("command", 0) == 0 && l.size() > 2 && l.substr(l.size() - 2) == "/1"))
        out.push_back(l);
    return out;
  }
  void TearDown() override {
    // A test may have destroyed the table already; the second call then just returns false.
    DestroyAcceleratorTable(translator.table);
    ControlTest::TearDown();
  }
  Hmenu bar = CreateMenu();
  Hmenu file = CreatePopupMenu();
  Translator translator;
};

TEST_F(AcceleratorFrameTest, AChordSendsItsCommandAfterInitMenuUnlessTheItemIsGrayed) {
  EXPECT_EQ(AcceleratorEntries(translator.table),
            (std::vector<Accel>{{kCtrl, 'O', 10}, {kCtrl, 'S', 11}, {kNoMods, VK_F1, 12}}));

  const Hwnd edit = s.GetFocus();
  s.PressKey('O', kCtrl);
  EXPECT_EQ(Heard(), (Log{"initmenu", "command 10/1"}));
  log.clear();
  s.PressKey('S', kCtrl);  // grayed: asked, not sent
  EXPECT_EQ(Heard(), Log{"initmenu"});
  log.clear();
  s.PressKey('O');  // without Ctrl it is typing
  EXPECT_EQ(Heard(), Log{});
  EXPECT_EQ(s.GetWindowText(edit), u"o");
  s.PressKey(VK_F1);
  EXPECT_EQ(Heard(), (Log{"initmenu", "command 12/1"}));

  // The translator keeps the old handle, so the Ctrl+O below shows that a destroyed table matches
  // nothing.
  EXPECT_TRUE(DestroyAcceleratorTable(translator.table));
  EXPECT_FALSE(DestroyAcceleratorTable(translator.table));
  log.clear();
  s.PressKey('O', kCtrl);
  EXPECT_EQ(Heard(), Log{});
}

}  // namespace
}  // namespace wintest
