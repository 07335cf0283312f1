/*
 * Checks that renewing the application account's password changes it in both places that hold it,
 * PAM's passdb and the security file, or in neither. The tests call the renewal directly or
 * through the daily check, then compare StoredPassword with the decrypted file. Whether a password
 * is due follows from the fixture's shadow entries and its fixed day. The last test kills a child
 * process between the steps and lets the next start bring the two places together.
 */
#include <csignal>

#include <sys/wait.h>

#include "AccountsTestSupport.h"

namespace {

using namespace accountstest;

class AccountsRenewal : public CAccountsFixture {
 protected:
  // The password pam_matrix holds for the user.
  std::string StoredPassword(const std::string& user) {
    std::istringstream lines(ReadText(Path("passdb")));
    // For "appone:One-Pass1:aldrane" the last colon is at 16, so 16 - 6 - 1 = 9 characters are
    // taken from position 7. The colon in the prefix keeps a longer name with the same beginning
    // from matching.
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with(user + ":")) return line.substr(user.size() + 1, line.rfind(':') - user.size() - 1);
    return {};
  }
};

TEST_F(AccountsRenewal, APasswordExpiringWithinTwoDaysIsRenewedInPamAndTheSecurityFile) {
  // The last change was on day 19990 and today is 20000. appone's password lasts 11 days, to
  // 20001, one day ahead; appthree's lasts 13, to 20003, which is outside the two days.
  const struct {
    const char* user;
    const char* password;
    bool renewed;
  } cases[] = {{"appone", "One-Pass1", true}, {"appthree", "Three-Pass1", false}, {"appnever", "Never-Pass1", false}};
  for (const auto& c : cases) {
    // Removed so that a file found afterwards can only come from this renewal.
    std::filesystem::remove(m_setup.securityFile);
    m_boxes.clear();
    // Passed by reference: a renewal replaces it with the new password.
    std::string password = c.password;
    const CStr user = CStr::FromUtf8(c.user);
    EXPECT_EQ(
        m_mode->RenewApplicationPasswordIfDue(user, password, CStr(u"labhost"), CStr(u"developers"), CStr(u"analysts")),
        c.renewed)
        << c.user;
    EXPECT_TRUE(m_exits.empty());
    if (!c.renewed) {
      EXPECT_EQ(password, c.password);
      EXPECT_EQ(StoredPassword(c.user), c.password);
      EXPECT_FALSE(std::filesystem::exists(m_setup.securityFile));
      EXPECT_TRUE(m_boxes.empty());
      continue;
    }
    EXPECT_EQ(password.size(), NSecuredMode::kGeneratedPasswordLength);
    EXPECT_EQ(StoredPassword(c.user), password);
    SSecurityTexts stored;
    ASSERT_EQ(CCryptoLibrary(m_setup.keyFile).Decrypt3(m_setup.securityFile, stored), 0);
    EXPECT_EQ(stored.user, user);
    EXPECT_EQ(stored.password, password);
    EXPECT_EQ(stored.developerGroup, CStr(u"developers"));
    // The pending file must be gone once it has taken the place of the old one.
    EXPECT_FALSE(std::filesystem::exists(m_setup.securityFile + ".new"));
    EXPECT_EQ(m_boxes, std::vector<CStr>{FormatId(3670, user)});
  }
}

TEST_F(AccountsRenewal, AFailedChangeKeepsTheStoredPasswordAndEndsTheProcess) {
  StoreSecurityFile("appone", "One-Pass1", "developers", "analysts");
  const std::string before = ReadText(m_setup.securityFile);
  // appone is due, so the change is tried, but PAM refuses it for the wrong old password.
  std::string password = "not-the-password";
  EXPECT_FALSE(m_mode->RenewApplicationPasswordIfDue(CStr(u"appone"), password, CStr(u"labhost"), CStr(u"developers"),
                                                     CStr(u"analysts")));
  EXPECT_EQ(m_exits, std::vector<int>{1});
  EXPECT_EQ(m_boxes, std::vector<CStr>{FormatId(3696, CStr(u"appone"))});
  EXPECT_EQ(ReadText(m_setup.securityFile), before);
  EXPECT_FALSE(std::filesystem::exists(m_setup.securityFile + ".new"));
  EXPECT_EQ(StoredPassword("appone"), "One-Pass1");
}

