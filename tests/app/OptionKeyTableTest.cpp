#include <memory>

#include <gtest/gtest.h>

#include "app/OptionKeyTable.h"

namespace {

TEST(OptionKeyTable, FlagsAreReadThroughTheInstalledTableOnly) {
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 1);
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kSecuredMode), 0);
  EXPECT_FALSE(IsSecuredMode());

  auto table = std::make_unique<COptionKeyTable>();
  EXPECT_EQ(COptionKeyNotify::Get(), table.get());
  EXPECT_FALSE(IsSecuredMode());
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 1);
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kServiceMode, 9);
  EXPECT_TRUE(IsSecuredMode());
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode), 9);
  for (int flag : {-1, int(COptionKeyNotify::kFlagCount)}) {
    COptionKeyNotify::SetOptionKey(flag, 5);
    EXPECT_EQ(COptionKeyNotify::GetOptionKey(flag), 0) << flag;
  }

  table.reset();
  EXPECT_EQ(COptionKeyNotify::Get(), nullptr);
  EXPECT_FALSE(IsSecuredMode());
}

TEST(OptionKeyTable, OnlyTheInstalledTableUninstallsOnDestruction) {
  COptionKeyTable later;
  {
    COptionKeyTable replaced;
    COptionKeyNotify::Install(&later);
  }
  EXPECT_EQ(COptionKeyNotify::Get(), &later);
}

}  // namespace
