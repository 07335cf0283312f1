/*
 * Continues a CRC byte by byte through a table built at compile time, so a block can be checked in
 * pieces by passing one result as the next start.
 */
#include "foundation/numbers/Crc16.h"

#include <array>

namespace {

constexpr uint16_t kPolynomial = 0x1021;

constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = 0;
    unsigned a = i << 8;
    for (int bit = 0; bit < 8; ++bit) {
      c = ((c ^ a) & 0x8000) ? (c << 1) ^ kPolynomial : c << 1;
      c &= 0xFFFF;
      a <<= 1;
    }
    // Entry 1 is 0x1021, since its single bit reaches the top at the eighth step.
    table[i] = static_cast<uint16_t>(c);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

}  // namespace

void InitCrc16Table() {}

uint16_t UpdateCrc16(const uint8_t* data, size_t count, uint16_t start) {
  unsigned crc = start;
  for (size_t i = 0; i < count; ++i) crc = ((crc << 8) ^ kTable[((crc >> 8) ^ data[i]) & 0xFF]) & 0xFFFF;
  return static_cast<uint16_t>(crc);
}
