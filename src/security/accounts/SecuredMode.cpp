/*
 * Runs the start of the secured mode in two instances of the program. The first finds no handoff,
 * reads the security file, checks and if due renews the application account's password, and starts
 * the program again as that account with a sealed launch record. The second accepts the record,
 * works out the user's rights in SetIdentity and opens the log. Both keep their identity in the
 * CCurrentUser record, which later steps such as renewal and storing credentials read, so
 * SetIdentity has to run before them. Fatal ends the process and sets m_ended for callers that get
 * control back.
 */
#include "security/accounts/SecuredMode.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/accounts/Pam.h"
#include "platform/os/accounts/SecureRandom.h"
#include "platform/os/Clock.h"
#include "platform/os/files/File.h"
#include "platform/os/files/Profile.h"
#include "platform/os/process/Environment.h"
#include "platform/win/dialogs/MessageBox.h"
#include "security/accounts/AccountCheck.h"
#include "security/accounts/CredentialsDlg.h"
#include "security/accounts/LaunchRecord.h"
#include "security/accounts/Secret.h"
#include "security/log/LogUI.h"

namespace accounts = platform::accounts;

namespace {

constexpr char16_t kPrivate[] = u"private";
constexpr char16_t kAdminGroupKey[] = u"AdministratorsGroup";
constexpr char16_t kDefaultAdminGroup[] = u"sudo";
constexpr char16_t kDeveloperGroupKey[] = u"DeveloperGroup";
constexpr char16_t kAnalystGroupKey[] = u"AnalystGroup";
constexpr size_t kProfileTextSize = 260;
// The start's error when the application account is not known to this computer.
constexpr int kAccountUnknown = -1;

// Texts of this road.
enum : uint32_t {
  kRenewedText = 3670,
  kAdministratorSignedIn = 3672,
  kAnalystSignedIn = 3673,
  kStartFailed = 3688,
  kLockedText = 3695,
  kChangeFailed = 3696,
  kFileMissingText = 3697,
  kLogonQuestion = 3698,
  kStartQuestion = 3699,
  kFifthFailure = 3700,
  kEnvironmentTooLarge = 3701,
  kVariableTooLong = 3702,
  kRandomFailed = 3705,
  kNamesMissing = 3707,
  kWrongCredentials = 3708,
  kDecryptFailed = 3717,
  kStoreFailed = 3718,
  kRenewStoreFailed = 3719,
  kDailyDecryptFailed = 3720,
  kNoGroups = 3733,
  kLogRefused = 3763,
};
// Indexed by the identity problem, so the order has to follow the problem values below kNoProblem.
constexpr uint32_t kProblemTexts[] = {3691, 3692, 3693, 3694, 3709};

// Variables a desktop program of the account needs from the caller's environment.
constexpr const char* kPassedVariables[] = {"LANG",
                                            "LANGUAGE",
                                            "TZ",
                                            "DISPLAY",
                                            "WAYLAND_DISPLAY",
                                            "XAUTHORITY",
                                            "QT_QPA_PLATFORM",
                                            "XDG_CURRENT_DESKTOP",
                                            "XDG_SESSION_TYPE"};

// The password-character alphabet: printable ASCII without blank, quotes, backslash and colon (the field
// separator of the account files and of the tools that set passwords from "user:password" lines).
constexpr char kPasswordAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,-./;<=>?@[]^_{|}~";

// The buffer size counts a terminator: with a size of 16, at most 15 UTF-16 units are kept.
CStr Truncated(const std::string& value, size_t bufferSize) {
  CStr text = CStr::FromUtf8(value);
  if (text.Text().size() >= bufferSize) text = CStr(std::u16string_view(text.Text()).substr(0, bufferSize - 1));
  return text;
}

// The "=" must follow the name directly, so "TZ=UTC" matches TZ but "TZDIR=/x" does not. Names
// that start with "LC_" pass without being listed.
bool IsPassedVariable(const std::string& entry) {
  if (entry.starts_with("LC_")) return true;
  for (const char* name : kPassedVariables) {
    size_t length = std::char_traits<char>::length(name);
    if (entry.size() > length && entry.compare(0, length, name) == 0 && entry[length] == '=') return true;
  }
  return false;
}

}  // namespace

