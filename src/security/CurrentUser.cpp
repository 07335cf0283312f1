/*
 * Keeps the current user's record and answers what that user may do. The object installs itself as
 * the process-wide user security on construction and withdraws on destruction, and GetCurrentUser
 * reaches the record through that slot. Rights are worked out from the account type at each call,
 * so a change to the record takes effect at once.
 */
#include "security/CurrentUser.h"

#include "foundation/text/Format.h"
#include "platform/resources/Resources.h"

namespace {
constexpr uint32_t kAdministratorTextId = 3721;
constexpr uint32_t kAnalystTextId = 3722;
constexpr uint32_t kNoneTextId = 3590;
constexpr uint32_t kNoUserTextId = 3723;
}  // namespace

CStr& SCurrentUser::Text(int key) {
  switch (key) {
    case NUserSecurity::kLoggedInUser: return loggedInUser;
    case NUserSecurity::kLoggedInDomain: return loggedInDomain;
    case NUserSecurity::kApplicationUser: return applicationUser;
    case NUserSecurity::kApplicationDomain: return applicationDomain;
    case NUserSecurity::kAnalystGroup: return analystGroup;
    case NUserSecurity::kDeveloperGroup: return developerGroup;
    // kRepositoryFolder arrives here, as does any key outside the enumeration.
    default: return repositoryFolder;
  }
}

CCurrentUser::CCurrentUser() {
  m_user.programFolder = CStr::FromUtf8(platform::resources::ProgramFolder());
  // Installed last, so that the program folder is already set when others can reach the record.
  Install(this);
}

CCurrentUser::~CCurrentUser() { Uninstall(this); }

bool CCurrentUser::IsAnalyst() const { return m_user.accountType == NUserSecurity::kAnalyst; }

bool CCurrentUser::IsAdministrator() const { return m_user.accountType == NUserSecurity::kAdministrator; }

bool CCurrentUser::CanEditType(uint16_t type) const {
  // Administrators edit every type; anyone else, even with no account type, only sample subsets.
  return IsAdministrator() || type == NUserSecurity::kSampleSubsetType;
}

bool CCurrentUser::IsAnalystWithPreview() const { return IsAnalyst() && m_user.canAnalystsPreviewPreAnalysisFiles; }

bool CCurrentUser::IsAnalystWithReportEdit() const { return IsAnalyst() && m_user.canAnalystsEditReports; }

CStr CCurrentUser::FormatUserText() const {
  if (m_user.loggedInUser.IsEmpty()) return CStr::CStrFromId(kNoUserTextId);
  // The type text is taken from the record, not derived from accountType, so both must be set
  // together; GetAccountTypeText gives the matching text. A result looks like "user1 (Analyst)".
  return FormatStr(CStr(u"%1% (%2%)"), m_user.loggedInUser, m_user.accountTypeText);
}

CStr CCurrentUser::GetAccountTypeText(int32_t accountType) {
  switch (accountType) {
    case NUserSecurity::kAdministrator: return CStr::CStrFromId(kAdministratorTextId);
    case NUserSecurity::kAnalyst: return CStr::CStrFromId(kAnalystTextId);
    default: return CStr::CStrFromId(kNoneTextId);
  }
}

SCurrentUser& GetCurrentUser() { return static_cast<CCurrentUser*>(CUserSecurity::Get())->Record(); }
