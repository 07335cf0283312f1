/*
 * Runs a child with its standard output on a pipe, reads that pipe to its end and only then reaps
 * the child, so that long output cannot block it. Standard error is not captured, and the exit
 * status is dropped.
 */
#include "common/RunProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

std::string RunProgram(const std::vector<std::string>& args) {
  if (args.empty()) return "<spawn failed>";
  int fds[2];
  if (pipe(fds) != 0) return "<pipe failed>";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed, or the read loop below would never see the end of the
  // output.
  close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  if (rc != 0) return "<spawn failed>";
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

}  // namespace testsupport
