// Records written by the tests' independent writers of the stored layouts (data/*.py, hex on stdout).
#pragma once

#include <string>

#include "common/RunProgram.h"

namespace poretest {

inline std::string PythonRecord(const std::string& script, const std::string& kind) {
  const std::string hex =
      testsupport::RunProgram({testsupport::kSystemPython, std::string(ALDRANE_TEST_DATA_DIR "/") + script, kind})
          .output;
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace poretest
