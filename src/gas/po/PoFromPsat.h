// Po of the adsorptive at the bath temperature implied by the measured saturation pressure of a second
// gas: through both gases' models or both gases' saturation tables.
#pragma once

#include <cstdint>
#include <vector>

#include "gas/po/MeasuredPo.h"

class CPoFromPsat : public CMeasuredPo {
 public:
  // The analysis temperature is the Po gas's saturation temperature at the mean reading.
  CPoFromPsat(std::vector<double> readings, std::vector<uint32_t> times, CGasCompressibilityBase* poGas,
              CGasCompressibilityBase* analysisGas, double ambient);
  CPoFromPsat(std::vector<double> readings, std::vector<uint32_t> times, const CPsatVsT* poGas,
              const CPsatVsT* analysisGas, double ambient);
  CPoFromPsat(std::vector<double> readings, std::vector<uint32_t> times, double analysis,
              CGasCompressibilityBase* poGas, CGasCompressibilityBase* analysisGas, double ambient);
  CPoFromPsat(std::vector<double> readings, std::vector<uint32_t> times, double analysis, const CPsatVsT* poGas,
              const CPsatVsT* analysisGas, double ambient);

  double GetPoAt(const uint32_t& elapsedMs) const override;
  double GetPo() const override;
  // The bath temperature implied by the reading at t.
  double GetBathTemperatureAt(uint32_t elapsedMs) const;

 private:
  double BathTemperatureOf(double reading) const;
  double PoOf(double reading) const;

  const CPsatVsT* m_poTable = nullptr;
  const CPsatVsT* m_analysisTable = nullptr;
  CGasCompressibilityBase* m_poModel = nullptr;
  CGasCompressibilityBase* m_analysisModel = nullptr;
};
