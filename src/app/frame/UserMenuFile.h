// The user menu file "menu.txt": narrow Windows-1252 text beside the help file whose lines add entries
// (caption "," target) and submenus (a header line; a line of blanks ends the submenu) to the last popup of
// the main menu. Empty lines and lines that start with "#" are comments. Reading ends at a line of more
// than 4094 characters. Targets are files under the folder of the file; they never leave it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

struct SUserMenuLine {
  enum EKind { kEntry, kHeader, kEndSubmenu };
  EKind kind = kEntry;
  CStr caption;  // trimmed; may hold "&" for the access key
  CStr target;   // entries only, trimmed
};

class CUserMenuFile {
 public:
  static constexpr size_t kLineBuffer = 4095;  // a line fits with its terminating zero

  // The lines of the file's text, in order, up to the first line that does not fit.
  static std::vector<SUserMenuLine> Parse(std::string_view bytes);
  // Reads the file; nothing when it is missing or cannot be read.
  static std::optional<std::vector<SUserMenuLine>> Read(const CFileSpec& file);
  // The file of a target under the folder: "\" and "/" separate folders, a leading separator is dropped.
  // Nothing for an empty file name, a ".." step (the target would leave the folder) or a wildcard.
  static std::optional<CFileSpec> ResolveTarget(const CFileSpec& folder, const CStr& target);
};
