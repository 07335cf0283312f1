// One point of a pressure table: eleven value columns, the minutes since the start, a point flag, the
// report-type ids the point is assigned to with their bits in the current report list (entry n owns
// bit n), and the point's dosing step (start, relative pressure, dose increment, equilibration interval).
// Its stored form has four layouts; the reader tells them apart.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "persistence/containers/DataContainer.h"

class CPressureData {
 public:
  static constexpr int kColumnCount = 11;
  static constexpr int kLastFlag = 30;
  static constexpr size_t kMaxIds = 31;
  static constexpr uint16_t kPointVersion = 5;
  static constexpr uint8_t kMarker = 0xE0;
  static constexpr uint16_t kDefaultInterval = 5;

  CPressureData() { m_values.fill(0.0); }
  // (absolute pressure, relative pressure, second relative-pressure value, dose increment, flags).
  static CPressureData CPressureDataValues(double absolute, double relative, double relative2, double dose,
                                           uint32_t flags);

  // Columns 0 to 9 by index; any other index is the eleventh value.
  double GetValue(int column) const { return m_values[Index(column)]; }
  void SetValue(int column, double value) { m_values[Index(column)] = value; }
  // The double of column 0 to 9; null for any other column.
  double* ValueAt(int column) { return column >= 0 && column < 10 ? &m_values[column] : nullptr; }

  uint16_t GetMinutes() const { return m_minutes; }
  void SetMinutes(uint16_t minutes) { m_minutes = minutes; }
  uint16_t GetMark() const { return m_mark; }
  void SetMark(uint16_t mark) { m_mark = mark; }
  uint32_t GetFlags() const { return m_flags; }
  void SetFlags(uint32_t flags) { m_flags = flags & 0x7FFFFFFFu; }
  bool IsFlagSet(int bit) const { return bit >= 0 && bit <= kLastFlag && (m_flags >> bit) & 1u; }
  // Bits above 30 are ignored.
  void SetFlag(int bit, bool on);

  // The point flag (the collected table's default selection); stored as one byte.
  uint8_t GetPointFlag() const { return static_cast<uint8_t>(m_mark != 0 ? 1 : 0); }
  void SetPointFlag(bool on) { m_mark = on ? 1 : 0; }
  void SetAllFlags(bool on) { m_flags = on ? 0x7FFFFFFFu : 0u; }

  // The assigned report-type ids in the order they were added; at most 31.
  const std::vector<uint16_t>& GetAssignedIds() const { return m_ids; }
  // On: appends an absent id while the list has room; off: removes it keeping the others' order.
  void SetAssignedId(uint16_t reportType, bool on);
  // No ids and no bits.
  void ClearAssignments() {
    m_ids.clear();
    m_flags = 0;
  }
  // The bits from the ids against a report list (the report-type ids in list order); ids the list does
  // not hold set nothing and stay listed.
  void BitsFromIds(const std::vector<uint16_t>& reportList);
  // The ids from the bits: each listed type gains or loses its id; ids of unlisted types stay.
  void IdsFromBits(const std::vector<uint16_t>& reportList);

  double GetStepStart() const { return m_stepStart; }
  void SetStepStart(double value) { m_stepStart = value; }
  double GetStepPressure() const { return m_stepPressure; }
  void SetStepPressure(double value) { m_stepPressure = value; }
  double GetDoseIncrement() const { return m_doseIncrement; }
  void SetDoseIncrement(double value) { m_doseIncrement = value; }
  uint16_t GetEquilibrationInterval() const { return m_interval; }
  void SetEquilibrationInterval(uint16_t seconds) { m_interval = seconds; }

  // The point record of a pressure table (66 + 2 × ids bytes written); each answers the stream's state.
  // A short read leaves the fields read so far and fails the stream.
  bool ReadPoint(std::istream& in);
  bool WritePoint(std::ostream& out) const;
  // ReadPoint, then one more byte into the point flag (tables of versions 3 and 4).
  bool ReadPointWithFlag(std::istream& in);

  void Transfer(CDataArchive& archive);
  bool operator==(const CPressureData& other) const = default;

 private:
  static int Index(int column) { return column >= 0 && column < 10 ? column : 10; }

  std::array<double, kColumnCount> m_values{};
  uint16_t m_minutes = 0;
  uint16_t m_mark = 0;
  uint32_t m_flags = 0;
  std::vector<uint16_t> m_ids;
  double m_stepStart = 0.0;
  double m_stepPressure = 0.0;
  double m_doseIncrement = 0.0;
  uint16_t m_interval = kDefaultInterval;
};

// The tables are declared beside the point for the code that includes only this header (the base
// header brings the derived table at its end).
#include "conditions/pressure/PressureTableBase.h"  // IWYU pragma: export
