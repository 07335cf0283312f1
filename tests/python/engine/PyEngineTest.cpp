// The Python worker: jobs run in order on the worker program, each in a process of its own; every way a
// run can end (its answer, a Python error, its process killed or exiting, a crash, the memory limit,
// Cancel, the time limit, the worker's own end, bytes that are no answer) fails or succeeds that job with
// a text and leaves the next job running; what a script can reach of the program is checked from scripts.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "common/PyWorkerPath.h"
#include "common/TempFolder.h"
#include "python/engine/PyEngine.h"

namespace pyengine_test {

// What the jobs saw, in order.
struct SLog {
  // Held for the push alone. The tests read lines without it, so they may do so only once the jobs
  // that write here have ended.
  std::mutex mutex;
  std::vector<std::string> lines;
  void Add(std::string line) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(std::move(line));
  }
};

// A job whose program, name and failures a test chooses. The two flags are set before Submit; its
// hooks write to the log, if there is one, in the order the engine calls them.
class CTestJob : public CSimplePyScript {
 public:
  CTestJob(std::string name, std::string program, SLog* log = nullptr)
      : m_name(std::move(name)), m_program(std::move(program)), m_log(log) {}
  CStr GetName() const override { return CStr::FromUtf8(m_name); }
  std::string GetProgram() const override { return m_program; }
  // The line is logged before m_prepare is returned, so a job that refuses to supply its data
  // still shows its "in". This runs in the program's own process, which is why getpid gives a
  // script the pid of the program and not of the worker.
  bool PrepareInput(CPyValue& input) override {
    if (m_log) m_log->Add(m_name + " in");
    input.Set("n", CPyValue::Int(21));
    input.Set("pid", CPyValue::Int(::getpid()));
    return m_prepare;
  }
  // The values are kept even when the job then refuses them.
  bool ReadOutput(const CPyValue& values) override {
    output = values;
    return !m_refuse;
  }
  void OnSuccess() override {
    if (m_log) m_log->Add(m_name + " success");
  }
  void OnFailure() override {
    if (m_log) m_log->Add(m_name + " failure");
  }

  CPyValue output;
  bool m_prepare = true;
  bool m_refuse = false;

 private:
  std::string m_name;
  std::string m_program;
  // Not owned, may be null. The log must outlive the engine that runs the job, so tests declare it
  // first.
  SLog* m_log;
};

std::shared_ptr<CTestJob> Job(std::string program, std::string name = "Test job", SLog* log = nullptr) {
  return std::make_shared<CTestJob>(std::move(name), std::move(program), log);
}

// PrepareInput gives n = 21, so a good run answers 42.
constexpr char kGood[] = "import hvlSimple\nhvlSimple._outData['twice'] = 2 * hvlSimple._inData['n']\n";

class PyEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // As the program is: no process of the same user may trace it or read its memory.
    ::prctl(PR_SET_DUMPABLE, 0);
  }
  // Other suites run in the same test program, so the flag is set back once this one is done.
  static void TearDownTestSuite() { ::prctl(PR_SET_DUMPABLE, 1); }

  SPyEngineOptions Options() {
    SPyEngineOptions options;
    options.workerPath = testsupport::PythonWorkerPath();
    // Time stands still for the engine unless a test moves m_seconds, so a slow machine cannot run
    // into the limit of 5 seconds by itself. The function holds a pointer to the fixture, so an
    // engine must not outlive its test.
    options.clock = [this] { return std::chrono::steady_clock::time_point() + std::chrono::seconds(m_seconds.load()); };
    options.timeLimitSeconds = [] { return 5; };
    return options;
  }
  // Runs the job to its end: its error text.
  static std::string Run(CPyEngine& engine, const std::shared_ptr<CTestJob>& job) {
    engine.Submit(job);
    return engine.Wait(job).ToUtf8();
  }
  // Used after a failure to show that the engine can still run a job; the note says in the test
  // output which failure came before.
  static void ExpectGoodRun(CPyEngine& engine, const std::string& after) {
    auto job = Job(kGood);
    EXPECT_EQ(Run(engine, job), "") << after;
    EXPECT_EQ(job->output.Find("twice") ? job->output.Find("twice")->AsInt() : 0, 42) << after;
  }

  // Atomic because a test moves it from a second thread while the engine reads it.
  std::atomic<int> m_seconds{0};
};

