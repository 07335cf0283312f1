/*
 * Drives the shell menu's service mode, restriction and report style commands through a real menu
 * and real password dialogs. A test queues the typing for a dialog first, then dispatches the
 * command that opens it, and the queued step answers the dialog. The results are read from the
 * defaults, the options, the settings file and the values that the menu's hooks recorded.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "app/settings/AppDefaults.h"
#include "app/settings/AppOptions.h"
#include "app/settings/OptionKeyTable.h"
#include "app/ShellMenuHandlers.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "security/password/PasswordDlg.h"
#include "security/password/PasswordHash.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace {

class ShellMenuHandlersTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The settings file must exist before the defaults and options below are made from it.
    std::ofstream(ini) << "[private]\n";
    defaults = std::make_unique<CAppDefaults>(Settings());
    options.Load(Settings());
    InstallApplicationLog(std::make_unique<CFakeLogUI>(record));
    steps.Install();
    // Of the four hooks, the first answers 12 for whatever it is asked, the second and third
    // record what they are given, and the last counts its calls. The recorded 12 therefore shows
    // that the first hook's answer reached the second.
    RegisterMenuHandlers(menu, *defaults, options,
                         {[](uint32_t) { return uint32_t{12}; }, [this](uint32_t id) { killed.push_back(id); },
                          [this](unsigned id, bool checked) { checks[id] = checked; }, [this] { ++styles; }});
  }
  void TearDown() override {
    // Takes the handlers off the menu before defaults goes, because they were registered with a
    // reference to it.
    UnregisterMenuHandlers(menu);
    defaults.reset();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CFileSpec Settings() const { return CFileSpec(CStr::FromUtf8(ini.string())); }
  // Queues one answer to a dialog: focus the field, type the text, press OK. Call it before the
  // command, since the step runs once the dialog is up.
  void Type(int controlId, const std::u16string& text) {
    steps.Then([this, controlId, text](win::Hwnd dialog) {
      s.SetFocus(s.GetDlgItem(dialog, controlId));
      s.TypeText(text);
      s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
    });
  }
  void Command(unsigned id) { menu.DispatchCommand(nullptr, id); }

  testsupport::TempFolder folder{"shellmenu"};
  // Built from folder, so it has to be declared after it.
  std::filesystem::path ini = folder.Path() / "Aldrane.INI";
  // Installs itself for the length of the test; without a table, the service mode flag would read
  // 0.
  COptionKeyTable flags;
  std::unique_ptr<CAppDefaults> defaults;
  CAppOptions options;
  CHVMenu menu;
  std::shared_ptr<SFakeLogRecord> record = std::make_shared<SFakeLogRecord>();
  testsupport::InputScript steps;
  std::vector<uint32_t> killed;
  std::map<unsigned, bool> checks;
  int styles = 0;
};

TEST_F(ShellMenuHandlersTest, TheServiceModeCommandAsksTheServicePasswordAndTheMenuShowsTheMode) {
  ASSERT_TRUE(NPasswordHash::StoreSetting(Settings(), CStr(u"ServicePassword"), CStr(u"Valve73")));
  Type(CTestPasswordDlg::kPasswordControlId, u"valve73");  // refused: the dialog stays, then is cancelled
  Command(NShellMenu::kServiceModeCommand);
  EXPECT_FALSE(defaults->IsServiceMode());
  Type(CTestPasswordDlg::kPasswordControlId, u"Valve73");
  Command(NShellMenu::kServiceModeCommand);
  EXPECT_TRUE(defaults->IsServiceMode());
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode), 1);
  // The handlers report check marks when the menu is about to show, so checks is current only
  // after this call.
  menu.DispatchMenuInit(nullptr, 0);
  EXPECT_TRUE(checks[NShellMenu::kServiceModeCommand]);
  // No typing is queued because leaving service mode asks for no password.
  Command(NShellMenu::kServiceModeCommand);
  EXPECT_FALSE(defaults->IsServiceMode());
  EXPECT_EQ(killed, std::vector<uint32_t>{12});
  menu.DispatchMenuInit(nullptr, 0);
  EXPECT_FALSE(checks[NShellMenu::kServiceModeCommand]);
  Command(NShellMenu::kReportStyleCommand);
  EXPECT_EQ(styles, 1);
}

TEST_F(ShellMenuHandlersTest, RestrictingSetsTheOptionsPasswordWhichLeavingTheRestrictionAsks) {
  // No password is stored yet, so what is typed here becomes the options password, as the
  // VerifySetting check shows.
  Type(COptionsPassword::kPasswordControlId, u"opt-1");
  Command(NShellMenu::kRestrictCommand);
  EXPECT_EQ(options.restrictUser, 1);
  EXPECT_TRUE(NPasswordHash::VerifySetting(Settings(), CStr(u"OptionPresentationPassword"), CStr(u"opt-1")));
  menu.DispatchMenuInit(nullptr, 0);
  EXPECT_TRUE(checks[NShellMenu::kRestrictCommand]);

  Type(COptionsPassword::kPasswordControlId, u"wrong");  // refused, then cancelled
  Command(1095);
  EXPECT_EQ(options.restrictUser, 1);
  // The password typed when restricting now lifts the restriction and leaves user type 1.
  Type(COptionsPassword::kPasswordControlId, u"opt-1");
  Command(1095);
  EXPECT_EQ(options.restrictUser, 0);
  EXPECT_EQ(options.userType, 1);
}

}  // namespace
