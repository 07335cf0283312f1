// The built-in product capability table of the shell: ten capability sets of 40 ids each, registered under
// the sixteen product names of the product family.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/subsets/SubsetOptions.h"

// Ten sets, one per table column (A first), each holding every id of the table with its flag.
std::vector<std::shared_ptr<CSubsetOptions>> BuildProductCapabilitySets();

// Registers the table's sets under their product names, then makes the set of the given name current.
void RegisterProductCapabilities(const CStr& productName);
