// The product capabilities a sample part asks: those of its document's file, else of the current product.
#pragma once

#include <cstdint>

#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/ProductCaps.h"

inline bool HasSampleCapability(const CCoordSubset* subset, uint32_t id) {
  if (subset && subset->GetSubsetFile()) return subset->GetSharedState().HasCapability(id) != 0;
  const auto& current = GetCurrentProductCaps();
  return current && current->HasCapability(id) != 0;
}
