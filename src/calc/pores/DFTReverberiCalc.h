// A map of pore volume over width and over a sequence of DFT results fitted to isotherm segments that
// reach ever larger pores: how much volume appeared in each width bin at each step.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class CDFTCalc;

struct SReverberiCell {
  double Increase() const { return hasPreviousValue ? std::max(value - previousValue, 0.0) : 0; }
  double Density() const;
  double BinWidth() const { return upperEdge - lowerEdge; }
  bool IsComplete() const { return hasPreviousStep && hasPreviousValue; }

  uint8_t hasPreviousStep = 0;
  double previousUpperLimit = 0;
  double upperLimit = 0;
  double width = 0;
  double lowerEdge = 0;
  double upperEdge = 0;
  double value = 0;
  uint8_t hasPreviousValue = 0;
  double previousValue = 0;
};

class CDFTReverberiCalc {
 public:
  enum EStatus : int32_t {
    kNotComputed = 0,
    kTooFewResults = 1,
    kManyInvalid = 2,
    kLastInvalid = 3,
    kLimitNotRising = 4,
    kComputed = 5,
  };

  explicit CDFTReverberiCalc(std::vector<std::shared_ptr<CDFTCalc>> results);

  bool IsComputed() const { return m_status == kComputed; }
  const std::vector<SReverberiCell>& GetStep(size_t index) const;
  double StepUpperLimit(size_t index) const;
  double StepIncrease(size_t index) const;
  double LargestIncrease() const { return m_largestIncrease; }

  int32_t m_status = kNotComputed;
  double m_totalIncrease = 0;
  double m_largestIncrease = 0;
  double m_largestDensity = 0;
  double m_totalPoreVolume = 0;
  std::vector<std::vector<SReverberiCell>> m_map;
};

// False when both are invalid; else whether both have reported widths and end at the same one.
bool DFTResultsEndAtSameWidth(const CDFTCalc& a, const CDFTCalc& b);
