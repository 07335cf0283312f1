// Shared pieces of the libFuzzer targets: a private folder for the files a target writes (removed when
// the process ends) and the seeds a target makes with its own code.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/TempFolder.h"

namespace NFuzz {

inline const std::filesystem::path& TempDir() {
  static const testsupport::TempFolder folder("fuzz-");
  return folder.Path();
}

// Writes the bytes to the file of that name in the private folder; its path.
inline std::string WriteTempFile(const std::string& name, std::string_view bytes) {
  std::filesystem::path path = TempDir() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

inline std::string WriteTempFile(const std::string& name, const uint8_t* data, size_t size) {
  return WriteTempFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a seed into the folder named by ALDRANE_FUZZ_SEEDS (tools/fuzz.sh sets it); nothing without it.
inline void AddSeed(const std::string& name, std::string_view bytes) {
  const char* folder = std::getenv("ALDRANE_FUZZ_SEEDS");
  if (folder == nullptr || *folder == '\0') return;
  std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool WantsSeeds() {
  const char* folder = std::getenv("ALDRANE_FUZZ_SEEDS");
  return folder != nullptr && *folder != '\0';
}

}  // namespace NFuzz
