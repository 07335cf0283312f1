#include <gtest/gtest.h>

#include "platform/resources/Resources.h"

int main(int argc, char** argv) {
  platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
