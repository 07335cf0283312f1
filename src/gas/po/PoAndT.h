// The faces of a saturation-pressure and temperature source: Po at a time and overall, and the
// ambient and analysis temperatures. Pressures in mmHg, temperatures in K, times in ms since the start
// of the analysis.
#pragma once

#include <cstdint>

class CTemperatureInfo {
 public:
  virtual double GetAmbientTemperature() const = 0;
  virtual double GetAnalysisTemperature() const = 0;
  virtual ~CTemperatureInfo() = default;
};

class CPoInfo {
 public:
  virtual double GetPoAt(const uint32_t& elapsedMs) const = 0;
  virtual double GetPo() const = 0;
  virtual ~CPoInfo() = default;
};

class CPoAndT : public CPoInfo, public CTemperatureInfo {};
