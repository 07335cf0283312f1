// One step of a pressure scan as its scan subset stores it (156 bytes, little-endian, no padding), and
// the reader of a scan subset's records.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

struct SScanRecord {
  static constexpr size_t kStoredSize = 156;

  // Pressure, port volume and temperature of the first reading.
  std::array<double, 3> m_first{};
  std::array<uint32_t, 2> m_firstWords{};
  // Pressure, port volume, temperature, ambient, temperature, ambient, temperature of the second reading.
  std::array<double, 7> m_second{};
  // The two quantities dosed.
  std::array<double, 2> m_dosed{};
  std::array<uint16_t, 2> m_shortWords{};
  std::array<uint32_t, 4> m_words{};
  // Pressure, quantity dosed, quantity dosed, pressure.
  std::array<double, 4> m_last{};

  // False (the record's fields as read so far) when the stream ends inside the record.
  bool Read(std::istream& in);
  void Write(std::ostream& out) const;
  bool operator==(const SScanRecord& other) const = default;
};

// The records of a scan subset: a version byte (not checked), then records up to the end; a record cut
// by the end is dropped.
std::vector<SScanRecord> ReadScanRecords(std::istream& in);
