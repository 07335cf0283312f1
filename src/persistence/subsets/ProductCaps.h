// The registry of product capability sets: the process-wide map from product names to shared sets, and the
// set that is current for new documents. Each root subset of a document holds a copy of the set of the
// product that wrote its file (CCoordSubset::GetSharedState).
#pragma once

#include <memory>

#include "foundation/text/Str.h"
#include "persistence/subsets/SubsetOptions.h"

// The name the rest of the program asks capabilities by.
using CProductCaps = CSubsetOptions;

// Without a set nothing happens and the answer is false. A new name gets a new set assigned from the given
// one, with the name appended; a registered name is appended to its set's names when missing, and the given
// set's entries are merged in where the registered set lacks the id.
bool RegisterProductCaps(const CStr& productName, const std::shared_ptr<const CSubsetOptions>& caps);

bool IsProductRegistered(const CStr& productName);

// The set registered under the name, or none.
std::shared_ptr<CSubsetOptions> FindProductCaps(const CStr& productName);

// The set registered under the name becomes current; an unknown name changes nothing.
void SelectCurrentProductCaps(const CStr& productName);

// The current set; none until a product is selected.
const std::shared_ptr<CSubsetOptions>& GetCurrentProductCaps();

// Empties the registry and the current set.
void ClearProductCaps();
