/*
 * Checks a name and password against the accounts of this computer through PAM and turns the
 * outcome into an EResult. CheckWindowsCredentials first rejects foreign domains, then asks PAM,
 * then rejects the guest account, and each of these rejections is written with WriteAuthLog. The
 * service name and the log folder are function-local statics shared by the functions here, so a
 * setter takes effect from the next call on.
 */
#include "security/accounts/AccountCheck.h"

#include <ctime>

#include "foundation/text/Format.h"
#include "platform/os/accounts/Accounts.h"
#include "platform/os/accounts/Pam.h"
#include "platform/os/Clock.h"
#include "platform/os/files/PrivateFile.h"

namespace NAccountCheck {

namespace {

constexpr char kProgramName[] = "aldrane";
constexpr char kGuestName[] = "nobody";
constexpr uint32_t kGuestUid = 65534;

std::string& Service() {
  static std::string service = kProgramName;
  return service;
}

std::string& LogFolder() {
  static std::string folder;
  return folder;
}

bool IsThisComputer(const CStr& domain) {
  return domain.IsEmpty() || domain.ToUtf8() == platform::accounts::HostName();
}

// The name is compared first; the uid lookup then catches another name for the guest's uid. A user
// the lookup does not find is not a guest.
bool IsGuest(const std::string& user) {
  platform::accounts::UserEntry entry;
  return user == kGuestName || (platform::accounts::LookUpUser(user, entry) && entry.uid == kGuestUid);
}

}  // namespace

void SetServiceName(const std::string& service) { Service() = service; }
const std::string& ServiceName() { return Service(); }

void SetAuthLogFolder(const std::string& folder) { LogFolder() = folder; }

std::string AuthLogPath() {
  std::string folder = LogFolder().empty() ? platform::privatefile::StateFolder(kProgramName) : LogFolder();
  return folder.empty() ? std::string() : folder + "/auth.log";
}

EResult CheckWindowsCredentials(const CStr& domain, const CStr& user, const std::string& password) {
  if (!IsThisComputer(domain)) {
    WriteAuthLog(FormatId(kDomainTextId, domain));
    return EResult::WrongCredentials;
  }
  platform::pam::Outcome outcome = platform::pam::CheckCredentials(Service(), user.ToUtf8(), password);
  // NewPasswordRequired passes too: the account only needs a new password, which
  // RenewApplicationPasswordIfDue can set after the logon.
  if (outcome.result != platform::pam::Result::Ok && outcome.result != platform::pam::Result::NewPasswordRequired) {
    WriteAuthLog(FormatStr(CStr::CStrFromId(kRefusedTextId), CStr::FromUtf8(std::to_string(outcome.code)),
                           CStr::FromUtf8(outcome.text)));
    switch (outcome.result) {
      case platform::pam::Result::AccountLocked: return EResult::Locked;
      case platform::pam::Result::Unavailable:
      case platform::pam::Result::Failed: return EResult::Unavailable;
      default: return EResult::WrongCredentials;
    }
  }
  if (IsGuest(user.ToUtf8())) {
    WriteAuthLog(CStr::CStrFromId(kGuestTextId));
    return EResult::WrongCredentials;
  }
  return EResult::Passed;
}

bool IsAccountLocked(const CStr& user, const CStr& domain) {
  if (!IsThisComputer(domain)) return false;
  return platform::pam::CheckAccount(Service(), user.ToUtf8()).result == platform::pam::Result::AccountLocked;
}

void WriteAuthLog(const CStr& text) {
  std::string path = AuthLogPath();
  // Without a folder the entry is dropped silently, so the result of a check does not depend on
  // the log.
  if (path.empty()) return;
  std::tm fields{};
  std::string stamp;
  // If the local time cannot be had, the entry gets an empty stamp. The line break in the format
  // puts the text on the line below the time.
  if (platform::clock::LocalTime(platform::clock::WallTime(), fields))
    stamp = CStr(platform::clock::FormatFields(fields, "%a %b %e %H:%M:%S %Y\n")).ToUtf8();
  platform::privatefile::AppendCapped(path, stamp + "  " + text.ToUtf8() + "\n", kAuthLogLimit);
}

}  // namespace NAccountCheck
