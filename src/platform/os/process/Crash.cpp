/*
 * Supplies the low-level steps for having a separate process write a crash dump. The folder,
 * shared block, events and writer are set up while the program runs normally; the ends made by
 * CreateEvent meet the descriptor range that StartDumpWriter demands. When a fatal signal arrives,
 * the handler fills a record on its own stack and passes it to the installed callback, and the
 * process ends if that returns. EnterFatalSection lets a single thread go on with the fatal work,
 * keeping its id in a file-level atomic.
 */
#include "platform/os/process/Crash.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/os/files/PrivateFile.h"

extern char** environ;

namespace platform::crash {

namespace {

// Descriptors handed to the writer are first moved to this number or above, so that placing them
// at kWriterRequestFd and kWriterDoneFd in the writer cannot overwrite one with the other.
constexpr int kFirstHighFd = 10;

// Makes one level only, so the parent must exist. EEXIST covers another process making the folder
// after the stat; it does not tell what is there, which the caller's open settles.
bool MakeFolder(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Takes over fd and closes it even when the duplication fails, which gives -1. The duplicate gets
// the lowest free number from kFirstHighFd up: 4 becomes 10 when 10 is free.
int MoveHigh(int fd) {
  int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstHighFd);
  ::close(fd);
  return high;
}

void FillFromContext(SFaultRecord& record, const ucontext_t* context) {
  if (context == nullptr) return;
#if defined(__x86_64__)
  const auto& regs = context->uc_mcontext.gregs;
  record.instructionPointer = static_cast<uint64_t>(regs[REG_RIP]);
  record.stackPointer = static_cast<uint64_t>(regs[REG_RSP]);
  record.framePointer = static_cast<uint64_t>(regs[REG_RBP]);
  static_assert(NGREG <= SFaultRecord::kMaxRegisters);
  record.registerCount = NGREG;
  for (int i = 0; i < NGREG; ++i) record.registers[i] = static_cast<uint64_t>(regs[i]);
#elif defined(__aarch64__)
  const auto& mc = context->uc_mcontext;
  record.instructionPointer = mc.pc;
  record.stackPointer = mc.sp;
  record.framePointer = mc.regs[29];
  // These are x0 to x30; the stack pointer and program counter have only their own fields.
  record.registerCount = 31;
  for (int i = 0; i < 31; ++i) record.registers[i] = mc.regs[i];
#else
  (void)record;
#endif
}

void StartRecord(SFaultRecord& record, EFaultKind kind) {
  // Fields that are not filled later read as 0, and no old stack contents remain in the record.
  std::memset(&record, 0, sizeof record);
  record.marker = SFaultRecord::kMarker;
  record.size = sizeof record;
  record.kind = kind;
  record.threadId = CurrentThreadId();
}

// The fatal signals and what was in place before them.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFaultSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];
// Entry i belongs to kFaultSignals[i] and is meaningful only while g_installed is true.
struct sigaction g_previous[kFaultSignalCount];
bool g_installed = false;
std::atomic<FaultCallback> g_callback{nullptr};
// After a stack overflow the failing thread has no room left for a handler, so it runs here
// instead. sigaltstack applies to the calling thread alone; other threads do not get this buffer.
alignas(16) char g_alternateStack[64 * 1024];

// The id of the thread that entered the fatal section, 0 while there is none. It is not reset, so
// the section is entered once per process.
std::atomic<unsigned> g_fatalOwner{0};
// An atomic built on a lock could hang in a signal handler that interrupted the lock's holder, so
// such a platform fails to compile.
static_assert(std::atomic<unsigned>::is_always_lock_free);
static_assert(std::atomic<FaultCallback>::is_always_lock_free);

// Ends the process even when the callback is missing or returns, since returning from the handler
// would run the faulting instruction again.
void OnFaultSignal(int signal, siginfo_t* info, void* context) {
  SFaultRecord record;
  StartRecord(record, kFaultSignal);
  record.signal = signal;
  if (info != nullptr) {
    record.code = info->si_code;
    // SIGABRT is sent by software and carries no fault address; the field keeps its 0.
    if (signal != SIGABRT) record.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
  }
  FillFromContext(record, static_cast<const ucontext_t*>(context));
  FaultCallback callback = g_callback.load();
  if (callback != nullptr) callback(record);
  ::_exit(1);
}

}  // namespace

std::string PrivateDumpFolder(const std::string& programName) {
  const std::string base = privatefile::StateFolder(programName);
  if (base.empty()) return {};
  std::string folder = base + "/dumps";
  if (!MakeFolder(folder)) return {};
  // The checks below use the opened descriptor, not the path, so they and the mode change apply to
  // the same folder even if the path is swapped meanwhile.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st;
  // A mode of 0755 is changed to 0700; a folder that already has 0700 needs no call. A folder of
  // another user is refused.
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            ((st.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0);
  ::close(fd);
  return ok ? folder : std::string();
}

bool CreateSharedBlock(const std::string& path, SSharedBlock& block) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st;
  // Truncating at open and then growing to kBlockSize makes the block start as zeros. The size
  // must be set before the mapping is used, because touching pages past the file's end raises
  // SIGBUS.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      ((st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) ||
      ::ftruncate(fd, static_cast<off_t>(kBlockSize)) != 0) {
    ::close(fd);
    return false;
  }
  void* view = ::mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (view == MAP_FAILED) {
    ::close(fd);
    return false;
  }
  // The block now owns the mapping and the descriptor until ReleaseSharedBlock; on failure it is
  // left as it was passed in.
  block.view = view;
  block.file = fd;
  return true;
}

