/*
 * Runs the credential prompt of the secured mode against the fixture's recorded callbacks. A test
 * queues passwords with Type, asks through Prompt or ConfirmUserCredentials, and then reads which
 * names were prompted, which boxes came up and what is left in the queue. An empty queue stands
 * for a cancelled prompt, so the number of queued passwords decides how a test ends.
 */
#include <sys/stat.h>

#include "AccountsTestSupport.h"

namespace {

using namespace accountstest;

class AccountsCredentials : public CAccountsFixture {
 protected:
  // Prompts for the user (fixed when given) and answers whether the credentials passed.
  bool Prompt(CStr& user, CStr& domain) {
    std::string password;
    return m_mode->PromptAndCheckCredentials(user, password, domain, nullptr);
  }
};

TEST_F(AccountsCredentials, RightPasswordPassesAfterWrongOnes) {
  Type("wrong");
  // Differs from the right password only in the case of one letter, so the comparison must respect
  // case.
  Type("Ann-pass1");
  Type("Ann-Pass1");
  CStr user(u"ann");
  CStr domain(u"labhost");
  EXPECT_TRUE(Prompt(user, domain));
  EXPECT_EQ(m_promptNames, std::vector<CStr>(3, CStr(u"labhost\\ann")));
  EXPECT_EQ(m_boxes, std::vector<CStr>(2, FormatId(3708, CStr(u"ann"))));
  EXPECT_TRUE(m_typed.empty());
}

TEST_F(AccountsCredentials, TypedNamesAreUsersOfThisComputer) {
  const struct {
    const char* typed;
    bool passes;
    const char16_t* domain;
  } cases[] = {{"ann", true, u"labhost"}, {"labhost\\ann", true, u"labhost"}, {"elsewhere\\ann", false, nullptr}};
  for (const auto& c : cases) {
    m_boxes.clear();
    Type("Ann-Pass1", c.typed);
    // With the four fillers the refused name has five answers, enough to end on failures instead
    // of a cancelled prompt.
    for (int i = 0; i < 4; ++i) Type("x");
    CStr user;
    CStr domain;
    EXPECT_EQ(Prompt(user, domain), c.passes) << c.typed;
    if (c.passes) {
      EXPECT_EQ(user, CStr(u"ann"));
      EXPECT_EQ(domain, CStr(c.domain));
    }
    // A passing case leaves its four fillers queued, and the next case would read them first.
    m_typed.clear();
  }
}

TEST_F(AccountsCredentials, TheFifthFailureEndsThePromptsAndEachLeavesAnAuthLogEntry) {
  // One more than the five prompts allowed, so the count below shows the limit and not an empty
  // queue.
  for (int i = 0; i < 6; ++i) Type("wrong");
  CStr user(u"ann");
  CStr domain;
  EXPECT_FALSE(Prompt(user, domain));
  EXPECT_EQ(m_promptNames.size(), 5u);
  ASSERT_EQ(m_boxes.size(), 6u);
  EXPECT_EQ(m_boxes.back(), CStr::CStrFromId(3700));
  const std::string log = ReadText(Path("auth.log"));
  size_t entries = 0;
  for (size_t at = log.find("The credentials were refused"); at != std::string::npos;
       at = log.find("The credentials were refused", at + 1))
    ++entries;
  EXPECT_EQ(entries, 5u);
  struct stat st {};
  ASSERT_EQ(::stat(Path("auth.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AccountsCredentials, LockedAccountsAndCancelledPrompts) {
  // The password matches passdb, but that entry names another service than the other accounts do.
  Type("Locked-Pass1");
  CStr user(u"locked");
  CStr domain;
  EXPECT_FALSE(Prompt(user, domain));  // the second prompt is cancelled
  EXPECT_EQ(m_boxes.front(), FormatId(3695, CStr(u"locked")));
  EXPECT_TRUE(NAccountCheck::IsAccountLocked(CStr(u"locked"), CStr()));
  EXPECT_FALSE(NAccountCheck::IsAccountLocked(CStr(u"ann"), CStr()));
  m_boxes.clear();
  CStr ann(u"ann");
  EXPECT_FALSE(Prompt(ann, domain));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AccountsCredentials, ConfirmingTheUserSetsTheFileSubsystemsUserType) {
  std::vector<int32_t> userTypes;
  m_mode->SetUserTypeSetter([&userTypes](int32_t type) { userTypes.push_back(type); });
  m_mode->SetIdentity(CStr(u"ann"), CStr(u"labhost"), CStr(u"appacct"), CStr(u"labhost"), CStr(u"developers"),
                      CStr(u"analysts"), CStr(u"/repo"));
  Type("Ann-Pass1");
  EXPECT_TRUE(m_mode->ConfirmUserCredentials(CStr(u"ann"), CStr(u"labhost"), nullptr));
  // Nothing is queued any more, so this prompt is cancelled and the setter is not called a second
  // time.
  EXPECT_FALSE(m_mode->ConfirmUserCredentials(CStr(u"ann"), CStr(u"labhost"), nullptr));
  EXPECT_EQ(userTypes, std::vector<int32_t>{1});
}

TEST_F(AccountsCredentials, TheGuestAccountNeverPasses) {
  // Both passwd and passdb hold this account with this very password, so the refusal comes from
  // the account itself.
  EXPECT_EQ(NAccountCheck::CheckWindowsCredentials(CStr(), CStr(u"nobody"), "Nobody-Pass1"),
            NAccountCheck::EResult::WrongCredentials);
  EXPECT_NE(ReadText(Path("auth.log")).find(CStr::CStrFromId(3716).ToUtf8()), std::string::npos);
}

}  // namespace
