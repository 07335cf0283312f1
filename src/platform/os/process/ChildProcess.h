// Running a helper program to its end: started with an argument array (never through a shell), the
// system PATH and the given extra variables, its input from /dev/null, its output and error streams
// kept, and a time limit after which it and its process group are killed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::os {

struct SChildOptions {
  // "NAME=value" entries added to (or replacing) the helper environment.
  std::vector<std::string> environment;
  // The working folder; empty keeps the caller's.
  std::string workingFolder;
  // Milliseconds; 0 waits without a limit.
  int timeLimitMs = 0;
  // Bytes kept of each stream; the rest is read and dropped.
  std::size_t streamLimit = 1 << 20;
};

struct SChildResult {
  bool started = false;
  bool timedOut = false;
  // The exit code; -1 when the program did not exit by itself (killed, or not started).
  int exitCode = -1;
  // The signal that ended it; 0 when it exited.
  int signal = 0;
  std::string output;
  std::string errors;

  bool Succeeded() const { return started && !timedOut && exitCode == 0; }
};

// Runs argv[0] (an absolute path, or a name looked up in the system folders) with the arguments and
// waits for its end.
SChildResult RunChildProcess(const std::vector<std::string>& argv, const SChildOptions& options);

}  // namespace platform::os