void ReleaseSharedBlock(SSharedBlock& block) {
  if (block.view != nullptr) ::munmap(block.view, kBlockSize);
  block.view = nullptr;
  CloseEnd(block.file);
}

bool CreateEvent(SEvent& event) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  event.readEnd = MoveHigh(fds[0]);
  event.writeEnd = MoveHigh(fds[1]);
  // If one end could not be moved, the other is closed and both are -1 again.
  if (event.readEnd >= 0 && event.writeEnd >= 0) return true;
  CloseEvent(event);
  return false;
}

// The byte stays in the pipe, so an event set before anyone waits is not lost. errno is put back
// because a signal handler may have interrupted code that is about to read it.
void SetEvent(const SEvent& event) {
  int saved = errno;
  const char one = 1;
  while (::write(event.writeEnd, &one, 1) < 0 && errno == EINTR) {
  }
  errno = saved;
}

// Each successful wait takes one byte, so it uses up one SetEvent. A timeout of 0 or less returns
// false without looking at the pipe.
bool WaitEvent(const SEvent& event, int timeoutMs) {
  int saved = errno;
  struct timespec start;
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  bool set = false;
  for (;;) {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // From 1.9 s to 3.1 s this gives 2000 - 800 = 1200 ms; the negative nanosecond part corrects
    // the whole seconds. Measuring from the start keeps repeated interruptions from stretching the
    // wait.
    long long elapsed = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed >= timeoutMs) break;
    struct pollfd p = {event.readEnd, POLLIN, 0};
    int n = ::poll(&p, 1, static_cast<int>(timeoutMs - elapsed));
    if (n < 0 && errno == EINTR) continue;
    if (n > 0 && (p.revents & POLLIN) != 0) {
      char byte;
      set = ::read(event.readEnd, &byte, 1) == 1;
    }
    break;
  }
  errno = saved;
  return set;
}

void CloseEnd(int& end) {
  if (end >= 0) ::close(end);
  end = -1;
}

void CloseEvent(SEvent& event) {
  CloseEnd(event.readEnd);
  CloseEnd(event.writeEnd);
}

