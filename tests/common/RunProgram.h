#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
  int exitCode = -1;   // -1 when the program could not be started or did not exit normally
  std::string output;  // what it wrote to standard output
};

// Runs the program (argument array, no shell; args[0] is looked up on PATH unless it holds a "/") and waits
// for it, with standard error left as it is.
ProgramResult RunProgram(const std::vector<std::string>& args);

// Debian's Python, by its path; the test fails with a clear message when it or one of the modules is missing.
inline constexpr char kSystemPython[] = "/usr/bin/python3";
// Empty when /usr/bin/python3 imports every module, else a message that names what is missing.
std::string MissingPythonModules(const std::vector<std::string>& modules);

}  // namespace testsupport
