/*
 * Runs tests that need an X display in a second process against a private Xvfb server.
 * RunChildTests starts the server, waits for its display number, then starts this same test
 * program again with a filter and that display in its environment. Process owns each child and
 * ends it when it goes out of scope.
 */
#include "common/XDisplay.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

// Answers the first executable match in PATH order and skips empty entries; the result is empty
// when there is no match.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

// The program must be given as a path, since posix_spawn does not search PATH.
Process::Process(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                 const std::string& outputFile, int passFd) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env(extraEnv);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);  // the first of a name wins in getenv
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, because growing the vector could move the
  // strings.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  (void)passFd;  // inherited as it is (not close-on-exec)
  if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

// Asks the child to end and gives it 5 seconds before killing it; the second wait reaps it.
Process::~Process() {
  if (pid_ <= 0 || exited_) return;
  ::kill(pid_, SIGTERM);
  if (Wait(5000) == kStillRunning) {
    ::kill(pid_, SIGKILL);
    Wait(5000);
  }
}

// Answers the exit code, -1 when the child died of a signal or cannot be waited for, or
// kStillRunning when the limit passes. The code is kept, because a reaped child cannot be waited
// for again. The limit is checked between sleeps of 20 ms, so a call can overrun it slightly.
int Process::Wait(int limitMs) {
  if (exited_) return code_;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (true) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return code_;
    }
    if (r < 0 || std::chrono::steady_clock::now() >= end) return r < 0 ? -1 : kStillRunning;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // waits on the process, not for time
  }
}

XServer::XServer(const std::string& logFile) {
  const std::string xvfb = OnPath("Xvfb");
  int fds[2];
  if (xvfb.empty() || ::pipe(fds) != 0) return;
  // Xvfb picks a free display itself and writes its number and a newline to the descriptor passed
  // with -displayfd.
  server_ = std::make_unique<Process>(std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen",
                                                               "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                      std::vector<std::string>{}, logFile, fds[1]);
  ::close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  std::string number;
  // Ends at the newline, at end of file when the server dies, or after 20 seconds without a byte.
  while (server_->Started() && ::poll(&p, 1, 20000) > 0) {
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

void RunChildTests(const std::string& filter, std::vector<std::string> env, const std::string& logFolder,
                   const std::string& logName) {
  // Declared before the child, so the server is destroyed after it and the child never outlives
  // its display.
  XServer x(logFolder + "/xvfb.log");
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start (see xvfb.log in " << logFolder << ")";
  const std::string log = logFolder + "/" + logName;
  env.push_back("DISPLAY=" + x.Display());
  env.emplace_back("QT_QPA_PLATFORM=xcb");
  Process child({"/proc/self/exe", "--gtest_filter=" + filter}, env, log);
  ASSERT_TRUE(child.Started());
  const int code = child.Wait(120000);
  std::ifstream in(log);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(code, 0) << output;
  // A run whose tests were all skipped, or whose filter matched nothing, can still exit with 0, so
  // the output is checked as well.
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  EXPECT_EQ(output.find("[  PASSED  ] 0 tests"), std::string::npos) << output;
}

}  // namespace testsupport
