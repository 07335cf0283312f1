// Files only their owner may read: the program's private state folder, whole files written atomically
// with mode 0600, and a size-capped diagnostics file appended to with mode 0600.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::privatefile {

// $XDG_STATE_HOME/<program> when XDG_STATE_HOME is absolute, else $HOME/.local/state/<program>; made
// with mode 0700 when missing. Empty when there is none or it is not a folder of this user.
std::string StateFolder(const std::string& programName);

// Makes every missing folder of the absolute path with mode 0700; false when one cannot be made or is no
// folder.
bool MakeFolders(const std::string& path);

// Writes the bytes to a new file of mode 0600 beside the target, makes it durable and renames it over
// the target. Answers 0 or the errno value; after a failure the target is as it was.
int WriteReplacing(const std::string& path, std::string_view bytes);

// Makes the file when it is missing (a link is not followed) and gives it mode 0600, or 0640 with the
// named group when the process may give it that group. Answers 0 or the errno value (EPERM when the file
// is another user's).
int RestrictFile(const std::string& path, const std::string& group);

// Appends the bytes to the file (made with mode 0600, a link is not followed); a file already longer
// than maxSize bytes is emptied first. Answers 0 or the errno value.
int AppendCapped(const std::string& path, std::string_view bytes, uint64_t maxSize);

// The whole file, at most maxSize bytes; false when it cannot be read or is longer, and, with ownerOnly,
// when it is not a plain file of this user that only its owner may read and write.
bool ReadSmallFile(const std::string& path, uint64_t maxSize, std::string& out, bool ownerOnly);

}  // namespace platform::privatefile