TEST_F(PyEngineTest, JobsRunInOrderWithTheirHooksAndDroppedJobsStillRun) {
  SLog log;
  CPyEngine engine(Options());
  auto first = Job(kGood, "A", &log);
  auto failing = Job("raise ValueError('no')\n", "B", &log);
  auto unprepared = Job(kGood, "C", &log);
  unprepared->m_prepare = false;
  // Once the block below ends, the engine alone holds the job. The weak pointer shows later that
  // it ran the job all the same and then let go of it.
  std::weak_ptr<CTestJob> dropped;
  {
    auto job = Job(kGood, "D", &log);
    dropped = job;
    engine.Submit(job);
  }
  engine.Submit(first);
  engine.Submit(failing);
  engine.Submit(unprepared);
  // The jobs are waited for in the order they were submitted. When C, the last, has ended, D is
  // over too, so the log can be read without having waited for D.
  EXPECT_EQ(engine.Wait(first).ToUtf8(), "");
  const std::string error = engine.Wait(failing).ToUtf8();
  // The program's location is named by the job; lines end in CR LF.
  EXPECT_NE(error.find("Traceback (most recent call last):\r\nB, line 1, in <module>\r\n"), std::string::npos) << error;
  EXPECT_NE(error.find("ValueError: no"), std::string::npos) << error;
  EXPECT_EQ(error.find("aldrane-runner"), std::string::npos) << error;
  // A job that cannot supply its data fails with a text.
  EXPECT_EQ(engine.Wait(unprepared).ToUtf8(), "Error: C");
  EXPECT_TRUE(dropped.expired());
  // D was submitted first and so runs first. A job gets its "in" and then exactly one of the two
  // end hooks before the next job begins, also when it could not supply its data.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"D in", "D success", "A in", "A success", "B in", "B failure", "C in",
                                                 "C failure"}));
  EXPECT_EQ(first->output.Find("twice")->AsInt(), 42);
  EXPECT_EQ(engine.WorkerStarts(), 1);
  // A job never submitted answers at once.
  EXPECT_EQ(engine.Wait(Job(kGood)).ToUtf8(), "Error: Test job");
}

TEST_F(PyEngineTest, EveryEndOfAJobsProcessFailsThatJobAndTheNextRuns) {
  struct SCase {
    const char* program;
    const char* error;  // part of the error text
  };
  // The first three end the process itself: by a signal, by an exit code and by reading address 0.
  // 6 << 30 asks for 6 GiB, which the memory limit turns into a Python error. Descriptor 3 is the
  // answer pipe: ten stray bytes make the answer unreadable, while closing it leaves an exit code
  // of 0 with no answer. The last two run to their end but leave a value that cannot be sent, as 2
  // ** 70 does not fit 64 bits.
  const std::vector<SCase> cases = {
      {"import os, signal\nos.kill(os.getpid(), signal.SIGKILL)\n", "Test job ended without an answer (signal 9)."},
      {"import os\nos._exit(3)\n", "Test job ended without an answer (exit code 3)."},
      {"import ctypes\nctypes.string_at(0)\n", "Test job ended without an answer (signal 11)."},
      {"x = bytearray(6 << 30)\n", "MemoryError"},
      {"import os\nos.write(3, b'\\xff' * 10)\n", "Test job gave an answer that could not be read"},
      {"import os\nos.close(3)\n", "Test job ended without an answer (exit code 0)."},
      {"import hvlSimple\nhvlSimple._outData['x'] = object()\n", "TypeError: Object of type object cannot be handed"},
      {"import hvlSimple\nhvlSimple._outData['x'] = 2 ** 70\n", "OverflowError"},
  };
  CPyEngine engine(Options());
  for (const SCase& c : cases) {
    const std::string error = Run(engine, Job(c.program));
    EXPECT_NE(error.find(c.error), std::string::npos) << c.program << ": " << error;
    ExpectGoodRun(engine, c.program);
  }
  // Sixteen runs, eight of them failing, went through one worker: what ends a job's process does
  // not touch the worker.
  EXPECT_EQ(engine.WorkerStarts(), 1);
}

