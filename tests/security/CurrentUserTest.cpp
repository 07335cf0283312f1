/*
 * Checks the rights and texts that free functions derive from the current user. A CCurrentUser
 * makes itself the one CUserSecurity::Get returns for as long as it lives, so each test creates
 * one before setting an account type or name. Without one, the functions answer as for no user.
 */
#include <memory>

#include <gtest/gtest.h>

#include "security/CurrentUser.h"

namespace {

using namespace NUserSecurity;

TEST(CurrentUser, RightsFollowTheAccountType) {
  CCurrentUser user;
  const struct {
    int32_t type;
    bool analyst, administrator, editsSample, editsOther;
  } cases[] = {{kNoUser, false, false, true, false},
               {kAnalyst, true, false, true, false},
               {kAdministrator, false, true, true, true}};
  for (const auto& c : cases) {
    SetCurrentUserAccountType(c.type);
    EXPECT_EQ(CurrentAccountType(), c.type);
    EXPECT_EQ(IsCurrentUserAnalyst(), c.analyst) << c.type;
    EXPECT_EQ(IsCurrentUserAdministrator(), c.administrator) << c.type;
    EXPECT_EQ(CanEditSubsetType(kSampleSubsetType), c.editsSample) << c.type;
    EXPECT_EQ(CanEditSubsetType(301), c.editsOther) << c.type;
    // The preview setting counts only for analysts: an administrator gets false even while it is
    // on. It is switched off again before the next account type.
    CanAnalystsPreview() = true;
    EXPECT_EQ(IsAnalystWithPreviewRight(), c.analyst) << c.type;
    CanAnalystsPreview() = false;
    EXPECT_FALSE(IsAnalystWithPreviewRight()) << c.type;
  }
}

TEST(CurrentUser, UserTextNamesTheUserAndTheAccountType) {
  CCurrentUser user;
  const CStr noUser = FormatCurrentUserText();
  EXPECT_EQ(noUser, CStr::CStrFromId(3723));
  CurrentUserName() = CStr(u"ann");
  CurrentAccountTypeText() = CStr(u"Analyst");
  EXPECT_EQ(FormatCurrentUserText(), CStr(u"ann (Analyst)"));
  GetSelectorSharedText() = CStr(u"/repo");
  EXPECT_EQ(user.RepositoryFolder(), CStr(u"/repo"));
}

TEST(CurrentUser, WithoutItTheAnswersAreThoseForNoUser) {
  auto user = std::make_unique<CCurrentUser>();
  EXPECT_EQ(CUserSecurity::Get(), user.get());
  SetCurrentUserAccountType(kAdministrator);
  user.reset();
  EXPECT_EQ(CUserSecurity::Get(), nullptr);
  // With no user object there is nowhere to keep the type, so setting administrator must grant
  // nothing.
  SetCurrentUserAccountType(kAdministrator);
  EXPECT_FALSE(IsCurrentUserAdministrator());
  EXPECT_FALSE(IsCurrentUserAnalyst());
  EXPECT_FALSE(IsAnalystWithPreviewRight());
  EXPECT_TRUE(CanEditSubsetType(kSampleSubsetType));
  EXPECT_FALSE(CanEditSubsetType(301));
  EXPECT_EQ(FormatCurrentUserText(), CStr::CStrFromId(3723));
}

}  // namespace
