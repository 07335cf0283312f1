// The record of the subset-file tests: one subset type holding raw bytes (version byte 1, 32-bit
// count, the bytes).
#pragma once

#include <string>

#include "persistence/files/FileHVI.h"

class CTestRecord : public CFileHVI {
 public:
  explicit CTestRecord(uint16_t type, std::string content = {}) : m_type(type), data(std::move(content)) {}
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override { data.clear(); }
  void SerializeMembers(CDataArchive& archive, uint8_t) override {
    uint32_t n = static_cast<uint32_t>(data.size());
    archive.Transfer(n);
    if (archive.IsLoading()) {
      if (!archive.CheckCount(n, 1)) return;
      data.assign(n, '\0');
    }
    archive.Transfer(data.data(), n);
  }

  uint16_t m_type;
  std::string data;
};
