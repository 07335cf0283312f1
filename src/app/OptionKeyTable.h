// The table of the feature flags. Only the table is here so far; the listeners come with the
// application shell. It is the process-wide table while it exists.
#pragma once

#include <array>
#include <cstdint>

#include "app/OptionKeyNotify.h"

class COptionKeyTable : public COptionKeyNotify {
 public:
  COptionKeyTable();
  ~COptionKeyTable() override;

  uint16_t GetFlag(int flag) const override;
  void SetFlag(int flag, uint16_t value) override;

 private:
  std::array<uint16_t, kFlagCount> m_flags{};
};
