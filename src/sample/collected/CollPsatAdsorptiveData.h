// The adsorptive kept with collected data, with its saturation-pressure table: type 337, gas "N2". It
// answers 320 while it is read from or written to a file with the extension of "*.ADP", so that it can
// be loaded from or saved as an ordinary adsorptive file.
#pragma once

#include <cstdint>

#include "gas/adsorptive/AdsorptiveDataSubset.h"

class CCollPsatAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  static constexpr uint16_t kCollPsatSubsetType = 337;

  explicit CCollPsatAdsorptiveData(CCoordSubset* owner);
  uint16_t GetSubsetType() const override { return m_asAdp ? kSubsetType : kCollPsatSubsetType; }
  bool ReadFromFile(CSubsetFile* file) override;
  bool WriteToFile(CSubsetFile* file) override;

 private:
  bool m_asAdp = false;
};
