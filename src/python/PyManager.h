// The Python worker as its users see it: a job is built on the submitting thread (every value it needs
// copied into it), submitted, run in the worker program aldrane-python (one job at a time, in submission
// order) and waited for; it hands in value trees and takes value trees back, never Python objects. The
// embedded-Python subsystem implements the manager and installs it at start-up; without one no job runs
// and SciPy and NumPy count as missing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/runtime/ServiceSlot.h"
#include "foundation/text/Str.h"
#include "python/engine/PyValue.h"

// What the worker runs for a job: the exchange module built fresh from its text, its _Initialize called
// (kind "simple": with the input and output dictionaries; "report": with the four output lists and the
// input as the parameters), then the program with only the module's builtins as its globals.
struct SPyJobRequest {
  std::string kind = "simple";
  std::string moduleName;
  std::string moduleSource;
  std::string program;
  CPyValue input = CPyValue::Dict();
};

// The run's end in the worker, read from its answer.
struct SPyJobAnswer {
  // The program ran to its end.
  bool ran = false;
  // A Python exception ended the run; its traceback as Python formats it (none when it could not be
  // formatted).
  bool pythonError = false;
  std::optional<std::string> traceback;
  // What the exchange module captured of the standard streams.
  std::string standardOutput;
  std::string standardError;
  // After a run to its end: "simple" the output dictionary, "report" a tuple of the four output lists.
  CPyValue output;
};

// One job of the worker.
class CPyScriptBase {
 public:
  CPyScriptBase() = default;
  CPyScriptBase(const CPyScriptBase&) = delete;
  CPyScriptBase& operator=(const CPyScriptBase&) = delete;
  virtual ~CPyScriptBase() = default;

  // The name under which messages show the job.
  virtual CStr GetName() const = 0;
  // Fills the request; false ends the run before any Python.
  virtual bool BuildRequest(SPyJobRequest& request) = 0;
  // Takes the answer of a run in the worker; true when the job has its result.
  virtual bool TakeAnswer(const SPyJobAnswer& answer) = 0;
  // The run ended without an answer (the worker or the job's process ended, a cancel, the time limit,
  // an answer that could not be read): the text says why; the job keeps it as its error text.
  virtual void TakeFailure(const CStr& text) = 0;
  // The end of the run, on the worker's thread, after TakeAnswer or TakeFailure.
  virtual void OnSuccess() {}
  virtual void OnFailure() {}
  // The error text (empty on success), read after the wait.
  virtual CStr GetErrorText() const = 0;
};

// A short program built into the program, run through the exchange module "hvlSimple": its program reads
// the input dictionary as hvlSimple._inData and writes its results into hvlSimple._outData.
class CSimplePyScript : public CPyScriptBase {
 public:
  // The program's text (UTF-8).
  virtual std::string GetProgram() const = 0;
  // Fills the input dictionary; false ends the run before the program.
  virtual bool PrepareInput(CPyValue& input) = 0;
  // Takes the output dictionary (it comes from the program, so it is checked as read); false when it
  // holds no usable result (the job then fails with "Error: <name>").
  virtual bool ReadOutput(const CPyValue& output) = 0;

  bool BuildRequest(SPyJobRequest& request) override;
  // A Python error gives the error text (the traceback with the job's name for the program's location);
  // text on the standard error stream alone is logged and the outputs are taken.
  bool TakeAnswer(const SPyJobAnswer& answer) override;
  void TakeFailure(const CStr& text) override { m_error = text; }
  CStr GetErrorText() const override { return m_error; }
  const CStr& GetStandardOutput() const { return m_standardOutput; }
  const CStr& GetStandardError() const { return m_standardError; }

  // The text of the exchange module.
  static const char* ExchangeModule();

 private:
  CStr m_error;
  CStr m_standardOutput;
  CStr m_standardError;
};

// A Python traceback as the program shows it: "\n" written out by a quoted message and every line break
// become CR LF, "\'" an apostrophe, and the location of the program's own text ("  File \"<string>\"")
// the given one.
CStr FormatPythonTraceback(const std::string& traceback, const CStr& location);

class CPyManager : public TServiceSlot<CPyManager> {
 public:
  CPyManager(const CPyManager&) = delete;
  CPyManager& operator=(const CPyManager&) = delete;
  virtual ~CPyManager() = default;

  // The installed manager, or none.
  static CPyManager* Instance() { return Get(); }

  // Queues the job for the worker.
  virtual void Submit(std::shared_ptr<CPyScriptBase> job) = 0;
  // Blocks until the submitted job's run has ended; the error text, empty on success (a job never
  // submitted answers at once with an error text).
  virtual CStr Wait(const std::shared_ptr<CPyScriptBase>& job) = 0;
  // Ends the job: a queued one is dropped, a running one's process killed; either fails with a text.
  virtual void Cancel(const std::shared_ptr<CPyScriptBase>& job) = 0;
  // The Python home holds NumPy and SciPy.
  virtual bool HasScipyAndNumpy() = 0;

  // The Python home of the process: settled by the first call (the configured folder when not empty,
  // else the system's, "/usr/"), unchanged by later ones; answers it.
  static std::string GetPythonHome(const std::string& configured);

 protected:
  CPyManager() = default;
};

// The job run to its end; the error text ("Error: <name>" without a manager).
inline CStr RunPythonJob(const std::shared_ptr<CPyScriptBase>& job) {
  CPyManager* manager = CPyManager::Instance();
  if (!manager) return CStr(u"Error: ").Concat(job->GetName());
  manager->Submit(job);
  return manager->Wait(job);
}
