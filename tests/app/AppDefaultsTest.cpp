#include <memory>

#include <gtest/gtest.h>

#include "app/AppDefaults.h"

namespace {

TEST(AppDefaults, AreTheDefaultsWhileTheyExistAndNameTheSettingsFolder) {
  EXPECT_EQ(GetDefaults(), nullptr);
  auto defaults = std::make_unique<CAppDefaults>(CFileSpec(u"/etc/aldrane/aldrane.ini"));
  ASSERT_EQ(GetDefaults(), defaults.get());
  EXPECT_EQ(GetDefaults()->GetIniFileSpec().GetFullPath(), CStr(u"/etc/aldrane/aldrane.ini"));
  const CFileSpec folder = GetDefaults()->GetSettingsDirectory();
  EXPECT_EQ(folder.GetFolder(), defaults->GetIniFileSpec().GetFolder());
  EXPECT_TRUE(folder.GetFileName().IsEmpty());
  defaults.reset();
  EXPECT_EQ(GetDefaults(), nullptr);
}

}  // namespace
