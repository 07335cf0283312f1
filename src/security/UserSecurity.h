// What other subsystems read of the user-security state. Only the current user (name, account type
// and its text), the analysts' preview right and the secured-mode repository folder are here so far;
// the user-security subsystem fills them at log-on.
#pragma once

#include <cstdint>

#include "foundation/text/Format.h"
#include "foundation/text/Str.h"

namespace NUserSecurity {
enum EAccountType : int32_t { kAnalyst = 0, kAdministrator = 1, kNoUser = -1 };

inline int32_t& CurrentAccountType() {
  static int32_t type = kNoUser;
  return type;
}
inline CStr& CurrentUserName() {
  static CStr name;
  return name;
}
inline CStr& CurrentAccountTypeText() {
  static CStr text;
  return text;
}
// The setting "CanAnalystsPreviewPreAnalysisFiles".
inline bool& CanAnalystsPreview() {
  static bool allowed = false;
  return allowed;
}
// The subset type number of samples, which analysts may edit.
inline constexpr uint16_t kSampleSubsetType = 300;
}  // namespace NUserSecurity

inline void SetCurrentUserAccountType(int32_t type) { NUserSecurity::CurrentAccountType() = type; }
// True when the current user's account type is 0 (analyst).
inline bool IsCurrentUserAnalyst() { return NUserSecurity::CurrentAccountType() == NUserSecurity::kAnalyst; }
inline bool IsCurrentUserAdministrator() {
  return NUserSecurity::CurrentAccountType() == NUserSecurity::kAdministrator;
}
// True for an administrator, or for any user when the type is the sample's (300).
inline bool CanEditSubsetType(uint16_t type) {
  return IsCurrentUserAdministrator() || type == NUserSecurity::kSampleSubsetType;
}
// An analyst while the analysts' preview right is on.
inline bool IsAnalystWithPreviewRight() { return IsCurrentUserAnalyst() && NUserSecurity::CanAnalystsPreview(); }
// "name (account type)"; text 3723 when no user is set.
inline CStr FormatCurrentUserText() {
  if (NUserSecurity::CurrentUserName().IsEmpty()) return CStr::CStrFromId(3723);
  return FormatStr(CStr(u"%1% (%2%)"), NUserSecurity::CurrentUserName(), NUserSecurity::CurrentAccountTypeText());
}

// The secured-mode repository folder (user and application variable "HVL_CUSTOM_REPO_DIR").
inline CStr& GetSelectorSharedText() {
  static CStr text;
  return text;
}
