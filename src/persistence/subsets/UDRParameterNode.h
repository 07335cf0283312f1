// The user-defined-report parameter tree of a sample: named groups holding parameters (name, label,
// value) and further groups. The report framework builds it from the sample's report options
// (reports/framework/types/UDRParameterBuilder.h); the document container compares two of them for the log.
#pragma once

#include <vector>

#include "foundation/text/Str.h"

struct UDRParameterNode {
  CStr name;
  CStr label;
  CStr value;
  std::vector<UDRParameterNode> parameters;
  std::vector<UDRParameterNode> groups;

  bool operator==(const UDRParameterNode& other) const = default;
};
