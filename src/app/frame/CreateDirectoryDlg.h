// The create-folder step of the shell: a new folder of a typed name (at most 20 characters) under a parent
// folder. A name that would not make exactly one new folder there (empty, "." or "..", a separator or a
// control character) is refused.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

class CreateDirectoryDlg {  // NOLINT(readability-identifier-naming): the name the dialog has elsewhere
 public:
  static constexpr int kTemplateId = 1383;
  static constexpr int kParentFolderId = 10016;
  static constexpr int kNameId = 10017;
  static constexpr int kMaxNameLength = 20;
  enum : uint32_t { kTextCreated = 3660, kTextNotCreated = 3690, kTextBadName = 9213 };

  static bool IsValidName(const CStr& name);
  // Makes parent/name/ unless it exists (an existing folder counts as made); answers the text to show:
  // 3660 or 3690 with the path, or 9213 with the name for a refused name.
  static CStr CreateFolder(const CFileSpec& parent, const CStr& name);
};
