// The persistent saturation-pressure table, built with the default nitrogen points.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "gas/po/PsatVsT.h"
#include "persistence/containers/DataContainer.h"

class CReportDataItemBase;
class CReportPageData;
class CReportTableData;

class CPsatVsTDC : public CDataContainer, public CPsatVsT {
 public:
  CPsatVsTDC() { SetDefaults(); }
  CPsatVsTDC(const CPsatVsTDC&) = default;
  CPsatVsTDC& operator=(const CPsatVsTDC&) = default;

  // The ten default nitrogen points.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 2; }
  // Version 2: a 32-bit count, then pressure and temperature per point. Version 1: the old point
  // table (x pressure, y temperature). At most the first ten points are kept.
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  void Assign(const CPsatVsT& other) { m_points = other.Points(); }

  // A right-aligned table of the points (number, pressure, temperature in the display units) placed
  // after the previous item of the page; the title shows when asked.
  CReportTableData* AddReportTable(CReportPageData* page, CReportDataItemBase* previous, bool showTitle) const;
};