// The other paths follow from the program's: "/opt/app/prog.bin" gives the profile
// "/opt/app/prog.INI" and the security file "/opt/app/auinfo.sec". The key file is named in the
// profile, so the profile's path has to be worked out first; without that entry the key path is
// empty.
SSecuredModeSetup MakeSecuredModeSetup(const std::string& programPath) {
  SSecuredModeSetup setup;
  setup.programPath = programPath;
  const size_t slash = programPath.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
  const size_t dot = programPath.rfind('.');
  // A dot counts as the start of an extension only after the last slash; in "/opt/app.2/prog" it
  // belongs to the folder, and the whole path is kept.
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? programPath.substr(0, dot)
                               : programPath;
  setup.profile = stem + ".INI";
  setup.securityFile = folder + "auinfo.sec";
  setup.keyFile =
      CStr(platform::profile::GetString(setup.profile, kPrivate, u"UserSecurityKeyFile", u"", kProfileTextSize))
          .ToUtf8();
  return setup;
}

// m_crypto takes its key path from m_setup, not from the moved-from parameter, so m_setup has to
// be declared before m_crypto. The callbacks set here are the defaults for starting, handoff,
// exit, log and prompt; InstallSecuredMode may replace the log opener before the start runs.
CSecuredMode::CSecuredMode(CCurrentUser& user, SSecuredModeSetup setup)
    : m_user(user), m_setup(std::move(setup)), m_crypto(m_setup.keyFile) {
  m_renewalTimer.SetCallback([this] { DailyPasswordCheck(); });
  m_starter = [](const std::string& program, const accounts::UserEntry& account,
                 const std::vector<std::string>& environment,
                 const std::string& handoff) { return accounts::StartAsUser(program, account, environment, handoff); };
  m_handoffReader = [] { return accounts::ReadHandoff(); };
  m_exit = [](int code) { std::exit(code); };
  m_logOpener = [] { return GetApplicationLogState(); };
  m_prompt = [](CStr& name, bool fixed, std::string& password, int32_t previousError, CWnd* /*parent*/) {
    return PromptForCredentials(name, fixed, password, previousError);
  };
}

CSecuredMode::~CSecuredMode() = default;

// An installed m_box answers first, then the application log's boxes once the log is ready, and
// before that a plain desktop box.
int32_t CSecuredMode::Show(const CStr& text, bool question) {
  if (m_box) return m_box(text, question);
  if (IsApplicationLogReady()) {
    if (question) return AskYesNo(text, nullptr, kSeverityNormal);
    ShowMessageBox(text, nullptr, kSeverityNormal);
    return SMessageReply::kYesOrOk;
  }
  // Before the log: a box on the desktop with the application's name; where none can show, the text
  // goes to the error stream and a question takes its safe answer.
  const unsigned type = question ? platform::win::MB_YESNO | platform::win::MB_ICONQUESTION
                                 : platform::win::MB_OK | platform::win::MB_ICONWARNING;
  const int answer = platform::win::MessageBox(platform::win::kNoWindow, text.Text(),
                                               CLogUI::GetApplicationName().Text(), type | platform::win::MB_TOPMOST);
  // A negative answer means that no box could be shown. For a question it then falls through to
  // No, since nothing but IDYES counts as Yes.
  if (answer < 0) std::cerr << text.ToUtf8() << '\n';
  if (!question) return SMessageReply::kYesOrOk;
  return answer == platform::win::IDYES ? SMessageReply::kYesOrOk : SMessageReply::kNo;
}

// Returns false so that a caller can write "return Fatal(...)". An empty text ends the process
// without a message, as after a declined question. m_ended is set before m_exit because an exit
// callback may return, and RelaunchAsApplicationUser then has to see that the start is over.
bool CSecuredMode::Fatal(const CStr& text) {
  if (!text.IsEmpty()) Show(text, false);
  m_ended = true;
  m_exit(1);
  return false;
}

bool CSecuredMode::SecurityFileExists() const {
  return !m_setup.securityFile.empty() && CFileSpec(CStr::FromUtf8(m_setup.securityFile)).FileExists();
}

CStr CSecuredMode::ProfileText(const char16_t* key, const CStr& fallback) const {
  return CStr(platform::profile::GetString(m_setup.profile, kPrivate, key, fallback.Text(), kProfileTextSize));
}

