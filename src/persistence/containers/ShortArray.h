// A counted array of 16-bit words, beside the counted array of doubles.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class CShortArray {
 public:
  CShortArray() = default;
  CShortArray(std::initializer_list<uint16_t> values) : m_values(values) {}
  explicit CShortArray(std::vector<uint16_t> values) : m_values(std::move(values)) {}

  uint32_t GetCount() const { return static_cast<uint32_t>(m_values.size()); }
  bool IsEmpty() const { return m_values.empty(); }
  // 0 outside the array.
  uint16_t GetAt(uint32_t index) const { return index < m_values.size() ? m_values[index] : 0; }
  void SetAt(uint32_t index, uint16_t value) {
    if (index < m_values.size()) m_values[index] = value;
  }
  void Add(uint16_t value) { m_values.push_back(value); }
  // Grows with zeros or cuts from the end.
  void SetCount(uint32_t count) { m_values.resize(count); }
  void RemoveAll() { m_values.clear(); }
  uint16_t& operator[](uint32_t index) { return m_values[index]; }
  uint16_t operator[](uint32_t index) const { return m_values[index]; }
  const std::vector<uint16_t>& Values() const { return m_values; }
  std::vector<uint16_t>& Values() { return m_values; }
  bool operator==(const CShortArray& other) const = default;

 private:
  std::vector<uint16_t> m_values;
};
