// The accounts of the wrapped run (nss_wrapper users, groups and shadow entries, pam_matrix passwords)
// and a secured mode over them with its boxes, prompts, starts and exits recorded. Outside the wrapped
// run (no ALDRANE_ACCOUNTS_DIR) the tests are skipped.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "security/accounts/AccountCheck.h"
#include "security/accounts/CryptoLibrary.h"
#include "security/accounts/LaunchRecord.h"
#include "security/accounts/SecuredMode.h"
#include "security/CurrentUser.h"

namespace accountstest {

// The day the tests run on (days since 1970), and the host name the wrapper gives.
inline constexpr int64_t kToday = 20000;
inline constexpr char kHost[] = "labhost";

// An empty result means the tests run outside the wrappers; the suite then writes no files and
// SetUp skips.
inline std::string AccountsFolder() {
  const char* folder = std::getenv("ALDRANE_ACCOUNTS_DIR");
  return folder != nullptr ? folder : "";
}

// Replaces a file that already exists. Binary mode keeps the bytes as given, which the altered
// security file needs.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that is missing or cannot be opened reads as an empty string, so callers see no error.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the mode passed to the starter in one call; no process is started.
struct SStart {
  std::string program;
  std::string user;
  std::vector<std::string> environment;
  std::string handoff;
};

// Puts callbacks in place of the mode's boxes, prompts, process start, exit and handoff, so that
// whole start-ups run inside the test process. Tests fill the queues m_typed and m_answers
// beforehand and read the recorded vectors afterwards.
class CAccountsFixture : public ::testing::Test {
 protected:
  // Written once for a suite, since the tests do not change these files; the passwords, which they
  // do change, are written in SetUp.
  static void SetUpTestSuite() {
    const std::string folder = AccountsFolder();
    if (folder.empty()) return;
    // The test process's own uid is "tester", so that the interactive user of a first instance and the
    // account of a relaunched one have names.
    const std::string uid = std::to_string(::getuid());
    // tester comes first because as root it shares uid 0 with root2, and a lookup by uid takes the
    // first match.
    WriteText(folder + "/passwd", "tester:x:" + uid +
                                      ":7000::/home/tester:/bin/sh\n"
                                      "root2:x:0:0::/root:/bin/sh\n"
                                      "ann:x:5001:5001::/home/ann:/bin/sh\n"
                                      "bob:x:5002:5002::/home/bob:/bin/sh\n"
                                      "cat:x:5003:5003::/home/cat:/bin/sh\n"
                                      "dan:x:5004:5004::/home/dan:/bin/sh\n"
                                      "eve:x:5005:5005::/home/eve:/bin/sh\n"
                                      "locked:x:5006:5006::/home/locked:/bin/sh\n"
                                      "appacct:x:5100:5100::/home/appacct:/bin/sh\n"
                                      "appadmin:x:5101:5101::/home/appadmin:/bin/sh\n"
                                      "appgrp:x:5102:5102::/home/appgrp:/bin/sh\n"
                                      "appone:x:5103:5103::/home/appone:/bin/sh\n"
                                      "appthree:x:5104:5104::/home/appthree:/bin/sh\n"
                                      "appnever:x:5105:5105::/home/appnever:/bin/sh\n"
                                      "nobody:x:65534:65534::/nonexistent:/bin/false\n");
    // The members cover the cases of the identity checks: cat is in both program groups, dan in
    // none, eve and appadmin are administrators, and the application account appgrp is wrongly an
    // analyst.
    WriteText(folder + "/group",
              "tester:x:7000:\n"
              "developers:x:6001:ann,cat\n"
              "analysts:x:6002:bob,cat,appgrp\n"
              "sudo:x:27:eve,appadmin\n"
              "nogroup:x:65534:\n");
    // appone's password expires tomorrow, appthree's in three days, appnever's never.
    WriteText(folder + "/shadow",
              "appone:!:19990:0:11:7:::\n"
              "appthree:!:19990:0:13:7:::\n"
              "appnever:!:19990:0:99999:7:::\n"
              "appacct:!:19990:0:99999:7:::\n");
  }