TEST_F(PyEngineTest, ScriptsReachNothingOfTheProgram) {
  // A refused read is noted as its error number instead of being raised, so one run can report on
  // the program, on the worker, which is the script's parent, and on the environment together.
  const std::string program = R"(import hvlSimple, os, ctypes
out = hvlSimple._outData
out['env'] = sorted(os.environ)
out['fds'] = sorted(int(fd) for fd in os.listdir('/proc/self/fd'))
pid = hvlSimple._inData['pid']
try:
    open('/proc/%d/mem' % pid, 'rb').read(1)
    out['mem'] = 'read'
except OSError as error:
    out['mem'] = error.errno
libc = ctypes.CDLL(None, use_errno=True)
out['ptrace'] = libc.ptrace(0x4206, pid, 0, 0)
# Nor the worker, which holds the channel to the program.
try:
    open('/proc/%d/mem' % os.getppid(), 'rb').read(1)
    out['workermem'] = 'read'
except OSError as error:
    out['workermem'] = error.errno
out['workerptrace'] = libc.ptrace(0x4206, os.getppid(), 0, 0)
out['mpl'] = os.environ['MPLCONFIGDIR']
out['mode'] = os.stat(os.environ['MPLCONFIGDIR']).st_mode & 0o777
)";
  // Held by pointer so that the engine can be ended within the test, to see what goes with it.
  auto engine = std::make_unique<CPyEngine>(Options());
  auto job = Job(program);
  ASSERT_EQ(Run(*engine, job), "");
  std::vector<std::string> names;
  for (const CPyValue& name : job->output.Find("env")->Items()) names.push_back(name.Text());
  // The names must match exactly, so a variable of the test's own environment that got through to
  // the script would show here.
  EXPECT_EQ(names,
            (std::vector<std::string>{"HOME", "LANG", "MPLBACKEND", "MPLCONFIGDIR", "OPENBLAS_NUM_THREADS", "PATH"}));
  // The standard streams, the answer pipe and the listing's own descriptor.
  std::vector<int64_t> fds;
  for (const CPyValue& fd : job->output.Find("fds")->Items()) fds.push_back(fd.AsInt());
  EXPECT_EQ(fds, (std::vector<int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(job->output.Find("mem")->AsInt(), EACCES);
  EXPECT_EQ(job->output.Find("ptrace")->AsInt(), -1);
  EXPECT_EQ(job->output.Find("workermem")->AsInt(), EACCES);
  EXPECT_EQ(job->output.Find("workerptrace")->AsInt(), -1);
  // The script masks the mode down to its permission bits; 0700 leaves the folder to its owner
  // alone.
  EXPECT_EQ(job->output.Find("mode")->AsInt(), 0700);
  const std::string folder = job->output.Find("mpl")->Text();
  // The folder is still there after the job has ended, because it belongs to the engine's lifetime
  // and not to the job's.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  engine.reset();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(PyEngineTest, AnEndlessLoopEndsByCancelAndByTheTimeLimit) {
  CPyEngine engine(Options());
  auto endless = Job("while True:\n    pass\n");
  auto queued = Job(kGood);
  engine.Submit(endless);
  engine.Submit(queued);
  engine.Cancel(queued);
  // This must return while the endless job still has the worker, so a cancelled job may not wait
  // for its turn.
  EXPECT_EQ(engine.Wait(queued).ToUtf8(), "Test job was cancelled.");
  // Gives the endless job time to start, so that the cancel meets a running process and not a
  // queued entry.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine.Cancel(endless);
  EXPECT_EQ(engine.Wait(endless).ToUtf8(), "Test job was cancelled.");
  ExpectGoodRun(engine, "cancel");

  auto limited = Job("while True:\n    pass\n");
  engine.Submit(limited);
  // The test clock goes on by 6 s a step until the job has ended, whenever its run began.
  std::atomic<bool> ended{false};
  std::thread clock([&] {
    while (!ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // One step of 6 s passes the limit of 5 s, so the first step after the run has begun is
      // enough, and steps made before it do no harm.
      m_seconds += 6;
    }
  });
  EXPECT_EQ(engine.Wait(limited).ToUtf8(), "Test job did not finish within 5 seconds and was stopped.");
  ended = true;
  // The thread must be joined before it is destroyed, and before the next run, or the clock could
  // still jump during that run.
  clock.join();
  ExpectGoodRun(engine, "time limit");

  // A job flooding its process's own error stream (which goes to the log) is cancelled too.
  auto flooding = Job("import os\nwhile True:\n    os.write(2, b'x' * 65536 + b'\\n')\n");
  // The output comes without a pause, so the engine has to notice the cancel while there is still
  // more to read.
  engine.Submit(flooding);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine.Cancel(flooding);
  EXPECT_EQ(engine.Wait(flooding).ToUtf8(), "Test job was cancelled.");
  ExpectGoodRun(engine, "flooding");
  // The job's process went, the worker stayed.
  EXPECT_EQ(engine.WorkerStarts(), 1);
}

// Whether the process runs (a zombie does not).
bool Runs(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // No file or no line means the process is gone.
  if (!std::getline(stat, line)) return false;
  // The command name stands in parentheses and may itself hold spaces or a closing one, so the
  // last one is looked for. The state letter is two places on: in "12 (sleep) S 1" that is the S.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST_F(PyEngineTest, WhatAJobStartsEndsWithTheJob) {
  // The job starts a process in a session of its own (out of its group's reach), notes its pid, then
  // ends, runs until cancelled, runs until the time limit, or runs until the engine ends.
  enum class EEnd { Own, Cancel, TimeLimit, Engine };
  testsupport::TempFolder folder{"pyorphan-", "/tmp"};
  const std::string note = (folder.Path() / "pid").string();
  // The job that ends on its own waits for this file, so that its process is seen running first.
  const std::string go = (folder.Path() / "go").string();
  for (const EEnd how : {EEnd::Own, EEnd::Cancel, EEnd::TimeLimit, EEnd::Engine}) {
    std::filesystem::remove(note);
    std::filesystem::remove(go);
    // The round with the time limit leaves the clock at 6, so it is set back before the next
    // engine starts.
    m_seconds = 0;
    // A new engine for each round, as the last round ends its engine in place of waiting for the
    // job.
    auto engine = std::make_unique<CPyEngine>(Options());
    // The pid is written under another name and then renamed, so the loop below cannot find a file
    // that is still empty or half written.
    auto job =
        Job("import subprocess, os, time\n"
            "p = subprocess.Popen(['/bin/sleep', '1000'], start_new_session=True)\n"
            "with open('" +
            note +
            ".part', 'w') as f: f.write(str(p.pid))\n"
            "os.rename('" +
            note + ".part', '" + note + "')\n" +
            (how == EEnd::Own ? "while not os.path.exists('" + go + "'): time.sleep(0.01)\n" : "while True: pass\n"));
    engine->Submit(job);
    while (!std::filesystem::exists(note)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(note);
    int pid = 0;
    in >> pid;
    // A pid of 0 must not get further: kill with 0 would signal the test's own process group.
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Runs(pid));
    // The temporary stream is closed at the end of the statement. The file is made only after the
    // started process was seen running, or the job could have ended too early for that check.
    if (how == EEnd::Own) std::ofstream{go} << "go";
    if (how == EEnd::Cancel) engine->Cancel(job);
    // From 0 to 6 in one step, past the limit of 5 seconds.
    if (how == EEnd::TimeLimit) m_seconds = 6;
    if (how == EEnd::Engine) {
      engine.reset();
    } else {
      engine->Wait(job);
    }
    // Looked at right after Wait or the engine's end, with no delay, so the started process must
    // be gone before either returns.
    EXPECT_FALSE(Runs(pid)) << static_cast<int>(how);
    // If the expectation fails, this keeps the sleep from staying behind for its 1000 seconds.
    if (Runs(pid)) ::kill(pid, SIGKILL);
  }
}

TEST_F(PyEngineTest, ACancelIsSeenWhileTheWorkerStarts) {
  // A worker that never says it is ready.
  testsupport::TempFolder folder{"pyslow-", "/tmp"};
  const std::filesystem::path slow = folder.Path() / "slow-worker";
  {
    // The block closes the file before it is run, since Linux refuses to execute a file still open
    // for writing.
    std::ofstream script(slow);
    // exec puts sleep in the place of the shell, so the worker is one process and no child is left
    // when it is killed.
    script << "#!/bin/sh\nexec /bin/sleep 1000\n";
  }
  std::filesystem::permissions(slow, std::filesystem::perms::owner_all);
  SPyEngineOptions options = Options();
  options.workerPath = slow.string();
  CPyEngine engine(options);
  // The start goes on for the next job, which waits for it and can be cancelled the same way.
  for (int n = 0; n < 2; ++n) {
    auto job = Job(kGood);
    engine.Submit(job);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Real time is measured here, because the engine's clock stands still. Ten seconds leave room
    // for a slow machine and are still far below the 1000 of the sleep.
    const auto cancelled = std::chrono::steady_clock::now();
    engine.Cancel(job);
    EXPECT_EQ(engine.Wait(job).ToUtf8(), "Test job was cancelled.");
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(10));
  }
  // Cancelling the first job did not give up the start: the second waited for the same worker.
  EXPECT_EQ(engine.WorkerStarts(), 1);
}

