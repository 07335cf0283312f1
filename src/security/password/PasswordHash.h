// Salted scrypt hashes of passwords kept in settings ("scrypt:N:r:p:<salt hex>:<key hex>", the password as
// UTF-8, a 32-byte key), checked in constant time. No password is built in: an empty or malformed setting
// accepts none.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"

namespace NPasswordHash {

inline constexpr uint64_t kCost = 16384;
inline constexpr uint32_t kBlockSize = 8;
inline constexpr uint32_t kParallelism = 1;

// A hash with a fresh random salt.
CStr Make(const CStr& password);
// The hash with the given salt and parameters; empty when they are out of bounds.
CStr MakeWithSalt(const CStr& password, const std::string& salt, uint64_t cost = kCost, uint32_t blockSize = kBlockSize,
                  uint32_t parallelism = kParallelism);
// True when the password gives the stored hash. Parameters beyond N 2^20, r 16 and p 4 are refused.
bool Verify(const CStr& password, const CStr& stored);

// The hash kept under the key of section "private" of the settings file.
bool VerifySetting(const CFileSpec& settingsFile, const CStr& key, const CStr& password);
bool StoreSetting(const CFileSpec& settingsFile, const CStr& key, const CStr& password);

}  // namespace NPasswordHash