  void SetUp() override {
    // Skipping returns from here with m_folder and m_mode still null. TearDown runs all the same,
    // so it must not use them.
    if (AccountsFolder().empty()) GTEST_SKIP() << "runs under nss_wrapper and pam_wrapper only";
    m_folder = std::make_unique<testsupport::TempFolder>("accounts");
    const std::filesystem::path& path = m_folder->Path();
    // A new copy for each test, because renewals rewrite it. cat, dan and eve have no entry and
    // can only be used where no password is checked.
    WriteText(path / "passdb",
              "tester:Tester-Pass1:aldrane\n"
              "ann:Ann-Pass1:aldrane\n"
              "bob:Bob-Pass1:aldrane\n"
              "locked:Locked-Pass1:otherservice\n"
              "appacct:Acct-Pass1:aldrane\n"
              "appone:One-Pass1:aldrane\n"
              "appthree:Three-Pass1:aldrane\n"
              "appnever:Never-Pass1:aldrane\n"
              "nobody:Nobody-Pass1:aldrane\n");
    ::setenv("PAM_MATRIX_PASSWD", (path / "passdb").c_str(), 1);
    NAccountCheck::SetAuthLogFolder(path.string());
    // A failure here ends the set-up, as no security file or launch record can be made without the
    // key.
    ASSERT_EQ(CCryptoLibrary::MakeKeyFile((path / "key").string()), 0);
    m_setup.programPath = "/opt/aldrane/aldrane";
    m_setup.profile = (path / "aldrane.INI").string();
    m_setup.securityFile = (path / "auinfo.sec").string();
    m_setup.keyFile = (path / "key").string();
    m_mode = std::make_unique<CSecuredMode>(m_user, m_setup);
    // Records the text of notices and questions alike. A notice gives 0; a question takes the next
    // queued answer, or 1, No, when none is left.
    m_mode->SetMessageBox([this](const CStr& text, bool question) {
      m_boxes.push_back(text);
      if (!question) return 0;
      int32_t answer = m_answers.empty() ? 1 : m_answers.front();
      if (!m_answers.empty()) m_answers.pop_front();
      return answer;
    });
    // The name is recorded as it was offered, before a typed one replaces it. With nothing queued
    // the prompt counts as cancelled, which also keeps a loop of prompts from running on. A typed
    // name is ignored when the user is fixed.
    m_mode->SetPrompt([this](CStr& name, bool fixed, std::string& password, int32_t, CWnd*) {
      m_promptNames.push_back(name);
      if (m_typed.empty()) return false;
      if (!fixed && !m_typed.front().first.empty()) name = CStr::FromUtf8(m_typed.front().first);
      password = m_typed.front().second;
      m_typed.pop_front();
      return true;
    });
    m_mode->SetStarter([this](const std::string& program, const platform::accounts::UserEntry& user,
                              const std::vector<std::string>& environment, const std::string& handoff) {
      m_starts.push_back({program, user.name, environment, handoff});
      // 0 tells the mode that the program was started; a test sets an error number such as EPERM
      // to make the start fail.
      return m_startError;
    });
    // Unlike a real exit this returns, so the mode's code after it still runs and has to give back
    // a failure.
    m_mode->SetExit([this](int code) { m_exits.push_back(code); });
    // Reads the member at the time of the call, so a test can set m_handoff after SetUp.
    m_mode->SetHandoffReader([this] { return m_handoff; });
  }

  void TearDown() override {
    ::unsetenv("PAM_MATRIX_PASSWD");
    // This setting, like the variable above, belongs to the process and would otherwise point into
    // a folder that is removed with the test.
    NAccountCheck::SetAuthLogFolder("");
  }

  std::filesystem::path Path(const std::string& name) const { return m_folder->Path() / name; }

  // Writes the security file of the application account.
  void StoreSecurityFile(const std::string& user, const std::string& password, const std::string& developers,
                         const std::string& analysts, const std::string& repository = "") {
    SSecurityTexts texts;
    texts.user = CStr::FromUtf8(user);
    texts.password = password;
    texts.domain = CStr::FromUtf8(kHost);
    texts.developerGroup = CStr::FromUtf8(developers);
    texts.analystGroup = CStr::FromUtf8(analysts);
    texts.repositoryFolder = CStr::FromUtf8(repository);
    // A failed assertion leaves only this helper; the test that called it goes on and is reported
    // as failed.
    ASSERT_EQ(CCryptoLibrary(m_setup.keyFile).Encrypt3(texts, m_setup.securityFile), 0);
  }

  // Adds a password typed into the prompt (with a name when the prompt lets one be typed).
  void Type(const std::string& password, const std::string& name = "") { m_typed.emplace_back(name, password); }

  bool Shown(const CStr& text) const { return std::find(m_boxes.begin(), m_boxes.end(), text) != m_boxes.end(); }

  // Starts at 20000 * 86400 = 1728000000 seconds, the beginning of the day the shadow entries are
  // reckoned from. Declared first, it is set up before the mode and outlives it.
  platform::clock::FakeClock m_clock{0, kToday * 86400};
  std::unique_ptr<testsupport::TempFolder> m_folder;
  CCurrentUser m_user;
  SSecuredModeSetup m_setup;
  // Declared after the folder, the user and the setup, so it is destroyed before them.
  std::unique_ptr<CSecuredMode> m_mode;
  std::vector<CStr> m_boxes;
  std::deque<int32_t> m_answers;
  std::vector<CStr> m_promptNames;
  // Pairs of name and password; an empty name keeps the one the prompt offered.
  std::deque<std::pair<std::string, std::string>> m_typed;
  std::vector<SStart> m_starts;
  int m_startError = 0;
  std::string m_handoff;  // the launch record the mode under test was handed
  // The exit codes in order; empty means that the mode never tried to end the process.
  std::vector<int> m_exits;
};

}  // namespace accountstest
