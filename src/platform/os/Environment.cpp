/*
 * Reads the process environment and copies the values into strings, so that results do not change
 * when the environment does. An unset variable and an empty one both give an empty string.
 */
#include "platform/os/Environment.h"

#include <cstdlib>

#include <unistd.h>

namespace platform::environment {

std::string Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::string(value) : std::string();
}

std::vector<std::string> Entries() {
  std::vector<std::string> entries;
  for (char** entry = ::environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

}  // namespace platform::environment
