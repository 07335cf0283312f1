// A short list of (saturation pressure, temperature) points of one gas, with the fitted look-ups of
// pressure from temperature and back. Pressures in mmHg, temperatures in K.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/BaseDataContainer.h"

namespace NPsatVsT {
struct SElement {
  double pressure = 0;
  double temperature = 0;
  bool operator==(const SElement& other) const = default;
};
}  // namespace NPsatVsT

// ln P = c0 + c1 / T + c2 ln T + c3 T + c4 T^2 over the first min(count, 5) terms, by least squares.
struct SPsatFit {
  std::vector<double> coefficients;
  bool solved = false;
  // ln P at the temperature.
  double LogPressureAt(double temperature) const;
  double PressureAt(double temperature) const;
};

class CPsatVsT : public NMeta::IsIterable {
 public:
  static constexpr uint32_t kMaxPoints = 10;
  // Steps of the temperature search before it gives up.
  static constexpr int kMaxSearchSteps = 200;

  CPsatVsT() { m_points.reserve(kMaxPoints); }
  virtual ~CPsatVsT() = default;

  uint32_t Count() const { return static_cast<uint32_t>(m_points.size()); }
  bool IsEmpty() const { return m_points.empty(); }
  // Nothing when the table is full.
  void Add(double pressure, double temperature);
  // Nothing when the table is full or index > count.
  void InsertAt(uint32_t index, double pressure, double temperature);
  void RemoveAt(uint32_t index);
  void Clear() { m_points.clear(); }
  // 0 outside the table.
  double GetPressureAt(uint32_t index) const { return index < Count() ? m_points[index].pressure : 0.0; }
  double GetTemperatureAt(uint32_t index) const { return index < Count() ? m_points[index].temperature : 0.0; }
  // Set inside the table; answer the count.
  uint32_t SetPressureAt(uint32_t index, double pressure);
  uint32_t SetTemperatureAt(uint32_t index, double temperature);
  double GetLastPressure() const { return IsEmpty() ? 0.0 : m_points.back().pressure; }
  double GetLastTemperature() const { return IsEmpty() ? 0.0 : m_points.back().temperature; }
  double GetFirstPressure() const { return GetPressureAt(0); }
  double GetFirstTemperature() const { return GetTemperatureAt(0); }
  const std::vector<NPsatVsT::SElement>& Points() const { return m_points; }
  bool operator==(const CPsatVsT& other) const { return m_points == other.m_points; }

  SPsatFit Fit() const;
  // True when the value came from the fit. Outside the table the end point's value; when the fit
  // fails or gives no finite value, the value of the point nearest the argument.
  bool PsatFromTable(double& pressure, double temperature) const;
  bool TemperatureFromTable(double& temperature, double pressure) const;

  // Names used by callers elsewhere.
  uint32_t GetCount() const { return Count(); }
  double GetTemperatureForPressure(double pressure) const {
    double t = 0;
    TemperatureFromTable(t, pressure);
    return t;
  }

 protected:
  std::vector<NPsatVsT::SElement> m_points;
};
