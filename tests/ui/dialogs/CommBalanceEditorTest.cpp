/*
 * Runs the balance settings dialog as a user would, by feeding scripted steps to its modal loop,
 * and checks which values reach the private section of the settings file. The editor's constructor
 * runs the whole dialog, so each test queues its steps before constructing it and looks at the
 * result afterwards. Values go from the file and the device folder into the controls, and return
 * to the file only through OK.
 */
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/settings/AppDefaults.h"
#include "common/InputScript.h"
#include "common/TempFolder.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/CommBalanceEditor.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/Menu.h"

using namespace platform::win;
namespace stdfs = std::filesystem;

namespace {

// A settings file and a device folder in a fresh temporary folder; the modal loop is fed one step each
// time it runs out of messages.
class BalanceDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    dev = dir.string();
    iniPath = dir / "settings.ini";
    // Held in an optional so that it can be built once the path is known and destroyed before the
    // window system is reset.
    defaults.emplace(CFileSpec(CStr::FromUtf8(iniPath.string())));
    steps.Install();
  }
  void TearDown() override {
    defaults.reset();
    s.Reset();
  }

  void Devices(std::initializer_list<const char*> names) const {
    // Empty files stand in for devices; their names are what the port list offers.
    for (const char* name : names) std::ofstream(stdfs::path(dev) / name) << "";
  }
  // Binary mode keeps line ends as given, so File() can be compared with the very bytes written
  // here.
  void Put(const std::string& bytes) const { std::ofstream(iniPath, std::ios::binary) << bytes; }
  std::string File() const {
    std::ifstream in(iniPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string Key(const char16_t* key) const {
    CStr value;
    // The default text tells a missing key from one that is present but empty.
    defaults->GetIniFileSpec().GetProfileString(u"private", key, value, 256, u"(absent)");
    return value.ToUtf8();
  }
  std::string Dev(const char* name) const { return dev + "/" + name; }

  // The running dialog's window and its controls.
  Hwnd Dialog() const { return s.GetActiveWindow(); }
  // Looked up anew on each call, as the controls exist only while the dialog is open.
  Hwnd Ctl(int id) const { return s.GetDlgItem(Dialog(), id); }
  std::u16string PortShown() const {
    const Hwnd combo = Ctl(102);
    const int sel = combobox::GetCurSel(combo);
    return sel < 0 ? u"(none)" : combobox::GetLBText(combo, sel);
  }

  WindowSystem& s = System();
  testsupport::TempFolder tmp{"bd", "/tmp"};  // short: a device path must fit the 24 characters read back
  stdfs::path dir = tmp.Path();
  std::string dev;
  stdfs::path iniPath;
  std::optional<CAppDefaults> defaults;
  testsupport::InputScript steps;
};

TEST_F(BalanceDialogTest, WithoutKeysTheDefaultsAreShownAndOkWritesThem) {
  // A failed ASSERT leaves only the lambda, so this flag tells the test body that the step ran
  // through to the click.
  bool shown = false;
  steps.Then([&] {
    ASSERT_NE(Dialog(), kNoWindow);
    EXPECT_EQ(button::GetCheck(Ctl(100)), BST_CHECKED);
    EXPECT_EQ(button::GetCheck(Ctl(101)), BST_UNCHECKED);
    EXPECT_EQ(combobox::GetCount(Ctl(102)), 1);  // no device present: the stored name alone
    EXPECT_EQ(PortShown(), u"COM1");
    EXPECT_EQ(s.GetWindowText(Ctl(103)), u"9600,n,7,2");
    shown = true;
    s.Click(Ctl(IDOK));
  });
  CCommBalanceEditor editor(dev);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(editor.IsCancelled());
  EXPECT_EQ(Key(u"Balances"), "0");
  EXPECT_EQ(Key(u"BalanceParam"), "9600,n,7,2");
  EXPECT_EQ(Key(u"BalancePort"), "COM1");
}

TEST_F(BalanceDialogTest, ChosenValuesAreWrittenOnOk) {
  Devices({"ttyS0", "ttyUSB0"});
  Put("[private]\nBalances=5\nBalancePort=COM1\nBalanceParam=9600,n,7,2\n");
  steps.Then([&] {
    EXPECT_EQ(button::GetCheck(Ctl(101)), BST_CHECKED);           // 5 shows the second choice
    EXPECT_EQ(PortShown(), CStr::FromUtf8(Dev("ttyS0")).Text());  // the stored COM1 stands for ttyS0
    EXPECT_EQ(combobox::GetCount(Ctl(102)), 2);
    s.Click(Ctl(100));
    // Item 1 is the second device, ttyUSB0; the list opened on ttyS0.
    combobox::ChooseItem(Ctl(102), 1);
    s.SetFocus(Ctl(103));
  });
  steps.Then([&] {
    s.SetWindowText(Ctl(103), u"");
    s.TypeText(u"4800,o,8,1");
    s.PressKey(VK_RETURN);  // OK, committing the edit being typed
  });
  CCommBalanceEditor editor(dev);
  EXPECT_FALSE(editor.IsCancelled());
  // The first button stores 0, replacing the 5 from the file.
  EXPECT_EQ(Key(u"Balances"), "0");
  EXPECT_EQ(Key(u"BalanceParam"), "4800,o,8,1");
  EXPECT_EQ(Key(u"BalancePort"), Dev("ttyUSB0"));
}

TEST_F(BalanceDialogTest, MenuCommandOpensTheDialogAndCancelWritesNothing) {
  const std::string before = "[private]\nBalances=1\nBalancePort=com3\n";
  Put(before);
  CHVMenu menu;
  BindBalanceDialogCommand(menu);
  int opened = 0;
  steps.Then([&] {
    ++opened;
    EXPECT_EQ(PortShown(), u"com3");  // not a device name here: listed as stored
    s.Click(Ctl(100));
    s.SetFocus(Ctl(103));
    s.TypeText(u"x");
  });
  steps.Then([&] { s.PressKey(VK_ESCAPE); });
  menu.DispatchCommand(nullptr, 1104);  // another command: no dialog
  // The steps are still queued: the other command opened no modal loop that could have used them
  // up.
  EXPECT_EQ(opened, 0);
  menu.DispatchCommand(nullptr, kBalanceDialogCommand);
  EXPECT_EQ(opened, 1);
  // The whole file is compared, so Cancel may not add the missing BalanceParam with its default
  // either.
  EXPECT_EQ(File(), before);
}

TEST_F(BalanceDialogTest, OkIsRefusedWhileNoPortIsSelected) {
  int refused = 0;
  steps.Then([&] {
    // -1 clears the selection, so the click on OK finds no port and the loop goes on to the next
    // step.
    combobox::SetCurSel(Ctl(102), -1);
    s.Click(Ctl(IDOK));
  });
  steps.Then([&] {
    ASSERT_NE(Dialog(), kNoWindow);  // still open
    ++refused;
    s.Click(Ctl(IDCANCEL));
  });
  CCommBalanceEditor editor(dev);
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(editor.IsCancelled());
  // The file did not exist at the start, and neither the refused OK nor the Cancel may create it.
  EXPECT_FALSE(stdfs::exists(iniPath));
}

}  // namespace