TEST_F(PyEngineTest, TheWaitOfTheWindowLayerCanCancel) {
  SPyEngineOptions options = Options();
  int looks = 0;
  // Takes the place of the engine's own waiting. It looks until the job has ended and cancels on
  // the tenth look, then goes on looking, because a cancel is a request and the end comes later.
  // It refers to looks, which is therefore declared before the engine.
  options.wait = [&](const CStr& name, const std::function<bool(int)>& ended, const std::function<void()>& cancel) {
    EXPECT_EQ(name.ToUtf8(), "Test job");
    while (!ended(50))
      if (++looks == 10) cancel();
  };
  CPyEngine engine(options);
  EXPECT_EQ(Run(engine, Job("while True:\n    pass\n")), "Test job was cancelled.");
  EXPECT_GE(looks, 10);
  // The same wait serves this run, but looks has already reached 10, so the test for exactly 10
  // cannot cancel a second time.
  ExpectGoodRun(engine, "the wait's cancel");
}

TEST_F(PyEngineTest, ADeadWorkerIsReplacedAndAMissingOneNamed) {
  CPyEngine engine(Options());
  ExpectGoodRun(engine, "first");
  ::kill(engine.WorkerPid(), SIGKILL);
  // A worker that died while idle costs no job: the next one gets a new worker and succeeds.
  ExpectGoodRun(engine, "worker killed between jobs");
  EXPECT_EQ(engine.WorkerStarts(), 2);
  // The parent of the job's process is the worker. Its death during the run does fail the job,
  // with a text that blames the worker and not the script.
  const std::string error =
      Run(engine, Job("import os, signal\nos.kill(os.getppid(), signal.SIGKILL)\nwhile True: pass\n"));
  EXPECT_EQ(error, "The Python worker ended while Test job ran.");
  ExpectGoodRun(engine, "worker killed by its job");
  EXPECT_EQ(engine.WorkerStarts(), 3);

  SPyEngineOptions missing = Options();
  missing.workerPath = "/nonexistent/aldrane-python";
  CPyEngine none(missing);
  EXPECT_EQ(Run(none, Job(kGood)), "The Python worker could not be started: /nonexistent/aldrane-python is missing.");
  testsupport::TempFolder home{"pyhome-", "/tmp"};
  SPyEngineOptions homeless = Options();
  // The folder exists but is empty, so the worker program is found and it is the home that is
  // refused; the reason follows the same opening words as for a missing program.
  homeless.home = home.Path().string();
  CPyEngine refused(homeless);
  EXPECT_EQ(Run(refused, Job(kGood)), "The Python worker could not be started: The Python home " +
                                          home.Path().string() + " holds no lib/python3.11.");
}

