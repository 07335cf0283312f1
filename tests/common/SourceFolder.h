// The test programs run in the source folder: the folder macros of the tests (ALDRANE_SOURCE_DIR,
// ALDRANE_TEST_DATA_DIR, ALDRANE_BINARY_DIR) name their folders through /proc/self/cwd, the working folder.
#pragma once

#include <string>

namespace testsupport {

// The source folder: $ALDRANE_SOURCE_ROOT when set, else the one that the CMakeCache.txt of the nearest
// folder above the running program names; empty when there is none.
std::string SourceFolder();
// Makes the source folder the working folder; false when it cannot be found or entered.
bool EnterSourceFolder();

}  // namespace testsupport
