// The Python worker: a job's input reaches its program through hvlSimple and its output comes back; a
// Python error gives the traceback under the job's name, a run past the time limit a message; every run
// leaves no folder behind; the module check answers for the interpreter.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "common/TempFolder.h"
#include "python/PyJobRunner.h"

namespace {

// Hands a fixed input to whatever program a test passes in and keeps what comes back in public
// members, so the tests need no job classes of their own.
class CEchoJob : public CSimplePyScript {
 public:
  explicit CEchoJob(std::string program) : m_program(std::move(program)) {}
  CStr GetName() const override { return u"Echo job"; }
  std::string GetProgram() const override { return m_program; }
  bool PrepareInput(rapidjson::Value& input, CJsonAllocator& allocator) override {
    input.AddMember("n", 21, allocator);
    input.AddMember("text", JsonStringFromStr(CStr(u"héllo"), allocator), allocator);
    return true;
  }
  // The count tells a run whose output was handed over from a failed one, where it must stay 0. If
  // twice is missing or no integer, the member keeps its 0 and the test's comparison shows it.
  bool ReadOutput(const rapidjson::Value& output) override {
    ++reads;
    if (output.IsObject() && output.HasMember("twice") && output["twice"].IsInt()) twice = output["twice"].GetInt();
    if (output.IsObject() && output.HasMember("text")) text = JsonStringToStr(output["text"]);
    return true;
  }

  int reads = 0;
  int twice = 0;
  CStr text;

 private:
  std::string m_program;
};

// Every job folder goes into a folder of the test, which must be empty afterwards.
class PyJobRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    // setenv may invalidate the text getenv points to, so the old value is copied before TMPDIR
    // changes.
    m_oldTmp = old ? old : "";
    ::setenv("TMPDIR", m_folder.Path().c_str(), 1);
  }
  void TearDown() override {
    // A TMPDIR that was unset and one that was empty are stored alike, and both end up unset.
    if (m_oldTmp.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
  }
  bool FolderEmpty() const { return std::filesystem::is_empty(m_folder.Path()); }

  testsupport::TempFolder m_folder{"pyjobs-", "/tmp"};
  std::string m_oldTmp;
};

TEST_F(PyJobRunnerTest, InputReachesTheProgramAndItsOutputComesBack) {
  CPyJobRunner runner;
  // With n = 21 the program must give 42, and the text must keep its accent both ways. The file it
  // writes has to be gone afterwards, and the line on standard error must not make the run a
  // failure.
  auto job = std::make_shared<CEchoJob>(
      "import hvlSimple, os, sys\n"
      "hvlSimple._outData['twice'] = 2 * hvlSimple._inData['n']\n"
      "hvlSimple._outData['text'] = hvlSimple._inData['text'] + os.environ['MPLBACKEND']\n"
      "open('left-behind.txt', 'w').write('x')\n"
      "sys.stderr.write('a warning only')\n");
  runner.Submit(job);
  EXPECT_EQ(runner.Wait(job).ToUtf8(), "");
  EXPECT_EQ(job->reads, 1);
  EXPECT_EQ(job->twice, 42);
  EXPECT_EQ(job->text.ToUtf8(),
            "héllo"
            "Agg");
  EXPECT_TRUE(FolderEmpty());
  // A job never submitted answers at once.
  EXPECT_EQ(runner.Wait(std::make_shared<CEchoJob>("")).ToUtf8(), "Error: Echo job");
}

TEST_F(PyJobRunnerTest, FailuresGiveTheirTexts) {
  struct Case {
    const char* program;
    std::vector<std::string> parts;  // of the error text
  };
  // The line numbers are those of the job's own program, with raise on its third line and the
  // broken def on its second, so nothing run ahead of it may shift the count. The last case fails
  // only when the output is turned into JSON.
  const std::vector<Case> cases = {
      {"import hvlSimple\nx = 1\nraise ValueError('bad grid')\n",
       {"Traceback", "File \"Echo job\", line 3", "ValueError: bad grid"}},
      {"import hvlSimple\ndef f(:\n", {"File \"Echo job\", line 2", "SyntaxError"}},
      {"import no_such_module_here\n", {"ModuleNotFoundError", "no_such_module_here"}},
      {"import hvlSimple\nhvlSimple._outData['x'] = object()\n", {"not JSON serializable"}},
  };
  CPyJobRunner runner;
  for (const Case& c : cases) {
    auto job = std::make_shared<CEchoJob>(c.program);
    runner.Submit(job);
    const std::string error = runner.Wait(job).ToUtf8();
    for (const std::string& part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
    EXPECT_EQ(error.find("job.py"), std::string::npos) << error;
    EXPECT_EQ(job->reads, 0) << c.program;
  }
  EXPECT_TRUE(FolderEmpty());
}

TEST_F(PyJobRunnerTest, PastTheTimeLimitTheJobIsStopped) {
  SPyRunnerOptions options;
  // The message gives the limit in seconds, so 300 ms must read 0.3.
  options.timeLimitMs = 300;
  CPyJobRunner runner(options);
  auto job = std::make_shared<CEchoJob>("while True:\n    pass\n");
  runner.Submit(job);
  const std::string error = runner.Wait(job).ToUtf8();
  EXPECT_NE(error.find("Echo job did not finish within 0.3 seconds"), std::string::npos) << error;
  EXPECT_EQ(job->reads, 0);
  EXPECT_TRUE(FolderEmpty());
}

TEST_F(PyJobRunnerTest, TheModuleCheckAsksTheInterpreter) {
  EXPECT_TRUE(CPyJobRunner().HasScipyAndNumpy());
  SPyRunnerOptions missing;
  missing.requiredModules = {"numpy", "scipy", "no_matplotlib_here"};
  EXPECT_FALSE(CPyJobRunner(missing).HasScipyAndNumpy());
  SPyRunnerOptions noInterpreter;
  noInterpreter.interpreter = "/no/python3";
  // Without an interpreter there is no traceback to show, so the job's text is just its name.
  CPyJobRunner broken(noInterpreter);
  EXPECT_FALSE(broken.HasScipyAndNumpy());
  auto job = std::make_shared<CEchoJob>("pass\n");
  broken.Submit(job);
  EXPECT_EQ(broken.Wait(job).ToUtf8(), "Error: Echo job");
  EXPECT_TRUE(FolderEmpty());
}

TEST_F(PyJobRunnerTest, TheInstalledWorkerIsTheManager) {
  InstallPythonWorker();
  // RunPythonJob is given no runner, so the manager must be in place before it is called.
  ASSERT_NE(CPyManager::Instance(), nullptr);
  auto job = std::make_shared<CEchoJob>("import hvlSimple\nhvlSimple._outData['twice'] = 4\n");
  EXPECT_EQ(RunPythonJob(job).ToUtf8(), "");
  EXPECT_EQ(job->twice, 4);
}

}  // namespace
