/*
 * Runs submitted jobs one after another on a single thread, handing each to a separate worker
 * process over a framed channel. A job goes from m_queue to m_current, and the text of its end
 * lands in m_ends, where Wait collects it. m_mutex guards these and the flags, while the worker
 * process, its start reader and its output buffer belong to the thread and take no lock. For each
 * job RunOne encodes the request, EnsureWorker supplies a ready worker, AwaitEnd watches the
 * channel and ReadEndFrame turns the last frame into an answer or a failure text.
 */
#include "python/engine/PyEngine.h"

#include <algorithm>
#include <filesystem>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/files/PrivateTempFolder.h"
#include "platform/os/process/Environment.h"
#include "platform/os/process/ServiceProcess.h"
#include "platform/resources/Resources.h"
#include "python/engine/PyWorkerProtocol.h"

namespace {

constexpr int kDefaultTimeLimitSeconds = 300;
constexpr int kLoggedLines = 100;
// Separate from cancelGraceMs, which AwaitEnd waits out before it calls StopWorker. With the
// defaults a worker that ignores a cancel is given 5000 ms and then another 5000 ms.
constexpr int kWorkerEndGraceMs = 5000;
constexpr char kSystemHome[] = "/usr/";

std::mutex g_homeMutex;
// Empty until GetPythonHome first runs; nothing changes it after that.
std::optional<std::string> g_home;

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

CStr Utf8(const std::string& text) { return CStr::FromUtf8(text); }

// The answer of a job's process, read as untrusted bytes.
bool ReadAnswer(const std::string& bytes, SPyJobAnswer& answer, std::string& reason) {
  // On failure Decode leaves its complaint in reason, which ReadEndFrame puts into the text of the
  // job's failure.
  std::optional<CPyValue> value = CPyValue::Decode(bytes, &reason);
  if (!value) return false;
  if (value->Kind() != EPyKind::Dict) {
    reason = "no dict";
    return false;
  }
  // Flags are required: a missing key fails the answer just as a value of another type does.
  auto flag = [&](const char* key, bool& out) {
    const CPyValue* v = value->Find(key);
    if (!v || v->Kind() != EPyKind::Bool) return false;
    out = v->AsBool();
    return true;
  };
  // Texts are optional: a missing key leaves out as it was, and only a value of another type fails
  // the answer.
  auto text = [&](const char* key, std::string& out) {
    const CPyValue* v = value->Find(key);
    if (!v) return true;
    if (v->Kind() != EPyKind::Str) return false;
    out = v->Text();
    return true;
  };
  if (!flag(NPyWorker::kAnswerRan, answer.ran) || !flag(NPyWorker::kAnswerPythonError, answer.pythonError) ||
      !text(NPyWorker::kAnswerStdout, answer.standardOutput) || !text(NPyWorker::kAnswerStderr, answer.standardError)) {
    reason = "a key missing or of another type";
    return false;
  }
  // An error that is not a str, such as None, is passed over and leaves the traceback as it was.
  const CPyValue* error = value->Find(NPyWorker::kAnswerError);
  if (error && error->Kind() == EPyKind::Str) answer.traceback = error->Text();
  if (const CPyValue* output = value->Find(NPyWorker::kAnswerOutput)) answer.output = std::move(*output);
  return true;
}

}  // namespace

// The first call settles the home for the whole process, and later arguments are ignored. If the
// first call passes an empty text, a later call with "/opt/py" still gets "/usr/".
std::string CPyManager::GetPythonHome(const std::string& configured) {
  std::lock_guard<std::mutex> lock(g_homeMutex);
  if (!g_home) g_home = configured.empty() ? std::string(kSystemHome) : configured;
  return *g_home;
}

// Reads the home without settling it, so a call made before GetPythonHome gets the system's home
// and does not stop a later GetPythonHome from choosing another.
std::string PythonHome() {
  std::lock_guard<std::mutex> lock(g_homeMutex);
  return g_home ? *g_home : std::string(kSystemHome);
}

