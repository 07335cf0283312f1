// The process's environment variables.
#pragma once

#include <string>
#include <vector>

namespace platform::environment {

// The variable's value; empty when it is not set.
std::string Get(const std::string& name);
// Every "NAME=value" entry, in the environment's order.
std::vector<std::string> Entries();

}  // namespace platform::environment
