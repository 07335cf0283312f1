/*
 * Drives the credentials prompt through scripted input in the simulated window system. A step is
 * queued first, and it runs against the dialog while PromptForCredentials is waiting, so the
 * checks inside the lambda see the open dialog and those after the call see what was handed back.
 * The two tests cover a fixed user name and one that can be typed.
 */
#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "foundation/text/Format.h"
#include "security/accounts/AccountCheck.h"
#include "security/accounts/CredentialsDlg.h"

namespace win = platform::win;

namespace {

class CredentialsDlgTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    // The base class goes first, so that the script is installed into a main window environment
    // that is already set up.
    MainWindowTest::SetUp();
    steps.Install();
  }
  win::Hwnd Item(win::Hwnd dialog, int id) const { return s.GetDlgItem(dialog, id); }

  testsupport::InputScript steps;
};

TEST_F(CredentialsDlgTest, AFixedUserTypesOnlyTheMaskedPassword) {
  steps.Then([this](win::Hwnd dialog) {
    EXPECT_FALSE(s.IsWindowEnabled(Item(dialog, CCredentialsDlg::kUserId)));
    EXPECT_EQ(s.GetWindowText(Item(dialog, CCredentialsDlg::kUserId)), u"labhost\\ann");
    EXPECT_NE(s.GetStyle(Item(dialog, CCredentialsDlg::kPasswordId)) & win::ES_PASSWORD, 0u);
    // The last argument of the prompt, WrongCredentials here, selects this message; the other test
    // passes 0 and finds the error text empty.
    EXPECT_EQ(s.GetWindowText(Item(dialog, CCredentialsDlg::kErrorId)), FormatId(3708, CStr(u"labhost\\ann")).Text());
    s.SetFocus(Item(dialog, CCredentialsDlg::kPasswordId));
    s.TypeText(u"p\u00e4ss");
    s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
  });
  CStr name(u"labhost\\ann");
  std::string password = "old";
  EXPECT_TRUE(
      PromptForCredentials(name, true, password, static_cast<int32_t>(NAccountCheck::EResult::WrongCredentials)));
  EXPECT_EQ(name, CStr(u"labhost\\ann"));
  // The old password is replaced, and the typed text comes back as UTF-8: the one character U+00E4
  // becomes the two bytes C3 A4.
  EXPECT_EQ(password, "p\xC3\xA4ss");
}

TEST_F(CredentialsDlgTest, AnOpenNameIsTypedAndCancellingAnswersFalse) {
  steps.Then([this](win::Hwnd dialog) {
    EXPECT_TRUE(s.IsWindowEnabled(Item(dialog, CCredentialsDlg::kUserId)));
    EXPECT_EQ(s.GetWindowText(Item(dialog, CCredentialsDlg::kErrorId)), u"");
    s.SetFocus(Item(dialog, CCredentialsDlg::kUserId));
    s.TypeText(u"appacct");
    s.SetFocus(Item(dialog, CCredentialsDlg::kPasswordId));
    s.TypeText(u"secret");
    s.SendMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
  });
  CStr name;
  std::string password;
  EXPECT_TRUE(PromptForCredentials(name, false, password, 0));
  EXPECT_EQ(name, CStr(u"appacct"));
  EXPECT_EQ(password, "secret");
  // No more steps: the next prompt is cancelled.
  EXPECT_FALSE(PromptForCredentials(name, false, password, 0));
}

}  // namespace