// The thread starts last, once the worker path has its default, because Work uses the members from
// its first moment.
CPyEngine::CPyEngine(SPyEngineOptions options) : m_options(std::move(options)) {
  if (m_options.workerPath.empty()) m_options.workerPath = platform::resources::ProgramFolder() + "/aldrane-python";
  m_thread = std::thread([this] { Work(); });
}

// One locked step sets both flags: m_stopping ends the loop in Work, and m_cancelCurrent makes
// AwaitEnd or AwaitReady give up the running job. The join must come before the wait for
// m_waiters, since the thread's last act is to answer the queued jobs those waiters are blocked
// on.
CPyEngine::~CPyEngine() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_cancelCurrent = true;
  }
  m_changed.notify_all();
  m_thread.join();
  // A submitter still inside Wait has been answered: it leaves before the members go.
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait(lock, [&] { return m_waiters == 0; });
  lock.unlock();
  Uninstall(this);
}

void CPyEngine::Submit(std::shared_ptr<CPyScriptBase> job) {
  if (!job) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ends that nobody waited for go once their job is gone; without this the map would grow with
    // each such job. The weak pointer lets an entry outlive its job without keeping it alive.
    std::erase_if(m_ends, [](const auto& entry) { return entry.second.job.expired(); });
    m_ends[job.get()] = SEnd{job, std::nullopt};
    // Work may already have emptied the queue for the last time, so a job queued now would never
    // be answered. Its end is written at once instead.
    if (m_stopping) {
      m_ends[job.get()].error = CStr(u"The Python worker was stopped.");
    } else {
      m_queue.push_back(std::move(job));
    }
  }
  m_changed.notify_all();
}

// An end can be collected once, because the entry is erased with it. A second Wait for the same
// job gets "Error: " and its name, as does a job that was never submitted.
CStr CPyEngine::Wait(const std::shared_ptr<CPyScriptBase>& job) {
  if (!job) return CStr();
  std::unique_lock<std::mutex> lock(m_mutex);
  auto found = m_ends.find(job.get());
  if (found == m_ends.end()) return CStr(u"Error: ").Concat(job->GetName());
  ++m_waiters;
  if (m_options.wait) {
    // The lock must be free here, since both ended and Cancel take m_mutex. The iterator found
    // stays valid meanwhile: a std::map keeps its iterators when other entries come and go, and
    // Submit does not drop this entry while the caller holds the job.
    lock.unlock();
    m_options.wait(
        job->GetName(),
        [&](int ms) {
          std::unique_lock<std::mutex> inner(m_mutex);
          return m_changed.wait_for(inner, std::chrono::milliseconds(ms),
                                    [&] { return found->second.error.has_value(); });
        },
        [&] { Cancel(job); });
    lock.lock();
  }
  // The callback may return before the job has ended, so the end is awaited here in any case.
  m_changed.wait(lock, [&] { return found->second.error.has_value(); });
  CStr error = *found->second.error;
  m_ends.erase(found);
  --m_waiters;
  lock.unlock();
  m_changed.notify_all();
  return error;
}

// A running job is only flagged and ends later on the thread. A queued one is taken out and
// finished right here, on the caller's thread. A job that is neither has ended or was never
// submitted, and nothing happens.
void CPyEngine::Cancel(const std::shared_ptr<CPyScriptBase>& job) {
  if (!job) return;
  std::shared_ptr<CPyScriptBase> dropped;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_current == job) {
      m_cancelCurrent = true;
      return;
    }
    auto queued = std::find(m_queue.begin(), m_queue.end(), job);
    if (queued == m_queue.end()) return;
    dropped = std::move(*queued);
    m_queue.erase(queued);
  }
  // Done after the lock is released, because Finish takes m_mutex itself.
  const CStr text = FormatStr(CStr(u"%1% was cancelled."), dropped->GetName());
  dropped->TakeFailure(text);
  Finish(dropped, false, text);
}

