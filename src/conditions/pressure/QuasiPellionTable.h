// The quasi-equilibrium table of collected free-space data: the reference's gas amount and pressure
// by elapsed whole minutes.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/files/BaseDataContainer.h"
#include "persistence/containers/DynamicTable.h"

class CReportDataItemBase;
class CReportPageData;

class CQuasiPellionPoint : public CBaseDataContainer {
 public:
  static constexpr double kDefaultPressure = 760.0;
  // Bytes of the stored form: amount, pressure, minutes.
  static constexpr size_t kStoredSize = 18;

  CQuasiPellionPoint() = default;
  CQuasiPellionPoint(double amount, double pressure, uint16_t minutes)
      : m_amount(amount), m_pressure(pressure), m_minutes(minutes) {}

  void Clear() override { *this = CQuasiPellionPoint(); }
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;
  bool operator==(const CQuasiPellionPoint& other) const {
    return m_amount == other.m_amount && m_pressure == other.m_pressure && m_minutes == other.m_minutes;
  }

  double m_amount = 0.0;
  double m_pressure = kDefaultPressure;
  uint16_t m_minutes = 0;
};

class CQuasiPellionTable : public TDynamicTableDC<CQuasiPellionPoint, 0, 1> {
 public:
  // The value of the first point whose minutes are not below the asked ones, else of the last point;
  // 0 for an empty table.
  double GetPressureAt(uint16_t minutes) const;
  double GetAmountAt(uint16_t minutes) const;
  double PressureAt(uint16_t minutes) const { return GetPressureAt(minutes); }
  double DoseAt(uint16_t minutes) const { return GetAmountAt(minutes); }

  // The table section of a report: index, minutes, pressure and amount per point.
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const;

 private:
  const CQuasiPellionPoint* FindAt(uint16_t minutes) const;
};
