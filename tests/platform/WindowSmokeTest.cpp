/*
 * Checks that the window system does not take kNoWindow for a window.
 */
#include <gtest/gtest.h>
#include "platform/Window.h"
TEST(WindowSmoke, Builds) { EXPECT_FALSE(platform::win::System().IsWindow(platform::win::kNoWindow)); }