// Only looks for folders and starts no interpreter. The home "/usr/" leads to
// "/usr/lib/python3/dist-packages/numpy" and its scipy neighbour, and both must exist.
bool CPyEngine::HasScipyAndNumpy() {
  const std::string home = m_options.home.empty() ? PythonHome() : m_options.home;
  const std::string packages = (std::filesystem::path(home) / "lib" / "python3" / "dist-packages").string();
  return IsFolder(packages + "/numpy") && IsFolder(packages + "/scipy");
}

int CPyEngine::WorkerPid() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_workerPid;
}

int CPyEngine::WorkerStarts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_workerStarts;
}

// The job's own callback runs before the end is stored, so whoever returns from Wait finds
// OnSuccess or OnFailure already done. Exceptions from the callback are swallowed: otherwise the
// end would not be stored and a waiter would stay blocked.
void CPyEngine::Finish(const std::shared_ptr<CPyScriptBase>& job, bool succeeded, const CStr& text) {
  try {
    if (succeeded)
      job->OnSuccess();
    else
      job->OnFailure();
  } catch (...) {
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_ends.find(job.get());
    if (found != m_ends.end()) found->second.error = text;
  }
  m_changed.notify_all();
}

void CPyEngine::Work() {
  for (;;) {
    std::shared_ptr<CPyScriptBase> job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      // Stopping wins over a queue that still holds jobs; those are failed after the loop.
      if (m_stopping) break;
      job = std::move(m_queue.front());
      m_queue.pop_front();
      // The job becomes current and the cancel flag is cleared in one locked step. A cancel meant
      // for the previous job thus cannot hit this one, and a cancel of this one cannot be wiped
      // out.
      m_current = job;
      m_cancelCurrent = false;
    }
    CStr text;
    bool succeeded = false;
    // Nothing a job does ends the loop: later submitters would wait for ever.
    try {
      succeeded = RunOne(*job, text);
    } catch (...) {
      succeeded = false;
      text = CStr(u"Error: ").Concat(job->GetName());
      try {
        job->TakeFailure(text);
      } catch (...) {
      }
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // From here on Cancel no longer finds the job, so it cannot flag a run that is already over.
      m_current.reset();
    }
    Finish(job, succeeded, text);
  }
  StopWorker();
  // What is still queued fails: no submitter is left waiting.
  std::deque<std::shared_ptr<CPyScriptBase>> rest;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The jobs are moved out first, so that TakeFailure and Finish run without the lock.
    rest.swap(m_queue);
  }
  for (const std::shared_ptr<CPyScriptBase>& job : rest) {
    const CStr text(u"The Python worker was stopped.");
    job->TakeFailure(text);
    Finish(job, false, text);
  }
}

