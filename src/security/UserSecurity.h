// What other subsystems read of the user-security state. Only the current account type and the
// secured-mode repository folder are here so far; the user-security subsystem fills them at log-on.
#pragma once

#include <cstdint>

#include "foundation/Str.h"

namespace NUserSecurity {
enum EAccountType : int32_t { kAnalyst = 0, kAdministrator = 1, kNoUser = -1 };

inline int32_t& CurrentAccountType() {
  static int32_t type = kNoUser;
  return type;
}
}  // namespace NUserSecurity

inline void SetCurrentUserAccountType(int32_t type) { NUserSecurity::CurrentAccountType() = type; }
// True when the current user's account type is 0 (analyst).
inline bool IsCurrentUserAnalyst() { return NUserSecurity::CurrentAccountType() == NUserSecurity::kAnalyst; }

// The secured-mode repository folder (user and application variable "HVL_CUSTOM_REPO_DIR").
inline CStr& GetSelectorSharedText() {
  static CStr text;
  return text;
}
