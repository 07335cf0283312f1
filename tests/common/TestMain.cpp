#include <cstdio>

#include <gtest/gtest.h>

#include "common/SourceFolder.h"
#include "platform/resources/Resources.h"

int main(int argc, char** argv) {
  // The folder macros name their folders through the working folder: the source folder.
  if (!testsupport::EnterSourceFolder()) std::fprintf(stderr, "the source folder (CMakeCache.txt) was not found\n");
  platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
