// What the isotherm report asks of the BET report type (id 103) for a quantity per surface area: the
// BET surface area of a data set with that type's own options. The BET type implements it.
#pragma once

class GAD;

class CSurfaceAreaSource {
 public:
  CSurfaceAreaSource(const CSurfaceAreaSource&) = delete;
  CSurfaceAreaSource& operator=(const CSurfaceAreaSource&) = delete;
  virtual ~CSurfaceAreaSource() = default;

  // Internal units; 0 when not available.
  virtual double ComputeSurfaceArea(const GAD& set) const = 0;

 protected:
  CSurfaceAreaSource() = default;
};
