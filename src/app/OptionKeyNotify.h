// The process-wide table of the 17 feature flags (6 service mode, 7 secured mode) as other subsystems
// see it. The option key table of the shell (app/OptionKeyTable.h) implements it and installs itself at
// start-up; before that every flag reads 0 and setting one does nothing.
#pragma once

#include <cstdint>

#include "foundation/runtime/ServiceSlot.h"

class COptionKeyNotify : public TServiceSlot<COptionKeyNotify> {
 public:
  enum : int { kFlagCount = 17, kServiceMode = 6, kSecuredMode = 7 };

  COptionKeyNotify(const COptionKeyNotify&) = delete;
  COptionKeyNotify& operator=(const COptionKeyNotify&) = delete;
  virtual ~COptionKeyNotify() = default;

  // The flag's value, 0 when off or out of range.
  virtual uint16_t GetFlag(int flag) const = 0;
  // Out-of-range flags are ignored.
  virtual void SetFlag(int flag, uint16_t value) = 0;

  // The installed table's flag; 0 without a table.
  static uint16_t GetOptionKey(int flag) {
    const COptionKeyNotify* table = Get();
    return table ? table->GetFlag(flag) : 0;
  }
  static void SetOptionKey(int flag, uint16_t value) {
    if (COptionKeyNotify* table = Get()) table->SetFlag(flag, value);
  }

 protected:
  COptionKeyNotify() = default;
};

inline bool IsSecuredMode() { return COptionKeyNotify::GetOptionKey(COptionKeyNotify::kSecuredMode) != 0; }
