// The account check of the secured mode: whether a user name, domain and password are valid credentials
// of an account of this computer that may sign in, through PAM's authentication and account checks,
// and the diagnostics file "auth.log" of its failures.
#pragma once

#include <string>

#include "foundation/text/Str.h"

namespace NAccountCheck {

inline constexpr uint32_t kRefusedTextId = 3715;
inline constexpr uint32_t kGuestTextId = 3716;
inline constexpr uint32_t kDomainTextId = 3710;
// "auth.log" is emptied before an entry once it is longer than this.
inline constexpr uint64_t kAuthLogLimit = 50000;

enum class EResult { Passed, WrongCredentials, Locked, Unavailable };

// The PAM service the checks use ("aldrane" unless set).
void SetServiceName(const std::string& service);
const std::string& ServiceName();
// The folder of "auth.log" (the program's private state folder unless set).
void SetAuthLogFolder(const std::string& folder);
std::string AuthLogPath();

// Checks the credentials once. The domain must be empty or this computer's name; the account must
// not be the guest ("nobody"). Every failure leaves an entry in "auth.log".
EResult CheckWindowsCredentials(const CStr& domain, const CStr& user, const std::string& password);
// True when PAM's account checks refuse the user.
bool IsAccountLocked(const CStr& user, const CStr& domain);

// Appends "<local time as ctime gives it>  <text>" and a line break to "auth.log" (mode 0600).
void WriteAuthLog(const CStr& text);

}  // namespace NAccountCheck