bool CPyEngine::RunOne(CPyScriptBase& job, CStr& text) {
  SPyJobRequest request;
  if (!job.BuildRequest(request)) {
    // The job could not supply its data: it fails, with a text when it gave none.
    if (job.GetErrorText().IsEmpty()) job.TakeFailure(CStr(u"Error: ").Concat(job.GetName()));
    text = job.GetErrorText();
    return false;
  }
  CPyValue frame = CPyValue::Dict();
  frame.Set(NPyWorker::kRequestKind, CPyValue::Str(request.kind));
  frame.Set(NPyWorker::kRequestModuleName, CPyValue::Str(request.moduleName));
  frame.Set(NPyWorker::kRequestModule, CPyValue::Str(request.moduleSource));
  frame.Set(NPyWorker::kRequestProgram, CPyValue::Str(request.program));
  frame.Set(NPyWorker::kRequestInput, std::move(request.input));
  const std::string bytes = frame.Encode();
  auto fail = [&](const CStr& why) {
    job.TakeFailure(why);
    text = why;
    return false;
  };
  // Checked before a worker is started or written to, against the same limit the worker's frame
  // reader is built with.
  if (bytes.size() > NPyWorker::kRequestLimit)
    return fail(FormatStr(CStr(u"%1%: its data are too large for the Python worker."), job.GetName()));
  m_loggedLines = 0;
  CStr reason;
  std::string endBytes;
  // A worker that ended while idle is found when it does not take the job: a new one gets it.
  for (int attempt = 0;; ++attempt) {
    // At most two attempts are made. If the first worker dies before it confirms the request, it
    // is stopped and attempt 1 starts a new one; a second failure is final. A request that was
    // confirmed is not sent again, since its script may already have run in part.
    if (!EnsureWorker(job.GetName(), reason)) return fail(reason);
    bool accepted = platform::os::WriteFrame(m_worker->Socket(), bytes);
    if (!accepted) reason = FormatStr(CStr(u"The Python worker ended before %1% ran."), job.GetName());
    // AwaitEnd gives accepted a new meaning: before the call it says that the bytes were written,
    // afterwards that the worker confirmed the job.
    if (accepted && AwaitEnd(job, endBytes, accepted, reason)) break;
    if (accepted || attempt > 0) return fail(reason);
    StopWorker();
  }

  SPyJobAnswer answer;
  bool outOfStep = false;
  const CStr failure = ReadEndFrame(endBytes, job.GetName(), answer, outOfStep);
  // A worker out of step is not trusted with the next job.
  if (outOfStep) StopWorker();
  if (!failure.IsEmpty()) return fail(failure);
  // A job may refuse its answer without a text (a user report's output on standard error is its result):
  // it fails all the same.
  const bool taken = job.TakeAnswer(answer);
  // Read after TakeAnswer, which may have set the text. Success needs both a true result and an
  // empty text.
  text = job.GetErrorText();
  return taken && text.IsEmpty();
}

// outOfStep is about the frame only: a job that crashed or answered badly inside a well-formed
// frame returns a failure text but leaves the worker in use.
CStr CPyEngine::ReadEndFrame(const std::string& frame, const CStr& name, SPyJobAnswer& answer, bool& outOfStep) {
  std::string why;
  const std::optional<CPyValue> end = CPyValue::Decode(frame, &why);
  // A frame that does not decode gives null pointers here, so one test below covers both a broken
  // frame and a missing key.
  const CPyValue* exit = end ? end->Find(NPyWorker::kEndExit) : nullptr;
  const CPyValue* signal = end ? end->Find(NPyWorker::kEndSignal) : nullptr;
  const CPyValue* cut = end ? end->Find(NPyWorker::kEndCut) : nullptr;
  const CPyValue* answerBytes = end ? end->Find(NPyWorker::kEndAnswer) : nullptr;
  outOfStep = !exit || exit->Kind() != EPyKind::Int || !signal || signal->Kind() != EPyKind::Int || !answerBytes ||
              answerBytes->Kind() != EPyKind::Bytes || !cut || cut->Kind() != EPyKind::Bool;
  if (outOfStep) return FormatStr(CStr(u"The Python worker's answer to %1% could not be read."), name);
  // Tested before the answer itself, so that the text names the size and not a decoding error. The
  // shift by 20 turns the limit from bytes into MB.
  if (cut->AsBool())
    return FormatStr(CStr(u"%1% gave an answer larger than %2% MB."), name,
                     static_cast<int>(NPyWorker::kAnswerLimit >> 20));
  // An answer counts only with exit code 0, even if bytes did arrive. A signal is named in
  // preference to the exit code; the worker sends exit code -1 for a job whose process did not
  // start.
  if (answerBytes->Text().empty() || exit->AsInt() != 0) {
    if (signal->AsInt() != 0)
      return FormatStr(CStr(u"%1% ended without an answer (signal %2%)."), name, static_cast<int>(signal->AsInt()));
    return FormatStr(CStr(u"%1% ended without an answer (exit code %2%)."), name, static_cast<int>(exit->AsInt()));
  }
  if (!ReadAnswer(answerBytes->Text(), answer, why))
    return FormatStr(CStr(u"%1% gave an answer that could not be read (%2%)."), name, Utf8(why));
  return CStr();
}