// Doubt is settled against the user in both directions. For the administrators group, an empty
// name, an unknown user, uid 0 or an unreadable membership all count as member, because membership
// there costs the user the right to sign in. For another group only a proven membership counts,
// because there it grants rights.
bool CSecuredMode::IsUserInLocalGroup(const CStr& user, const CStr& group) const {
  if (group.IsEmpty() || user.IsEmpty()) return group.Text() == NSecuredMode::kAdministratorsGroup;
  if (group.Text() == NSecuredMode::kAdministratorsGroup) {
    accounts::UserEntry entry;
    if (!accounts::LookUpUser(user.ToUtf8(), entry) || entry.uid == 0) return true;
    CStr adminGroup = ProfileText(kAdminGroupKey, CStr(kDefaultAdminGroup));
    return accounts::GroupMembership(user.ToUtf8(), adminGroup.ToUtf8()) != accounts::Membership::NotMember;
  }
  return accounts::GroupMembership(user.ToUtf8(), group.ToUtf8()) == accounts::Membership::Member;
}

// Fills the record and derives the account type from group membership, replacing whatever an
// earlier call left. It also starts the renewal timer and gives the message functions the new
// user, so both follow each change of identity.
void CSecuredMode::SetIdentity(const CStr& user, const CStr& domain, const CStr& applicationUser,
                               const CStr& applicationDomain, const CStr& developerGroup, const CStr& analystGroup,
                               const CStr& repositoryFolder) {
  SCurrentUser& record = m_user.Record();
  record.loggedInUser = user;
  record.loggedInDomain = domain;
  record.applicationUser = applicationUser;
  record.applicationDomain = applicationDomain;
  record.developerGroup = developerGroup;
  record.analystGroup = analystGroup;
  record.repositoryFolder = repositoryFolder;
  record.canAnalystsEditReports =
      platform::profile::GetInt(m_setup.profile, kPrivate, u"CanAnalystsEditReports", 0) != 0;
  record.canAnalystsPreviewPreAnalysisFiles =
      platform::profile::GetInt(m_setup.profile, kPrivate, u"CanAnalystsPreviewPreAnalysisFiles", 0) != 0;

  const CStr administrators(NSecuredMode::kAdministratorsGroup);
  const bool userIsAdmin = IsUserInLocalGroup(user, administrators);
  const bool accountIsAdmin = IsUserInLocalGroup(applicationUser, administrators);
  const bool developer = IsUserInLocalGroup(user, developerGroup);
  const bool analyst = IsUserInLocalGroup(user, analystGroup);
  const bool accountInGroup =
      IsUserInLocalGroup(applicationUser, developerGroup) || IsUserInLocalGroup(applicationUser, analystGroup);
  int32_t problem = NUserSecurity::kNoProblem;
  // The first problem found wins, so an administrator is reported as such even when also in both
  // groups. With an empty applicationUser, as after a missing security file, IsUserInLocalGroup
  // counts the account as administrator; the result is then a problem and kNoUser, not a type with
  // rights.
  if (userIsAdmin) {
    problem = NUserSecurity::kUserIsAdministrator;
  } else if (accountIsAdmin) {
    // Equal flags mean the user is in both groups or in neither; exactly one membership is needed
    // to choose a type.
    problem = NUserSecurity::kApplicationAccountIsAdministrator;
  } else if (developer == analyst) {
    problem = developer ? NUserSecurity::kUserInBothGroups : NUserSecurity::kUserInNoGroup;
  } else if (accountInGroup) {
    problem = NUserSecurity::kApplicationAccountInGroup;
  }
  // A refused identity keeps no rights of an earlier one.
  record.identityProblem = problem;
  if (problem != NUserSecurity::kNoProblem) {
    record.accountType = NUserSecurity::kNoUser;
  } else {
    // Members of the developer group get the administrator type of the program; this is unrelated
    // to the system's administrators, who were refused above.
    record.accountType = developer ? NUserSecurity::kAdministrator : NUserSecurity::kAnalyst;
  }
  record.accountTypeText = CCurrentUser::GetAccountTypeText(record.accountType);
  m_renewalTimer.Start(NSecuredMode::kRenewalIntervalMs);
  SetMessageUser(record.loggedInUser, record.accountTypeText);
}

CStr CSecuredMode::IdentityProblemText() const {
  const SCurrentUser& record = m_user.Record();
  const int32_t problem = record.identityProblem;
  // kNoProblem lies just past the last problem, so this test also keeps the index inside
  // kProblemTexts.
  if (problem < 0 || problem >= NUserSecurity::kNoProblem) return CStr();
  const CStr& name =
      problem == NUserSecurity::kApplicationAccountInGroup ? record.applicationUser : record.loggedInUser;
  return FormatId(kProblemTexts[problem], name);
}

