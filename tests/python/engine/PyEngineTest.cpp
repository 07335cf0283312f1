// The Python worker: jobs run in order on the worker program, each in a process of its own; every way a
// run can end (its answer, a Python error, its process killed or exiting, a crash, the memory limit,
// Cancel, the time limit, the worker's own end, bytes that are no answer) fails or succeeds that job with
// a text and leaves the next job running; what a script can reach of the program is checked from scripts.
#include <atomic>
#include <chrono>
#include <filesystem>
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
  std::mutex mutex;
  std::vector<std::string> lines;
  void Add(std::string line) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(std::move(line));
  }
};

class CTestJob : public CSimplePyScript {
 public:
  CTestJob(std::string name, std::string program, SLog* log = nullptr)
      : m_name(std::move(name)), m_program(std::move(program)), m_log(log) {}
  CStr GetName() const override { return CStr::FromUtf8(m_name); }
  std::string GetProgram() const override { return m_program; }
  bool PrepareInput(CPyValue& input) override {
    if (m_log) m_log->Add(m_name + " in");
    input.Set("n", CPyValue::Int(21));
    input.Set("pid", CPyValue::Int(::getpid()));
    return m_prepare;
  }
  bool ReadOutput(const CPyValue& values) override {
    output = values;
    return true;
  }
  void OnSuccess() override {
    if (m_log) m_log->Add(m_name + " success");
  }
  void OnFailure() override {
    if (m_log) m_log->Add(m_name + " failure");
  }

  CPyValue output;
  bool m_prepare = true;

 private:
  std::string m_name;
  std::string m_program;
  SLog* m_log;
};

std::shared_ptr<CTestJob> Job(std::string program, std::string name = "Test job", SLog* log = nullptr) {
  return std::make_shared<CTestJob>(std::move(name), std::move(program), log);
}

constexpr char kGood[] = "import hvlSimple\nhvlSimple._outData['twice'] = 2 * hvlSimple._inData['n']\n";

class PyEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // As the program is: no process of the same user may trace it or read its memory.
    ::prctl(PR_SET_DUMPABLE, 0);
  }
  static void TearDownTestSuite() { ::prctl(PR_SET_DUMPABLE, 1); }

  SPyEngineOptions Options() {
    SPyEngineOptions options;
    options.workerPath = testsupport::PythonWorkerPath();
    options.clock = [this] { return std::chrono::steady_clock::time_point() + std::chrono::seconds(m_seconds.load()); };
    options.timeLimitSeconds = [] { return 5; };
    return options;
  }
  // Runs the job to its end: its error text.
  static std::string Run(CPyEngine& engine, const std::shared_ptr<CTestJob>& job) {
    engine.Submit(job);
    return engine.Wait(job).ToUtf8();
  }
  static void ExpectGoodRun(CPyEngine& engine, const std::string& after) {
    auto job = Job(kGood);
    EXPECT_EQ(Run(engine, job), "") << after;
    EXPECT_EQ(job->output.Find("twice") ? job->output.Find("twice")->AsInt() : 0, 42) << after;
  }

  std::atomic<int> m_seconds{0};
};

TEST_F(PyEngineTest, JobsRunInOrderWithTheirHooksAndDroppedJobsStillRun) {
  SLog log;
  CPyEngine engine(Options());
  auto first = Job(kGood, "A", &log);
  auto failing = Job("raise ValueError('no')\n", "B", &log);
  auto unprepared = Job(kGood, "C", &log);
  unprepared->m_prepare = false;
  std::weak_ptr<CTestJob> dropped;
  {
    auto job = Job(kGood, "D", &log);
    dropped = job;
    engine.Submit(job);
  }
  engine.Submit(first);
  engine.Submit(failing);
  engine.Submit(unprepared);
  EXPECT_EQ(engine.Wait(first).ToUtf8(), "");
  const std::string error = engine.Wait(failing).ToUtf8();
  // The program's location is named by the job; lines end in CR LF.
  EXPECT_NE(error.find("Traceback (most recent call last):\r\nB, line 1, in <module>\r\n"), std::string::npos) << error;
  EXPECT_NE(error.find("ValueError: no"), std::string::npos) << error;
  EXPECT_EQ(error.find("aldrane-runner"), std::string::npos) << error;
  // A job that cannot supply its data fails with a text.
  EXPECT_EQ(engine.Wait(unprepared).ToUtf8(), "Error: C");
  EXPECT_TRUE(dropped.expired());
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
  EXPECT_EQ(engine.WorkerStarts(), 1);
}

