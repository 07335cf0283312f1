/*
 * Runs password checks, account checks and password changes, each as one short PAM transaction.
 * The public functions put their passwords into an Answers list and give Run the PAM steps to
 * perform. While those steps run, PAM calls Converse, which takes its replies from the list. The
 * final PAM code goes through Classify into the Outcome. Answers holds pointers to the caller's
 * strings, so these must live until the call returns.
 */
#include "platform/os/accounts/Pam.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <security/pam_appl.h>

namespace platform::pam {

namespace {

// The hidden answers of one call, given out in order; the last one repeats.
struct Answers {
  std::vector<const std::string*> texts;
  size_t next = 0;
};

// PAM's side releases the replies with free, so the copy has to come from the C allocator; the
// extra zeroed byte ends the text.
char* CopyAnswer(const std::string& text) {
  char* copy = static_cast<char*>(std::calloc(text.size() + 1, 1));
  if (copy != nullptr) std::memcpy(copy, text.data(), text.size());
  return copy;
}

int Converse(int count, const pam_message** messages, pam_response** responses, void* data) {
  if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  auto* answers = static_cast<Answers*>(data);
  auto* replies = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
  if (replies == nullptr) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    int style = messages[i]->msg_style;
    // Informational and error messages need no answer and keep the zeroed reply that calloc gave
    // them.
    if (style != PAM_PROMPT_ECHO_OFF && style != PAM_PROMPT_ECHO_ON) continue;
    if (answers->texts.empty()) continue;
    // With the texts old, new, new the index runs 0, 1, 2 and then stays at 2, so further prompts
    // get the new password again.
    size_t index = std::min(answers->next, answers->texts.size() - 1);
    ++answers->next;
    replies[i].resp = CopyAnswer(*answers->texts[index]);
    if (replies[i].resp == nullptr) {
      // Replies that were skipped are null, which free accepts. On an error PAM does not take the
      // array over, so it is released here.
      for (int j = 0; j <= i; ++j) std::free(replies[j].resp);
      std::free(replies);
      return PAM_BUF_ERR;
    }
  }
  *responses = replies;
  return PAM_SUCCESS;
}

Result Classify(int code) {
  switch (code) {
    case PAM_SUCCESS: return Result::Ok;
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_CRED_INSUFFICIENT: return Result::WrongCredentials;
    case PAM_ACCT_EXPIRED:
    case PAM_PERM_DENIED:
    case PAM_MAXTRIES:
    case PAM_AUTHTOK_EXPIRED: return Result::AccountLocked;
    case PAM_NEW_AUTHTOK_REQD: return Result::NewPasswordRequired;
    case PAM_AUTHINFO_UNAVAIL:
    case PAM_SYSTEM_ERR:
    case PAM_OPEN_ERR:
    case PAM_SYMBOL_ERR:
    case PAM_SERVICE_ERR:
    case PAM_ABORT: return Result::Unavailable;
    default: return Result::Failed;
  }
}

// Runs the steps in one PAM transaction with the answers.
template <typename Steps>
Outcome Run(const std::string& service, const std::string& user, Answers& answers, Steps steps) {
  Outcome outcome;
  if (service.empty() || user.empty()) {
    outcome.result = Result::WrongCredentials;
    outcome.code = PAM_USER_UNKNOWN;
    return outcome;
  }
  pam_conv conversation{&Converse, &answers};
  pam_handle_t* handle = nullptr;
  int code = ::pam_start(service.c_str(), user.c_str(), &conversation, &handle);
  if (code == PAM_SUCCESS) code = steps(handle);
  outcome.code = code;
  outcome.result = Classify(code);
  // The text is fetched and copied before pam_end, after which the handle may not be used.
  const char* text = handle != nullptr ? ::pam_strerror(handle, code) : nullptr;
  outcome.text = text != nullptr ? text : "";
  if (handle != nullptr) ::pam_end(handle, code);
  return outcome;
}

}  // namespace

Outcome CheckCredentials(const std::string& service, const std::string& user, const std::string& password) {
  Answers answers{{&password}};
  return Run(service, user, answers, [](pam_handle_t* handle) {
    int code = ::pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    // The account checks run only after the password was accepted, so their verdict on the account
    // is not reported for a wrong password.
    return code == PAM_SUCCESS ? ::pam_acct_mgmt(handle, PAM_SILENT) : code;
  });
}

Outcome CheckAccount(const std::string& service, const std::string& user) {
  Answers answers;
  return Run(service, user, answers, [](pam_handle_t* handle) { return ::pam_acct_mgmt(handle, PAM_SILENT); });
}

Outcome ChangePassword(const std::string& service, const std::string& user, const std::string& oldPassword,
                       const std::string& newPassword) {
  // The new password is listed twice because modules commonly ask for it again as confirmation.
  Answers answers{{&oldPassword, &newPassword, &newPassword}};
  return Run(service, user, answers, [](pam_handle_t* handle) { return ::pam_chauthtok(handle, PAM_SILENT); });
}

}  // namespace platform::pam
