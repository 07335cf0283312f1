// The Python worker of the program: one thread that runs the submitted jobs in turn on the worker program
// aldrane-python, which it starts at the first job (and again after the worker ended). A job's run ends
// by its answer, by Cancel, by the time limit (its process group killed) or by the end of its process or
// of the worker; every end fails or succeeds the job with a text, and the next job runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/os/process/ServiceProcess.h"
#include "python/PyManager.h"

struct SPyEngineOptions {
  using Clock = std::chrono::steady_clock;
  // The worker program; empty: aldrane-python beside the program.
  std::string workerPath;
  // The Python home handed to the worker; empty: the settled home (PythonHome()).
  std::string home;
  // Seconds a job may run; read at each job's start (none or 0: 300).
  std::function<int()> timeLimitSeconds;
  // Megabytes of address space of the worker and its jobs.
  std::uint64_t memoryLimitMB = 4096;
  // The time the limit is measured in (tests give their own).
  std::function<Clock::time_point()> clock = [] { return Clock::now(); };
  // Milliseconds the worker has to start; after a cancel, to end the job before it is killed itself.
  int startLimitMs = 60000;
  int cancelGraceMs = 5000;
  // Milliseconds between looks at Cancel and the clock while a job runs.
  int pollMs = 20;
  // How Wait waits (none: blocked until the end): given the job's name, ended(ms), which waits at most ms
  // and is true once the job has ended, and cancel, which cancels the job.
  std::function<void(const CStr& name, const std::function<bool(int)>& ended, const std::function<void()>& cancel)>
      wait;
};

class CPyEngine : public CPyManager {
 public:
  explicit CPyEngine(SPyEngineOptions options = {});
  // Queued jobs fail, a running one is ended, the worker stopped and the thread joined.
  ~CPyEngine() override;

  void Submit(std::shared_ptr<CPyScriptBase> job) override;
  CStr Wait(const std::shared_ptr<CPyScriptBase>& job) override;
  void Cancel(const std::shared_ptr<CPyScriptBase>& job) override;
  // NumPy's and SciPy's folders are in the home's dist-packages.
  bool HasScipyAndNumpy() override;

  // Reads the worker's end frame of a job (untrusted bytes): the answer, or the text of the job's failure
  // (empty when the answer was read); outOfStep when the frame itself was no end frame.
  static CStr ReadEndFrame(const std::string& frame, const CStr& name, SPyJobAnswer& answer, bool& outOfStep);

  // The worker's process id (0 when none runs) and how often one was started.
  int WorkerPid() const;
  int WorkerStarts() const;

 private:
  struct SEnd {
    std::weak_ptr<CPyScriptBase> job;
    std::optional<CStr> error;
  };
  void Work();
  // The job's run to its end: true when it succeeded; the text of its end (a failure may have none).
  bool RunOne(CPyScriptBase& job, CStr& text);
  // The worker running and ready; false with the reason (also when the named job is cancelled meanwhile).
  bool EnsureWorker(const CStr& name, CStr& reason);
  // Waits for the started worker's first frame (until the start's deadline or the job's Cancel).
  bool AwaitReady(const CStr& name, const CStr& cannot, CStr& reason);
  void StopWorker();
  // Waits for the worker's end frame of the job, looking at Cancel and the deadline meanwhile; false with
  // the reason when the job ended without one (accepted false: the worker never took the job).
  bool AwaitEnd(CPyScriptBase& job, std::string& frame, bool& accepted, CStr& reason);
  void LogWorkerOutput(bool all);
  void Finish(const std::shared_ptr<CPyScriptBase>& job, bool succeeded, const CStr& text);

  SPyEngineOptions m_options;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::shared_ptr<CPyScriptBase>> m_queue;
  std::map<const CPyScriptBase*, SEnd> m_ends;
  std::shared_ptr<CPyScriptBase> m_current;
  bool m_cancelCurrent = false;
  bool m_stopping = false;
  int m_waiters = 0;
  int m_workerPid = 0;
  int m_workerStarts = 0;
  // The worker's side, used on the thread only.
  std::unique_ptr<platform::os::CServiceProcess> m_worker;
  // While the worker starts: its first frame as far as read, and when the start fails.
  std::unique_ptr<platform::os::CFrameReader> m_starting;
  std::chrono::steady_clock::time_point m_startDeadline;
  std::string m_configFolder;
  std::string m_workerOutput;
  int m_loggedLines = 0;
  std::thread m_thread;
};

// The Python home that CPyManager::GetPythonHome settled; the system's when none was settled.
std::string PythonHome();