// Two frames are expected in order: the worker's confirmation, then the end of the job. Both may
// arrive in one read, so the second test follows the first within the same pass.
bool CPyEngine::AwaitEnd(CPyScriptBase& job, std::string& frame, bool& accepted, CStr& reason) {
  const int limitSeconds = [&] {
    const int seconds = m_options.timeLimitSeconds ? m_options.timeLimitSeconds() : 0;
    return seconds > 0 ? seconds : kDefaultTimeLimitSeconds;
  }();
  const auto deadline = m_options.clock() + std::chrono::seconds(limitSeconds);
  platform::os::CFrameReader reader(NPyWorker::kEndFrameLimit);
  // Measured on the real steady clock, unlike the time limit, which follows the clock of the
  // options. A substituted clock therefore does not move the grace period.
  std::optional<std::chrono::steady_clock::time_point> killAt;
  bool cancelled = false;
  bool timedOut = false;
  accepted = false;
  for (;;) {
    if (!accepted && reader.Next(frame)) {
      const std::optional<CPyValue> first = CPyValue::Decode(frame);
      const CPyValue* yes = first ? first->Find(NPyWorker::kAccepted) : nullptr;
      if (!yes || !yes->AsBool()) {
        StopWorker();
        reason = FormatStr(CStr(u"The Python worker's answer to %1% could not be read."), job.GetName());
        return false;
      }
      accepted = true;
    }
    if (accepted && reader.Next(frame)) {
      // A cancel or time limit that was already sent wins even if this frame carries a complete
      // answer.
      if (cancelled) reason = FormatStr(CStr(u"%1% was cancelled."), job.GetName());
      if (timedOut)
        reason =
            FormatStr(CStr(u"%1% did not finish within %2% seconds and was stopped."), job.GetName(), limitSeconds);
      return !cancelled && !timedOut;
    }
    // Either flag closes this block for good, so the cancel frame is sent once and the kill time
    // is not pushed back.
    if (!cancelled && !timedOut) {
      bool cancel = false;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        cancel = m_cancelCurrent;
      }
      // A cancel hides a time limit passed in the same look, so at most one of the two flags is
      // ever set.
      timedOut = !cancel && m_options.clock() >= deadline;
      if (cancel || timedOut) {
        cancelled = cancel;
        CPyValue request = CPyValue::Dict();
        request.Set(NPyWorker::kCancel, CPyValue::Bool(true));
        platform::os::WriteFrame(m_worker->Socket(), request.Encode());
        killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.cancelGraceMs);
      }
    }
    if (killAt && std::chrono::steady_clock::now() >= *killAt) {
      // The worker did not end the job: it goes with it (and the job is not tried again).
      accepted = true;
      StopWorker();
      reason = FormatStr(CStr(u"%1% was stopped with the Python worker."), job.GetName());
      return false;
    }
    // Drained on every pass: a process blocked on a full output stream could not finish its job.
    LogWorkerOutput(false);
    const platform::os::EWaitResult ready = platform::os::WaitReadable(m_worker->Socket(), m_options.pollMs);
    if (ready == platform::os::EWaitResult::TimedOut) continue;
    std::string bytes;
    // accepted keeps its value here. Still false, it lets RunOne try a new worker; true, it makes
    // the job fail.
    if (ready == platform::os::EWaitResult::Failed || !platform::os::ReadAvailable(m_worker->Socket(), bytes) ||
        !reader.Add(bytes)) {
      LogWorkerOutput(true);
      StopWorker();
      reason = FormatStr(CStr(u"The Python worker ended while %1% ran."), job.GetName());
      return false;
    }
  }
}

