// The Python worker as the report types see it: a job is a named program with its input and output
// dictionaries; the manager runs one job at a time on its worker and the submitter waits for its end.
// The embedded-Python subsystem implements the manager and installs it at start-up; without one no job
// runs and SciPy and NumPy count as missing.
#pragma once

#include <memory>
#include <string>

#include <rapidjson/fwd.h>

#include "foundation/runtime/ServiceSlot.h"
#include "foundation/text/Json.h"
#include "foundation/text/Str.h"

// One Python job. Its program reads the input dictionary as hvlSimple._inData and writes its results into
// hvlSimple._outData.
class CSimplePyScript {
 public:
  CSimplePyScript() = default;
  CSimplePyScript(const CSimplePyScript&) = delete;
  CSimplePyScript& operator=(const CSimplePyScript&) = delete;
  virtual ~CSimplePyScript() = default;

  // The name under which tracebacks show the program.
  virtual CStr GetName() const = 0;
  // The program's text (UTF-8).
  virtual std::string GetProgram() const = 0;
  // Fills the input dictionary (an object); false ends the run before the program.
  virtual bool PrepareInput(rapidjson::Value& input, CJsonAllocator& allocator) = 0;
  // Takes the output dictionary (any JSON value: it comes from the program, so it is checked as read);
  // false when it holds no usable result.
  virtual bool ReadOutput(const rapidjson::Value& output) = 0;
};

class CPyManager : public TServiceSlot<CPyManager> {
 public:
  CPyManager(const CPyManager&) = delete;
  CPyManager& operator=(const CPyManager&) = delete;
  virtual ~CPyManager() = default;

  // The installed manager, or none.
  static CPyManager* Instance() { return Get(); }

  // Queues the job for the worker.
  virtual void Submit(std::shared_ptr<CSimplePyScript> job) = 0;
  // Blocks until the submitted job's run has ended; the error text, empty on success (a job never
  // submitted answers at once with an error text).
  virtual CStr Wait(const std::shared_ptr<CSimplePyScript>& job) = 0;
  // The interpreter has NumPy, SciPy and matplotlib.
  virtual bool HasScipyAndNumpy() = 0;

 protected:
  CPyManager() = default;
};

// The job run to its end; the error text ("Error: <name>" without a manager).
inline CStr RunPythonJob(const std::shared_ptr<CSimplePyScript>& job) {
  CPyManager* manager = CPyManager::Instance();
  if (!manager) return CStr(u"Error: ").Concat(job->GetName());
  manager->Submit(job);
  return manager->Wait(job);
}
