// The seam through which a report type hands its results to the SPC collection: after a successful
// run, the value of an SPC variable id that the type delivers.
#pragma once

#include <cstdint>

class CSPCValueSource {
 public:
  virtual ~CSPCValueSource() = default;
  // False when the type has no value for the id (not its variable, or its result is not valid).
  virtual bool GetSPCValue(uint16_t variableId, double& value) const = 0;
};
