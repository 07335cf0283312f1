#include "platform/os/process/ShellOpen.h"

#include <cctype>
#include <cerrno>
#include <mutex>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/process/Environment.h"

namespace platform::os {

namespace {

struct Openers {
  std::mutex mutex;
  std::vector<std::string> command;
  std::vector<pid_t> running;
};

Openers& State() {
  static Openers openers;
  return openers;
}

// "https://x", "mailto:a@b", "file:///x": a scheme of two or more characters before the colon (a single
// letter would be a drive).
bool IsAddress(const std::string& target) {
  const std::size_t colon = target.find(':');
  if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(target[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(target[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Takes in the openers that have ended (the caller holds the mutex).
void Reap(Openers& o) {
  std::erase_if(o.running, [](pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace

int ShellOpen(const std::string& target) {
  if (target.empty()) return kShellFileNotFound;
  std::string argument = target;
  if (!IsAddress(target)) {
    if (!Exists(target)) {
      const std::size_t slash = target.rfind('/');
      const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
      return Exists(folder) ? kShellFileNotFound : kShellPathNotFound;
    }
    // A name that starts with "-" would be read as an option.
    if (argument.front() == '-') argument = "./" + argument;
  }

  Openers& o = State();
  std::lock_guard<std::mutex> lock(o.mutex);
  Reap(o);
  std::vector<std::string> args = o.command.empty() ? std::vector<std::string>{"xdg-open"} : o.command;
  // The opener comes from the system folders and runs with their PATH, whatever the caller's PATH says.
  args[0] = environment::SystemProgram(args[0]);
  if (args[0].empty()) return kShellNoAssociation;
  args.push_back(argument);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> entries = environment::HelperEntries();
  std::vector<char*> envp;
  envp.reserve(entries.size() + 1);
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return kShellNoAssociation;
  o.running.push_back(pid);
  return kShellStarted;
}

void SetShellOpener(std::vector<std::string> command) {
  Openers& o = State();
  std::lock_guard<std::mutex> lock(o.mutex);
  o.command = std::move(command);
}

std::size_t WaitForShellOpeners() {
  Openers& o = State();
  std::lock_guard<std::mutex> lock(o.mutex);
  const std::size_t n = o.running.size();
  for (pid_t pid : o.running) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  o.running.clear();
  return n;
}

}  // namespace platform::os
