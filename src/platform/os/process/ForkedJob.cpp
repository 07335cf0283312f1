#include "platform/os/process/ForkedJob.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::os {

namespace {

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The processes whose parent is this one, read from /proc (a zombie among them).
std::vector<pid_t> Children() {
  std::vector<pid_t> found;
  const pid_t self = ::getpid();
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(it->path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold anything, so the fields are read after its last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 4 >= line.size()) continue;
    const long parent = std::strtol(line.c_str() + close + 4, nullptr, 10);
    if (parent == self) found.push_back(static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10)));
  }
  return found;
}

// Ends every process the job left: as the subreaper of its tree this process is the parent of each one
// whose own parent ended (a new session or group escapes the group kill, not this). A reaped process's
// children are already given to this one, so the sweep goes on until none is left.
void EndOrphans() {
  for (std::vector<pid_t> children = Children(); !children.empty(); children = Children()) {
    // Until reaped here their pids name no other process.
    for (pid_t pid : children) ::kill(pid, SIGKILL);
    for (pid_t pid : children) {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
}

}  // namespace

SForkedJobEnd RunForkedJob(int channelFd, const SForkedJobSteps& steps, std::size_t answerLimit) {
  SForkedJobEnd end;
  int answer[2] = {-1, -1};
  if (::pipe2(answer, O_CLOEXEC) != 0) return end;
  const pid_t worker = ::getpid();
  // What the job starts and leaves behind becomes this process's child, and so is ended with the job.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
  if (steps.beforeFork) steps.beforeFork();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != worker) ::_exit(127);
    // Descriptor 3 becomes the answer pipe: the channel to the program is out of the child's reach.
    ::close(answer[0]);
    if (::dup2(answer[1], 3) < 0) ::_exit(127);
    if (answer[1] != 3) ::close(answer[1]);
    const std::string bytes = steps.child ? steps.child() : std::string();
    WriteAll(3, bytes);
    ::_exit(0);
  }
  if (steps.afterForkParent) steps.afterForkParent();
  ::close(answer[1]);
  if (pid < 0) {
    ::close(answer[0]);
    return end;
  }
  ::setpgid(pid, pid);
  end.started = true;
  const int child = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  int answerFd = answer[0];
  auto killGroup = [&] {
    // The child is not reaped yet: its pid names its group and nothing else.
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  };
  // Reads what the pipe holds; false at its end.
  auto readAnswer = [&] {
    char buffer[65536];
    const ssize_t n = ::read(answerFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    const std::size_t room = end.answer.size() < answerLimit ? answerLimit - end.answer.size() : 0;
    if (static_cast<std::size_t>(n) > room) end.answerCut = true;
    end.answer.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    return true;
  };
  auto closeAnswer = [&] {
    if (answerFd >= 0) ::close(answerFd);
    answerFd = -1;
  };
  for (;;) {
    siginfo_t info = {};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
    pollfd fds[3] = {{answerFd, POLLIN, 0}, {end.cancelled ? -1 : channelFd, POLLIN, 0}, {child, POLLIN, 0}};
    // Without a process descriptor the child's end is looked for every 20 ms.
    const int ready = ::poll(fds, 3, child >= 0 ? -1 : 20);
    if (ready < 0 && errno != EINTR) {
      killGroup();
      break;
    }
    if (answerFd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !readAnswer()) closeAnswer();
    if (!end.cancelled && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      // The frame stays for the worker's loop to take.
      char probe[4];
      if (::recv(channelFd, probe, sizeof probe, MSG_DONTWAIT | MSG_PEEK) == 0) end.channelClosed = true;
      end.cancelled = true;
      killGroup();
    }
  }
  // Whatever the job started in its group ends with it; then the rest of the answer is read.
  killGroup();
  while (answerFd >= 0) {
    pollfd entry = {answerFd, POLLIN, 0};
    if (::poll(&entry, 1, 1000) <= 0 || !readAnswer()) closeAnswer();
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (child >= 0) ::close(child);
  EndOrphans();
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

void MakeUndumpable() { ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

}  // namespace platform::os