TEST_F(AccountsRenewal, TheDailyCheckRenewsFromTheFileAndIsArmedAgain) {
  m_mode->SetIdentity(CStr(u"ann"), CStr(u"labhost"), CStr(u"appone"), CStr(u"labhost"), CStr(u"developers"),
                      CStr(u"analysts"), CStr(u"/repo"));
  // No security file exists yet, so there is no password to renew with and only the box appears.
  m_mode->DailyPasswordCheck();
  EXPECT_EQ(m_boxes, std::vector<CStr>{FormatId(3697, CStr(u"appone"))});
  m_boxes.clear();
  StoreSecurityFile("appone", "One-Pass1", "developers", "analysts", "/repo");
  // Moving the clock alone runs nothing; the tick lets the timer that is now due call the check.
  m_clock.Advance(NSecuredMode::kRenewalIntervalMs);
  TickTimerService();
  EXPECT_EQ(m_boxes, std::vector<CStr>{FormatId(3670, CStr(u"appone"))});
  EXPECT_NE(StoredPassword("appone"), "One-Pass1");
  EXPECT_TRUE(m_mode->RenewalTimer().IsActive());
}

// A renewal killed after any of its steps leaves a security file and an account that the next start
// brings to agree: the start logs on with the stored password and relaunches.
TEST_F(AccountsRenewal, AKillBetweenTheStepsOfARenewalLeavesAStartThatSucceeds) {
  using Step = CSecuredMode::ERenewalStep;
  for (Step killedAfter : {Step::PendingWritten, Step::PasswordChanged, Step::FileReplaced}) {
    // Puts back the state before a renewal, as the round before has changed both the files and the
    // account.
    std::filesystem::remove(m_setup.securityFile + ".new");
    StoreSecurityFile("appone", "One-Pass1", "developers", "analysts");
    std::string passdb = ReadText(Path("passdb"));
    const size_t at = passdb.find("appone:");
    // Replaces the line up to its line end, whatever password a former renewal left in it.
    passdb.replace(at, passdb.find('\n', at) - at, "appone:One-Pass1:aldrane");
    WriteText(Path("passdb"), passdb);
    // The child shares the files but not the memory, so the parent's mode knows nothing of the
    // broken renewal, like a new start.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      m_mode->SetRenewalObserver([killedAfter](Step step) {
        // SIGKILL cannot be caught, so no clean-up runs after the step.
        if (step == killedAfter) ::raise(SIGKILL);
        return true;
      });
      std::string password = "One-Pass1";
      m_mode->RenewApplicationPasswordIfDue(CStr(u"appone"), password, CStr(u"labhost"), CStr(u"developers"),
                                            CStr(u"analysts"));
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that gets through the renewal exits with 3 instead, so this also shows that the step
    // was reached.
    ASSERT_TRUE(WIFSIGNALED(status)) << static_cast<int>(killedAfter);
    m_boxes.clear();
    m_starts.clear();
    EXPECT_TRUE(m_mode->RelaunchAsApplicationUser()) << static_cast<int>(killedAfter);
    // A refused logon would have asked (and ended on the answer No).
    EXPECT_TRUE(m_exits.empty());
    EXPECT_EQ(m_starts.size(), 1u);
    SSecurityTexts stored;
    ASSERT_EQ(CCryptoLibrary(m_setup.keyFile).Decrypt3(m_setup.securityFile, stored), 0);
    // Either password would do, as long as the file and the account hold the same one.
    EXPECT_EQ(stored.password, StoredPassword("appone")) << static_cast<int>(killedAfter);
    EXPECT_FALSE(std::filesystem::exists(m_setup.securityFile + ".new"));
  }
}

}  // namespace
