#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Runs a program found on PATH with an argument array (no shell) and answers what it wrote to its output;
// "<spawn failed>" when it could not be started.
std::string RunProgram(const std::vector<std::string>& args);

}  // namespace testsupport
