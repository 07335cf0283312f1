// The isotherm report's view of one data set of a run: the used points against relative and absolute
// pressure, the branch counts and the file that names the data set in legends.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "reports/framework/run/GAD.h"

struct SIsothermDataSet {
  // Built from the data set with the isotherm report's point exclusions (id 102).
  explicit SIsothermDataSet(const GAD& set);

  bool hasData = false;
  TPointPairs relative;
  TPointPairs absolute;
  uint16_t adsorptionCount = 0;
  uint16_t desorptionCount = 0;
  uint16_t desorptionStart = 0;
  bool series = false;
  CFileSpec file;
};