// Decides which instance this is. No handoff means the first one; a handoff that fails a single
// test below is Refused and leaves the identity record untouched, since SetIdentity runs only at
// the end.
CSecuredMode::ERelaunched CSecuredMode::TakeRelaunchedIdentity() {
  const std::string handoff = m_handoffReader ? m_handoffReader() : std::string();
  if (handoff.empty()) return ERelaunched::FirstInstance;
  SLaunchRecord launch;
  if (!NLaunchRecord::Open(m_crypto, handoff, platform::clock::WallTime(), launch)) return ERelaunched::Refused;
  SSecurityTexts texts;
  if (!SecurityFileExists() || m_crypto.Decrypt3(m_setup.securityFile, texts) != NCryptoLibrary::kOk)
    return ERelaunched::Refused;
  accounts::UserEntry account;
  // The record and the security file have to name the same account, and the process has to run
  // wholly as it. That ties the handed-over user to this start and not to one for another account.
  if (launch.user.IsEmpty() || texts.user != launch.applicationUser || texts.developerGroup.IsEmpty() ||
      texts.analystGroup.IsEmpty() || !accounts::LookUpUser(texts.user.ToUtf8(), account) ||
      !accounts::RunsWhollyAs(account))
    return ERelaunched::Refused;
  if (texts.repositoryFolder.IsEmpty()) texts.repositoryFolder = m_user.Record().programFolder;
  // Cuts the handed-over names to the buffer size that belongs to their key; the texts of the
  // security file had their lengths checked when they were decoded.
  const auto fit = [](const CStr& text, int key) { return Truncated(text.ToUtf8(), NSecuredMode::kBufferSizes[key]); };
  SetIdentity(fit(launch.user, NUserSecurity::kLoggedInUser), fit(launch.domain, NUserSecurity::kLoggedInDomain),
              texts.user, texts.domain, texts.developerGroup, texts.analystGroup, texts.repositoryFolder);
  return ERelaunched::Accepted;
}

bool CSecuredMode::InitUserSecurity() {
  // Relaunched: handed a launch record that only the account could seal, and running wholly as the account
  // its security file names. Variables of the environment count for nothing here.
  switch (TakeRelaunchedIdentity()) {
    case ERelaunched::Accepted: break;
    // The first instance never goes on to the program itself: whether or not the second one was
    // started, it reports false.
    case ERelaunched::FirstInstance: RelaunchAsApplicationUser(); return false;
    // A handed record that does not hold ends the process: starting again could only repeat it.
    case ERelaunched::Refused: return Fatal(FormatId(kStartFailed, EACCES, WindowsErrorText(EACCES)));
  }
  const CStr problem = IdentityProblemText();
  // The identity is set before the log opens. A problem with it is shown only if the log became
  // ready, and then still stops the start. Without an opener the state is kLogNone and the start
  // fails as well.
  const int32_t state = m_logOpener ? m_logOpener() : kLogNone;
  if (state == kLogReady) {
    if (!problem.IsEmpty()) {
      Show(problem, false);
      return false;
    }
    const SCurrentUser& record = m_user.Record();
    LogMessage(FormatId(record.accountType == NUserSecurity::kAdministrator ? kAdministratorSignedIn : kAnalystSignedIn,
                        record.loggedInDomain, record.loggedInUser),
               kSeverityNormal);
    return true;
  }
  if (state == 2) Show(CStr::CStrFromId(kLogRefused), false);
  return false;
}

// Only warns; InstallSecuredMode still reports success afterwards.
void CSecuredMode::CheckUserNamesPresent() {
  const SCurrentUser& record = m_user.Record();
  if (record.loggedInUser.IsEmpty() || record.loggedInDomain.IsEmpty()) Show(CStr::CStrFromId(kNamesMissing), false);
}

CSecuredMode::EFileRead CSecuredMode::ReadUserSecurityFile(SSecurityTexts& texts) {
  texts.Clear();
  const CStr user = CStr::FromUtf8(accounts::CurrentUserName());
  const CStr domain = Truncated(accounts::HostName(), NSecuredMode::kBufferSizes[NUserSecurity::kLoggedInDomain]);
  // Has to come before the existence test, because recovery may put a pending file in the security
  // file's place.
  RecoverPendingRenewal();
  if (!SecurityFileExists()) {
    // Without the file the group names come from the profile and the account stays empty. The
    // caller then has no user to check and asks for credentials, which are stored together with
    // these groups.
    SetIdentity(user, domain, CStr(), CStr(), ProfileText(kDeveloperGroupKey, CStr()),
                ProfileText(kAnalystGroupKey, CStr()), m_user.Record().programFolder);
    return EFileRead::Missing;
  }
  if (int32_t error = m_crypto.Decrypt3(m_setup.securityFile, texts)) {
    Fatal(FormatId(kDecryptFailed, error));
    return EFileRead::Fatal;
  }
  // Both groups are required, since without them SetIdentity could not tell the account types
  // apart.
  if (texts.developerGroup.IsEmpty() || texts.analystGroup.IsEmpty()) {
    texts.Clear();
    Fatal(CStr::CStrFromId(kNoGroups));
    return EFileRead::Fatal;
  }
  if (texts.repositoryFolder.IsEmpty()) texts.repositoryFolder = m_user.Record().programFolder;
  SetIdentity(user, domain, texts.user, texts.domain, texts.developerGroup, texts.analystGroup, texts.repositoryFolder);
  return EFileRead::Read;
}

