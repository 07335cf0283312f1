// Folders of the temporary folder that only their maker may enter: made with a name no other folder
// has (mode 0700), so that the names of files inside cannot be taken or foreseen by another user.
#pragma once

#include <string>

namespace platform::paths {

// Makes "<temporary folder>/<prefix>XXXXXX" with mode 0700; its path (no "/" at the end), or the
// empty text when it could not be made. The prefix names no folder of its own.
std::string MakePrivateTempFolder(const std::string& prefix);

// Removes the folder when it is empty; false when it is not there afterwards.
bool RemoveEmptyFolder(const std::string& path);

}  // namespace platform::paths