TEST_F(PyEngineTest, ScriptsReachNothingOfTheProgram) {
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
out['mpl'] = os.environ['MPLCONFIGDIR']
out['mode'] = os.stat(os.environ['MPLCONFIGDIR']).st_mode & 0o777
)";
  auto engine = std::make_unique<CPyEngine>(Options());
  auto job = Job(program);
  ASSERT_EQ(Run(*engine, job), "");
  std::vector<std::string> names;
  for (const CPyValue& name : job->output.Find("env")->Items()) names.push_back(name.Text());
  EXPECT_EQ(names,
            (std::vector<std::string>{"HOME", "LANG", "MPLBACKEND", "MPLCONFIGDIR", "OPENBLAS_NUM_THREADS", "PATH"}));
  // The standard streams, the answer pipe and the listing's own descriptor.
  std::vector<int64_t> fds;
  for (const CPyValue& fd : job->output.Find("fds")->Items()) fds.push_back(fd.AsInt());
  EXPECT_EQ(fds, (std::vector<int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(job->output.Find("mem")->AsInt(), EACCES);
  EXPECT_EQ(job->output.Find("ptrace")->AsInt(), -1);
  EXPECT_EQ(job->output.Find("mode")->AsInt(), 0700);
  const std::string folder = job->output.Find("mpl")->Text();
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
  EXPECT_EQ(engine.Wait(queued).ToUtf8(), "Test job was cancelled.");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine.Cancel(endless);
  EXPECT_EQ(engine.Wait(endless).ToUtf8(), "Test job was cancelled.");
  ExpectGoodRun(engine, "cancel");

  auto limited = Job("while True:\n    pass\n");
  engine.Submit(limited);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  m_seconds += 6;
  EXPECT_EQ(engine.Wait(limited).ToUtf8(), "Test job did not finish within 5 seconds and was stopped.");
  ExpectGoodRun(engine, "time limit");
  // The job's process went, the worker stayed.
  EXPECT_EQ(engine.WorkerStarts(), 1);
}

TEST_F(PyEngineTest, ADeadWorkerIsReplacedAndAMissingOneNamed) {
  CPyEngine engine(Options());
  ExpectGoodRun(engine, "first");
  ::kill(engine.WorkerPid(), SIGKILL);
  ExpectGoodRun(engine, "worker killed between jobs");
  EXPECT_EQ(engine.WorkerStarts(), 2);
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
  auto patching =
      Job("import numpy, matplotlib, hvlSimple\nnumpy.mean = None\nmatplotlib.rcParams['lines.linewidth'] = 7\n"
          "hvlSimple._inData['left'] = 1\n");
  EXPECT_EQ(Run(engine, patching), "");
  auto reading =
      Job("import numpy, matplotlib, hvlSimple\nout = hvlSimple._outData\nout['mean'] = numpy.mean([1, 2, 3])\n"
          "out['width'] = matplotlib.rcParams['lines.linewidth']\nout['keys'] = sorted(hvlSimple._inData)\n"
          "out['backend'] = matplotlib.get_backend()\n");
  EXPECT_EQ(Run(engine, reading), "");
  EXPECT_EQ(reading->output.Find("mean")->AsFloat(), 2.0);
  EXPECT_EQ(reading->output.Find("width")->AsFloat(), 1.5);
  EXPECT_EQ(reading->output.Find("keys")->Items().size(), 2u);
  EXPECT_EQ(reading->output.Find("backend")->Text(), "agg");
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
  std::thread waiter([&] { queuedError = engine->Wait(queued).ToUtf8(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine.reset();
  waiter.join();
  EXPECT_EQ(endless->GetErrorText().ToUtf8(), "Test job was cancelled.");
  EXPECT_EQ(queuedError, "The Python worker was stopped.");
}

TEST(PyEngineHome, TheFirstHomeStaysAndTheModulesAreLookedForInIt) {
  EXPECT_EQ(SettlePythonHome(""), "/usr/");
  EXPECT_EQ(SettlePythonHome("/elsewhere/"), "/usr/");
  EXPECT_EQ(PythonHome(), "/usr/");
  testsupport::TempFolder home{"pyhome-", "/tmp"};
  const std::filesystem::path packages = home.Path() / "lib" / "python3" / "dist-packages";
  SPyEngineOptions options;
  options.workerPath = testsupport::PythonWorkerPath();
  options.home = home.Path().string();
  CPyEngine engine(options);
  std::filesystem::create_directories(packages / "numpy");
  EXPECT_FALSE(engine.HasScipyAndNumpy());
  std::filesystem::create_directories(packages / "scipy");
  EXPECT_TRUE(engine.HasScipyAndNumpy());
  EXPECT_TRUE(CPyEngine(testsupport::PythonWorkerOptions()).HasScipyAndNumpy());
}

TEST(PyEngineTraceback, QuotedMessagesAndTheLocationAreMadePlain) {
  EXPECT_EQ(
      FormatPythonTraceback("  File \"<string>\", line 2\nHvlException: 'it\\'s\\nbad'\n", CStr(u"Script")).ToUtf8(),
      "Script, line 2\r\nHvlException: 'it's\r\nbad'\r\n");
}

}  // namespace pyengine_test
