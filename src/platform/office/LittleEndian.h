// Little-endian integers appended to or stored into a byte string.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace platform::office {

// Splits integers into bytes by shifting, so the result does not depend on the byte order of the
// machine. The Append functions grow the string; the Store functions fill in a field appended
// earlier.
inline void Append8(std::string& out, uint8_t value) { out.push_back(static_cast<char>(value)); }

inline void Append16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

inline void Append32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void Append64(std::string& out, uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The IEEE 754 bits of the double, unchanged.
inline void AppendDouble(std::string& out, double value) {
  uint64_t bits = 0;
  // Copying the bytes reads the representation without breaking the aliasing rules.
  std::memcpy(&bits, &value, sizeof bits);
  Append64(out, bits);
}

// Overwrites in place and never grows the string: offset + 1 must already lie inside it.
inline void Store16(std::string& out, size_t offset, uint16_t value) {
  out[offset] = static_cast<char>(value & 0xFF);
  out[offset + 1] = static_cast<char>(value >> 8);
}

inline void Store32(std::string& out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace platform::office
