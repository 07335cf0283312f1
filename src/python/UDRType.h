// The user-defined report type document as the document container sees it, and the run of its
// report. Only that is here so far; the embedded-Python subsystem fills it in.
#pragma once

#include <functional>
#include <utility>

#include "persistence/subsets/CoordSubset.h"

namespace NGasAds {
class CUDRType : public CCoordSubset {
 public:
  using CCoordSubset::CCoordSubset;
};
}  // namespace NGasAds

namespace NUDRReport {
using Runner = std::function<void(NGasAds::CUDRType& type)>;
inline Runner& InstalledRunner() {
  static Runner runner;
  return runner;
}
}  // namespace NUDRReport

inline void SetUserDefinedReportRunner(NUDRReport::Runner runner) { NUDRReport::InstalledRunner() = std::move(runner); }
// Runs the document's user-defined report into a new report model and opens it in a report window.
inline void RunUserDefinedReport(NGasAds::CUDRType& type) {
  if (NUDRReport::InstalledRunner()) NUDRReport::InstalledRunner()(type);
}
