// The secured-mode record of what changed in a sample's report parameters between two saves.
#pragma once

#include "foundation/text/Str.h"

struct UDRParameterNode;

// The report-parameter differences between two trees as log lines; empty when they agree.
CStr DescribeReportParameterChanges(const UDRParameterNode& before, const UDRParameterNode& now);