// Builds the new instance's environment from scratch: the listed variables of the caller, a fixed
// PATH, the account's own names and home, and the identity texts. False means that Fatal has
// already run.
bool CSecuredMode::BuildEnvironment(const accounts::UserEntry& account, std::vector<std::string>& environment) {
  environment.clear();
  // A passed variable that is too long is simply left out, whereas an entry added below that is
  // too long ends the start.
  for (const std::string& entry : platform::environment::Entries())
    if (IsPassedVariable(entry) && entry.size() + 1 < NSecuredMode::kMaxVariableChars) environment.push_back(entry);
  environment.push_back(std::string("PATH=") + platform::environment::kSystemPath);
  environment.push_back("HOME=" + account.home);
  environment.push_back("USER=" + account.name);
  environment.push_back("LOGNAME=" + account.name);
  SCurrentUser& record = m_user.Record();
  // Each entry is inserted at the front, so they end up in reverse: 6, 4, 5, 3, 2, 1, 0, ahead of
  // the other variables. Empty texts get no variable.
  for (int key : {0, 1, 2, 3, 5, 4, 6}) {
    const CStr& text = record.Text(key);
    if (!text.IsEmpty())
      environment.insert(environment.begin(), std::string(NSecuredMode::kVariableNames[key]) + "=" + text.ToUtf8());
  }
  // Counts one terminator for each entry and one for the whole block: "A=1" and "B=22" give 1 + 4
  // + 5 = 10.
  size_t total = 1;
  for (const std::string& entry : environment) {
    if (entry.size() + 1 > NSecuredMode::kMaxVariableChars) return Fatal(CStr::CStrFromId(kVariableTooLong));
    total += entry.size() + 1;
  }
  if (total > NSecuredMode::kMaxEnvironmentChars) return Fatal(CStr::CStrFromId(kEnvironmentTooLarge));
  return true;
}

// Repeats until the program has been started as the application account or Fatal has run. Each
// round reads the security file afresh, so credentials stored in one round are checked and used in
// the next. True means that the other instance was started.
bool CSecuredMode::RelaunchAsApplicationUser() {
  m_ended = false;
  for (;;) {
    SSecurityTexts texts;
    if (ReadUserSecurityFile(texts) == EFileRead::Fatal) return false;
    SCurrentUser& record = m_user.Record();
    // A file that is missing leaves the user empty; the check is skipped then and the question for
    // credentials follows.
    const NAccountCheck::EResult logon =
        texts.user.IsEmpty() ? NAccountCheck::EResult::WrongCredentials
                             : NAccountCheck::CheckWindowsCredentials(texts.domain, texts.user, texts.password);
    if (logon != NAccountCheck::EResult::Passed) {
      NSecret::Wipe(texts.password);
      const int32_t answer = Show(FormatId(kLogonQuestion, static_cast<int>(logon), texts.domain, texts.user), true);
      if (answer != SMessageReply::kYesOrOk) return Fatal(CStr());
      CStr user = texts.user;
      CStr domain = texts.domain;
      NSecret::CSecretText password;
      // The stored user, if there is one, is passed on and stays fixed in the prompt; only an
      // empty one can be typed.
      if (!ConfirmAndStoreApplicationCredentials(user, password.Text(), domain, nullptr)) return Fatal(CStr());
      continue;
    }
    RenewApplicationPasswordIfDue(texts.user, texts.password, texts.domain, texts.developerGroup, texts.analystGroup);
    // The renewal returns false both when nothing was due and when it failed, so m_ended is what
    // tells a fatal end apart.
    if (m_ended) return false;
    accounts::UserEntry account;
    int error = accounts::LookUpUser(texts.user.ToUtf8(), account) ? 0 : kAccountUnknown;
    std::vector<std::string> environment;
    if (error == 0) {
      if (!BuildEnvironment(account, environment)) return false;
      SLaunchRecord launch;
      launch.user = record.loggedInUser;
      launch.domain = record.loggedInDomain;
      launch.applicationUser = texts.user;
      launch.time = platform::clock::WallTime();
      // An empty handoff means that sealing failed. The program is not started then, because it
      // would take itself for a first instance.
      const std::string handoff = NLaunchRecord::Seal(m_crypto, launch);
      error = handoff.empty() ? EACCES : m_starter(m_setup.programPath, account, environment, handoff);
    }
    NSecret::Wipe(texts.password);
    if (error == 0) return true;
    if (error == kAccountUnknown) {
      // The account is unknown to this computer: ask for it again.
      record.applicationUser.Empty();
      record.applicationDomain.Empty();
      // Yes goes round again with the file as it is; No asks for an account, whose name can be
      // typed because it is passed in empty.
      if (Show(FormatId(kStartQuestion, error), true) == SMessageReply::kYesOrOk) continue;
      CStr user;
      CStr domain;
      NSecret::CSecretText password;
      if (!ConfirmAndStoreApplicationCredentials(user, password.Text(), domain, nullptr)) return Fatal(CStr());
      continue;
    }
    return Fatal(FormatId(kStartFailed, error, WindowsErrorText(error)));
  }
}

