// The table of the feature flags; it is the process-wide table while it exists. Setting a flag in range
// stores it and then notifies every option key listener.
#pragma once

#include <array>
#include <cstdint>

#include "app/settings/OptionKeyNotify.h"

class COptionKeyTable : public COptionKeyNotify {
 public:
  COptionKeyTable();
  ~COptionKeyTable() override;

  uint16_t GetFlag(int flag) const override;
  void SetFlag(int flag, uint16_t value) override;

 private:
  std::array<uint16_t, kFlagCount> m_flags{};
};
