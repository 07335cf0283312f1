#include "security/CurrentUser.h"

#include "foundation/text/Format.h"

CCurrentUser::CCurrentUser() { Install(this); }

CCurrentUser::~CCurrentUser() { Uninstall(this); }

bool CCurrentUser::IsAnalyst() const { return m_accountType == NUserSecurity::kAnalyst; }

bool CCurrentUser::IsAdministrator() const { return m_accountType == NUserSecurity::kAdministrator; }

bool CCurrentUser::CanEditType(uint16_t type) const {
  return IsAdministrator() || type == NUserSecurity::kSampleSubsetType;
}

bool CCurrentUser::IsAnalystWithPreview() const { return IsAnalyst() && m_analystsPreview; }

CStr CCurrentUser::FormatUserText() const {
  if (m_userName.IsEmpty()) return CStr::CStrFromId(3723);
  return FormatStr(CStr(u"%1% (%2%)"), m_userName, m_accountTypeText);
}
