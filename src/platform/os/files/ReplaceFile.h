// Writing a whole file so that a failure never leaves it half-written.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes the bytes to a new file beside the target, flushes it and renames it over the target. Answers 0 or
// the errno value of the failure; after a failure the temporary file is gone and the target is as it was.
int WriteFileReplacing(const std::string& path, std::string_view bytes);

// The same in two steps, for a writer that should learn early that the file cannot be made: Begin makes the
// temporary beside the target, Commit writes, flushes and renames it. A temporary that is not committed is
// removed when the object goes; the target stays as it was.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  int Begin(const std::string& path);
  int Commit(std::string_view bytes);
  // Removes the temporary without touching the target.
  void Discard();

 private:
  std::string path_;
  std::string temp_;
};

}  // namespace platform
