// Po sources of readings taken during the analysis: as measured, and shifted to match a typed Po.
#pragma once

#include <cstdint>
#include <vector>

#include "gas/po/PoAndT.h"

class CGasCompressibilityBase;
class CPsatVsT;

class CMeasuredPo : public CPoAndT {
 public:
  // The analysis temperature is the model's saturation temperature at the mean reading (solid
  // branch), 0 when it fails.
  CMeasuredPo(std::vector<double> readings, std::vector<uint32_t> times, CGasCompressibilityBase& model,
              double ambient);
  CMeasuredPo(std::vector<double> readings, std::vector<uint32_t> times, const CPsatVsT& table, double ambient);
  CMeasuredPo(std::vector<double> readings, std::vector<uint32_t> times, double analysis, double ambient);

  // The readings interpolated at t in whole minutes; the end readings outside them; 0 without any.
  double GetPoAt(const uint32_t& elapsedMs) const override;
  // The mean reading; 0 without any.
  double GetPo() const override;
  double GetAmbientTemperature() const override { return m_ambient; }
  double GetAnalysisTemperature() const override { return m_analysis; }

  const std::vector<double>& GetReadings() const { return m_readings; }
  const std::vector<uint32_t>& GetTimes() const { return m_times; }

 protected:
  CMeasuredPo(std::vector<double> readings, std::vector<uint32_t> times, double ambient);
  double ReadingAt(uint32_t elapsedMs) const;
  double MeanReading() const;

  std::vector<double> m_readings;
  std::vector<uint32_t> m_times;
  double m_ambient;
  double m_analysis = 0;
};

class CAdjustedPo : public CMeasuredPo {
 public:
  // Every reading is shifted so that the reading at the adjustment time equals the typed Po; the
  // analysis temperature is derived again from the shifted mean.
  CAdjustedPo(std::vector<double> readings, std::vector<uint32_t> times, double enteredPo, uint32_t adjustMs,
              CGasCompressibilityBase& model, double ambient);
  CAdjustedPo(std::vector<double> readings, std::vector<uint32_t> times, double enteredPo, uint32_t adjustMs,
              const CPsatVsT& table, double ambient);
  CAdjustedPo(std::vector<double> readings, std::vector<uint32_t> times, double enteredPo, uint32_t adjustMs,
              double analysis, double ambient);

 private:
  void Shift(double enteredPo, uint32_t adjustMs);
};
