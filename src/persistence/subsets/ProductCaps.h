// Product capability sets: the process-wide map from product names to capability sets, and the set
// that is current. Each root subset of a document holds the set of the product that wrote its file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/text/Str.h"

// One product's capability set: byte flags and integer values by capability id.
struct SSharedFileState {
  std::map<uint32_t, uint8_t> flags;
  std::map<uint32_t, int32_t> values;

  SSharedFileState() = default;
  // A copy of the named product's entry in the capability map; empty when the name is unknown.
  explicit SSharedFileState(const CStr& productName);

  bool operator==(const SSharedFileState& other) const = default;
};

// The capability map, by product name. The product table of the application fills it.
inline std::map<CStr, std::shared_ptr<SSharedFileState>>& GetProductCapsMap() {
  static std::map<CStr, std::shared_ptr<SSharedFileState>> map;
  return map;
}

namespace NProductCaps {
inline std::shared_ptr<SSharedFileState>& CurrentSlot() {
  static std::shared_ptr<SSharedFileState> current;
  return current;
}
}  // namespace NProductCaps

inline void SetProductCapsEntry(const CStr& productName, const SSharedFileState& caps) {
  GetProductCapsMap()[productName] = std::make_shared<SSharedFileState>(caps);
}

inline bool IsKnownProductName(const CStr& productName) { return GetProductCapsMap().count(productName) != 0; }

// The current capability set; an empty set until one is selected.
inline const SSharedFileState& GetCurrentProductCaps() {
  static const SSharedFileState empty;
  const auto& current = NProductCaps::CurrentSlot();
  return current ? *current : empty;
}

// The named product's entry becomes current (shared with the map); nothing when the name is unknown.
inline void SelectCurrentProductCaps(const CStr& productName) {
  auto it = GetProductCapsMap().find(productName);
  if (it != GetProductCapsMap().end()) NProductCaps::CurrentSlot() = it->second;
}

inline SSharedFileState::SSharedFileState(const CStr& productName) {
  auto it = GetProductCapsMap().find(productName);
  if (it != GetProductCapsMap().end() && it->second) *this = *it->second;
}
