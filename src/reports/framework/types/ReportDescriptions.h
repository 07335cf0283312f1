// The member descriptions of the report framework's records, registered once.
#pragma once

// Registers the descriptions of the report options, the overlay list, the report list and the part
// list; later calls do nothing.
bool RegisterReportDescriptions();

#include <cstdint>
#include <functional>
#include <vector>

#include "persistence/containers/Meta.h"

// An array of 16-bit flags indexed by an enumeration (the value at the address is a
// std::vector<uint16_t>): a node {empty, empty, label} with one child per element, its value in
// decimal, shown as yes or no, and named by the element's enumeration text.
NMeta::SMemberEntry DescribeFlagArrayMember(TextFunction label, std::function<CStr(int32_t)> elementName);
