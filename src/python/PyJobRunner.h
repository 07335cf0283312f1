// The Python worker of this build: one thread that runs each job as its own /usr/bin/python3 in a
// private folder (input.json, the exchange shim job.py, the job's program, output.json), with the Agg
// back end of matplotlib, a time limit and the error stream kept. The folder is removed after the run.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "python/PyManager.h"

struct SPyRunnerOptions {
  std::string interpreter = "/usr/bin/python3";
  int timeLimitMs = 60000;
  // The modules HasScipyAndNumpy imports.
  std::vector<std::string> requiredModules = {"numpy", "scipy", "matplotlib"};
  // Bytes of output.json read at most.
  std::size_t outputLimit = 64u << 20;
};

class CPyJobRunner : public CPyManager {
 public:
  explicit CPyJobRunner(SPyRunnerOptions options = {});
  ~CPyJobRunner() override;

  void Submit(std::shared_ptr<CSimplePyScript> job) override;
  CStr Wait(const std::shared_ptr<CSimplePyScript>& job) override;
  // Asked of the interpreter once; the answer is kept.
  bool HasScipyAndNumpy() override;

  // One job on the calling thread: its error text, empty on success.
  CStr RunJob(CSimplePyScript& job) const;
  // Hands the text of output.json to the job; false when it is no JSON.
  static bool ReadJobOutput(const std::string& text, CSimplePyScript& job);

 private:
  void Work();

  SPyRunnerOptions m_options;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::shared_ptr<CSimplePyScript>> m_queue;
  // The jobs submitted and not yet waited for, with their error text once run.
  std::map<const CSimplePyScript*, std::optional<CStr>> m_ends;
  std::mutex m_checkMutex;
  std::optional<bool> m_hasModules;
  bool m_stopping = false;
  std::thread m_worker;
};

// Makes the worker the installed Python manager of the process.
void InstallPythonWorker();
