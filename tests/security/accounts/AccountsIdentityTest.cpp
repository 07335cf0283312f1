/*
 * Sets identities on the secured mode and checks what this leaves in the current user's record: a
 * problem with its text, or an account type with its rights. Memberships come from the passwd and
 * group files the fixture writes, the admin group and the analysts' rights from the program
 * profile. The profile is therefore written before SetIdentity is called.
 */
#include "AccountsTestSupport.h"
#include "platform/os/files/Profile.h"

namespace {

using namespace accountstest;
using namespace NUserSecurity;

class AccountsIdentity : public CAccountsFixture {};

TEST_F(AccountsIdentity, GroupMembershipsGiveTheProblemOrTheAccountType) {
  // root2 has uid 0 and eve is in sudo. ghost, who has no passwd entry, and bob, when the admin
  // group wheel does not exist, must count as administrators too. With developers as the admin
  // group eve's sudo membership no longer matters, and she ends in no group.
  const struct {
    const char16_t* user;
    const char16_t* account;
    const char16_t* adminGroup;  // the profile's admin group, null for the default
    int32_t problem;
    int32_t type;
    // With 0 no text is expected and the name beside it is null; the check then never builds a
    // string from it.
    uint32_t text;
    const char16_t* named;
  } cases[] = {
      {u"root2", u"appacct", nullptr, kUserIsAdministrator, kNoUser, 3691, u"root2"},
      {u"eve", u"appacct", nullptr, kUserIsAdministrator, kNoUser, 3691, u"eve"},
      {u"ghost", u"appacct", nullptr, kUserIsAdministrator, kNoUser, 3691, u"ghost"},
      {u"bob", u"appacct", u"wheel", kUserIsAdministrator, kNoUser, 3691, u"bob"},
      {u"ann", u"appadmin", nullptr, kApplicationAccountIsAdministrator, kNoUser, 3692, u"ann"},
      {u"cat", u"appacct", nullptr, kUserInBothGroups, kNoUser, 3693, u"cat"},
      {u"dan", u"appacct", nullptr, kUserInNoGroup, kNoUser, 3694, u"dan"},
      {u"eve", u"appacct", u"developers", kUserInNoGroup, kNoUser, 3694, u"eve"},
      {u"ann", u"appgrp", nullptr, kApplicationAccountInGroup, kNoUser, 3709, u"appgrp"},
      {u"ann", u"appacct", nullptr, kNoProblem, kAdministrator, 0, nullptr},
      {u"bob", u"appacct", nullptr, kNoProblem, kAnalyst, 0, nullptr},
  };
  for (const auto& c : cases) {
    // Written for each case, since the profile keeps the group of the case before.
    platform::profile::WriteString(m_setup.profile, u"private", u"AdministratorsGroup",
                                   c.adminGroup ? c.adminGroup : u"sudo");
    m_mode->SetIdentity(CStr(c.user), CStr(u"labhost"), CStr(c.account), CStr(u"labhost"), CStr(u"developers"),
                        CStr(u"analysts"), CStr(u"/repo"));
    const SCurrentUser& record = m_user.Record();
    EXPECT_EQ(record.identityProblem, c.problem) << CStr(c.user).ToUtf8();
    EXPECT_EQ(record.accountType, c.type) << CStr(c.user).ToUtf8();
    EXPECT_EQ(m_mode->IdentityProblemText(), c.text ? FormatId(c.text, CStr(c.named)) : CStr())
        << CStr(c.user).ToUtf8();
    EXPECT_EQ(record.accountTypeText, CCurrentUser::GetAccountTypeText(c.type));
    // The timer must run even for an identity with a problem.
    EXPECT_TRUE(m_mode->RenewalTimer().IsActive());
  }
}

TEST_F(AccountsIdentity, AnalystRightsComeFromTheProgramProfile) {
  m_mode->SetIdentity(CStr(u"bob"), CStr(u"labhost"), CStr(u"appacct"), CStr(u"labhost"), CStr(u"developers"),
                      CStr(u"analysts"), CStr(u"/repo"));
  EXPECT_TRUE(IsCurrentUserAnalyst());
  EXPECT_FALSE(IsAnalystWithReportEditRight());
  EXPECT_TRUE(CanCurrentUserCalibrate());  // the secured mode is off
  EXPECT_EQ(FormatCurrentUserText(), CStr(u"bob (Analyst)"));
  platform::profile::WriteString(m_setup.profile, u"private", u"CanAnalystsEditReports", u"1");
  platform::profile::WriteString(m_setup.profile, u"private", u"CanAnalystsPreviewPreAnalysisFiles", u"2");
  // Set again so that the rights are looked at under the changed profile.
  m_mode->SetIdentity(CStr(u"bob"), CStr(u"labhost"), CStr(u"appacct"), CStr(u"labhost"), CStr(u"developers"),
                      CStr(u"analysts"), CStr(u"/repo"));
  EXPECT_TRUE(IsAnalystWithReportEditRight());
  EXPECT_TRUE(IsAnalystWithPreviewRight());
  EXPECT_EQ(GetSelectorSharedText(), CStr(u"/repo"));
}

}  // namespace
