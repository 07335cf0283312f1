/*
 * Runs Python jobs one after another on a single thread, each as a child process in its own
 * temporary folder. Submit queues a job and opens an empty entry for it in m_ends, Work runs it
 * through RunJob and fills the entry with the error text, and Wait blocks until the entry is
 * filled and then takes it out. m_mutex guards the queue, the entries and the stop flag, and
 * m_changed signals changes to them. The module check has its own lock and does not pass through
 * the queue.
 */
#include "python/PyJobRunner.h"

#include <filesystem>

#include <rapidjson/document.h>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/files/PrivateFile.h"
#include "platform/os/files/PrivateTempFolder.h"
#include "platform/os/process/ChildProcess.h"

namespace {

// The exchange module hvlSimple over the job's files: _inData from input.json, _outData written to
// output.json, the program compiled under the job's name with fresh globals. A Python error prints its
// traceback (without this shim's frame) and exits with 1.
constexpr char kShim[] = R"(import json
import sys
import traceback
import types


def _run():
    with open("input.json", encoding="utf-8") as f:
        envelope = json.load(f)
    module = types.ModuleType("hvlSimple")
    module._inData = dict(envelope["input"])
    module._outData = {}
    sys.modules["hvlSimple"] = module
    with open("program.py", encoding="utf-8") as f:
        source = f.read()
    try:
        code = compile(source, envelope["name"], "exec")
        exec(code, {"__builtins__": __builtins__, "__name__": "__main__"})
    except BaseException as error:
        tb = error.__traceback__
        sys.stderr.write("".join(traceback.format_exception(type(error), error, tb.tb_next if tb else None)))
        sys.stderr.flush()
        sys.exit(1)
    try:
        text = json.dumps(module._outData, allow_nan=False)
    except (TypeError, ValueError) as error:
        sys.stderr.write("%s: its output cannot be handed back: %s\n" % (envelope["name"], error))
        sys.exit(1)
    with open("output.json", "w", encoding="utf-8") as f:
        f.write(text)


_run()
)";

// Agg lets matplotlib draw without a display, and the UTF-8 locale matches how the error stream is
// decoded later.
const std::vector<std::string> kEnvironment = {"MPLBACKEND=Agg", "PYTHONDONTWRITEBYTECODE=1", "LC_ALL=C.UTF-8"};

CStr ErrorOf(const CSimplePyScript& job) { return CStr(u"Error: ").Concat(job.GetName()); }

bool WriteFile(const std::string& path, const std::string& bytes) {
  return platform::privatefile::WriteReplacing(path, bytes) == 0;
}

// Removes the job's folder with whatever the program left in it.
void RemoveFolder(const std::string& folder) {
  // The error_code overload reports failure instead of throwing, so a folder that stays behind is
  // logged and the job's result stands.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (ec)
    LogMessage(FormatStr(CStr(u"The Python job folder %1% could not be removed."), CStr::FromUtf8(folder)),
               kSeverityMinor);
}

}  // namespace

CPyJobRunner::CPyJobRunner(SPyRunnerOptions options) : m_options(std::move(options)) {
  // Started in the constructor's body, when all the members that Work uses are already
  // constructed.
  m_worker = std::thread([this] { Work(); });
}

CPyJobRunner::~CPyJobRunner() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep.
    m_stopping = true;
  }
  m_changed.notify_all();
  // Work returns only once the queue is empty, so the join also waits for jobs still queued, not
  // just for the running one.
  m_worker.join();
  Uninstall(this);
}

void CPyJobRunner::Submit(std::shared_ptr<CSimplePyScript> job) {
  if (!job) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Opens the entry, or empties that of an earlier run, before the worker can see the job. It
    // must come before the move below, which leaves job null.
    m_ends[job.get()].reset();
    m_queue.push_back(std::move(job));
  }
  // Worker and waiters share one condition variable, so all are woken; waking a single thread
  // could reach one whose condition is still false.
  m_changed.notify_all();
}

CStr CPyJobRunner::Wait(const std::shared_ptr<CSimplePyScript>& job) {
  if (!job) return CStr();
  std::unique_lock<std::mutex> lock(m_mutex);
  auto found = m_ends.find(job.get());
  if (found == m_ends.end()) return ErrorOf(*job);
  // The lock is released while waiting, and other jobs may come and go in m_ends; iterators of a
  // std::map survive that, so found stays valid.
  m_changed.wait(lock, [&] { return found->second.has_value(); });
  CStr error = *found->second;
  // The result is handed out once: another Wait without a new Submit finds no entry and answers
  // with the error text.
  m_ends.erase(found);
  return error;
}

