// A zero-filled foreign record of a test with little-endian fields put at byte offsets.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "conditions/RecordBlock.h"

namespace conditionstest {

class CRecordBytes {
 public:
  explicit CRecordBytes(size_t size) : m_bytes(size, 0) {}
  void Byte(size_t at, uint8_t v) { m_bytes[at] = v; }
  void U16(size_t at, uint16_t v) { std::memcpy(&m_bytes[at], &v, 2); }
  void F32(size_t at, float v) { std::memcpy(&m_bytes[at], &v, 4); }
  void Text(size_t at, const std::string& text) { std::memcpy(&m_bytes[at], text.data(), text.size()); }
  CRecordBlock Block() const { return CRecordBlock(m_bytes); }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

}  // namespace conditionstest
