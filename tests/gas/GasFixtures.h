// Byte fixtures of the gas records, made by data/fixtures.py from the stored layouts.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"

namespace gastest {

// The fixture's bytes; empty (with a test failure) when the script did not run.
inline std::string Fixture(const std::string& name, const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/fixtures.py", name};
  command.insert(command.end(), arguments.begin(), arguments.end());
  testsupport::ProgramResult result = testsupport::RunProgram(command);
  EXPECT_EQ(result.exitCode, 0) << "fixtures.py " << name;
  std::string bytes;
  for (size_t i = 0; i + 1 < result.output.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(result.output.substr(i, 2), nullptr, 16)));
  return bytes;
}

inline std::string Bytes(const std::ostringstream& out) { return out.str(); }

}  // namespace gastest
