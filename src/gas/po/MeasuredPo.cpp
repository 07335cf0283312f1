/*
 * Turns a series of timed readings into a Po at a moment, a mean Po and an analysis temperature.
 * The protected constructor stores the readings and pads the times, and the public ones delegate
 * to it before they set m_analysis from the mean reading or a typed value. The adjusted source
 * also shifts the stored readings, which must happen before a temperature is derived from their
 * mean.
 */
#include "gas/po/MeasuredPo.h"

#include <cstddef>
#include <numeric>
#include <utility>

#include "gas/po/EnteredPo.h"

namespace {
// Integer division by this cuts a time to whole minutes, so 119999 ms counts as minute 1.
constexpr uint32_t kMinute = 60000;
}  // namespace

CMeasuredPo::CMeasuredPo(std::vector<double> readings, std::vector<uint32_t> times, double ambient)
    : m_readings(std::move(readings)), m_times(std::move(times)), m_ambient(ambient) {
  // One time per reading; missing times repeat the last one.
  m_times.resize(m_readings.size(), m_times.empty() ? 0 : m_times.back());
}

CMeasuredPo::CMeasuredPo(std::vector<double> readings, std::vector<uint32_t> times, CGasCompressibilityBase& model,
                         double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), ambient) {
  m_analysis = SaturationTemperatureOf(model, MeanReading());
}

CMeasuredPo::CMeasuredPo(std::vector<double> readings, std::vector<uint32_t> times, const CPsatVsT& table,
                         double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), ambient) {
  m_analysis = TableTemperatureAt(table, MeanReading());
}

CMeasuredPo::CMeasuredPo(std::vector<double> readings, std::vector<uint32_t> times, double analysis, double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), ambient) {
  m_analysis = analysis;
}

// The search expects times in ascending order, since it stops at the first time later than t.
double CMeasuredPo::ReadingAt(uint32_t t) const {
  size_t n = m_readings.size();
  if (n == 0) return 0;
  if (t < m_times[0]) return m_readings[0];
  size_t i = 1;
  while (i < n && !(m_times[i] > t)) ++i;
  if (i == n) return m_readings[n - 1];
  auto a = static_cast<double>(m_times[i - 1] / kMinute);
  auto b = static_cast<double>(m_times[i] / kMinute);
  auto x = static_cast<double>(t / kMinute);
  // Two times within one minute would make the divisor below zero, so the earlier reading serves.
  if (a == b) return m_readings[i - 1];
  // Readings 760 and 764 at minutes 1 and 3 give, at minute 2, 764 + (2 - 3) * 4 / 2 = 762.
  return m_readings[i] + (x - b) * (m_readings[i] - m_readings[i - 1]) / (b - a);
}

double CMeasuredPo::MeanReading() const {
  if (m_readings.empty()) return 0;
  return std::accumulate(m_readings.begin(), m_readings.end(), 0.0) / static_cast<double>(m_readings.size());
}

double CMeasuredPo::GetPoAt(const uint32_t& elapsedMs) const { return ReadingAt(elapsedMs); }

double CMeasuredPo::GetPo() const { return MeanReading(); }

void CAdjustedPo::Shift(double enteredPo, uint32_t adjustMs) {
  // A typed 765 against an interpolated 762 adds 3 to each reading, keeping their differences.
  double d = enteredPo - ReadingAt(adjustMs);
  for (double& reading : m_readings) reading += d;
}

CAdjustedPo::CAdjustedPo(std::vector<double> readings, std::vector<uint32_t> times, double enteredPo, uint32_t adjustMs,
                         CGasCompressibilityBase& model, double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), ambient) {
  Shift(enteredPo, adjustMs);
  m_analysis = SaturationTemperatureOf(model, MeanReading());
}

CAdjustedPo::CAdjustedPo(std::vector<double> readings, std::vector<uint32_t> times, double enteredPo, uint32_t adjustMs,
                         const CPsatVsT& table, double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), ambient) {
  Shift(enteredPo, adjustMs);
  m_analysis = TableTemperatureAt(table, MeanReading());
}

CAdjustedPo::CAdjustedPo(std::vector<double> readings, std::vector<uint32_t> times, double enteredPo, uint32_t adjustMs,
                         double analysis, double ambient)
    : CMeasuredPo(std::move(readings), std::move(times), analysis, ambient) {
  // The typed analysis temperature does not depend on the readings, so shifting after it is set is
  // fine.
  Shift(enteredPo, adjustMs);
}
