/*
 * Condenses one data set into the point lists, branch counts and file name that the isotherm plots
 * draw from. A series is taken whole; other sets go through the pressure range and the report's
 * point exclusions.
 */
#include "reports/isotherm/IsothermDataSet.h"

#include "reports/isotherm/IsothermReportType.h"
#include "sample/document/GasAdsSample.h"

SIsothermDataSet::SIsothermDataSet(const GAD& set)
    : desorptionStart(set.GetBranchStart(false)), series(set.HasSeries()) {
  constexpr int id = CIsothermReportType::kReportTypeId;
  const CPressureRange& range = set.GetPressureRange();
  if (series) {
    set.GetWholePoints(relative, absolute);
  } else {
    set.GetPointsInRange(relative, kRelativeColumn, id, range, kWholeIsotherm, false);
    set.GetPointsInRange(absolute, kAbsoluteColumn, id, range, kWholeIsotherm, false);
  }
  TPointPairs branch;
  set.GetPointsInRange(branch, kRelativeColumn, id, range, kAdsorptionBranch, false);
  adsorptionCount = static_cast<uint16_t>(branch.size());
  set.GetPointsInRange(branch, kRelativeColumn, id, range, kDesorptionBranch, false);
  desorptionCount = static_cast<uint16_t>(branch.size());
  // Desorption points alone do not count as data; at least one adsorption point must remain in the
  // range.
  hasData = !relative.empty() && adsorptionCount != 0;
  if (set.GetSample()) file = set.GetSample()->GetFileName();
}
