// An (x, y) pair of doubles read and written whole, and the point tables built of it.
#pragma once

#include <iosfwd>

#include "foundation/files/BaseDataContainer.h"
#include "persistence/containers/DynamicTable.h"

class CHVPoint : public CBaseDataContainer {
 public:
  CHVPoint() = default;
  CHVPoint(double x, double y) : m_x(x), m_y(y) {}
  CHVPoint(const CHVPoint&) = default;
  CHVPoint& operator=(const CHVPoint&) = default;

  static CHVPoint CHVPointXY(double x, double y) { return CHVPoint(x, y); }
  void Assign(const CHVPoint& other) { *this = other; }
  // x for an even index, y for an odd one (negative indexes too).
  double& GetCoordinate(int index) { return (index & 1) != 0 ? m_y : m_x; }
  const double& GetCoordinate(int index) const { return (index & 1) != 0 ? m_y : m_x; }
  CHVPoint Difference(const CHVPoint& other) const { return CHVPoint(m_x - other.m_x, m_y - other.m_y); }

  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  void SetX(double x) { m_x = x; }
  void SetY(double y) { m_y = y; }
  bool operator==(const CHVPoint& other) const { return m_x == other.m_x && m_y == other.m_y; }

  void Clear() override {
    m_x = 0;
    m_y = 0;
  }
  // A 16-bit coordinate count (written 2, not checked on reading), then x and y.
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

 private:
  double m_x = 0;
  double m_y = 0;
};

// The persistent point table, and its list face that is only filled and read.
using CHVPointTable = TDynamicTableDC<CHVPoint, 0, 1>;
using CHVPointList = TDynamicTableBase<CHVPoint, 0>;
