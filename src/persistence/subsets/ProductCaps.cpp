/*
 * Keeps a process-wide map of shared capability sets and a pointer to the one in use. Selecting
 * shares the registered set instead of copying it, so entries merged in by a later registration
 * also show in the current set.
 */
#include "persistence/subsets/ProductCaps.h"

#include <map>

namespace {

std::map<CStr, std::shared_ptr<CSubsetOptions>>& Registry() {
  static std::map<CStr, std::shared_ptr<CSubsetOptions>> registry;
  return registry;
}

std::shared_ptr<CSubsetOptions>& CurrentSet() {
  static std::shared_ptr<CSubsetOptions> current;
  return current;
}

}  // namespace

bool RegisterProductCaps(const CStr& productName, const std::shared_ptr<const CSubsetOptions>& caps) {
  if (!caps) return false;
  std::shared_ptr<CSubsetOptions>& entry = Registry()[productName];
  if (!entry) {
    // The registry gets its own copy, so later merges never alter the caller's set.
    entry = std::make_shared<CSubsetOptions>();
    entry->Assign(*caps);
  } else {
    entry->MergeMissing(*caps);
  }
  entry->AddProductName(productName);
  return true;
}

bool IsProductRegistered(const CStr& productName) { return Registry().count(productName) != 0; }

std::shared_ptr<CSubsetOptions> FindProductCaps(const CStr& productName) {
  auto it = Registry().find(productName);
  return it == Registry().end() ? nullptr : it->second;
}

void SelectCurrentProductCaps(const CStr& productName) {
  if (std::shared_ptr<CSubsetOptions> caps = FindProductCaps(productName)) CurrentSet() = std::move(caps);
}

const std::shared_ptr<CSubsetOptions>& GetCurrentProductCaps() { return CurrentSet(); }

void ClearProductCaps() {
  // Drops only the registry's references; a set that a caller still holds lives on.
  Registry().clear();
  CurrentSet().reset();
}
