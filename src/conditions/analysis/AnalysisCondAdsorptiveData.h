// The analysis adsorptive of the analysis conditions (subset 320, gas "N2"): a child of the conditions,
// or the main subset of a file of its own.
#pragma once

#include "gas/adsorptive/AdsorptiveDataSubset.h"

class CAnalysisCondAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  CAnalysisCondAdsorptiveData(const CFileSpec& path, int hubMode)
      : CGasAdsAdsorptiveData(path, hubMode, kSubsetType, CStr(u"N2")) {}
  explicit CAnalysisCondAdsorptiveData(CCoordSubset* owner) : CGasAdsAdsorptiveData(owner, kSubsetType, CStr(u"N2")) {}
};
