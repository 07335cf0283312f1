// Real windows under an X server of a test's own: a started program ended with its object, Xvfb on a
// display number it picks itself, and the parent test that runs a filter of its own executable's child
// tests on such a server.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

// The program's full path on PATH; empty when it is not there.
std::string OnPath(const std::string& name);

// A started program, ended (and reaped) when this goes.
class Process {
 public:
  // The extra environment comes before the inherited one; the output goes to the file when one is named.
  Process(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
          const std::string& outputFile = {}, int passFd = -1);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  bool Started() const { return pid_ > 0; }
  static constexpr int kStillRunning = -1000;
  // The exit code (-1 when it did not exit normally), or kStillRunning after the limit.
  int Wait(int limitMs);

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int code_ = -1;
};

// Xvfb on a display number it picks itself (-displayfd), ended with this; its output goes to the log.
class XServer {
 public:
  explicit XServer(const std::string& logFile);
  const std::string& Display() const { return display_; }

 private:
  std::unique_ptr<Process> server_;
  std::string display_;
};

// Runs the child tests of the filter in a process of their own on an X server of their own, with the
// extra environment; the child's output is kept in the log folder under the name.
void RunChildTests(const std::string& filter, std::vector<std::string> env, const std::string& logFolder,
                   const std::string& logName);

}  // namespace testsupport