bool CPyJobRunner::HasScipyAndNumpy() {
  // Its own lock: the queue goes on while the interpreter answers.
  std::lock_guard<std::mutex> lock(m_checkMutex);
  if (!m_hasModules) {
    // With the default modules this builds "import numpy, scipy, matplotlib", so one missing
    // module fails the whole check.
    std::string imports = "import ";
    for (size_t i = 0; i < m_options.requiredModules.size(); ++i)
      imports += (i ? ", " : "") + m_options.requiredModules[i];
    platform::os::SChildOptions child;
    child.environment = kEnvironment;
    child.timeLimitMs = m_options.timeLimitMs;
    const platform::os::SChildResult run =
        platform::os::RunChildProcess({m_options.interpreter, "-I", "-c", imports}, child);
    // A negative answer is kept as well, so modules installed later are not noticed by this
    // runner.
    m_hasModules = run.Succeeded();
    if (!*m_hasModules)
      LogMessage(
          FormatStr(CStr(u"Python modules missing (%1%): %2%"), CStr::FromUtf8(imports), CStr::FromUtf8(run.errors)),
          kSeverityMinor);
  }
  return *m_hasModules;
}

void CPyJobRunner::Work() {
  for (;;) {
    std::shared_ptr<CSimplePyScript> job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      // An empty queue gets past the wait only when stopping, so queued jobs are still run first.
      if (m_queue.empty()) return;
      job = std::move(m_queue.front());
      m_queue.pop_front();
    }
    // Runs without the lock, so Submit and Wait go on meanwhile; the local shared_ptr keeps the
    // job alive until its result is stored.
    CStr error = RunJob(*job);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // An empty text also fills the optional, which is how Wait tells a successful run from one
      // still pending.
      m_ends[job.get()] = std::move(error);
    }
    m_changed.notify_all();
  }
}

CStr CPyJobRunner::RunJob(CSimplePyScript& job) const {
  rapidjson::Document envelope(rapidjson::kObjectType);
  CJsonAllocator& allocator = envelope.GetAllocator();
  rapidjson::Value input(rapidjson::kObjectType);
  // The input is prepared and turned into text before the folder is made, so failures up to there
  // leave nothing to remove.
  if (!job.PrepareInput(input, allocator) || !input.IsObject()) return ErrorOf(job);
  envelope.AddMember("name", JsonStringFromStr(job.GetName(), allocator), allocator);
  // RapidJSON moves the value into the envelope, leaving input null; it must not be read after
  // this.
  envelope.AddMember("input", input, allocator);
  std::string inputText;
  if (!JsonToString(envelope, inputText)) return ErrorOf(job);

  const std::string folder = platform::paths::MakePrivateTempFolder("aldrane-py-");
  if (folder.empty()) return ErrorOf(job);
  CStr error;
  if (!WriteFile(folder + "/input.json", inputText) || !WriteFile(folder + "/job.py", kShim) ||
      !WriteFile(folder + "/program.py", job.GetProgram())) {
    error = ErrorOf(job);
  } else {
    platform::os::SChildOptions child;
    child.environment = kEnvironment;
    // The shim opens its files by bare name, so the child has to start in this folder.
    child.workingFolder = folder;
    child.timeLimitMs = m_options.timeLimitMs;
    const platform::os::SChildResult run =
        platform::os::RunChildProcess({m_options.interpreter, "-I", "job.py"}, child);
    // The order matters: the exit code is consulted only for a process that started and ended
    // within its time.
    if (!run.started) {
      error = ErrorOf(job);
    } else if (run.timedOut) {
      error = FormatStr(CStr(u"%1% did not finish within %2% seconds and was stopped."), job.GetName(),
                        m_options.timeLimitMs / 1000.0);
    } else if (run.exitCode != 0) {
      // The shim writes the traceback to the error stream and exits with 1; a process that ends
      // without any text gets the plain error with the job's name.
      error = run.errors.empty() ? ErrorOf(job) : CStr::FromUtf8(run.errors);
    } else {
      // Text on the error stream alone, such as a warning, does not fail the job.
      if (!run.errors.empty())
        LogMessage(job.GetName().Concat(CStr(u": ")).Concat(CStr::FromUtf8(run.errors)), kSeverityInfo);
      std::string outputText;
      if (!platform::privatefile::ReadSmallFile(folder + "/output.json", m_options.outputLimit, outputText, false) ||
          !ReadJobOutput(outputText, job))
        error = ErrorOf(job).Concat(CStr(u": its output could not be read."));
    }
  }
  // Reached by every path once the folder exists, so a new early return above would leave the
  // folder behind.
  RemoveFolder(folder);
  return error;
}

bool CPyJobRunner::ReadJobOutput(const std::string& text, CSimplePyScript& job) {
  rapidjson::Document output;
  // The length is passed, so the text needs no terminator; an empty text counts as a parse error.
  if (output.Parse(text.data(), text.size()).HasParseError()) return false;
  job.ReadOutput(output);
  return true;
}

void InstallPythonWorker() {
  // Built on the first call, which starts the thread; later calls install the same runner again.
  static CPyJobRunner runner;
  CPyManager::Install(&runner);
}
