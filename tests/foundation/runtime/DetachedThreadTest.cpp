/*
 * Tests a thread object that deletes itself when its work is done, and the mutex and semaphore
 * used with it. Worker logs a letter for Run, for OnExit and for its destructor into a Record.
 * Since the worker is gone afterwards, the tests read only the Record, and for a real thread they
 * first wait for its finished semaphore.
 */
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/runtime/DetachedThread.h"
#include "platform/os/process/Thread.h"

namespace {

// What a worker saw; owned by the test, outliving the worker that deletes itself.
struct Record {
  std::string log;
  uint32_t runThread = 0;
  int stateInRun = -1;
  CThreadSemaphore go;        // the worker's Run waits for it
  CThreadSemaphore finished;  // posted by the worker's destructor
};

class Worker : public NThread::CDetachedThread {
 public:
  enum Mode { kReturn, kThrow, kThrowInOnExit };
  Worker(Record* record, Mode mode, int code = 0) : m_record(record), m_mode(mode), m_code(code) {}
  ~Worker() override {
    m_record->log += "~";
    // Comes last, because the waiting test may read the log and destroy the Record as soon as it
    // wakes.
    m_record->finished.Post();
  }
  int Run() override {
    m_record->runThread = platform::thread::CurrentThreadId();
    m_record->stateInRun = GetState();
    m_record->log += "R";
    if (m_mode == kThrow) throw std::runtime_error("failed");
    return m_code;
  }
  void OnExit() override {
    m_record->log += "E";
    // Throws an int, so a handler for std::exception alone would not catch it.
    if (m_mode == kThrowInOnExit) throw 1;
  }

 private:
  Record* m_record;
  Mode m_mode;
  int m_code;
};

// A worker whose Run waits for the client before it ends.
class WaitingWorker : public Worker {
 public:
  using Worker::Worker;
  int Run() override {
    EXPECT_EQ(m_go->Wait(), CThreadSemaphore::kDone);
    return Worker::Run();
  }
  // Must be set before Start, since Run uses it at once.
  CThreadSemaphore* m_go = nullptr;
};

TEST(DetachedThread, ThreadProcedureExitCodesAndOnExit) {
  struct Case {
    Worker::Mode mode;
    int code;
    int exitCode;
  } cases[] = {{Worker::kReturn, 7, 7}, {Worker::kThrow, 7, -1}, {Worker::kThrowInOnExit, 3, 3}};
  for (const Case& c : cases) {
    Record record;
    // Called directly, the thread procedure runs on the test's own thread, so the log is complete
    // when it returns. A throwing Run gives -1 in place of its code 7, while a throwing OnExit
    // keeps the code 3 that Run returned.
    int exitCode = NThread::CDetachedThread::ThreadMain(new Worker(&record, c.mode, c.code));
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(record.log, "RE~");  // OnExit runs after a throwing Run; the object is deleted last
  }
}

TEST(DetachedThread, RunsOnItsOwnThreadAndDeletesItself) {
  // The level 99 lies far outside the others and must still start a thread.
  for (int level : {0, 1, 2, 3, 4, 99}) {
    Record record;
    auto* worker = new WaitingWorker(&record, Worker::kReturn);
    worker->m_go = &record.go;
    EXPECT_EQ(worker->GetState(), NThread::CDetachedThread::kCreated);
    ASSERT_EQ(worker->Start(level, level == 1 ? 64 * 1024 : 0), NThread::CDetachedThread::kStarted);
    // The worker may be used only up to go.Post(); after that it can delete itself at any moment.
    uint32_t id = worker->GetThreadId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(worker->GetState(), NThread::CDetachedThread::kRunning);
    record.go.Post();
    EXPECT_EQ(record.finished.Wait(), CThreadSemaphore::kDone);
    EXPECT_EQ(record.log, "RE~") << level;
    EXPECT_EQ(record.runThread, id);
    EXPECT_NE(record.runThread, platform::thread::CurrentThreadId());
    EXPECT_EQ(record.stateInRun, NThread::CDetachedThread::kRunning);
  }
}

TEST(ThreadMutex, OwnerGetsTwoAndOnlyARealLockIsReleased) {
  NThread::CMutex mutex;
  EXPECT_EQ(mutex.Lock(), CThreadMutex::kLocked);
  // The second Lock adds no count, so the single Unlock further down frees the mutex.
  EXPECT_EQ(mutex.Lock(), CThreadMutex::kAlreadyOwned);
  {
    // This guard did not take the lock itself, so its destructor must leave the mutex held.
    NThread::CMutexLock inner(mutex);
    EXPECT_EQ(inner.GetResult(), CThreadMutex::kAlreadyOwned);
  }
  // Still held: another thread times out.
  int other = -1;
  // Needs another thread, because the owner would get kAlreadyOwned instead of a timeout.
  std::thread([&] { other = mutex.Lock(0); }).join();
  EXPECT_EQ(other, CThreadMutex::kTimedOut);

  EXPECT_TRUE(mutex.Unlock());
  std::thread([&] {
    NThread::CMutexLock lock(mutex);
    other = lock.GetResult();
    lock.Unlock();
    lock.Unlock();  // a second release does nothing
  }).join();
  EXPECT_EQ(other, CThreadMutex::kLocked);
  EXPECT_EQ(mutex.GetOwnerThreadId(), 0u);
  EXPECT_FALSE(mutex.Unlock());  // not owned
  EXPECT_EQ(mutex.Lock(0), CThreadMutex::kLocked);
  EXPECT_TRUE(mutex.Unlock());
}

TEST(ThreadSemaphore, CountsAndLimits) {
  NThread::CSemaphore one(0, 1);
  EXPECT_EQ(one.Wait(0), CThreadSemaphore::kTimedOut);
  EXPECT_EQ(one.Release(), CThreadSemaphore::kDone);
  // The count is already at the maximum of 1. The refused Post leaves it there, and the next Wait
  // takes it.
  EXPECT_EQ(one.Post(), CThreadSemaphore::kOverMaximum);
  EXPECT_EQ(one.Wait(), CThreadSemaphore::kDone);

  CThreadSemaphore largest(0x7FFFFFFF, 0);  // maximum 0 means 0x7FFFFFFF
  EXPECT_EQ(largest.Post(), CThreadSemaphore::kOverMaximum);
  // One below the limit, so exactly one Post still fits.
  CThreadSemaphore belowLargest(0x7FFFFFFE, 0);
  EXPECT_EQ(belowLargest.Post(), CThreadSemaphore::kDone);

  // A start count of 2 above the maximum of 1 creates no semaphore; even a Wait without a time
  // limit then returns at once.
  CThreadSemaphore none(2, 1);
  EXPECT_EQ(none.Wait(), CThreadSemaphore::kNoSemaphore);
  EXPECT_EQ(none.Post(), CThreadSemaphore::kNoSemaphore);
}

}  // namespace