// Draws n characters from the alphabet; when the random source fails, the part already made is
// wiped and the result is false.
bool CSecuredMode::GenerateRandomPassword(size_t n, std::string& out) {
  NSecret::Wipe(out);
  constexpr size_t kAlphabetSize = sizeof kPasswordAlphabet - 1;
  // Bytes at or above the largest multiple of the alphabet's size are drawn again, so that every
  // character is equally likely.
  constexpr unsigned kLimit = 256 - 256 % kAlphabetSize;
  unsigned char byte = 0;
  while (out.size() < n) {
    if (platform::FillRandom(&byte, 1) != 0) {
      NSecret::Wipe(out);
      return false;
    }
    // With 89 characters kLimit is 256 - 78 = 178. Byte 100 gives index 11, the letter L, while
    // byte 200 is drawn again; without the limit the first 78 characters would come up more often
    // than the rest.
    if (byte < kLimit) out.push_back(kPasswordAlphabet[byte % kAlphabetSize]);
  }
  byte = 0;
  return true;
}

// Replaces the account's password with a random one when it is about to expire, and on success
// also hands the new one back in password. False covers "not due" as well as failure. A failure
// before the account is touched only shows a message and the old password stays in use; a failed
// change of the password itself is fatal.
bool CSecuredMode::RenewApplicationPasswordIfDue(const CStr& user, std::string& password, const CStr& domain,
                                                 const CStr& developerGroup, const CStr& analystGroup) {
  const accounts::PasswordExpiry expiry = accounts::ReadPasswordExpiry(user.ToUtf8());
  bool due = false;
  switch (expiry.kind) {
    case accounts::PasswordExpiry::Kind::Never: return false;
    case accounts::PasswordExpiry::Kind::At:
      // Due already when the expiry falls within the margin from now, so that the password is
      // changed while it still works.
      due = expiry.expiresAt < platform::clock::WallTime() + NSecuredMode::kRenewalMarginSeconds;
      break;
    // If the expiry cannot be read, PAM's account check decides, and the password is renewed only
    // when PAM demands a new one.
    case accounts::PasswordExpiry::Kind::Unreadable:
      due = platform::pam::CheckAccount(NAccountCheck::ServiceName(), user.ToUtf8()).result ==
            platform::pam::Result::NewPasswordRequired;
      break;
  }
  if (!due) return false;
  SSecurityTexts texts;
  if (!GenerateRandomPassword(NSecuredMode::kGeneratedPasswordLength, texts.password))
    return Fatal(FormatId(kRandomFailed, 0));
  texts.user = user;
  texts.domain = domain;
  texts.developerGroup = developerGroup;
  texts.analystGroup = analystGroup;
  texts.repositoryFolder = m_user.Record().repositoryFolder;
  // The new password is stored beside the file first and takes its place once the account has it; a
  // renewal cut short between the steps is settled by RecoverPendingRenewal on the next start.
  const std::string pending = PendingFile();
  // The observer may stop the renewal after a step by returning false. The files then stay as they
  // are at that point, as if the process had ended there.
  const auto goOn = [this](ERenewalStep step) { return !m_renewalObserver || m_renewalObserver(step); };
  if (int32_t error = m_crypto.Encrypt3(texts, pending)) {
    platform::File::Remove(pending);
    Show(FormatId(kRenewStoreFailed, error), false);
    return false;
  }
  if (!goOn(ERenewalStep::PendingWritten)) return false;
  const platform::pam::Outcome change =
      platform::pam::ChangePassword(NAccountCheck::ServiceName(), user.ToUtf8(), password, texts.password);
  if (change.result != platform::pam::Result::Ok) {
    // The account did not take the new password, so the pending file must not be left for a later
    // recovery.
    platform::File::Remove(pending);
    return Fatal(FormatId(kChangeFailed, user));
  }
  if (!goOn(ERenewalStep::PasswordChanged)) return false;
  // By now the account has the new password. If the rename fails, the pending file stays in place
  // as the stored copy, and RecoverPendingRenewal can still move it into place.
  if (int error = platform::File::Rename(pending, m_setup.securityFile)) {
    Show(FormatId(kRenewStoreFailed, error), false);
  }
  if (!goOn(ERenewalStep::FileReplaced)) return false;
  NSecret::Wipe(password);
  password = texts.password;
  Show(FormatId(kRenewedText, user), false);
  return true;
}

