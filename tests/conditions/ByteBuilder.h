// Little-endian bytes of a hand-made record, appended field by field.
#pragma once

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

namespace conditionstest {

// Collects the bytes of a record through chained calls, each of which appends at the end and
// returns the builder. The integer and double appenders go through Put, which writes the lowest
// byte first: U16(0x0102) gives 02 01. A double goes in as its bit pattern.
class CByteBuilder {
 public:
  CByteBuilder& U8(uint8_t v) {
    m_bytes.push_back(static_cast<char>(v));
    return *this;
  }
  CByteBuilder& U16(uint16_t v) { return Put(v, 2); }
  CByteBuilder& U32(uint32_t v) { return Put(v, 4); }
  CByteBuilder& U64(uint64_t v) { return Put(v, 8); }
  CByteBuilder& F64(double v) { return Put(std::bit_cast<uint64_t>(v), 8); }
  CByteBuilder& Zeros(size_t n) {
    m_bytes.append(n, '\0');
    return *this;
  }
  // n must not exceed Size(): the subtraction is unsigned and would wrap to a huge length.
  CByteBuilder& Cut(size_t n) {
    m_bytes.resize(m_bytes.size() - n);
    return *this;
  }
  const std::string& Bytes() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }
  // Each stream has its own copy of the bytes and starts at the first one.
  std::istringstream Stream() const { return std::istringstream(m_bytes); }

 private:
  CByteBuilder& Put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string m_bytes;
};

}  // namespace conditionstest
