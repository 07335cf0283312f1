// The main frame's command enabling: a command of menu 128 is enabled only when something answers it and
// has something to act on.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame/ShellDocuments.h"
#include "app/MainFrame.h"
#include "common/ChoosingFace.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/Menu.h"

namespace {

namespace win = platform::win;

// Runs a real main frame on the simulated window system with menu 128 and a settings file in a
// temporary folder. Tests change something, reopen the menu and read which commands are greyed.
class MainFrameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    ResetUserMessagesForTest();
    // The section starts without a WebAddress, which the test of commands with nothing to act on
    // relies on for its first check.
    std::ofstream(ini) << "[private]\n";
    SetShellPaths({CFileSpec(CStr::FromUtf8((folder.Path() / "help.html").string())), Spec(ini)});
    ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &menu));
    CMainFrameBase::SetMainWindow(frame.get());
    ASSERT_TRUE(frame->InitFrame());
    frame->RegisterFileType(300, 300, CStr(u"*.SMP"), 1, 1);
  }
  void TearDown() override {
    // The global main window pointer is cleared before the frame is destroyed, so it never points
    // at a dead frame. The frame then lets go of the menu, which belongs to the fixture and
    // outlives it.
    CMainFrameBase::SetMainWindow(nullptr);
    frame->ReleaseMainMenu();
    frame.reset();
    SetShellPaths({});
  }
  static CFileSpec Spec(const std::filesystem::path& path) { return CFileSpec(CStr::FromUtf8(path.string())); }
  // Sends the message a window gets when its menu is about to open. The tests read greying after
  // this call, so a change to bindings or settings needs another OpenMenu before Enabled is asked.
  void OpenMenu() { s.SendMessage(frame->GetSafeHwnd(), win::WM_INITMENU, static_cast<win::WParam>(frame->GetMenu())); }
  // An id missing from the menu fails the test by itself, so a mistyped id cannot pass as a greyed
  // command.
  bool Enabled(unsigned id) const {
    const unsigned state = win::GetMenuState(frame->GetMenu(), id, win::MF_BYCOMMAND);
    EXPECT_NE(state, win::kNoMenuItem) << id;
    return (state & win::MF_GRAYED) == 0;
  }
  // Every enabled command item of the menu and its pop-ups, by id.
  static void EnabledItems(win::Hmenu m, std::vector<unsigned>& ids) {
    for (int i = 0; i < win::GetMenuItemCount(m); ++i) {
      // A pop-up is searched in its turn and is not listed itself, as it carries no command.
      if (const win::Hmenu popup = win::GetSubMenu(m, i); popup != win::kNoMenu) {
        EnabledItems(popup, ids);
        continue;
      }
      const unsigned id = win::GetMenuItemID(m, i);
      // Separators report id 0 and are skipped. The state is asked by position because i is an
      // index in this menu, not a command id.
      if (id != 0 && !(win::GetMenuState(m, static_cast<unsigned>(i), win::MF_BYPOSITION) & win::MF_GRAYED))
        ids.push_back(id);
    }
  }

  win::WindowSystem& s = win::System();
  testsupport::TempFolder folder{"frame-commands"};
  // Declaration order matters here: ini is built from folder and defaults from ini, so folder must
  // stay first.
  std::filesystem::path ini = folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults defaults{ini};
  CHVMenu menu;
  std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>();
};