// Settles a renewal that stopped half-way. It runs before the security file is read, both at the
// start and in the daily check, so that the file read next holds the password the account really
// has.
void CSecuredMode::RecoverPendingRenewal() {
  const std::string pending = PendingFile();
  if (m_setup.securityFile.empty() || !CFileSpec(CStr::FromUtf8(pending)).FileExists()) return;
  SSecurityTexts texts;
  // The logon shows how far the renewal got. If the password was changed, the pending one works
  // and its file takes over; if the renewal stopped before the change, the logon fails, the
  // pending file is dropped and the security file keeps the old password.
  const bool taken = m_crypto.Decrypt3(pending, texts) == NCryptoLibrary::kOk && !texts.user.IsEmpty() &&
                     NAccountCheck::CheckWindowsCredentials(texts.domain, texts.user, texts.password) ==
                         NAccountCheck::EResult::Passed;
  if (!taken || platform::File::Rename(pending, m_setup.securityFile) != 0) platform::File::Remove(pending);
}

// Called by the renewal timer. Names and groups come from the identity record, while the current
// password is read from the security file each time, because the record does not supply it. An
// unreadable or missing file is reported but does not end the program.
void CSecuredMode::DailyPasswordCheck() {
  SCurrentUser& record = m_user.Record();
  RecoverPendingRenewal();
  if (SecurityFileExists()) {
    SSecurityTexts texts;
    if (int32_t error = m_crypto.Decrypt3(m_setup.securityFile, texts)) {
      Show(FormatId(kDailyDecryptFailed, error), false);
    } else {
      RenewApplicationPasswordIfDue(record.applicationUser, texts.password, record.applicationDomain,
                                    record.developerGroup, record.analystGroup);
    }
  } else {
    Show(FormatId(kFileMissingText, record.applicationUser), false);
  }
  // Restarted whichever branch ran, so a failed check is tried again after the next interval.
  m_renewalTimer.Start(NSecuredMode::kRenewalIntervalMs);
}

void CSecuredMode::SplitDomainUser(const CStr& name, CStr& domain, CStr& user) {
  const int slash = name.FindChar(u'\\');
  if (slash >= 0) {
    domain = name.Left(slash);
    user = name.Mid(slash + 1);
  } else {
    user = name;
    domain = Truncated(accounts::HostName(), NSecuredMode::kBufferSizes[NUserSecurity::kLoggedInDomain]);
  }
}

// Asks up to kMaxPrompts times and checks each answer. The user and domain change only on success,
// and the password is wiped on the other ways out. A user passed in is fixed, so the prompt can
// confirm that user and no other.
bool CSecuredMode::PromptAndCheckCredentials(CStr& user, std::string& password, CStr& domain, CWnd* parent) {
  const bool fixed = !user.IsEmpty();
  int32_t previousError = 0;
  for (int attempt = 0; attempt < NSecuredMode::kMaxPrompts; ++attempt) {
    CStr name = fixed && !domain.IsEmpty() ? FormatStr(CStr(u"%1%\\%2%"), domain, user) : user;
    NSecret::Wipe(password);
    // Cancelling ends the loop without the message for too many attempts.
    if (!m_prompt || !m_prompt(name, fixed, password, previousError, parent)) {
      NSecret::Wipe(password);
      return false;
    }
    CStr typedDomain;
    CStr typedUser;
    SplitDomainUser(name, typedDomain, typedUser);
    const NAccountCheck::EResult result = NAccountCheck::CheckWindowsCredentials(typedDomain, typedUser, password);
    if (result == NAccountCheck::EResult::Passed) {
      user = typedUser;
      domain = typedDomain;
      return true;
    }
    Show(FormatId(result == NAccountCheck::EResult::Locked ? kLockedText : kWrongCredentials, typedUser), false);
    // Handed to the next prompt, which shows the reason there.
    previousError = static_cast<int32_t>(result);
  }
  NSecret::Wipe(password);
  Show(CStr::CStrFromId(kFifthFailure), false);
  return false;
}

