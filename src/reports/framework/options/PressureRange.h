// A pressure range of a report: two bounds in relative or absolute pressure, in either order.
#pragma once

#include <cstdint>

#include "persistence/containers/DataContainer.h"
#include "reports/framework/types/ReportTypeFace.h"

class CPressureRange : public CDataContainer {
 public:
  CPressureRange();
  CPressureRange(double start, double end, uint16_t relative);

  void SetDefaults() override { Set(0.0, 1.0, 1); }
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  virtual void SetRelative(uint16_t relative) { m_relative = relative; }
  virtual uint16_t Set(double start, double end, uint16_t relative);

  double GetStart() const { return m_start; }
  double GetEnd() const { return m_end; }
  bool IsRelative() const { return m_relative != 0; }
  bool IsAbsolute() const { return m_relative == 0; }
  uint16_t GetRelativeFlag() const { return m_relative; }
  void SetStart(double start) { m_start = start; }
  void SetEnd(double end) { m_end = end; }
  // Between the bounds, both included, in either order.
  bool Contains(double x) const { return (m_start <= x && x <= m_end) || (m_end <= x && x <= m_start); }
  void CopyFrom(const CPressureRange& other) { Set(other.m_start, other.m_end, other.m_relative); }

  SReportPressureRange ToValue() const { return {m_start, m_end, static_cast<int16_t>(m_relative)}; }

 private:
  friend class CPressureRangeSubEditor;

  double m_start = 0.0;
  double m_end = 1.0;
  uint16_t m_relative = 1;
};
