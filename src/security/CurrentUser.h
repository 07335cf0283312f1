// The current user of the user-security subsystem: the identity record of the secured mode (interactive
// user and domain, application account and domain, the two configured groups, repository and program
// folders, the identity problem, account type and its text, the analysts' rights), and the rights that
// follow from it. It is the process-wide user-security state while it exists.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "security/UserSecurity.h"

namespace NUserSecurity {
// Identity problems found by SetIdentity, in the order they are tested; kNoProblem when none.
enum EIdentityProblem : int32_t {
  kUserIsAdministrator = 0,
  kApplicationAccountIsAdministrator = 1,
  kUserInBothGroups = 2,
  kUserInNoGroup = 3,
  kApplicationAccountInGroup = 4,
  kNoProblem = 5,
};
// The seven identity texts by key.
enum EIdentityKey : int {
  kLoggedInUser = 0,
  kLoggedInDomain = 1,
  kApplicationUser = 2,
  kApplicationDomain = 3,
  kAnalystGroup = 4,
  kDeveloperGroup = 5,
  kRepositoryFolder = 6,
  kIdentityKeyCount = 7,
};
}  // namespace NUserSecurity

struct SCurrentUser {
  CStr loggedInUser;
  CStr loggedInDomain;
  CStr applicationUser;
  CStr applicationDomain;
  CStr developerGroup;
  CStr analystGroup;
  CStr repositoryFolder;
  CStr programFolder;
  int32_t identityProblem = NUserSecurity::kNoProblem;
  int32_t accountType = NUserSecurity::kNoUser;
  CStr accountTypeText;
  bool canAnalystsEditReports = false;
  bool canAnalystsPreviewPreAnalysisFiles = false;

  // The identity text of a key (EIdentityKey).
  CStr& Text(int key);
};

class CCurrentUser : public CUserSecurity {
 public:
  CCurrentUser();
  ~CCurrentUser() override;

  SCurrentUser& Record() { return m_user; }
  const SCurrentUser& Record() const { return m_user; }

  int32_t& AccountType() override { return m_user.accountType; }
  CStr& UserName() override { return m_user.loggedInUser; }
  CStr& AccountTypeText() override { return m_user.accountTypeText; }
  bool& AnalystsPreview() override { return m_user.canAnalystsPreviewPreAnalysisFiles; }
  bool& AnalystsEditReports() override { return m_user.canAnalystsEditReports; }
  CStr& RepositoryFolder() override { return m_user.repositoryFolder; }

  bool IsAnalyst() const override;
  bool IsAdministrator() const override;
  bool CanEditType(uint16_t type) const override;
  bool IsAnalystWithPreview() const override;
  bool IsAnalystWithReportEdit() const override;
  CStr FormatUserText() const override;

  // Text 3721 (administrator), 3722 (analyst) or 3590 (none) of the account type.
  static CStr GetAccountTypeText(int32_t accountType);

 private:
  SCurrentUser m_user;
};

// The installed current user's record (it must be installed and be a CCurrentUser).
SCurrentUser& GetCurrentUser();
inline CStr& GetCurrentUserDomain() { return GetCurrentUser().loggedInDomain; }
