/*
 * Follows the secured mode through start-up, in both of its roles. Without a handoff it is a first
 * instance: it takes the account from the security file, or asks for it, and starts the program as
 * that account. With a handoff it is the relaunched instance and takes the user from the sealed
 * record and the groups from the security file. Starts and exits are recorded by the fixture, so
 * InitUserSecurity returns false both after a relaunch and after a fatal end, and m_exits tells
 * the two apart. The last two tests use a real descriptor and real opener scripts.
 */
#include "AccountsTestSupport.h"
#include "foundation/messages/UserMessage.h"
#include "platform/os/files/Profile.h"
#include "platform/os/process/Environment.h"
#include "platform/os/process/ShellOpen.h"

namespace {

using namespace accountstest;

class AccountsRelaunch : public CAccountsFixture {
 protected:
  void TearDown() override {
    // The environment belongs to the process, so variables set by one test would still be there
    // for the next.
    for (const char* name : NSecuredMode::kVariableNames) ::unsetenv(name);
    CAccountsFixture::TearDown();
  }

  // A launch record for this process's account (tester) as a first instance seals it.
  std::string Sealed(const std::string& user, const std::string& account = "tester", int64_t age = 0) {
    SLaunchRecord record;
    record.user = CStr::FromUtf8(user);
    record.domain = CStr(u"labhost");
    record.applicationUser = CStr::FromUtf8(account);
    // A larger age moves the record into the past; kLifetimeSeconds + 1 makes it one second too
    // old.
    record.time = platform::clock::WallTime() - age;
    // Sealed under the key file the mode is set up with, so the seal itself is good and only the
    // contents decide.
    return NLaunchRecord::Seal(CCryptoLibrary(m_setup.keyFile), record);
  }

