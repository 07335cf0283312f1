// The two backfill gases of the analysis conditions: the gas that backfills after preparation (334)
// and the gas of the backfill at the end of an analysis (335).
#pragma once

#include "gas/adsorptive/AdsorptiveDataSubset.h"

class CPrepBackfillAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  static constexpr uint16_t kPrepBackfillSubsetType = 334;
  explicit CPrepBackfillAdsorptiveData(CCoordSubset* owner)
      : CGasAdsAdsorptiveData(owner, kPrepBackfillSubsetType, CStr(u"N2")) {}
};

class CTermBackfillAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  static constexpr uint16_t kTermBackfillSubsetType = 335;
  explicit CTermBackfillAdsorptiveData(CCoordSubset* owner)
      : CGasAdsAdsorptiveData(owner, kTermBackfillSubsetType, CStr(u"N2")) {}
};
