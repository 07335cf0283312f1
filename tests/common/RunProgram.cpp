#include "common/RunProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ProgramResult RunProgram(const std::vector<std::string>& args) {
  ProgramResult result;
  if (args.empty()) return result;
  int fds[2];
  if (::pipe(fds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  if (rc != 0) return result;
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

std::string MissingPythonModules(const std::vector<std::string>& modules) {
  if (::access(kSystemPython, X_OK) != 0) return std::string(kSystemPython) + " is missing (package python3)";
  std::string missing;
  for (const std::string& module : modules) {
    if (RunProgram({kSystemPython, "-c", "import " + module}).exitCode != 0)
      missing += (missing.empty() ? "" : ", ") + module;
  }
  if (missing.empty()) return {};
  return kSystemPython + std::string(" lacks the module(s) ") + missing + " (tools/install-deps.sh installs them)";
}

}  // namespace testsupport
