// The user-defined report type of the gas-adsorption samples as the document container sees it: a subset
// whose report is the run of its parts' scripts. The embedded-Python subsystem implements it
// (NGasAds::CUDRType); the run of its report is python/UDRReportRunner.h.
#pragma once

#include "python/UDRReportRunner.h"

namespace NGasAds {
class CUDRTypeFace {
 public:
  CUDRTypeFace() = default;
  CUDRTypeFace(const CUDRTypeFace&) = delete;
  CUDRTypeFace& operator=(const CUDRTypeFace&) = delete;
  virtual ~CUDRTypeFace() = default;
};
}  // namespace NGasAds
