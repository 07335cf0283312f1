/*
 * Starts detached threads and reports their kernel ids. StartDetached hands Trampoline a StartInfo
 * and blocks until the new thread has stored its id there, so the caller has the id on return,
 * though proc may already be running or even finished.
 */
#include "platform/os/process/Thread.h"

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <mutex>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::thread {

namespace {

// Handed to the new thread; lives on the starter's stack until the thread has reported its id.
struct StartInfo {
  void (*proc)(void*);
  void* arg;
  int priority;
  std::mutex mutex;
  std::condition_variable started;
  bool ready = false;
  uint32_t id = 0;
};

void* Trampoline(void* param) {
  auto* info = static_cast<StartInfo*>(param);
  // Copied out first, because info may be gone as soon as the lock below is released.
  void (*proc)(void*) = info->proc;
  void* arg = info->arg;
  int priority = info->priority;
  uint32_t id = CurrentThreadId();
  {
    std::lock_guard<std::mutex> lock(info->mutex);
    info->id = id;
    info->ready = true;
    // Notifying under the mutex keeps the starter from returning and destroying the condition
    // variable during the call.
    info->started.notify_one();
  }
  if (priority != 0) {
    // Thread priority as a nice value relative to the process; raising needs a privilege.
    errno = 0;
    int base = getpriority(PRIO_PROCESS, 0);
    // With a base of 0, priority 2 asks for nice -10 and priority -1 for nice 5. A refusal is
    // ignored and the thread runs on.
    if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(id), base - 5 * priority);
  }
  proc(arg);
  return nullptr;
}

}  // namespace

uint32_t CurrentThreadId() {
  static thread_local uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
  return id;
}

bool StartDetached(void (*proc)(void*), void* arg, size_t stackSize, int priority, uint32_t* id) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stackSize > 0) {
    size_t size = stackSize < static_cast<size_t>(PTHREAD_STACK_MIN) ? PTHREAD_STACK_MIN : stackSize;
    long page = sysconf(_SC_PAGESIZE);
    // Rounds up to whole pages: 20000 bytes with 4096-byte pages become 5 pages, 20480 bytes.
    if (page > 0) size = (size + page - 1) / page * page;
    pthread_attr_setstacksize(&attr, size);
  }
  StartInfo info{proc, arg, priority, {}, {}, false, 0};
  pthread_t handle;
  int rc = pthread_create(&handle, &attr, Trampoline, &info);
  pthread_attr_destroy(&attr);
  if (rc != 0) return false;
  std::unique_lock<std::mutex> lock(info.mutex);
  // The predicate covers a thread that reported before this wait began, and spurious wake-ups.
  info.started.wait(lock, [&] { return info.ready; });
  if (id != nullptr) *id = info.id;
  return true;
}

}  // namespace platform::thread
