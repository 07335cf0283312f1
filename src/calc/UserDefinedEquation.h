// The reference thickness curve: a table of (P/Po, t) points entered by hand or read from a file.
#pragma once

#include "calc/Equation.h"
#include "gas/models/HVPoint.h"

// NOLINTNEXTLINE(readability-identifier-naming): the name callers know
class UserDefinedEquation : public Equation {
 public:
  UserDefinedEquation() : Equation(kTable) {}

  // Named "Reference", then the point (0, 0) appended to what the table holds.
  void SetDefaults() override;
  bool ReadRecord(std::istream& in) override;
  bool WriteRecord(std::ostream& out) override;
  void AddToOptionsTable(CReportOptionsTable& table) const override;
  void SetType() override { SetRule(kTable); }
  CStr GetText() const override;

  // Point edits; an index out of range does nothing.
  void AddPoint(double p, double t);
  void InsertPoint(double p, double t, int n);
  void RemovePoint(int n);
  void SetPressure(double p, int n);
  void SetThickness(double t, int n);
  void ClearPoints();
  void GetPointTable(CHVPointList& points) const;

 private:
  bool InRange(int n) const { return n >= 0 && static_cast<uint32_t>(n) < m_pressures.GetCount(); }
};
