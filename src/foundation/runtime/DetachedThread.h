// The worker-thread base and the mutex and semaphore with which workers and their clients synchronise.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

constexpr uint32_t kThreadWaitInfinite = 0xFFFFFFFFu;

// A mutex that knows its owning thread, so that a second lock by the owner answers instead of waiting.
class CThreadMutex {
 public:
  enum { kLocked = 0, kNoMutex = 1, kAlreadyOwned = 2, kTimedOut = 4, kWaitFailed = 5 };

  CThreadMutex();
  ~CThreadMutex();
  CThreadMutex(const CThreadMutex&) = delete;
  CThreadMutex& operator=(const CThreadMutex&) = delete;

  int Lock(uint32_t timeoutMs = kThreadWaitInfinite);
  // Releases the mutex when the calling thread owns it (owner reset first); false otherwise.
  bool Unlock();
  uint32_t GetOwnerThreadId() const { return m_owner.load(); }

 private:
  std::atomic<uint32_t> m_owner{0};
  std::unique_ptr<std::timed_mutex> m_mutex;
};

// Locks a mutex with an infinite wait for its scope; releases only a lock it obtained.
class CThreadMutexLock {
 public:
  explicit CThreadMutexLock(CThreadMutex& mutex) : m_mutex(mutex), m_result(mutex.Lock()) {}
  ~CThreadMutexLock() { Unlock(); }
  CThreadMutexLock(const CThreadMutexLock&) = delete;
  CThreadMutexLock& operator=(const CThreadMutexLock&) = delete;

  void Unlock();
  int GetResult() const { return m_result; }
  bool IsLocked() const { return m_result == CThreadMutex::kLocked && !m_released; }

 private:
  CThreadMutex& m_mutex;
  int m_result;
  bool m_released = false;
};

// A counting semaphore; a maximum of 0 means 0x7FFFFFFF. Made without a semaphore (every operation
// answers 1) when the initial count is negative or above the maximum.
class CThreadSemaphore {
 public:
  enum { kDone = 0, kNoSemaphore = 1, kTimedOut = 3, kOverMaximum = 4, kFailed = 5 };

  explicit CThreadSemaphore(int32_t initialCount = 0, int32_t maximumCount = 0);
  CThreadSemaphore(const CThreadSemaphore&) = delete;
  CThreadSemaphore& operator=(const CThreadSemaphore&) = delete;

  int Wait(uint32_t timeoutMs = kThreadWaitInfinite);
  // Releases one count.
  int Post();
  int Release() { return Post(); }

 private:
  bool m_valid;
  int32_t m_count;
  int32_t m_maximum;
  std::mutex m_mutex;
  std::condition_variable m_signal;
};

namespace NThread {

class CDetachedThread;

struct SDetachedThreadState {
  CDetachedThread* owner = nullptr;
  std::atomic<int32_t> referenceCount{1};
  bool handle = false;  // the thread has been created
  int32_t state = 0;
  uint32_t threadId = 0;
};

// Base of the worker threads. The thread deletes its object when Run has returned and no other
// reference is left, so a worker whose Run returns must be made with new.
class CDetachedThread {
 public:
  enum EState { kCreated = 0, kRunning = 1, kFinished = 3 };
  enum EPriority { kLowest = 0, kBelowNormal = 1, kNormal = 2, kAboveNormal = 3, kHighest = 4 };
  // kNotResumed is not produced here: a new thread waits for Start to finish instead of being resumed.
  enum EStartResult { kStarted = 0, kNotCreated = 1, kNotResumed = 2 };

  CDetachedThread();
  virtual ~CDetachedThread();
  CDetachedThread(const CDetachedThread&) = delete;
  CDetachedThread& operator=(const CDetachedThread&) = delete;

  // The thread's work; answers the exit code.
  virtual int Run() = 0;
  // Called on the worker thread after Run.
  virtual void OnExit() {}

  int Start(int priorityLevel = kNormal, size_t stackSize = 0);

  // The thread procedure that Start runs on the new thread; answers the exit code.
  static int ThreadMain(CDetachedThread* thread);

  int GetState();
  uint32_t GetThreadId();

 private:
  static void Procedure(void* thread);

  SDetachedThreadState* m_state;
  std::recursive_mutex m_criticalSection;
};

using CMutex = CThreadMutex;
using CMutexLock = CThreadMutexLock;
using CSemaphore = CThreadSemaphore;

}  // namespace NThread
