// One imported port of a high-pressure isotherm file with its helium companion: the isotherm in mmHg
// and cm³ STP and the values the sample's parts take from it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"

namespace NZerith {

// Read results of a data or companion file.
enum EReadResult : int32_t {
  kNotRead = 0,
  kFileMissing = 1,
  kReadFailure = 2,
  kNoFluidLibrary = 3,
  kUnknownFluid = 4,
  kOldVersion = 5,
  kImported = 6,
};

struct SData {
  std::vector<double> m_pressures;
  std::vector<double> m_quantities;
  int32_t m_heliumResult = kNotRead;
  int32_t m_dataResult = kNotRead;
  uint16_t m_portIndex = 0;
  uint16_t m_portCount = 0;
  int32_t m_fileVersion = 0;
  double m_factor = 1.0;
  CStr m_descriptions[3];
  CStr m_gasName;
  int64_t m_collectionTime = 0;
  double m_referenceVolume = 0.0;
  double m_heliumFreeVolume[2] = {0.0, 0.0};
  double m_po = 760.0;
  uint32_t m_highestPressureIndex = 0;
  double m_analysisTemperature = 273.15;
  double m_heliumTemperature = 298.0;
  double m_molarMass = 1.0;
  uint8_t m_poValid = 0;

  bool IsImported() const { return m_dataResult == kImported; }
  // The pressure at the highest-pressure index; 0 when out of range.
  double GetPressureAtHighestPoint() const {
    return m_highestPressureIndex < m_pressures.size() ? m_pressures[m_highestPressureIndex] : 0.0;
  }
};

}  // namespace NZerith
