/*
 * Fetches error texts and the user's login name from the C library.
 */
#include "platform/os/OsText.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace platform::os {

std::string ErrorText(int error) {
  // strerror_r makes up a text even for unknown numbers, so the symbolic name decides whether the
  // number exists.
  if (error < 0 || strerrorname_np(error) == nullptr) return {};
  return RuntimeErrorText(error);
}

std::string RuntimeErrorText(int error) {
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);  // GNU form: answers the text
}

std::string LoginName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may answer -1 for no fixed limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr)
    return found->pw_name;
  // Used when the account database has no entry for the effective user.
  const char* user = std::getenv("USER");
  return user != nullptr ? user : "";
}

}  // namespace platform::os
