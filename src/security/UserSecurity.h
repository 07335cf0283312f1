// What other subsystems read of the user-security state: the current user (name, account type and its
// text), the rights that follow from it, the analysts' preview right and the secured-mode repository
// folder. The current user of the user-security subsystem (security/CurrentUser.h) implements it and
// installs itself at start-up; the subsystem fills it at log-on. Without it the questions get the
// answers for no user; the state itself (the references) is there only while it is installed.
#pragma once

#include <cstdint>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/runtime/ServiceSlot.h"
#include "foundation/text/Str.h"

namespace NUserSecurity {
enum EAccountType : int32_t { kAnalyst = 0, kAdministrator = 1, kNoUser = 2 };

// The subset type number of samples, which analysts may edit.
inline constexpr uint16_t kSampleSubsetType = 300;
}  // namespace NUserSecurity

class CUserSecurity : public TServiceSlot<CUserSecurity> {
 public:
  CUserSecurity(const CUserSecurity&) = delete;
  CUserSecurity& operator=(const CUserSecurity&) = delete;
  virtual ~CUserSecurity() = default;

  // The current user's account type (EAccountType), name and account-type text.
  virtual int32_t& AccountType() = 0;
  virtual CStr& UserName() = 0;
  virtual CStr& AccountTypeText() = 0;
  // The setting "CanAnalystsPreviewPreAnalysisFiles".
  virtual bool& AnalystsPreview() = 0;
  // The setting "CanAnalystsEditReports".
  virtual bool& AnalystsEditReports() = 0;
  // The secured-mode repository folder (user and application variable "HVL_CUSTOM_REPO_DIR").
  virtual CStr& RepositoryFolder() = 0;

  // True when the current user's account type is 0 (analyst).
  virtual bool IsAnalyst() const = 0;
  virtual bool IsAdministrator() const = 0;
  // True for an administrator, or for any user when the type is the sample's (300).
  virtual bool CanEditType(uint16_t type) const = 0;
  // An analyst while the analysts' preview right is on.
  virtual bool IsAnalystWithPreview() const = 0;
  // An analyst while the analysts' report-edit right is on.
  virtual bool IsAnalystWithReportEdit() const = 0;
  // "name (account type)"; text 3723 when no user is set.
  virtual CStr FormatUserText() const = 0;

 protected:
  CUserSecurity() = default;
};

// The state of the installed user security (it must be installed).
namespace NUserSecurity {
inline int32_t& CurrentAccountType() { return CUserSecurity::Get()->AccountType(); }
inline CStr& CurrentUserName() { return CUserSecurity::Get()->UserName(); }
inline CStr& CurrentAccountTypeText() { return CUserSecurity::Get()->AccountTypeText(); }
inline bool& CanAnalystsPreview() { return CUserSecurity::Get()->AnalystsPreview(); }
}  // namespace NUserSecurity

inline void SetCurrentUserAccountType(int32_t type) {
  if (CUserSecurity* security = CUserSecurity::Get()) security->AccountType() = type;
}
inline bool IsCurrentUserAnalyst() {
  const CUserSecurity* security = CUserSecurity::Get();
  return security && security->IsAnalyst();
}
inline bool IsCurrentUserAdministrator() {
  const CUserSecurity* security = CUserSecurity::Get();
  return security && security->IsAdministrator();
}
inline bool CanEditSubsetType(uint16_t type) {
  const CUserSecurity* security = CUserSecurity::Get();
  return security ? security->CanEditType(type) : type == NUserSecurity::kSampleSubsetType;
}
inline bool IsAnalystWithPreviewRight() {
  const CUserSecurity* security = CUserSecurity::Get();
  return security && security->IsAnalystWithPreview();
}
inline bool IsAnalystWithReportEditRight() {
  const CUserSecurity* security = CUserSecurity::Get();
  return security && security->IsAnalystWithReportEdit();
}
// True without the secured mode (feature flag 7); with it, only for an administrator.
inline bool CanCurrentUserCalibrate() { return !IsSecuredMode() || IsCurrentUserAdministrator(); }
inline CStr FormatCurrentUserText() {
  const CUserSecurity* security = CUserSecurity::Get();
  return security ? security->FormatUserText() : CStr::CStrFromId(3723);
}

// The secured-mode repository folder of the installed user security (it must be installed).
inline CStr& GetSelectorSharedText() { return CUserSecurity::Get()->RepositoryFolder(); }
