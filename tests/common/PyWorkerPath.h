// The Python worker program of the build, for the tests that run Python jobs (their targets depend on it).
#pragma once

#include <string>

#include "python/engine/PyEngine.h"

namespace testsupport {

inline std::string PythonWorkerPath() { return ALDRANE_BINARY_DIR "/aldrane-python"; }

// A manager's options with the build's worker.
inline SPyEngineOptions PythonWorkerOptions() {
  SPyEngineOptions options;
  options.workerPath = PythonWorkerPath();
  return options;
}

}  // namespace testsupport
