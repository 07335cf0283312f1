// Binds a check box or radio group to a one-byte member (records that keep their flags as bytes).
#pragma once

#include <cstdint>
#include <memory>

#include "ui/fields/Field.h"

class CByteFieldData : public CHVFieldData {
 public:
  explicit CByteFieldData(uint8_t* member) : m_member(member) {}
  void Set(int value) override { *m_member = static_cast<uint8_t>(value); }
  int Get() const override { return *m_member; }
  void* GetDataAddress() const override { return m_member; }

 private:
  uint8_t* m_member;
};

inline std::shared_ptr<CHVFieldData> MakeByteFieldData(uint8_t* member) {
  return std::make_shared<CByteFieldData>(member);
}
