// A read-only view of a fixed-size foreign record (the 3072-byte older data records, the KVX block):
// little-endian fields by byte offset, each answering 0 (or an empty text) where it would reach past
// the block.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CRecordBlock {
 public:
  CRecordBlock() = default;
  explicit CRecordBlock(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

  size_t GetSize() const { return m_bytes.size(); }
  bool Holds(size_t offset, size_t width) const { return offset <= m_bytes.size() && width <= m_bytes.size() - offset; }

  uint8_t U8(size_t offset) const { return Holds(offset, 1) ? m_bytes[offset] : 0; }
  uint16_t U16(size_t offset) const {
    return Holds(offset, 2) ? static_cast<uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8)) : 0;
  }
  int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(size_t offset) const {
    if (!Holds(offset, 4)) return 0;
    return static_cast<uint32_t>(m_bytes[offset]) | (static_cast<uint32_t>(m_bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(m_bytes[offset + 2]) << 16) | (static_cast<uint32_t>(m_bytes[offset + 3]) << 24);
  }
  float F32(size_t offset) const { return std::bit_cast<float>(U32(offset)); }
  // The i-th element of an array of 2- or 4-byte values starting at offset.
  uint16_t U16At(size_t offset, size_t index) const { return U16(offset + 2 * index); }
  float F32At(size_t offset, size_t index) const { return F32(offset + 4 * index); }
  // A narrow zero-terminated text of at most maxLength bytes, cut at the end of the block.
  std::string Text(size_t offset, size_t maxLength) const {
    std::string text;
    for (size_t i = offset; i < m_bytes.size() && i - offset < maxLength && m_bytes[i] != 0; ++i)
      text.push_back(static_cast<char>(m_bytes[i]));
    return text;
  }
  // The block from the offset to its end (empty beyond it).
  CRecordBlock From(size_t offset) const {
    return offset < m_bytes.size() ? CRecordBlock(m_bytes.subspan(offset)) : CRecordBlock();
  }
  // How many elements of the given width fit between offset and the end of the block.
  size_t Capacity(size_t offset, size_t width) const {
    return offset < m_bytes.size() ? (m_bytes.size() - offset) / width : 0;
  }

 private:
  std::span<const uint8_t> m_bytes;
};
