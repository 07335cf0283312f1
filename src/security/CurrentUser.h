// The current user of the user-security subsystem: name, account type and its text, the analysts'
// preview right and the secured-mode repository folder, and the rights that follow from them. It is
// the process-wide user-security state while it exists.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "security/UserSecurity.h"

class CCurrentUser : public CUserSecurity {
 public:
  CCurrentUser();
  ~CCurrentUser() override;

  int32_t& AccountType() override { return m_accountType; }
  CStr& UserName() override { return m_userName; }
  CStr& AccountTypeText() override { return m_accountTypeText; }
  bool& AnalystsPreview() override { return m_analystsPreview; }
  CStr& RepositoryFolder() override { return m_repositoryFolder; }

  bool IsAnalyst() const override;
  bool IsAdministrator() const override;
  bool CanEditType(uint16_t type) const override;
  bool IsAnalystWithPreview() const override;
  CStr FormatUserText() const override;

 private:
  int32_t m_accountType = NUserSecurity::kNoUser;
  CStr m_userName;
  CStr m_accountTypeText;
  bool m_analystsPreview = false;
  CStr m_repositoryFolder;
};