// A worker that is ready is reused, one still starting is waited for, and otherwise a new one is
// made. m_starting tells the first two apart: it is set from the start until the first frame was
// read.
bool CPyEngine::EnsureWorker(const CStr& name, CStr& reason) {
  const CStr cannot(u"The Python worker could not be started: ");
  if (m_worker && m_worker->Started() && !m_worker->Ended(false)) {
    if (!m_starting) return true;
    // A start that a cancelled job stopped waiting for goes on for this one.
    return AwaitReady(name, cannot, reason);
  }
  // Clears what an ended worker left behind (its process id, folder and unfinished output) before
  // the new one gets its own.
  StopWorker();
  std::error_code ec;
  if (!std::filesystem::exists(m_options.workerPath, ec)) {
    reason = cannot.Concat(FormatStr(CStr(u"%1% is missing."), Utf8(m_options.workerPath)));
    return false;
  }
  m_configFolder = platform::paths::MakePrivateTempFolder("aldrane-mpl-");
  if (m_configFolder.empty()) {
    reason = cannot.Concat(CStr(u"no private temporary folder could be made."));
    return false;
  }
  platform::os::SServiceOptions service;
  // Only these names: nothing of the program's environment reaches a script.
  service.environment = {std::string("PATH=") + platform::environment::kSystemPath, "LANG=C.UTF-8", "MPLBACKEND=Agg",
                         "HOME=" + platform::environment::Get("HOME"), "MPLCONFIGDIR=" + m_configFolder,
                         // One BLAS thread: each thread's stack counts against the address-space limit.
                         "OPENBLAS_NUM_THREADS=1"};
  // Megabytes to bytes: the default 4096 becomes 4294967296.
  service.addressSpaceLimit = m_options.memoryLimitMB << 20;
  // Scripts start in the same folder that Matplotlib uses for its configuration. StopWorker
  // deletes it, so files a job leaves there last no longer than the worker.
  service.workingFolder = m_configFolder;
  const std::string home = m_options.home.empty() ? PythonHome() : m_options.home;
  m_worker = std::make_unique<platform::os::CServiceProcess>();
  // Its own path, not one through this process's folders (the worker starts in another).
  const std::string program = std::filesystem::canonical(m_options.workerPath, ec).string();
  if (!m_worker->Start({program, "--home", home}, service)) {
    StopWorker();
    reason = cannot.Concat(Utf8(m_options.workerPath));
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_workerPid = m_worker->Pid();
    ++m_workerStarts;
  }
  // The first frame is a dict with a single key, so a small limit is enough.
  m_starting = std::make_unique<platform::os::CFrameReader>(4096);
  // Set once per start: a later job that takes over a start gets only the time that is left, not
  // the full startLimitMs.
  m_startDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.startLimitMs);
  return AwaitReady(name, cannot, reason);
}

