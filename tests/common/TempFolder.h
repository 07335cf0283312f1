#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder of the test process's own (mkdtemp), removed with all it holds when this goes away.
class TempFolder {
 public:
  // The folder is parent/<prefix>XXXXXX; give a short parent where the full path length matters.
  explicit TempFolder(const std::string& prefix,
                      const std::filesystem::path& parent = std::filesystem::temp_directory_path());
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace testsupport
