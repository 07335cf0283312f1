// The secured mode's start-up and identity: the first instance starts the program again as the
// application account (named by the user-security file), hands it the interactive user in a launch
// record sealed under the security file's key and ends; the relaunched instance, running wholly as that
// account, takes the interactive user from that record and the account and groups from the security
// file (never from its environment), checks the group memberships and runs as administrator or analyst.
// Also the renewal of the application account's password, the credential prompts and their confirmation.
// Platform notes: the interactive user comes from the process's uid and its domain is the host name;
// "Administrators" means uid 0 or the admin group of the program's profile (default "sudo"); credentials
// are PAM's; the relaunch needs a process that may take the account's identity, and the relaunched
// environment is built: the system PATH, the account's home and names, the seven identity variables
// (for the account's own use; the relaunched instance does not read them) and the display and locale
// variables a desktop program needs (never the caller's PATH or loader settings).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Str.h"
#include "platform/os/accounts/Accounts.h"
#include "security/accounts/CryptoLibrary.h"
#include "security/CurrentUser.h"

class CWnd;

namespace NSecuredMode {
inline constexpr int32_t kRenewalIntervalMs = 86400000;
inline constexpr int64_t kRenewalMarginSeconds = 172801;
inline constexpr size_t kGeneratedPasswordLength = 20;
inline constexpr int kMaxPrompts = 5;
inline constexpr size_t kMaxVariableChars = 2048;
inline constexpr size_t kMaxEnvironmentChars = 5120;
// The environment variable of each identity key (EIdentityKey).
inline constexpr std::array<const char*, NUserSecurity::kIdentityKeyCount> kVariableNames = {
    "HVL_LOGGEDIN_USER",         "HVL_LOGGEDIN_USERDOMAIN",     "HVL_APPLICATION_USER", "HVL_APPLICATION_USERDOMAIN",
    "HVL_CONFIRM_ANALYST_GROUP", "HVL_CONFIRM_DEVELOPER_GROUP", "HVL_CUSTOM_REPO_DIR"};
// The buffer sizes of the identity texts (the texts hold one character less).
inline constexpr std::array<size_t, NUserSecurity::kIdentityKeyCount> kBufferSizes = {513, 31, 513, 31, 100, 100, 260};
inline constexpr char16_t kAdministratorsGroup[] = u"Administrators";
}  // namespace NSecuredMode

// Where the secured mode finds its files.
struct SSecuredModeSetup {
  std::string programPath;   // the program file, started again as the application account
  std::string profile;       // the program's profile file (section "private")
  std::string securityFile;  // "auinfo.sec"
  std::string keyFile;       // the key of the security file
};

// The setup of a program file: its profile is the program path with the extension ".INI", the security
// file "auinfo.sec" lies in its folder, and the key file is the one the profile's key
// "UserSecurityKeyFile" of section "private" names (none built in: without it no file can be read).
SSecuredModeSetup MakeSecuredModeSetup(const std::string& programPath);

class CSecuredMode {
 public:
  // Shows a security message: a warning (question false; the answer is ignored) or a Yes/No question
  // (answer 0 Yes, 1 No).
  using MessageBox = std::function<int32_t(const CStr& text, bool question)>;
  // Asks for a password for the name (a fixed name is shown, else the name may be typed, "domain\user"
  // or "user"). previousError is the failure of the last attempt (0 first). False when cancelled.
  using Prompt =
      std::function<bool(CStr& name, bool nameFixed, std::string& password, int32_t previousError, CWnd* parent)>;
  // Starts the program as the user with exactly the environment and the sealed launch record handed to it.
  using Starter = std::function<int(const std::string& program, const platform::accounts::UserEntry& user,
                                    const std::vector<std::string>& environment, const std::string& handoff)>;
  // The launch record this instance was handed (empty for a first instance).
  using HandoffReader = std::function<std::string()>;
  // The steps of a password renewal, told to the observer after each; false stops the renewal there.
  enum class ERenewalStep { PendingWritten, PasswordChanged, FileReplaced };
  using RenewalObserver = std::function<bool(ERenewalStep step)>;
  using Exit = std::function<void(int code)>;
  // Creates and installs the application log; answers its state (3 open, 2 refused).
  using LogOpener = std::function<int32_t()>;
  // Sets the file subsystem's user type (1 administrator, 0 otherwise).
  using UserTypeSetter = std::function<void(int32_t userType)>;

  CSecuredMode(CCurrentUser& user, SSecuredModeSetup setup);
  ~CSecuredMode();
  CSecuredMode(const CSecuredMode&) = delete;
  CSecuredMode& operator=(const CSecuredMode&) = delete;

