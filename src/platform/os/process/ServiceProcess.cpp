/*
 * Starts a helper program with fork and execve and exchanges length-prefixed messages with it.
 * Start prepares the socket pair, output pipe and argument arrays, forks, and stores the pid and
 * this side's descriptors only after the fork has succeeded; Kill, Ended and Stop work on that
 * state. Once reaped_ is set the pid may belong to another process, so no signal goes to it any
 * more. WriteFrame and CFrameReader are the two halves of the frame format, and the caller feeds
 * the reader with bytes it has read.
 */
#include "platform/os/process/ServiceProcess.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::os {

namespace {

// Descriptors above the three standard ones and descriptor 3, so that the child's moves cannot clobber
// each other.
constexpr int kHighFd = 10;

// Takes over fd: the original is closed even when the duplication fails, and a negative fd passes
// through as -1, so Start can test all its descriptors in one place.
int MoveHigh(int fd) {
  if (fd < 0) return -1;
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kHighFd);
  ::close(fd);
  return high;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

CServiceProcess::~CServiceProcess() { Stop(); }

bool CServiceProcess::Start(const std::vector<std::string>& argv, const SServiceOptions& options) {
  Stop();
  if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return false;
  // Everything the child needs is made before the fork: after it only system calls run.
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  // These pointers refer into args, which must stay unchanged until the child has called execve.
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  std::vector<std::string> entries = options.environment;
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);

  int sockets[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return false;
  int pipeFds[2] = {-1, -1};
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    ::close(sockets[0]);
    ::close(sockets[1]);
    return false;
  }
  int mine = MoveHigh(sockets[0]);
  int theirs = MoveHigh(sockets[1]);
  int outRead = MoveHigh(pipeFds[0]);
  int outWrite = MoveHigh(pipeFds[1]);
  int null = MoveHigh(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const pid_t parent = ::getpid();
  const char* folder = options.workingFolder.empty() ? nullptr : options.workingFolder.c_str();
  const rlim_t limit = options.addressSpaceLimit;

  // A missing descriptor is treated like a failed fork, so both leave through the same cleanup
  // below.
  const pid_t pid = (mine < 0 || theirs < 0 || outRead < 0 || outWrite < 0 || null < 0) ? -1 : ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    // Killed with this process, also when it ended before the request took hold.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    // No capability survives the exec, also for root: the helper cannot trace or read this process.
    for (int capability = 0; capability <= 63; ++capability) ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (limit > 0) {
      const rlimit space = {limit, limit};
      ::setrlimit(RLIMIT_AS, &space);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // dup2 clears close-on-exec on the copy, which is why descriptors 0 to 3 outlive execve.
    if (::dup2(null, 0) < 0 || ::dup2(outWrite, 1) < 0 || ::dup2(outWrite, 2) < 0 || ::dup2(theirs, 3) < 0)
      ::_exit(127);
    ::close_range(4, ~0u, 0);
    if (folder && ::chdir(folder) != 0) ::_exit(127);
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  // While this process held its own copies of the child's ends, reads on the socket and the pipe
  // would not come to an end when the helper does.
  CloseFd(theirs);
  CloseFd(outWrite);
  CloseFd(null);
  if (pid < 0) {
    CloseFd(mine);
    CloseFd(outRead);
    return false;
  }
  // The child's own call may come later; either makes the group.
  ::setpgid(pid, pid);
  pid_ = pid;
  socket_ = mine;
  output_ = outRead;
  reaped_ = false;
  exitCode_ = -1;
  signal_ = 0;
  // True means that the fork succeeded. A failed chdir or execve shows later, as exit code 127
  // once Ended has reaped the child.
  return true;
}

void CServiceProcess::Kill() {
  // Until it is reaped its pid, and so its group, names no other process.
  if (pid_ > 0 && !reaped_) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
  }
}

bool CServiceProcess::Ended(bool wait) {
  if (pid_ <= 0 || reaped_) return true;
  int status = 0;
  pid_t ended = 0;
  do {
    ended = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (ended < 0 && errno == EINTR);
  if (ended == 0) return false;
  // Also set when waitpid fails, for example because the child was already collected elsewhere;
  // exitCode_ then stays -1 and signal_ 0.
  reaped_ = true;
  if (ended == pid_) {
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
  }
  return true;
}

void CServiceProcess::Stop() {
  if (pid_ > 0) {
    Kill();
    Ended(true);
  }
  // exitCode_ and signal_ are left alone, so how the helper ended can be read until the next
  // Start.
  pid_ = -1;
  CloseFd(socket_);
  CloseFd(output_);
}

void CServiceProcess::Stop(int graceMs) {
  CloseFd(socket_);
  if (pid_ > 0 && !reaped_) {
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    // The process descriptor turns readable when the helper ends, which cuts the wait short
    // without reaping it. If none can be opened there is no grace period, and Stop kills at once.
    if (pidFd >= 0) {
      pollfd entry = {pidFd, POLLIN, 0};
      while (::poll(&entry, 1, graceMs) < 0 && errno == EINTR) {
      }
      ::close(pidFd);
    }
  }
  Stop();
}

bool WriteFrame(int fd, std::string_view bytes) {
  if (bytes.size() > 0xFFFFFFFFu) return false;
  const auto length = static_cast<std::uint32_t>(bytes.size());
  std::string frame;
  frame.reserve(4 + bytes.size());
  // Lowest byte first: a length of 300 (0x12C) goes out as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) frame.push_back(static_cast<char>((length >> (8 * i)) & 0xFFu));
  frame.append(bytes);
  std::size_t done = 0;
  while (done < frame.size()) {
    ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    // send accepts only sockets; write lets the same function serve a pipe or a file.
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, frame.data() + done, frame.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The limit is tested as soon as the four length bytes are in, before the body piles up: with a
// limit of 100, the bytes 2C 01 00 00 (300) fail the reader for good.
bool CFrameReader::Add(std::string_view bytes) {
  if (failed_) return false;
  buffer_.append(bytes);
  if (buffer_.size() >= 4) {
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
      length = (length << 8) | static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]);
    if (length > limit_) {
      failed_ = true;
      buffer_.clear();
      return false;
    }
  }
  return true;
}

bool CFrameReader::Next(std::string& frame) {
  if (failed_ || buffer_.size() < 4) return false;
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i)
    length = (length << 8) | static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]);
  // A length of 0 is a whole frame: with four bytes held, 0 < 0 is false and an empty frame is
  // handed out.
  if (buffer_.size() - 4 < length) return false;
  frame.assign(buffer_, 4, length);
  buffer_.erase(0, 4 + static_cast<std::size_t>(length));
  // The next frame's length is checked as soon as it is there.
  Add({});
  // If this check fails, the frame already taken is still delivered; the next call answers false.
  return true;
}

EWaitResult WaitReadable(int fd, int timeoutMs) {
  pollfd entry = {fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return EWaitResult::Failed;
    // A hang-up or an error on the descriptor also counts as Readable, and the read that follows
    // reports it.
    return ready == 0 ? EWaitResult::TimedOut : EWaitResult::Readable;
  }
}

bool ReadAvailable(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
}

}  // namespace platform::os
