/*
 * Spawns a helper program with both output streams on pipes, gathers what it prints and collects
 * its exit status, all on the calling thread. RunChildProcess builds the argument and environment
 * arrays, opens the pipes, spawns, then polls the read ends until both streams end or time runs
 * out, and waits for the process after that. Reading comes before waiting because a child that
 * fills a pipe nobody empties would block and never exit. One deadline, taken just after the
 * spawn, covers both phases.
 */
#include "platform/os/process/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/process/Environment.h"

namespace platform::os {

namespace {

// Owns both ends of a pipe. An end of -1 is closed, so closing twice does nothing and an early
// return of RunChildProcess frees what was opened.
struct SPipe {
  int read = -1;
  int write = -1;
  bool Open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void CloseRead() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  ~SPipe() {
    CloseRead();
    CloseWrite();
  }
};

// A later entry wins. The name is compared together with its '=', so "PATH=x" replaces "PATH=/bin"
// but leaves "PATHS=y" alone.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> entries = environment::HelperEntries();
  for (const std::string& entry : extra) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(entries, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    entries.push_back(entry);
  }
  return entries;
}

// Reads what is there into the text (up to the limit); false at the stream's end.
bool Drain(int fd, std::string& text, std::size_t limit) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  // An interrupted read is not the stream's end: true sends the caller back to poll. Other errors
  // count as the end.
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  // With a limit of 10 and 8 bytes held, a read of 5 keeps 2 and drops 3. Reading goes on past the
  // limit so that the child does not block on a full pipe.
  const std::size_t room = text.size() < limit ? limit - text.size() : 0;
  text.append(buffer, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
  return true;
}

}  // namespace

SChildResult RunChildProcess(const std::vector<std::string>& argv, const SChildOptions& options) {
  SChildResult result;
  if (argv.empty()) return result;
  std::vector<std::string> args = argv;
  args[0] = environment::SystemProgram(args[0]);
  if (args[0].empty()) return result;
  // The pointers refer to the strings in args, which must stay unchanged until the spawn has
  // returned; the same holds for envp and entries.
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  std::vector<std::string> entries = MergedEnvironment(options.environment);
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);

  SPipe out;
  SPipe err;
  if (!out.Open() || !err.Open()) return result;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  ::posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  // The program's own descriptors (windows, sockets, files) stay out of the helper.
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!options.workingFolder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
  // Its own process group, so that a time-out ends the helpers it started too.
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  ::posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  // While the parent holds a write end open, the read end never reports the end of the stream and
  // the loop below could not finish.
  out.CloseWrite();
  err.CloseWrite();
  if (spawned != 0) return result;
  result.started = true;

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.timeLimitMs);
  bool outOpen = true;
  bool errOpen = true;
  while (outOpen || errOpen) {
    int wait = -1;
    if (options.timeLimitMs > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        result.timedOut = true;
        break;
      }
      wait = static_cast<int>(left);
    }
    // poll ignores a negative descriptor, so a stream that has ended no longer wakes the loop.
    pollfd fds[2] = {{outOpen ? out.read : -1, POLLIN, 0}, {errOpen ? err.read : -1, POLLIN, 0}};
    const int ready = ::poll(fds, 2, wait);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
      outOpen = Drain(out.read, result.output, options.streamLimit);
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
      errOpen = Drain(err.read, result.errors, options.streamLimit);
  }
  int status = 0;
  // A program that closed both streams may still run: it keeps its time limit.
  while (!result.timedOut && options.timeLimitMs > 0) {
    // waitpid has no time-out of its own, so the state is asked for without blocking, with a short
    // sleep between tries.
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    if (Clock::now() >= deadline) {
      result.timedOut = true;
      break;
    }
    ::usleep(2000);
  }
  // The negative number addresses the whole group, whose id equals pid. The process has not been
  // reaped yet, so the number still belongs to it.
  if (result.timedOut) ::kill(-pid, SIGKILL);
  if (result.timedOut || options.timeLimitMs <= 0 || !WIFEXITED(status))
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  // A program that exits just before the kill arrives may have left a real exit code; a time-out
  // still reports -1.
  if (result.timedOut) result.exitCode = -1;
  return result;
}

}  // namespace platform::os
