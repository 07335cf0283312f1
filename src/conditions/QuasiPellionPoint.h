// One entry of the quasi-equilibrium dosing table: the dose amount and pressure that apply up to an
// elapsed time, and the table's lookups by elapsed minutes.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/files/BaseDataContainer.h"
#include "persistence/containers/DynamicTable.h"

class CQuasiPellionPoint : public CBaseDataContainer {
 public:
  static constexpr size_t kStoredSize = 18;

  CQuasiPellionPoint() = default;
  CQuasiPellionPoint(double dose, double pressure, uint16_t timeLimit)
      : m_dose(dose), m_pressure(pressure), m_timeLimit(timeLimit) {}

  void SetDefaults() { *this = CQuasiPellionPoint(); }
  void Clear() override { SetDefaults(); }
  // Dose amount (8), pressure (8), time limit (2); no version.
  bool ReadPoint(std::istream& in);
  bool WritePoint(std::ostream& out) const;
  bool Read(std::istream& in) override { return ReadPoint(in); }
  bool Write(std::ostream& out) const override { return WritePoint(out); }

  double GetDose() const { return m_dose; }
  double GetPressure() const { return m_pressure; }
  uint16_t GetTimeLimit() const { return m_timeLimit; }
  bool operator==(const CQuasiPellionPoint& other) const {
    return m_dose == other.m_dose && m_pressure == other.m_pressure && m_timeLimit == other.m_timeLimit;
  }

 private:
  double m_dose = 0.0;
  double m_pressure = 760.0;  // mmHg
  uint16_t m_timeLimit = 0;   // minutes
};

namespace NQuasiPellion {

// The entry that applies at t minutes: the first whose time limit reaches t, the last one when none
// before it does; null for an empty table.
const CQuasiPellionPoint* EntryAt(const TDynamicTableBase<CQuasiPellionPoint>& table, uint32_t minutes);
// Pressure and dose amount of that entry; 0 for an empty table.
double PressureAt(const TDynamicTableBase<CQuasiPellionPoint>& table, uint32_t minutes);
double DoseAt(const TDynamicTableBase<CQuasiPellionPoint>& table, uint32_t minutes);

}  // namespace NQuasiPellion