  // The variables the review found trusted: an administrator's name over this process's own account.
  static void SetReviewVariables() {
    ::setenv("HVL_LOGGEDIN_USER", "ann", 1);
    ::setenv("HVL_LOGGEDIN_USERDOMAIN", "labhost", 1);
    ::setenv("HVL_APPLICATION_USER", "tester", 1);
    ::setenv("HVL_CONFIRM_DEVELOPER_GROUP", "developers", 1);
    ::setenv("HVL_CONFIRM_ANALYST_GROUP", "analysts", 1);
  }
};

TEST_F(AccountsRelaunch, TheFirstInstanceStartsTheProgramAsTheApplicationAccount) {
  StoreSecurityFile("appacct", "Acct-Pass1", "developers", "analysts");
  // The caller's PATH is replaced for the start and put back below, so that the environment can be
  // checked for not having taken it over.
  const std::string callerPath = platform::environment::Get("PATH");
  ::setenv("PATH", Path("planted").c_str(), 1);
  // False although the start succeeds: this instance must not go on, as the new one takes its
  // place.
  EXPECT_FALSE(m_mode->InitUserSecurity());
  EXPECT_TRUE(m_exits.empty());
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_EQ(m_starts.size(), 1u);
  EXPECT_EQ(m_starts[0].program, m_setup.programPath);
  EXPECT_EQ(m_starts[0].user, "appacct");
  const std::vector<std::string>& env = m_starts[0].environment;
  // The security file was stored without a repository folder, so the program folder is expected in
  // its place.
  const std::string repository = "HVL_CUSTOM_REPO_DIR=" + m_user.Record().programFolder.ToUtf8();
  // The smaller of 7 and the size keeps the range inside the vector; a shorter environment then
  // fails the comparison instead of being read past its end.
  const std::vector<std::string> head(env.begin(), env.begin() + std::min<size_t>(7, env.size()));
  EXPECT_EQ(head, (std::vector<std::string>{repository, "HVL_CONFIRM_ANALYST_GROUP=analysts",
                                            "HVL_CONFIRM_DEVELOPER_GROUP=developers",
                                            "HVL_APPLICATION_USERDOMAIN=labhost", "HVL_APPLICATION_USER=appacct",
                                            "HVL_LOGGEDIN_USERDOMAIN=labhost", "HVL_LOGGEDIN_USER=tester"}));
  ::setenv("PATH", callerPath.c_str(), 1);
  // The home folder is the one in the passwd entry of appacct, not the caller's.
  EXPECT_NE(std::find(env.begin(), env.end(), "HOME=/home/appacct"), env.end());
  // A second PATH entry would leave it open which one the new program uses.
  EXPECT_EQ(std::count_if(env.begin(), env.end(), [](const std::string& e) { return e.starts_with("PATH="); }), 1);
  EXPECT_NE(std::find(env.begin(), env.end(), "PATH=/usr/bin:/bin"), env.end());
  for (const std::string& entry : env) EXPECT_FALSE(entry.starts_with("LD_PRELOAD=")) << entry;
  // The interactive user goes to the new instance sealed, from the process's own uid.
  SLaunchRecord record;
  // Opened with the same key and clock as the mode uses; the check on the name below needs a
  // record that was really filled.
  ASSERT_TRUE(
      NLaunchRecord::Open(CCryptoLibrary(m_setup.keyFile), m_starts[0].handoff, platform::clock::WallTime(), record));
  EXPECT_EQ(record.user, CStr(u"tester"));
  EXPECT_EQ(record.applicationUser, CStr(u"appacct"));
}

TEST_F(AccountsRelaunch, WithoutASecurityFileTheConfirmedCredentialsAreStoredAndUsed) {
  // With no security file to read, the group names have to come from the profile.
  platform::profile::WriteString(m_setup.profile, u"private", u"DeveloperGroup", u"developers");
  platform::profile::WriteString(m_setup.profile, u"private", u"AnalystGroup", u"analysts");
  // The answer to the one question asked. Left empty, the queue would give 1, which is No.
  m_answers = {0};
  Type("Acct-Pass1", "appacct");
  EXPECT_FALSE(m_mode->InitUserSecurity());
  EXPECT_TRUE(m_exits.empty());
  EXPECT_EQ(m_boxes.size(), 1u);
  ASSERT_EQ(m_starts.size(), 1u);
  EXPECT_EQ(m_starts[0].user, "appacct");
  SSecurityTexts stored;
  // Decrypt3 gives 0 on success. Reading the file back shows that the confirmed password was
  // stored and not only used for this start.
  ASSERT_EQ(CCryptoLibrary(m_setup.keyFile).Decrypt3(m_setup.securityFile, stored), 0);
  EXPECT_EQ(stored.password, "Acct-Pass1");
  EXPECT_EQ(stored.analystGroup, CStr(u"analysts"));
}

TEST_F(AccountsRelaunch, FatalPathsEndTheProcessWithCodeOne) {
  // The first case stores a wrong password and leaves the question to the fixture's default, No.
  // The second has a good password, but the starter reports EPERM. The third has an empty
  // developer group name.
  const struct {
    const char* name;
    const char* password;
    const char* developers;
    int startError;
    uint32_t text;  // the box shown last, 0 for a question answered No
  } cases[] = {
      {"refused logon answered No", "wrong", "developers", 0, 0},
      {"no privileged start", "Acct-Pass1", "developers", EPERM, 3688},
      {"no group names", "Acct-Pass1", "", 0, 3733},
  };
  for (const auto& c : cases) {
    // One mode serves all the cases, so the records of the last one are cleared before the next.
    m_exits.clear();
    m_starts.clear();
    m_boxes.clear();
    m_startError = c.startError;
    StoreSecurityFile("appacct", c.password, c.developers, "analysts");
    EXPECT_FALSE(m_mode->RelaunchAsApplicationUser()) << c.name;
    EXPECT_EQ(m_exits, std::vector<int>{1}) << c.name;
    // Stops here when no box was shown, because back() needs at least one.
    ASSERT_FALSE(m_boxes.empty()) << c.name;
    // This text carries the error number and its description; the other one is shown as it stands.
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
  // Flips the lowest bit of one byte in the middle. The length stays the same, so only a check of
  // the contents can notice it.
  bytes[bytes.size() / 2] ^= 0x01;
  WriteText(m_setup.securityFile, bytes);
  EXPECT_FALSE(m_mode->RelaunchAsApplicationUser());
  EXPECT_EQ(m_exits, std::vector<int>{1});
  EXPECT_EQ(m_boxes, std::vector<CStr>{FormatId(3717, int32_t{NCryptoLibrary::kFileRefused})});
  EXPECT_TRUE(m_starts.empty());
}

TEST_F(AccountsRelaunch, TheRelaunchedInstanceTakesItsIdentityFromTheRecordAndTheSecurityFile) {
  // The account in the file is the one this process runs as, which the relaunched role requires.
  StoreSecurityFile("tester", "Tester-Pass1", "developers", "analysts");
  m_handoff = Sealed("ann");
  int opened = 0;
  // Counts the calls, to show that the log is opened exactly once in an accepted start-up as well
  // as in one refused for its identity.
  m_mode->SetLogOpener([&opened] {
    ++opened;
    return int32_t{kLogReady};
  });
  // Kept and checked later, because the right answer depends on the uid the tests run under.
  const bool accepted = m_mode->InitUserSecurity();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(m_starts.empty());
  EXPECT_EQ(m_user.Record().loggedInUser, CStr(u"ann"));
  EXPECT_EQ(m_user.Record().developerGroup, CStr(u"developers"));
  EXPECT_EQ(m_user.Record().repositoryFolder, m_user.Record().programFolder);
  // The fixture gives tester the uid of the test process. As root that is 0, so the application
  // account counts as an administrator and the identity is refused.
  if (::getuid() == 0) {
    // The account itself is an administrator of this computer.
    EXPECT_FALSE(accepted);
    EXPECT_EQ(m_boxes, std::vector<CStr>{FormatId(3692, CStr(u"ann"))});
  } else {
    EXPECT_TRUE(accepted);
    // ann is in developers, the group that gives this account type.
    EXPECT_EQ(NUserSecurity::CurrentAccountType(), NUserSecurity::kAdministrator);
    EXPECT_TRUE(m_boxes.empty());
  }
}

// Whatever the caller sets, an instance without a fresh record sealed under the key for the account it
// runs as takes no administrator's rights: handed nothing it relaunches as the real user it is; handed a
// record that does not hold it ends.
TEST_F(AccountsRelaunch, TheReviewsVariablesAndForgedRecordsGiveNoAdministrator) {
  // A proper key file, but not the one the mode is set up with.
  const std::string foreignKey = Path("foreign-key").string();
  ASSERT_EQ(CCryptoLibrary::MakeKeyFile(foreignKey), 0);
  // Everything in this record fits but the seal: the account is the running one and the time is
  // now.
  SLaunchRecord ann;
  ann.user = CStr(u"ann");
  ann.applicationUser = CStr(u"tester");
  ann.time = platform::clock::WallTime();
  const struct {
    const char* name;
    std::string handoff;
  } cases[] = {
      {"variables only", ""},
      {"unsealed record", NLaunchRecord::Encode(ann)},
      {"record of another key", NLaunchRecord::Seal(CCryptoLibrary(foreignKey), ann)},
      {"stale record", Sealed("ann", "tester", NLaunchRecord::kLifetimeSeconds + 1)},
      {"record for another account", Sealed("ann", "appacct")},
  };
  // Set for all the cases, so that a refused record cannot fall back on the variables either.
  SetReviewVariables();
  StoreSecurityFile("tester", "Tester-Pass1", "developers", "analysts");
  for (const auto& c : cases) {
    m_starts.clear();
    m_exits.clear();
    m_handoff = c.handoff;
    int opened = 0;
    m_mode->SetLogOpener([&opened] {
      ++opened;
      return int32_t{kLogReady};
    });
    EXPECT_FALSE(m_mode->InitUserSecurity()) << c.name;
    // The log must not be opened before the record has been accepted.
    EXPECT_EQ(opened, 0) << c.name;
    EXPECT_NE(NUserSecurity::CurrentAccountType(), NUserSecurity::kAdministrator) << c.name;
    EXPECT_NE(m_user.Record().loggedInUser, CStr(u"ann")) << c.name;
    // An empty handoff makes this a first instance: it starts the program and records the real
    // user, tester. The other cases must neither start anything nor go on.
    if (c.handoff.empty()) {
      ASSERT_EQ(m_starts.size(), 1u) << c.name;
      EXPECT_EQ(m_user.Record().loggedInUser, CStr(u"tester"));
      EXPECT_TRUE(m_exits.empty());
    } else {
      EXPECT_TRUE(m_starts.empty()) << c.name;
      EXPECT_EQ(m_exits, std::vector<int>{1}) << c.name;
    }
  }
}

// The shell's start-up: the installed secured mode takes the relaunched identity over the installed user.
TEST_F(AccountsRelaunch, TheInstalledSecuredModeRunsTheStartUpOverTheCurrentUser) {
  // InstallSecuredMode is given the program's path and not m_setup, so the key file has to be
  // named in the profile beside that path.
  ASSERT_TRUE(platform::profile::WriteString(m_setup.profile, u"private", u"UserSecurityKeyFile",
                                             CStr::FromUtf8(m_setup.keyFile).Text()));
  m_setup.securityFile = Path("auinfo.sec").string();
  StoreSecurityFile("tester", "Tester-Pass1", "developers", "analysts");
  // The record arrives on the handoff descriptor as a started program finds it.
  const std::string record = Sealed("ann");
  // Keeps whatever the test process has open under this number. The result is -1 when there is
  // nothing, and then nothing is put back below.
  const int saved = ::dup(platform::accounts::kHandoffDescriptor);
  int given[2];
  ASSERT_EQ(::pipe(given), 0);
  // The record is short enough for the pipe to hold it with no reader yet. Closing the write end
  // afterwards lets the reader meet the end of the data.
  ASSERT_EQ(::write(given[1], record.data(), record.size()), static_cast<ssize_t>(record.size()));
  ::close(given[1]);
  ASSERT_EQ(::dup2(given[0], platform::accounts::kHandoffDescriptor), platform::accounts::kHandoffDescriptor);
  ::close(given[0]);
  int opened = 0;
  const bool accepted = InstallSecuredMode(Path("aldrane").string(),
                                           [&opened] {
                                             ++opened;
                                             return int32_t{kLogReady};
                                           },
                                           {});
  if (saved >= 0) {
    ::dup2(saved, platform::accounts::kHandoffDescriptor);
    ::close(saved);
  }
  ASSERT_NE(GetSecuredMode(), nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(accepted, ::getuid() != 0);  // as root the account itself is an administrator: refused
  // The record's user is expected even when the start-up is refused as root.
  EXPECT_EQ(m_user.Record().loggedInUser, CStr(u"ann"));
  UninstallSecuredMode();
  EXPECT_EQ(GetSecuredMode(), nullptr);
  // After the removal the fixture's own user must be the current one.
  EXPECT_EQ(CUserSecurity::Get(), &m_user);
}

// A relaunched instance opens documents with the system's opener, never one planted on the caller's PATH.
TEST_F(AccountsRelaunch, APlantedOpenerOnThePathIsNotRun) {
  const std::filesystem::path system = Path("system");
  const std::filesystem::path planted = Path("planted");
  for (const auto& folder : {system, planted}) {
    std::filesystem::create_directories(folder);
    // Each script writes the PATH it was given to a file beside itself, which shows both which
    // opener ran and with what environment.
    WriteText(folder / "xdg-open", "#!/bin/sh\necho \"$PATH\" > \"" + (folder / "ran").string() + "\"\n");
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
  }
  WriteText(Path("report.pdf"), "%PDF");
  const std::string callerPath = platform::environment::Get("PATH");
  ::setenv("PATH", planted.c_str(), 1);
  platform::environment::SetSystemFolders({system.string()});
  const int result = platform::os::ShellOpen(Path("report.pdf").string());
  // The opener runs as a process of its own; without the wait its file might not be written when
  // it is looked for.
  platform::os::WaitForShellOpeners();
  platform::environment::SetSystemFolders({});
  ::setenv("PATH", callerPath.c_str(), 1);
  EXPECT_EQ(result, platform::os::kShellStarted);
  EXPECT_FALSE(std::filesystem::exists(planted / "ran"));
  // The opener was found in the replaced folder, but the PATH it receives is still the fixed
  // system one. The line end comes from echo.
  EXPECT_EQ(ReadText(system / "ran"), std::string(platform::environment::kSystemPath) + "\n");
  // Without an opener in the system folders nothing runs.
  platform::environment::SetSystemFolders({Path("empty").string()});
  // This folder is never created, so the search finds no opener even though the caller's PATH may
  // hold one.
  EXPECT_EQ(platform::os::ShellOpen(Path("report.pdf").string()), platform::os::kShellNoAssociation);
  platform::environment::SetSystemFolders({});
}

}  // namespace
