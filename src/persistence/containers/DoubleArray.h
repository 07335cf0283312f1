// A counted array of doubles and its stream form: a 32-bit count, then the values.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <vector>

class CDoubleArray {
 public:
  // Largest count a stored array may have.
  static constexpr uint32_t kMaxStoredCount = 10'000'000;

  CDoubleArray() = default;
  CDoubleArray(std::initializer_list<double> values) : m_values(values) {}
  explicit CDoubleArray(std::vector<double> values) : m_values(std::move(values)) {}

  uint32_t GetCount() const { return static_cast<uint32_t>(m_values.size()); }
  bool IsEmpty() const { return m_values.empty(); }
  // 0 outside the array.
  double GetAt(uint32_t index) const { return index < m_values.size() ? m_values[index] : 0.0; }
  void SetAt(uint32_t index, double value) {
    if (index < m_values.size()) m_values[index] = value;
  }
  void Add(double value) { m_values.push_back(value); }
  // Grows with zeros or cuts from the end.
  void SetCount(uint32_t count) { m_values.resize(count); }
  void RemoveAll() { m_values.clear(); }
  double& operator[](uint32_t index) { return m_values[index]; }
  double operator[](uint32_t index) const { return m_values[index]; }
  const std::vector<double>& Values() const { return m_values; }
  std::vector<double>& Values() { return m_values; }
  bool operator==(const CDoubleArray& other) const = default;

 private:
  std::vector<double> m_values;
};

// Reads a counted array. A count above kMaxStoredCount or beyond what the stream holds fails the
// stream before anything is allocated; a failed read leaves the array unchanged.
void RealArrayRead(std::istream& in, CDoubleArray& values);
void RealArrayWrite(std::ostream& out, const CDoubleArray& values);
// Sets the count, keeping the values that remain and adding zeros.
inline void RealArrayResize(CDoubleArray& values, uint32_t count) { values.SetCount(count); }
inline void RealArrayAssign(CDoubleArray& target, const CDoubleArray& source) { target = source; }