TEST_F(PyEngineTest, RunsLeaveNothingForTheNext) {
  CPyEngine engine(Options());
  // Standard output alone is kept; a line on standard error is logged and fails nothing.
  auto printing = Job("print('hello')\nimport sys\nsys.stderr.write('a warning\\n')\n");
  EXPECT_EQ(Run(engine, printing), "");
  EXPECT_EQ(printing->GetStandardOutput().ToUtf8(), "hello\n");
  EXPECT_EQ(printing->GetStandardError().ToUtf8(), "a warning\n");
  // Changes a module function, a matplotlib setting and the input. They live in the process of
  // this job and must be gone with it.
  auto patching =
      Job("import numpy, matplotlib, hvlSimple\nnumpy.mean = None\nmatplotlib.rcParams['lines.linewidth'] = 7\n"
          "hvlSimple._inData['left'] = 1\n");
  EXPECT_EQ(Run(engine, patching), "");
  auto reading =
      Job("import numpy, matplotlib, hvlSimple\nout = hvlSimple._outData\nout['mean'] = numpy.mean([1, 2, 3])\n"
          "out['width'] = matplotlib.rcParams['lines.linewidth']\nout['keys'] = sorted(hvlSimple._inData)\n"
          "out['backend'] = matplotlib.get_backend()\n"
          "out['numpy'] = (numpy.arange(3), numpy.float64(0.5), numpy.int32(7), numpy.bool_(True), b'\\x00')\n");
  EXPECT_EQ(Run(engine, reading), "");
  // Calling numpy.mean at all shows that it is no longer None; the mean of 1, 2 and 3 is 2.
  EXPECT_EQ(reading->output.Find("mean")->AsFloat(), 2.0);
  // Matplotlib's default width, and not the 7 set by the job before.
  EXPECT_EQ(reading->output.Find("width")->AsFloat(), 1.5);
  // The two keys are n and pid; "left" from the job before would make three.
  EXPECT_EQ(reading->output.Find("keys")->Items().size(), 2u);
  EXPECT_EQ(reading->output.Find("backend")->Text(), "agg");
  // NumPy's values come back as the plain ones they stand for.
  EXPECT_EQ(
      *reading->output.Find("numpy"),
      CPyValue::Tuple({CPyValue::List({CPyValue::Int(0), CPyValue::Int(1), CPyValue::Int(2)}), CPyValue::Float(0.5),
                       CPyValue::Int(7), CPyValue::Bool(true), CPyValue::Bytes(std::string(1, '\0'))}));
  // A syntax error names the job in place of the program's location.
  const std::string error = Run(engine, Job("def (:\n"));
  EXPECT_NE(error.find("Test job, line 1\r\n"), std::string::npos) << error;
  EXPECT_NE(error.find("SyntaxError"), std::string::npos) << error;
}

