// The user-security file "auinfo.sec": the six texts of the application account (user, password,
// domain, developer group, analyst group, repository folder), sealed with AES-256-GCM under a 32-byte
// key read from a key file. Key file and security file belong to the application account alone (mode
// 0600; a file others may read is refused); the file is written atomically.
// File: "HSEC", version byte 1, a 12-byte nonce, the sealed texts and the 16-byte tag; the header is
// authenticated with them. Sealed: each text as a little-endian 32-bit byte count and its UTF-8 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/Str.h"

struct SSecurityTexts {
  CStr user;
  std::string password;  // UTF-8
  CStr domain;
  CStr developerGroup;
  CStr analystGroup;
  CStr repositoryFolder;

  SSecurityTexts() = default;
  SSecurityTexts(const SSecurityTexts&) = delete;
  SSecurityTexts& operator=(const SSecurityTexts&) = delete;
  ~SSecurityTexts();
  void Clear();
};

namespace NCryptoLibrary {
enum ECryptoError : int32_t {
  kOk = 0,
  kKeyUnreadable = 1,   // no key file, not 32 bytes, or readable by others
  kFileUnreadable = 2,  // no security file, or readable by others
  kFileRefused = 3,     // not this format, altered, or sealed under another key
  kTextsRefused = 4,    // a text too long or not UTF-8
  kRandomFailed = 5,
  kWriteFailed = 6,
};

// The most characters of each text (the buffer sizes less the terminator).
inline constexpr size_t kMaxUser = 512;
inline constexpr size_t kMaxPassword = 255;
inline constexpr size_t kMaxDomain = 30;
inline constexpr size_t kMaxGroup = 99;
inline constexpr size_t kMaxFolder = 259;
}  // namespace NCryptoLibrary

class CCryptoLibrary {
 public:
  explicit CCryptoLibrary(std::string keyFile) : m_keyFile(std::move(keyFile)) {}

  // Fills the texts from the file; 0 or an ECryptoError (the texts are then empty).
  int32_t Decrypt3(const std::string& file, SSecurityTexts& out) const;
  // Writes the texts to the file; 0 or an ECryptoError (the old file is then as it was).
  int32_t Encrypt3(const SSecurityTexts& texts, const std::string& file) const;

  // Seals bytes under the key, as the file's texts are sealed, and opens them; 0 or an ECryptoError.
  int32_t SealBytes(std::string_view plain, std::string& sealed) const;
  int32_t OpenBytes(std::string_view sealed, std::string& plain) const;

  // The sealed form of the texts and its reading (false for anything but six well-formed texts).
  static std::string EncodeTexts(const SSecurityTexts& texts);
  static bool DecodeTexts(std::string_view plain, SSecurityTexts& out);
  // Opens a file's bytes with the key (32 bytes); false when they are not a sealed file of that key.
  static bool Open(std::string_view file, std::string_view key, std::string& plain);
  static bool Seal(std::string_view plain, std::string_view key, std::string& file);

  // Writes a new random key file (mode 0600); 0 or an ECryptoError.
  static int32_t MakeKeyFile(const std::string& path);

 private:
  bool ReadKey(std::string& key) const;

  std::string m_keyFile;
};