// The bytes read so far stay in m_starting and not in a local, so a start given up by a cancelled
// job goes on in mid-frame for the next one.
bool CPyEngine::AwaitReady(const CStr& name, const CStr& cannot, CStr& reason) {
  platform::os::CFrameReader& reader = *m_starting;
  const auto deadline = m_startDeadline;
  std::string frame;
  while (!reader.Next(frame)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    bool cancel = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      cancel = m_cancelCurrent;
    }
    if (cancel) {
      // The job's Cancel (or the engine's end) is seen while the worker starts: the job ends, the start
      // goes on for the next one.
      reason = FormatStr(CStr(u"%1% was cancelled."), name);
      return false;
    }
    std::string bytes;
    // Waits for the shorter of the time left and pollMs, but at least 1 ms so that a pollMs of 0
    // does not spin. With no time left it counts as timed out without waiting, and the test below
    // then skips the continue and fails the start.
    const platform::os::EWaitResult ready =
        left <= 0 ? platform::os::EWaitResult::TimedOut
                  : platform::os::WaitReadable(
                        m_worker->Socket(), static_cast<int>(std::min<long long>(left, std::max(m_options.pollMs, 1))));
    if (ready == platform::os::EWaitResult::TimedOut && left > 0) continue;
    if (ready != platform::os::EWaitResult::Readable || !platform::os::ReadAvailable(m_worker->Socket(), bytes) ||
        !reader.Add(bytes)) {
      LogWorkerOutput(true);
      // The process must have ended before its exit code can go into the reason.
      m_worker->Kill();
      m_worker->Ended(true);
      reason = cannot.Concat(m_worker->ExitCode() == 127
                                 ? FormatStr(CStr(u"%1% did not run."), Utf8(m_options.workerPath))
                                 : FormatStr(CStr(u"it ended (exit code %1%)."), m_worker->ExitCode()));
      StopWorker();
      return false;
    }
  }
  const std::optional<CPyValue> ready = CPyValue::Decode(frame);
  // The worker sends this key instead of the ready one when its interpreter did not start, and its
  // text becomes the reason.
  const CPyValue* refused = ready ? ready->Find(NPyWorker::kReadyError) : nullptr;
  const CPyValue* yes = ready ? ready->Find(NPyWorker::kReady) : nullptr;
  if (!yes || !yes->AsBool()) {
    reason = cannot.Concat(refused && refused->Kind() == EPyKind::Str ? Utf8(refused->Text())
                                                                      : CStr(u"its first answer could not be read."));
    LogWorkerOutput(true);
    StopWorker();
    return false;
  }
  // A null reader marks the worker as ready for EnsureWorker.
  m_starting.reset();
  LogWorkerOutput(false);
  return true;
}

// Can be called in any state, also with no worker or a half-started one. The output is read while
// the process object still exists, and the folder goes last because the worker runs in it.
void CPyEngine::StopWorker() {
  m_starting.reset();
  if (m_worker) {
    LogWorkerOutput(true);
    // The worker ends a running job and what it started when its channel closes; killed only after that.
    m_worker->Stop(kWorkerEndGraceMs);
    m_worker.reset();
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_workerPid = 0;
  }
  m_workerOutput.clear();
  if (!m_configFolder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_configFolder, ec);
    m_configFolder.clear();
  }
}

// With all set, an unfinished last line is logged too; callers pass true when the worker is ending
// or has failed.
void CPyEngine::LogWorkerOutput(bool all) {
  if (!m_worker || m_worker->OutputStream() < 0) return;
  // What the worker (and a job's process) wrote on its own streams, a log entry per line, at most
  // kLoggedLines of a job: a script that floods them neither fills the log nor holds up Cancel.
  for (int reads = 0; reads < 16; ++reads) {
    // Waits 0 ms, so the call does not block, and the cap of 16 reads returns control to the
    // caller even if output keeps coming.
    if (platform::os::WaitReadable(m_worker->OutputStream(), 0) != platform::os::EWaitResult::Readable ||
        !platform::os::ReadAvailable(m_worker->OutputStream(), m_workerOutput))
      break;
  }
  auto log = [&](const std::string& line) {
    if (m_loggedLines < kLoggedLines)
      LogMessage(CStr(u"Python worker: ").Concat(Utf8(line)), kSeverityMinor);
    else if (m_loggedLines == kLoggedLines)
      LogMessage(CStr(u"Python worker: further lines of this job are not logged."), kSeverityMinor);
    ++m_loggedLines;
  };
  std::size_t end = 0;
  // Only whole lines are taken: "a\nb" logs "a" and keeps "b" until its line end arrives.
  while ((end = m_workerOutput.find('\n')) != std::string::npos) {
    log(m_workerOutput.substr(0, end));
    m_workerOutput.erase(0, end + 1);
  }
  // Output without a line end would otherwise pile up in the buffer. Past 4096 bytes its first
  // 4096 are logged as one line and the rest is dropped.
  if (m_workerOutput.size() > 4096 || (all && !m_workerOutput.empty())) {
    log(m_workerOutput.substr(0, 4096));
    m_workerOutput.clear();
  }
}