int StartDumpWriter(const std::vector<std::string>& argv, int requestRead, int doneWrite) {
  // Lower descriptor numbers could be overwritten while the two are placed in the writer, and a
  // path without a leading '/' would depend on the current folder.
  if (argv.empty() || argv[0].empty() || argv[0][0] != '/' || requestRead < kFirstHighFd || doneWrite < kFirstHighFd)
    return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (::posix_spawnattr_init(&attributes) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  // A spawned program inherits blocked and ignored signals, so the writer gets an empty mask and
  // default handling. SIGKILL and SIGSTOP cannot be changed and are left out.
  sigset_t none;
  sigset_t all;
  ::sigemptyset(&none);
  ::sigfillset(&all);
  ::sigdelset(&all, SIGKILL);
  ::sigdelset(&all, SIGSTOP);
  // The file actions run in the order they are added: both descriptors must be duplicated before
  // everything above kWriterDoneFd is closed. The duplicates are not close-on-exec and so reach
  // the writer.
  bool ok = ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
            ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
            ::posix_spawn_file_actions_adddup2(&actions, requestRead, kWriterRequestFd) == 0 &&
            ::posix_spawn_file_actions_adddup2(&actions, doneWrite, kWriterDoneFd) == 0 &&
            ::posix_spawn_file_actions_addclosefrom_np(&actions, kWriterDoneFd + 1) == 0 &&
            ::posix_spawnattr_setflags(&attributes,
                                       POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
            ::posix_spawnattr_setpgroup(&attributes, 0) == 0 && ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            ::posix_spawnattr_setsigdefault(&attributes, &all) == 0;
  pid_t pid = -1;
  if (ok && ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ) != 0) pid = -1;
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (!ok || pid <= 0) return -1;
  // Where the kernel restricts reading another process's memory to its ancestors, allow the
  // writer to read the stack of this process; elsewhere this has no effect.
  ::prctl(PR_SET_PTRACER, static_cast<unsigned long>(pid), 0, 0, 0);
  return static_cast<int>(pid);
}

void SetProcessReadable(bool readable) { ::prctl(PR_SET_DUMPABLE, readable ? 1 : 0, 0, 0, 0); }

unsigned CurrentThreadId() { return static_cast<unsigned>(::gettid()); }
unsigned CurrentProcessId() { return static_cast<unsigned>(::getpid()); }

void EndProcess(int exitCode) { ::_exit(exitCode); }

void CaptureContext(SFaultRecord& record) {
  StartRecord(record, kFaultRuntimeError);
  ucontext_t context;
  // If getcontext fails, registerCount stays 0 and the record holds just its header fields and
  // thread id.
  if (::getcontext(&context) == 0) FillFromContext(record, &context);
}

bool InstallFaultHandlers(FaultCallback callback) {
  if (g_installed || callback == nullptr) return false;
  stack_t current;
  // An alternate stack that the thread already has is kept.
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t alternate = {};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    if (::sigaltstack(&alternate, nullptr) != 0) return false;
  }
  // Stored before the first handler goes in, so that a fault right after it finds the callback.
  g_callback.store(callback);
  struct sigaction action = {};
  action.sa_sigaction = OnFaultSignal;
  // SA_NODEFER: a fault inside the handler enters it again and ends the process there.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  ::sigemptyset(&action.sa_mask);
  for (int i = 0; i < kFaultSignalCount; ++i) {
    // A failure at index 2 puts back entries 1 and 0, so the signals are either all taken over or
    // all as before.
    if (::sigaction(kFaultSignals[i], &action, &g_previous[i]) != 0) {
      while (--i >= 0) ::sigaction(kFaultSignals[i], &g_previous[i], nullptr);
      g_callback.store(nullptr);
      return false;
    }
  }
  g_installed = true;
  return true;
}

// The old dispositions return before the callback is cleared. The alternate stack stays
// registered.
void RemoveFaultHandlers() {
  if (!g_installed) return;
  for (int i = 0; i < kFaultSignalCount; ++i) ::sigaction(kFaultSignals[i], &g_previous[i], nullptr);
  g_callback.store(nullptr);
  g_installed = false;
}

bool EnterFatalSection(int waitMs) {
  unsigned self = CurrentThreadId();
  unsigned owner = 0;
  // When the exchange fails, owner receives the id already stored, which tells a second failure of
  // this thread from one of another thread.
  if (g_fatalOwner.compare_exchange_strong(owner, self)) return true;
  if (owner == self) ::_exit(1);
  // Another thread is writing the dump and ends the process when it is done.
  struct timespec rest = {waitMs / 1000, (waitMs % 1000) * 1000000L};
  // An interrupted nanosleep writes the remaining time back into rest, so signals do not lengthen
  // the wait. A waitMs of 2500 starts as 2 s and 500000000 ns.
  while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
  ::_exit(1);
}

}  // namespace platform::crash
