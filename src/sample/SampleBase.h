// The sample document as the user-interface framework sees it: whether its reports can be shown and its
// log. The sample documents implement it (sample/SampleDocument.h).
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "persistence/subsets/CoordSubset.h"
#include "sample/SampleFileTypes.h"
#include "sample/SampleReportOpener.h"

class CSampleBase : public CCoordSubset {
 public:
  using CCoordSubset::CCoordSubset;

  // Whether the sample's reports can be shown (asked for samples not in their default file).
  virtual bool CanShowReport() const = 0;
  // Adds an entry to the sample's log; in secured mode the file name and the text also go to the
  // application log. False when the entry could not be recorded.
  virtual bool AddLogEntry(int64_t time, const CStr& text) = 0;
};
