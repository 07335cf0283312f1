// Credentials and password changes through PAM, for one service name. The conversation answers the
// module's prompts from the given passwords only, in order; nothing is shown.
#pragma once

#include <string>

namespace platform::pam {

// PAM's results as this layer reports them.
enum class Result {
  Ok,
  WrongCredentials,     // unknown user or wrong password
  AccountLocked,        // refused by the account checks, expired or locked
  NewPasswordRequired,  // valid, but the password must be changed now
  Unavailable,          // PAM or its configuration could not be used
  Failed,               // any other failure
};

struct Outcome {
  Result result = Result::Failed;
  int code = 0;      // PAM's own result code
  std::string text;  // PAM's text of the code
};

// Authenticates the user with the password, then runs the account checks.
Outcome CheckCredentials(const std::string& service, const std::string& user, const std::string& password);
// Runs the account checks alone.
Outcome CheckAccount(const std::string& service, const std::string& user);
// Changes the user's password from the old to the new one.
Outcome ChangePassword(const std::string& service, const std::string& user, const std::string& oldPassword,
                       const std::string& newPassword);

}  // namespace platform::pam
