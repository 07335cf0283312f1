// Texts that come from the operating system: error-number texts and the login name of the process's user.
#pragma once

#include <string>

namespace platform::os {

// The system's text of an errno number (UTF-8); empty when the system knows no such number.
std::string ErrorText(int error);
// The C run-time's text of an error number, also for unknown numbers ("Unknown error 1234").
std::string RuntimeErrorText(int error);
// The login name of the effective user (UTF-8); empty when it cannot be found.
std::string LoginName();

}  // namespace platform::os