void CSecuredMode::ApplyAdministratorToFileSubsystem() {
  if (m_userTypeSetter) m_userTypeSetter(m_user.Record().accountType == NUserSecurity::kAdministrator ? 1 : 0);
}

// Works on copies, so the caller's names stay as they were. An empty user is refused at once,
// because the prompt would otherwise accept the credentials of whichever user was typed.
bool CSecuredMode::ConfirmUserCredentials(const CStr& user, const CStr& domain, CWnd* parent) {
  CStr name = user;
  CStr userDomain = domain;
  NSecret::CSecretText password;
  if (name.IsEmpty() || !PromptAndCheckCredentials(name, password.Text(), userDomain, parent)) return false;
  ApplyAdministratorToFileSubsystem();
  return true;
}

// Stores the confirmed account together with the groups and folder of the identity record, so
// SetIdentity has to have filled them. The result tells that the credentials were confirmed; a
// failure to store them is only shown. The password comes back wiped, while user and domain hold
// the confirmed names.
bool CSecuredMode::ConfirmAndStoreApplicationCredentials(CStr& user, std::string& password, CStr& domain,
                                                         CWnd* parent) {
  if (!PromptAndCheckCredentials(user, password, domain, parent)) return false;
  const SCurrentUser& record = m_user.Record();
  SSecurityTexts texts;
  texts.user = user;
  texts.password = password;
  texts.domain = domain;
  texts.developerGroup = record.developerGroup;
  texts.analystGroup = record.analystGroup;
  texts.repositoryFolder = record.repositoryFolder;
  NSecret::Wipe(password);
  if (int32_t error = m_crypto.Encrypt3(texts, m_setup.securityFile)) Show(FormatId(kStoreFailed, error), false);
  return true;
}

namespace {

// The mode keeps a reference to the user. Members are destroyed in reverse order, so the mode,
// declared last, goes first.
struct SInstalledSecuredMode {
  std::unique_ptr<CCurrentUser> ownUser;
  std::unique_ptr<CSecuredMode> mode;
};

SInstalledSecuredMode& Installed() {
  static SInstalledSecuredMode installed;
  return installed;
}

}  // namespace

// Sets up the mode for the program and runs its start. A CCurrentUser that is already installed is
// used again, and one is created here only if there is none. After a false result the new mode
// object stays installed and GetSecuredMode still returns it.
bool InstallSecuredMode(const std::string& programPath, CSecuredMode::LogOpener logOpener,
                        CSecuredMode::UserTypeSetter userTypeSetter) {
  SInstalledSecuredMode& installed = Installed();
  // The old mode is released first, since it may refer to the user object that is replaced below.
  installed.mode.reset();
  auto* user = dynamic_cast<CCurrentUser*>(CUserSecurity::Get());
  if (!user) {
    installed.ownUser = std::make_unique<CCurrentUser>();
    user = installed.ownUser.get();
  }
  installed.mode = std::make_unique<CSecuredMode>(*user, MakeSecuredModeSetup(programPath));
  // The callbacks have to be in place before InitUserSecurity, which calls the log opener.
  if (logOpener) installed.mode->SetLogOpener(std::move(logOpener));
  if (userTypeSetter) installed.mode->SetUserTypeSetter(std::move(userTypeSetter));
  if (!installed.mode->InitUserSecurity()) return false;
  installed.mode->CheckUserNamesPresent();
  return true;
}

// Null until InstallSecuredMode has created the mode and again after UninstallSecuredMode.
CSecuredMode* GetSecuredMode() { return Installed().mode.get(); }

void UninstallSecuredMode() {
  SInstalledSecuredMode& installed = Installed();
  // The mode goes before the user it refers to.
  installed.mode.reset();
  installed.ownUser.reset();
}
