// The user parameters of a sample for user-defined reports: three entries of name, value and flag.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DynamicTable.h"

// One parameter, stored with its own version byte (2; version 1 kept the name in 16 narrow bytes).
class CUserParameter : public CBaseDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;

  // Enters the parameter's member descriptions in the type registry once.
  CUserParameter();
  // Name text 1677, value 0, flag 1.
  void Clear() override;
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  bool operator==(const CUserParameter& other) const {
    return name == other.name && value == other.value && flag == other.flag;
  }

  CStr name;
  double value = 0.0;
  uint16_t flag = 1;
};

// Exactly three parameters: a resize to any other count leaves the table as it is.
class CUserParameterList : public TDynamicTableDC<CUserParameter, 3, 0> {
 public:
  static constexpr uint16_t kCount = 3;

  CUserParameterList() { Reset(); }
  uint16_t Resize(uint16_t count) override;
  // Back to three default entries, named with the default name and their number (1 to 3).
  void Reset();
  void SetDefaults() override { Reset(); }
};