TEST_F(PyEngineTest, StoppingEndsTheRunningJobAndTheQueue) {
  auto endless = Job("while True:\n    pass\n");
  auto queued = Job(kGood);
  std::string queuedError;
  auto engine = std::make_unique<CPyEngine>(Options());
  engine->Submit(endless);
  engine->Submit(queued);
  // Waits from a second thread, so that the engine is ended while somebody is still waiting for a
  // job in its queue.
  std::thread waiter([&] { queuedError = engine->Wait(queued).ToUtf8(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Ending the engine must also release the waiter, or the join below would hang.
  engine.reset();
  waiter.join();
  // The job that was running counts as cancelled, while the queued one, which never began, gets
  // the text about the stopped worker. The first text is read from the job, as the engine is gone.
  EXPECT_EQ(endless->GetErrorText().ToUtf8(), "Test job was cancelled.");
  EXPECT_EQ(queuedError, "The Python worker was stopped.");
}

// A job of the report kind: its module's _Initialize takes the four output lists and the parameters.
class CReportJob : public CPyScriptBase {
 public:
  CStr GetName() const override { return u"Report job"; }
  // The module source comes with the request, and the program then imports it by the name given
  // here. _Initialize keeps the graph list itself and not a copy, so what the program appends
  // reaches the list that is sent back. It also directs standard output into the module's own
  // buffer, where print('x') ends up.
  bool BuildRequest(SPyJobRequest& request) override {
    request.kind = "report";
    request.moduleName = "hvl";
    request.moduleSource =
        "import sys, io\n_stdout = io.StringIO()\n_stderr = io.StringIO()\n"
        "def _Initialize(g, t, s, c, p):\n"
        "    global _graph, _param\n    _graph, _param = g, dict(p)\n"
        "    sys.stdout, sys.stderr = _stdout, _stderr\n";
    request.program = "import hvl\nhvl._graph.append({'title': hvl._param['DataType']})\nprint('x')\n";
    request.input.Set("DataType", CPyValue::Str("Physisorption"));
    return true;
  }
  // The answer is kept even if it is then refused, which is what a false in takes does.
  bool TakeAnswer(const SPyJobAnswer& answer) override {
    taken = answer;
    return takes;
  }
  // Sets the text only when a run fails. A refused answer does not come through here, so the error
  // text stays empty.
  void TakeFailure(const CStr& text) override { m_error = text; }
  CStr GetErrorText() const override { return m_error; }
  void OnSuccess() override { ++successes; }
  void OnFailure() override { ++failures; }

  SPyJobAnswer taken;
  bool takes = true;
  int successes = 0;
  int failures = 0;

 private:
  CStr m_error;
};

TEST_F(PyEngineTest, AReportJobGetsItsFourOutputListsBack) {
  CPyEngine engine(Options());
  auto job = std::make_shared<CReportJob>();
  engine.Submit(job);
  EXPECT_EQ(engine.Wait(job).ToUtf8(), "");
  EXPECT_TRUE(job->taken.ran);
  EXPECT_EQ(job->taken.standardOutput, "x\n");
  const CPyValue graph = CPyValue::Dict({{CPyValue::Str("title"), CPyValue::Str("Physisorption")}});
  // The lists come back in the order of _Initialize's first four parameters. The program wrote to
  // the graph list alone, so the other three are empty but still present.
  EXPECT_EQ(job->taken.output,
            CPyValue::Tuple({CPyValue::List({graph}), CPyValue::List(), CPyValue::List(), CPyValue::List()}));
}

TEST_F(PyEngineTest, AnAnswerTheJobRefusesFailsItAlsoWithoutAText) {
  CPyEngine engine(Options());
  for (const bool takes : {true, false}) {
    auto job = std::make_shared<CReportJob>();
    job->takes = takes;
    engine.Submit(job);
    // The text is empty whether the answer is taken or refused, so an empty text does not prove
    // success for this kind of job; the hooks tell the two apart.
    EXPECT_EQ(engine.Wait(job).ToUtf8(), "");
    EXPECT_EQ(job->successes, takes ? 1 : 0) << takes;
    EXPECT_EQ(job->failures, takes ? 0 : 1) << takes;
  }
  // A simple job whose outputs are of no use fails with its name.
  SLog log;
  auto refusing = Job("pass\n", "R", &log);
  refusing->m_refuse = true;
  EXPECT_EQ(Run(engine, refusing), "Error: R");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"R in", "R failure"}));
}

