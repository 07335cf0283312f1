// Time-stamped Po readings of collected data: one reading (Po in mmHg, minutes since the start) and the
// growable table of them with its linear interpolation over time.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/files/BaseDataContainer.h"
#include "persistence/containers/DynamicTable.h"

class CPoPoint : public CBaseDataContainer {
 public:
  static constexpr size_t kStoredSize = 10;

  CPoPoint() = default;
  CPoPoint(double po, uint16_t minutes) : m_po(po), m_minutes(minutes) {}

  void SetDefaults() { *this = CPoPoint(); }
  void Clear() override { SetDefaults(); }
  // Po (8), minutes (2).
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  double GetPo() const { return m_po; }
  uint16_t GetMinutes() const { return m_minutes; }
  bool operator==(const CPoPoint& other) const { return m_po == other.m_po && m_minutes == other.m_minutes; }

 private:
  double m_po = 0.0;
  uint16_t m_minutes = 0;
};

// Stored as count (2), a reserved word (2, written 0), the default element, then the points.
class CPoTable : public TDynamicTableDC<CPoPoint, 0, 1> {
 public:
  void SetDefaults() override { Clear(); }
  // Grows the table to index + 1 points when needed (copies of the default element), then sets point index.
  void SetPoint(uint16_t index, double po, uint16_t minutes);
  // The Po at a time: the end readings outside the table, linear between the two points around it; 0 for
  // an empty table.
  double InterpolateAt(double minutes) const;
  // Points and default element.
  void CopyFrom(const CPoTable& other) {
    Assign(other);
    SetDefault(other.GetDefault());
  }
  bool operator==(const CPoTable& other) const;
};
