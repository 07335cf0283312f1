/*
 * Wraps the standard mutex and condition variable in objects that answer result codes instead of
 * throwing, and runs a worker object on a detached thread. Start creates the thread while holding
 * the critical section that ThreadMain takes first, so the worker sees a completed state.
 * ThreadMain then calls Run and OnExit, marks the state finished and drops the thread's reference,
 * which may delete the object.
 */
#include "foundation/runtime/DetachedThread.h"

#include <chrono>

#include "platform/os/process/Thread.h"

// ---- CThreadMutex

CThreadMutex::CThreadMutex() : m_mutex(std::make_unique<std::timed_mutex>()) {}

CThreadMutex::~CThreadMutex() = default;

int CThreadMutex::Lock(uint32_t timeoutMs) {
  if (!m_mutex) return kNoMutex;
  const uint32_t self = platform::thread::CurrentThreadId();
  // The plain comparison is enough: m_owner can equal this thread's id only if this thread stored
  // it. It must come before the wait, since locking a std::timed_mutex twice from one thread is
  // undefined.
  if (m_owner.load() == self) return kAlreadyOwned;
  try {
    if (timeoutMs == kThreadWaitInfinite)
      m_mutex->lock();
    else if (!(timeoutMs == 0 ? m_mutex->try_lock() : m_mutex->try_lock_for(std::chrono::milliseconds(timeoutMs))))
      return kTimedOut;
  } catch (...) {
    return kWaitFailed;
  }
  m_owner.store(self);
  return kLocked;
}

bool CThreadMutex::Unlock() {
  if (!m_mutex || m_owner.load() != platform::thread::CurrentThreadId()) return false;
  // Reset while the mutex is still held; after the unlock, the next owner may already have stored
  // its id, and a late 0 would erase it.
  m_owner.store(0);
  m_mutex->unlock();
  return true;
}

void CThreadMutexLock::Unlock() {
  // A result of kAlreadyOwned means that an outer lock holds the mutex, so it must stay locked
  // here.
  if (m_result != CThreadMutex::kLocked || m_released) return;
  m_released = true;
  m_mutex.Unlock();
}

// ---- CThreadSemaphore

CThreadSemaphore::CThreadSemaphore(int32_t initialCount, int32_t maximumCount)
    : m_count(initialCount), m_maximum(maximumCount == 0 ? 0x7FFFFFFF : maximumCount) {
  // An initial count of 5 with a maximum of 3 is refused, as is a negative maximum.
  m_valid = m_maximum > 0 && initialCount >= 0 && initialCount <= m_maximum;
}

int CThreadSemaphore::Wait(uint32_t timeoutMs) {
  if (!m_valid) return kNoSemaphore;
  try {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Checking the count under the lock covers both spurious wake-ups and a Post that came before
    // the wait.
    auto signalled = [this] { return m_count > 0; };
    if (timeoutMs == kThreadWaitInfinite)
      m_signal.wait(lock, signalled);
    else if (!m_signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled))
      return kTimedOut;
    --m_count;
  } catch (...) {
    return kFailed;
  }
  return kDone;
}

int CThreadSemaphore::Post() {
  if (!m_valid) return kNoSemaphore;
  try {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_count >= m_maximum) return kOverMaximum;
    ++m_count;
    // Signalled under the lock: a waiter that returns may destroy the semaphore at once.
    m_signal.notify_one();
  } catch (...) {
    return kFailed;
  }
  return kDone;
}

// ---- NThread::CDetachedThread

namespace NThread {

CDetachedThread::CDetachedThread() : m_state(new SDetachedThreadState) { m_state->owner = this; }

CDetachedThread::~CDetachedThread() { delete m_state; }

// After kStarted the object may already be gone, because a short Run can end and delete it before
// the caller continues.
int CDetachedThread::Start(int priorityLevel, size_t stackSize) {
  std::lock_guard<std::recursive_mutex> lock(m_criticalSection);
  int priority = 0;
  switch (priorityLevel) {
    case kLowest: priority = -2; break;
    case kBelowNormal: priority = -1; break;
    case kAboveNormal: priority = 1; break;
    case kHighest: priority = 2; break;
    default: priority = 0; break;
  }
  // The new thread waits for the critical section, so it begins once the state below is set.
  uint32_t id = 0;
  if (!platform::thread::StartDetached(&CDetachedThread::Procedure, this, stackSize, priority, &id)) return kNotCreated;
  m_state->handle = true;
  m_state->threadId = id;
  m_state->state = kRunning;
  return kStarted;
}

void CDetachedThread::Procedure(void* thread) { ThreadMain(static_cast<CDetachedThread*>(thread)); }

// An exception from Run gives exit code -1, and OnExit is still called. If the state is already
// finished on entry, Run is skipped.
int CDetachedThread::ThreadMain(CDetachedThread* thread) {
  int exitCode = -1;
  bool finished;
  {
    std::lock_guard<std::recursive_mutex> lock(thread->m_criticalSection);
    finished = thread->m_state->state == kFinished;
  }
  if (finished) {
    thread->OnExit();
  } else {
    try {
      exitCode = thread->Run();
    } catch (...) {
      exitCode = -1;
    }
    try {
      thread->OnExit();
    } catch (...) {
    }
    std::lock_guard<std::recursive_mutex> lock(thread->m_criticalSection);
    thread->m_state->state = kFinished;
  }
  // With the initial count of 1, fetch_sub returns 1, the remainder is 0 and the object is
  // deleted. The lock must have ended by now, since its mutex is a member of that object; exitCode
  // is a local and outlives it.
  if (thread->m_state->referenceCount.fetch_sub(1) - 1 < 1) delete thread->m_state->owner;
  return exitCode;
}

int CDetachedThread::GetState() {
  std::lock_guard<std::recursive_mutex> lock(m_criticalSection);
  return m_state->state;
}

uint32_t CDetachedThread::GetThreadId() {
  std::lock_guard<std::recursive_mutex> lock(m_criticalSection);
  return m_state->threadId;
}

}  // namespace NThread