  void SetMessageBox(MessageBox box) { m_box = std::move(box); }
  void SetPrompt(Prompt prompt) { m_prompt = std::move(prompt); }
  void SetStarter(Starter starter) { m_starter = std::move(starter); }
  void SetHandoffReader(HandoffReader reader) { m_handoffReader = std::move(reader); }
  void SetRenewalObserver(RenewalObserver observer) { m_renewalObserver = std::move(observer); }
  void SetExit(Exit exit) { m_exit = std::move(exit); }
  void SetLogOpener(LogOpener opener) { m_logOpener = std::move(opener); }
  void SetUserTypeSetter(UserTypeSetter setter) { m_userTypeSetter = std::move(setter); }

  // The secured start-up: true only in the relaunched instance once its identity is valid and the log
  // is open. A first instance starts the relaunch and answers false (or ends the process with code 1).
  bool InitUserSecurity();
  // Warning 3707 when the interactive user or its domain is empty.
  void CheckUserNamesPresent();
  // The seven texts in key order 0, 1, 2, 3, 5, 4, 6; reads the analysts' rights, finds the identity
  // problem or the account type, arms the renewal timer and stamps the user on later messages.
  void SetIdentity(const CStr& user, const CStr& domain, const CStr& applicationUser, const CStr& applicationDomain,
                   const CStr& developerGroup, const CStr& analystGroup, const CStr& repositoryFolder);
  // The text of the current identity problem; empty when there is none.
  CStr IdentityProblemText() const;

  // The first instance's road; false when the process must end with code 1 (the exit has been asked).
  bool RelaunchAsApplicationUser();
  // Renews the password when it expires within two days and a second; the new password is then in
  // password and the security file holds it. False when nothing was renewed.
  bool RenewApplicationPasswordIfDue(const CStr& user, std::string& password, const CStr& domain,
                                     const CStr& developerGroup, const CStr& analystGroup);
  // The renewal timer's check, re-armed for the next day.
  void DailyPasswordCheck();
  // Settles a renewal that ended before its new security file took the old one's place: the pending
  // file (".new") replaces the security file when the account takes its password, else it is removed.
  void RecoverPendingRenewal();

  // Up to five prompts; true once the credentials pass. The name is fixed when user is non-empty.
  bool PromptAndCheckCredentials(CStr& user, std::string& password, CStr& domain, CWnd* parent);
  bool ConfirmUserCredentials(const CStr& user, const CStr& domain, CWnd* parent);
  bool ConfirmAndStoreApplicationCredentials(CStr& user, std::string& password, CStr& domain, CWnd* parent);
  void ApplyAdministratorToFileSubsystem();

  // Membership of a local group; "Administrators" is uid 0 or the profile's admin group, and a failed
  // lookup of it counts as membership.
  bool IsUserInLocalGroup(const CStr& user, const CStr& group) const;
  // A printable random password of n characters; false when the generator fails.
  static bool GenerateRandomPassword(size_t n, std::string& out);
  // "domain\user" split at the first backslash; a name without one is a user of this computer.
  static void SplitDomainUser(const CStr& name, CStr& domain, CStr& user);

  CTickTimer& RenewalTimer() { return m_renewalTimer; }

 private:
  enum class EFileRead { Read, Missing, Fatal };
  EFileRead ReadUserSecurityFile(SSecurityTexts& texts);
  // The relaunched instance's identity: a fresh launch record sealed under the key, a security file that
  // names the account this process wholly runs as, and groups in it. A first instance was handed nothing.
  enum class ERelaunched { Accepted, FirstInstance, Refused };
  ERelaunched TakeRelaunchedIdentity();
  std::string PendingFile() const { return m_setup.securityFile + ".new"; }
  bool BuildEnvironment(const platform::accounts::UserEntry& account, std::vector<std::string>& environment);
  int32_t Show(const CStr& text, bool question);
  bool Fatal(const CStr& text);
  bool SecurityFileExists() const;
  CStr ProfileText(const char16_t* key, const CStr& fallback) const;

  CCurrentUser& m_user;
  SSecuredModeSetup m_setup;
  CCryptoLibrary m_crypto;
  CTickTimer m_renewalTimer;
  MessageBox m_box;
  Prompt m_prompt;
  Starter m_starter;
  HandoffReader m_handoffReader;
  RenewalObserver m_renewalObserver;
  Exit m_exit;
  LogOpener m_logOpener;
  UserTypeSetter m_userTypeSetter;
  // Set once a fatal path asked the process to end.
  bool m_ended = false;
};

// The program's secured mode, made by the start-up of the shell when the program runs secured: over
// the installed current user (one is made when none is), with the files of the program path
// (MakeSecuredModeSetup); the log opener creates and installs the application log and answers its
// state, the setter hands the user type to the file subsystem. Runs InitUserSecurity and, when it
// succeeds, CheckUserNamesPresent; answers whether start-up goes on. Messages before the log are desktop
// message boxes. The secured mode lives (its renewal timer armed) until UninstallSecuredMode.
bool InstallSecuredMode(const std::string& programPath, CSecuredMode::LogOpener logOpener,
                        CSecuredMode::UserTypeSetter userTypeSetter);
CSecuredMode* GetSecuredMode();
void UninstallSecuredMode();
