// Writing a whole file so that a failure never leaves it half-written.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes the bytes to a new file beside the target, flushes it and renames it over the target. Answers 0 or
// the errno value of the failure; after a failure the temporary file is gone and the target is as it was.
int WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace platform
