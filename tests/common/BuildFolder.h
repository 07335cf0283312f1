// The test programs run in the build folder: the folder macros of the tests (ALDRANE_SOURCE_DIR,
// ALDRANE_TEST_DATA_DIR, ALDRANE_BINARY_DIR) name their folders through /proc/self/cwd, the working folder.
#pragma once

#include <string>

namespace testsupport {

// The build folder: $ALDRANE_BUILD_ROOT when set, else the nearest folder above the running program that
// holds CMakeCache.txt; empty when there is none.
std::string BuildFolder();
// Makes the build folder the working folder; false when it cannot be found or entered.
bool EnterBuildFolder();

}  // namespace testsupport
