/*
 * Holds the lookups and merges over two independent maps keyed by capability id. A missing id
 * reads as 0, the same as a stored 0, so HasEntry is what tells them apart.
 */
#include "persistence/subsets/SubsetOptions.h"

#include <algorithm>
#include <memory>

#include "persistence/subsets/ProductCaps.h"

CSubsetOptions CSubsetOptions::CSubsetOptionsFromName(const CStr& productName) {
  CSubsetOptions options;
  if (const std::shared_ptr<CSubsetOptions> registered = FindProductCaps(productName)) {
    // Copied by value, so changing the result does not touch the shared registered set.
    options.m_flags = registered->m_flags;
    options.m_values = registered->m_values;
  }
  return options;
}

void CSubsetOptions::Assign(const CSubsetOptions& other) {
  if (&other != this) *this = other;
}

uint8_t CSubsetOptions::HasCapability(uint32_t id) const {
  auto it = m_flags.find(id);
  return it == m_flags.end() ? 0 : it->second;
}

int32_t CSubsetOptions::GetValue(uint32_t id) const {
  auto it = m_values.find(id);
  return it == m_values.end() ? 0 : it->second;
}

bool CSubsetOptions::HasEntry(uint32_t id) const { return m_flags.count(id) != 0 || m_values.count(id) != 0; }

void CSubsetOptions::MergeMissing(const CSubsetOptions& other) {
  // Inserting into a map skips keys already present: a flag stored as 0 stays 0 even if the other
  // set has 1.
  m_flags.insert(other.m_flags.begin(), other.m_flags.end());
  m_values.insert(other.m_values.begin(), other.m_values.end());
}

void CSubsetOptions::AddProductName(const CStr& name) {
  if (std::find(m_productNames.begin(), m_productNames.end(), name) == m_productNames.end())
    m_productNames.push_back(name);
}
