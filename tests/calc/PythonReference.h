// Reference values computed by a short Python program of Debian's python3 (numpy, scipy).
#pragma once

#include <string>
#include <vector>

namespace calctest {

// Runs the program with the numbers as its arguments (each written with 17 digits) and answers the
// numbers it prints; empty when it failed. The program reads them from sys.argv[1:].
std::vector<double> PythonNumbers(const std::string& program, const std::vector<double>& arguments);

// The program text that makes `a`, a numpy array of the arguments.
inline constexpr char kArgumentArray[] = "import sys, numpy\na = numpy.array([float(v) for v in sys.argv[1:]])\n";

}  // namespace calctest

// Skips the test when python3 lacks the modules.
#define CALC_REQUIRE_PYTHON(...)                                                  \
  do {                                                                            \
    const std::string missing = testsupport::MissingPythonModules({__VA_ARGS__}); \
    if (!missing.empty()) GTEST_SKIP() << missing;                                \
  } while (false)
