// The user-defined report type document as the document container sees it. The embedded-Python
// subsystem implements it; the run of its report is python/UDRReportRunner.h.
#pragma once

#include "persistence/subsets/CoordSubset.h"
#include "python/UDRReportRunner.h"

namespace NGasAds {
class CUDRType : public CCoordSubset {
 public:
  using CCoordSubset::CCoordSubset;
};
}  // namespace NGasAds