TEST_F(MainFrameCommands, EveryEnabledCommandIsAnsweredAndTheUnansweredOnesAreGreyed) {
  OpenMenu();
  std::vector<unsigned> enabled;
  EnabledItems(frame->GetMenu(), enabled);
  // These three commands may be enabled with no binding in the event server; for any other enabled
  // id a missing binding is a failure.
  const std::vector<unsigned> frameOwn{CMainFrame::kCmdExit, CMainFrame::kCmdAbout, CMainFrame::kCmdHelpFinder};
  for (unsigned id : enabled) {
    const bool own = std::find(frameOwn.begin(), frameOwn.end(), id) != frameOwn.end();
    EXPECT_TRUE(own || menu.GetEventServer().HasBinding(kEventMenuCommand, id)) << "enabled without a handler: " << id;
  }
  // Commands the frame binds itself stay; the instrument, SPC, units, balance and debug ones, unbound
  // here, are greyed.
  for (unsigned id : {1293u, 1035u, 1310u, 1294u, 1017u, 1033u, 1011u, 1295u, 1091u, 1312u, 57665u, 57664u})
    EXPECT_TRUE(Enabled(id)) << id;
  for (unsigned id : {1085u, 1178u, 1100u, 1105u, 1262u}) EXPECT_FALSE(Enabled(id)) << id;
  // A subsystem that binds its command later gets it back at the next opening.
  int runs = 0;
  // The address of runs serves as the owner key of the binding, and RemoveBindings uses the same
  // key to take it away. The two equal ids give a range of one command.
  menu.GetEventServer().AddBinding(&runs, kEventMenuCommand, 1085, 1085, [&](zEvent*) { return ++runs; });
  OpenMenu();
  EXPECT_TRUE(Enabled(1085));
  EXPECT_FALSE(Enabled(1178));
  menu.GetEventServer().RemoveBindings(&runs, kEventMenuCommand);
  OpenMenu();
  EXPECT_FALSE(Enabled(1085));
}

TEST_F(MainFrameCommands, CommandsWithNothingToActOnAreGreyedUntilThereIs) {
  OpenMenu();
  for (unsigned id : {CMainFrame::kCmdWindowCascade, CMainFrame::kCmdWindowTile, CMainFrame::kCmdWindowArrange,
                      CMainFrame::kCmdCloseReportWindows, CMainFrame::kCmdWebAddress})
    EXPECT_FALSE(Enabled(id)) << id;
  // A child window to arrange.
  win::CreateParams p;
  p.className = win::kPlainWindowClass;
  p.text = u"child";
  p.style = win::WS_OVERLAPPEDWINDOW;
  p.rect = {0, 0, 200, 100};
  // A plain child is enough to enable cascade, tile and arrange, but it is not a report window, so
  // closing report windows stays greyed to the end.
  ASSERT_NE(win::mdi::CreateChild(frame->GetMdiClient(), p), win::kNoWindow);
  // A web address set in the settings file; blanks only count as none.
  Spec(ini).WriteProfileString(CStr(u"private"), CStr(u"WebAddress"), CStr(u"   "));
  OpenMenu();
  EXPECT_FALSE(Enabled(CMainFrame::kCmdWebAddress));
  // Written straight to the file while the frame is running; the next menu opening has to pick it
  // up.
  Spec(ini).WriteProfileString(CStr(u"private"), CStr(u"WebAddress"), CStr(u"https://example.org/"));
  OpenMenu();
  for (unsigned id : {CMainFrame::kCmdWindowCascade, CMainFrame::kCmdWindowTile, CMainFrame::kCmdWindowArrange,
                      CMainFrame::kCmdWebAddress})
    EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(CMainFrame::kCmdCloseReportWindows));
}

TEST_F(MainFrameCommands, TheMenusShortcutsSendTheirCommandsUnlessGreyed) {
  std::vector<unsigned> heard;
  for (unsigned id : {CMainFrame::kCmdOpen, CMainFrame::kCmdSave})
    menu.GetEventServer().AddBinding(&heard, kEventMenuCommand, id, id, [&heard](zEvent* e) {
      heard.push_back(static_cast<unsigned>(e->id));
      return 1;
    });
  // If the open command brings up a file selector, it gets this scripted face, built with an empty
  // file and no names.
  SetFileSelectFaceFactory(
      [](CFileSelector&) { return std::make_unique<CChoosingFace>(CFileSpec(), std::vector<CStr>{}); });
  // Keys go to the window with the focus, so the frame must have it before any are pressed.
  s.SetFocus(frame->GetSafeHwnd());
  s.PressKey('O', win::kCtrl);
  s.PressKey('S', win::kCtrl);  // no document to save: greyed
  s.PressKey('O', win::kNoMods);
  // Ctrl+O adds the one entry; Ctrl+S is greyed and O without Ctrl is no shortcut, so neither may
  // add another.
  EXPECT_EQ(heard, std::vector<unsigned>{CMainFrame::kCmdOpen});
  // The factory is set globally, so it is emptied again to keep the scripted face out of later
  // tests.
  SetFileSelectFaceFactory({});
}

}  // namespace
