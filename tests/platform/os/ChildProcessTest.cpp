// Helper programs run to their end: arguments reach them as given (no shell), both streams are kept, the
// exit code and the working folder and variables are as asked, and a program past its time limit is
// killed with the helpers it started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "platform/os/process/ChildProcess.h"

namespace {

using platform::os::RunChildProcess;
using platform::os::SChildOptions;

TEST(ChildProcessTest, ArgumentsStreamsExitCodeFolderAndVariables) {
  testsupport::TempFolder folder{"childproc-", "/tmp"};
  SChildOptions options;
  options.workingFolder = folder.Path().string();
  options.environment = {"MPLBACKEND=Agg", "PATH=/nowhere"};
  const auto run =
      RunChildProcess({testsupport::kSystemPython, "-I", "-c",
                       "import os, sys; print(sys.argv[1:]); print(os.getcwd()); print(os.environ['MPLBACKEND'], "
                       "os.environ['PATH']); sys.stderr.write('trouble'); sys.exit(3)",
                       "a; rm -rf /", "$(HOME)"},
                      options);
  ASSERT_TRUE(run.started);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_FALSE(run.Succeeded());
  EXPECT_EQ(run.output, "['a; rm -rf /', '$(HOME)']\n" + folder.Path().string() + "\nAgg /nowhere\n");
  EXPECT_EQ(run.errors, "trouble");
}

TEST(ChildProcessTest, TheProgramsDescriptorsStayOutOfTheHelper) {
  const int open = ::open("/dev/null", O_RDONLY);  // inherited unless the start closes it
  ASSERT_GE(open, 3);
  const auto run = RunChildProcess(
      {testsupport::kSystemPython, "-I", "-c", "import os; print(len(os.listdir('/proc/self/fd')))"}, {});
  ::close(open);
  // 0, 1, 2 and the listing's own.
  EXPECT_EQ(run.output, "4\n");
}

TEST(ChildProcessTest, MissingProgramAndLimitedStreams) {
  EXPECT_FALSE(RunChildProcess({"/no/such/program"}, {}).started);
  EXPECT_FALSE(RunChildProcess({}, {}).started);
  SChildOptions options;
  options.streamLimit = 10;
  const auto run = RunChildProcess({testsupport::kSystemPython, "-I", "-c", "print('x' * 100000)"}, options);
  EXPECT_TRUE(run.Succeeded());
  EXPECT_EQ(run.output, std::string(10, 'x'));
}

TEST(ChildProcessTest, PastTheTimeLimitTheProgramAndItsHelpersAreKilled) {
  SChildOptions options;
  options.timeLimitMs = 300;
  // The helper keeps the streams open: killing only the first program would leave the read waiting.
  const auto run = RunChildProcess({testsupport::kSystemPython, "-I", "-c",
                                    "import subprocess, time; subprocess.Popen(['/usr/bin/sleep', '30']); "
                                    "print('started', flush=True); time.sleep(30)"},
                                   options);
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_EQ(run.output, "started\n");
}

}  // namespace
