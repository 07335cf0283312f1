// Shell services around paths: the temporary folder and files, display compaction, the user's data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::paths {

// The folder for temporary files ($TMPDIR when it names a folder, else /tmp), ending with "/".
std::string TempFolder();

// Creates a new empty file "<folder>/<first 3 characters of prefix><unique>.TMP" (mode 0600).
// Returns its path (UTF-8), or the empty text when the file could not be made.
std::string MakeTempFile(const std::string& folder, const std::string& prefix);

// The path shortened for display to at most maxChars characters: the start, "..." and the last
// element ("/data/sub/deep/file.smp" -> "/data/.../file.smp"); a long last element alone is cut
// and ends with "...".
std::u16string CompactPath(std::u16string_view path, size_t maxChars);

// The user's data folder of the program: $XDG_DATA_HOME/aldrane, else ~/.local/share/aldrane (no "/" at
// the end). Empty when neither the variable nor a home folder is known.
std::string UserDataFolder();

}  // namespace platform::paths
