// The process-wide table of the 17 feature flags (6 service mode, 7 secured mode). Only the table is
// here so far; the listeners come with the application shell.
#pragma once

#include <array>
#include <cstdint>

class COptionKeyNotify {
 public:
  enum : int { kFlagCount = 17, kServiceMode = 6, kSecuredMode = 7 };

  // The flag's value, 0 when off or out of range.
  static uint16_t GetOptionKey(int flag) { return flag >= 0 && flag < kFlagCount ? Flags()[flag] : 0; }
  static void SetOptionKey(int flag, uint16_t value) {
    if (flag >= 0 && flag < kFlagCount) Flags()[flag] = value;
  }

 private:
  static std::array<uint16_t, kFlagCount>& Flags() {
    static std::array<uint16_t, kFlagCount> flags{};
    return flags;
  }
};

inline bool IsSecuredMode() { return COptionKeyNotify::GetOptionKey(COptionKeyNotify::kSecuredMode) != 0; }
