#include "AccountsTestSupport.h"
#include "foundation/messages/UserMessage.h"
#include "platform/os/Profile.h"

namespace {

using namespace accountstest;

class AccountsRelaunch : public CAccountsFixture {
 protected:
  void TearDown() override {
    for (const char* name : NSecuredMode::kVariableNames) ::unsetenv(name);
    CAccountsFixture::TearDown();
  }
};

TEST_F(AccountsRelaunch, TheFirstInstanceStartsTheProgramAsTheApplicationAccount) {
  StoreSecurityFile("appacct", "Acct-Pass1", "developers", "analysts");
  EXPECT_FALSE(m_mode->InitUserSecurity());
  EXPECT_TRUE(m_exits.empty());
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_EQ(m_starts.size(), 1u);
  EXPECT_EQ(m_starts[0].program, m_setup.programPath);
  EXPECT_EQ(m_starts[0].user, "appacct");
  const std::vector<std::string>& env = m_starts[0].environment;
  const std::string repository = "HVL_CUSTOM_REPO_DIR=" + m_user.Record().programFolder.ToUtf8();
  const std::vector<std::string> head(env.begin(), env.begin() + std::min<size_t>(7, env.size()));
  EXPECT_EQ(head, (std::vector<std::string>{repository, "HVL_CONFIRM_ANALYST_GROUP=analysts",
                                            "HVL_CONFIRM_DEVELOPER_GROUP=developers",
                                            "HVL_APPLICATION_USERDOMAIN=labhost", "HVL_APPLICATION_USER=appacct",
                                            "HVL_LOGGEDIN_USERDOMAIN=labhost", "HVL_LOGGEDIN_USER=tester"}));
  EXPECT_NE(std::find(env.begin(), env.end(), "HOME=/home/appacct"), env.end());
  for (const std::string& entry : env) EXPECT_FALSE(entry.starts_with("LD_PRELOAD=")) << entry;
}

TEST_F(AccountsRelaunch, WithoutASecurityFileTheConfirmedCredentialsAreStoredAndUsed) {
  platform::profile::WriteString(m_setup.profile, u"private", u"DeveloperGroup", u"developers");
  platform::profile::WriteString(m_setup.profile, u"private", u"AnalystGroup", u"analysts");
  m_answers = {0};
  Type("Acct-Pass1", "appacct");
  EXPECT_FALSE(m_mode->InitUserSecurity());
  EXPECT_TRUE(m_exits.empty());
  EXPECT_EQ(m_boxes.size(), 1u);
  ASSERT_EQ(m_starts.size(), 1u);
  EXPECT_EQ(m_starts[0].user, "appacct");
  SSecurityTexts stored;
  ASSERT_EQ(CCryptoLibrary(m_setup.keyFile).Decrypt3(m_setup.securityFile, stored), 0);
  EXPECT_EQ(stored.password, "Acct-Pass1");
  EXPECT_EQ(stored.analystGroup, CStr(u"analysts"));
}

TEST_F(AccountsRelaunch, FatalPathsEndTheProcessWithCodeOne) {
  const struct {
    const char* name;
    const char* password;
    const char* developers;
    int startError;
    uint32_t text;  // the box shown last, 0 for a question answered No
  } cases[] = {
      {"refused logon answered No", "wrong", "developers", 0, 0},
      {"no privileged start", "Acct-Pass1", "developers", EPERM, 3688},
      {"no group names", "Acct-Pass1", "", 0, 3725},
  };
  for (const auto& c : cases) {
    m_exits.clear();
    m_starts.clear();
    m_boxes.clear();
    m_startError = c.startError;
    StoreSecurityFile("appacct", c.password, c.developers, "analysts");
    EXPECT_FALSE(m_mode->RelaunchAsApplicationUser()) << c.name;
    EXPECT_EQ(m_exits, std::vector<int>{1}) << c.name;
    ASSERT_FALSE(m_boxes.empty()) << c.name;
    if (c.text == 3688) {
      EXPECT_EQ(m_boxes.back(), FormatId(3688, EPERM, WindowsErrorText(EPERM))) << c.name;
    } else if (c.text != 0) {
      EXPECT_EQ(m_boxes.back(), CStr::CStrFromId(c.text)) << c.name;
    }
  }
}

TEST_F(AccountsRelaunch, AnAlteredOrForeignSecurityFileIsRefused) {
  StoreSecurityFile("appacct", "Acct-Pass1", "developers", "analysts");
  std::string bytes = ReadText(m_setup.securityFile);
  bytes[bytes.size() / 2] ^= 0x01;
  WriteText(m_setup.securityFile, bytes);
  EXPECT_FALSE(m_mode->RelaunchAsApplicationUser());
  EXPECT_EQ(m_exits, std::vector<int>{1});
  EXPECT_EQ(m_boxes, std::vector<CStr>{FormatId(3717, int32_t{NCryptoLibrary::kFileRefused})});
  EXPECT_TRUE(m_starts.empty());
}

TEST_F(AccountsRelaunch, TheRelaunchedInstanceTakesItsIdentityFromTheEnvironment) {
  ::setenv("HVL_LOGGEDIN_USER", "ann", 1);
  ::setenv("HVL_LOGGEDIN_USERDOMAIN", "labhost", 1);
  ::setenv("HVL_APPLICATION_USER", "tester", 1);
  ::setenv("HVL_CONFIRM_DEVELOPER_GROUP", "developers", 1);
  ::setenv("HVL_CONFIRM_ANALYST_GROUP", "analysts", 1);
  int opened = 0;
  m_mode->SetLogOpener([&opened] {
    ++opened;
    return int32_t{kLogReady};
  });
  const bool accepted = m_mode->InitUserSecurity();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(m_starts.empty());
  EXPECT_EQ(m_user.Record().repositoryFolder, m_user.Record().programFolder);
  if (::getuid() == 0) {
    // The account itself is an administrator of this computer.
    EXPECT_FALSE(accepted);
    EXPECT_EQ(m_boxes, std::vector<CStr>{FormatId(3692, CStr(u"ann"))});
  } else {
    EXPECT_TRUE(accepted);
    EXPECT_EQ(NUserSecurity::CurrentAccountType(), NUserSecurity::kAdministrator);
    EXPECT_TRUE(m_boxes.empty());
  }
}

TEST_F(AccountsRelaunch, VariablesOfAnotherAccountMakeAFirstInstance) {
  ::setenv("HVL_LOGGEDIN_USER", "ann", 1);
  ::setenv("HVL_APPLICATION_USER", "appacct", 1);
  ::setenv("HVL_CONFIRM_DEVELOPER_GROUP", "developers", 1);
  ::setenv("HVL_CONFIRM_ANALYST_GROUP", "analysts", 1);
  StoreSecurityFile("appacct", "Acct-Pass1", "developers", "analysts");
  EXPECT_FALSE(m_mode->InitUserSecurity());
  ASSERT_EQ(m_starts.size(), 1u);
  EXPECT_EQ(m_user.Record().loggedInUser, CStr(u"tester"));
}

// The shell's start-up: the installed secured mode takes the relaunched identity over the installed user.
TEST_F(AccountsRelaunch, TheInstalledSecuredModeRunsTheStartUpOverTheCurrentUser) {
  ::setenv("HVL_LOGGEDIN_USER", "ann", 1);
  ::setenv("HVL_LOGGEDIN_USERDOMAIN", "labhost", 1);
  ::setenv("HVL_APPLICATION_USER", "tester", 1);
  ::setenv("HVL_CONFIRM_DEVELOPER_GROUP", "developers", 1);
  ::setenv("HVL_CONFIRM_ANALYST_GROUP", "analysts", 1);
  ASSERT_TRUE(platform::profile::WriteString(m_setup.profile, u"private", u"UserSecurityKeyFile",
                                             CStr::FromUtf8(m_setup.keyFile).Text()));
  int opened = 0;
  const bool accepted = InstallSecuredMode(Path("aldrane").string(),
                                           [&opened] {
                                             ++opened;
                                             return int32_t{kLogReady};
                                           },
                                           {});
  ASSERT_NE(GetSecuredMode(), nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(accepted, ::getuid() != 0);  // as root the account itself is an administrator: refused
  EXPECT_EQ(m_user.Record().loggedInUser, CStr(u"ann"));
  UninstallSecuredMode();
  EXPECT_EQ(GetSecuredMode(), nullptr);
  EXPECT_EQ(CUserSecurity::Get(), &m_user);
}

}  // namespace
