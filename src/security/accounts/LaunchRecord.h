// What the first instance of the secured mode hands the instance it starts as the application account:
// the interactive user (from the process's real uid, never from variables), its domain, the account it
// starts and the time, sealed under the security file's key so that only a process that can read that
// key made it. The relaunched instance takes every other identity text from the security file itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/Str.h"

class CCryptoLibrary;

struct SLaunchRecord {
  CStr user;
  CStr domain;
  CStr applicationUser;
  int64_t time = 0;  // seconds since 1970 when it was sealed
};

namespace NLaunchRecord {
// A record older than this (or this far in the future) is refused.
inline constexpr int64_t kLifetimeSeconds = 300;

std::string Encode(const SLaunchRecord& record);
// False for anything but a well-formed record.
bool Decode(std::string_view plain, SLaunchRecord& out);
// The sealed record; empty when the key cannot be read.
std::string Seal(const CCryptoLibrary& crypto, const SLaunchRecord& record);
// Opens and reads a sealed record and checks that it is fresh at the time now.
bool Open(const CCryptoLibrary& crypto, std::string_view sealed, int64_t now, SLaunchRecord& out);
}  // namespace NLaunchRecord