TEST(PyEngineHome, TheFirstHomeStaysAndTheModulesAreLookedForInIt) {
  // The home is set once for the whole process: the empty name gives the default, and a later call
  // with another folder no longer changes it. The test therefore relies on no earlier call having
  // named another home.
  EXPECT_EQ(CPyManager::GetPythonHome(""), "/usr/");
  EXPECT_EQ(CPyManager::GetPythonHome("/elsewhere/"), "/usr/");
  EXPECT_EQ(PythonHome(), "/usr/");
  testsupport::TempFolder home{"pyhome-", "/tmp"};
  const std::filesystem::path packages = home.Path() / "lib" / "python3" / "dist-packages";
  SPyEngineOptions options;
  options.workerPath = testsupport::PythonWorkerPath();
  // This home goes to one engine through its options and leaves the process's own as it is.
  options.home = home.Path().string();
  CPyEngine engine(options);
  std::filesystem::create_directories(packages / "numpy");
  // The same engine answers false now and true once scipy is there, so the folders are looked at
  // on each call. Empty folders are enough: nothing is imported.
  EXPECT_FALSE(engine.HasScipyAndNumpy());
  std::filesystem::create_directories(packages / "scipy");
  EXPECT_TRUE(engine.HasScipyAndNumpy());
  EXPECT_TRUE(CPyEngine(testsupport::PythonWorkerOptions()).HasScipyAndNumpy());
}

TEST(PyEngineTraceback, QuotedMessagesAndTheLocationAreMadePlain) {
  // The location loses its indent, the word File and the quotes, and takes the job's name. In the
  // message the escaped quote becomes a plain one and the two characters \n a real line break, so
  // a quoted message is spread over two lines, ending in CR LF like the rest.
  EXPECT_EQ(
      FormatPythonTraceback("  File \"<string>\", line 2\nHvlException: 'it\\'s\\nbad'\n", CStr(u"Script")).ToUtf8(),
      "Script, line 2\r\nHvlException: 'it's\r\nbad'\r\n");
}

}  // namespace pyengine_test
